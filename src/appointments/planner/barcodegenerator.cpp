/*
 * Draws eight-digit invoice codes from the digits 0 to 8 and checks them against the events
 * (plandb) and staging (tempdb) tables of a named connection. draw() keeps drawing until the given
 * test reports the code free. The digit source is shared by the whole process and can be replaced
 * through setDigitSource; while it is empty, Qt's global random generator supplies the digits.
 */
#include "appointments/planner/barcodegenerator.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace Barcodes {

namespace {

DigitSource &digitSource()
{
    // A function-local static, so one replaceable source serves every caller; it starts empty.
    static DigitSource source;
    return source;
}

int nextDigit()
{
    if (const DigitSource &source = digitSource()) {
        // % 9 keeps the value within -8..8, and adding 9 to a negative remainder folds it into
        // 0..8: a source returning -3 gives -3, then 6; one returning 20 gives 2.
        const int d = source() % 9;
        return d < 0 ? d + 9 : d;
    }
    return int(QRandomGenerator::global()->bounded(9));
}

QString drawOnce()
{
    QString code;
    code.reserve(Length);
    for (int i = 0; i < Length; ++i)
        code.append(QChar(u'0' + nextDigit()));
    return code;
}

bool tableHasCode(const QString &connectionName, const QString &table, const QString &code)
{
    // COLLATE NOCASE lets the barcode index answer; codes are digits.
    // A store that cannot be read cannot show the code taken either.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE INVOICEbarcode = ? COLLATE NOCASE LIMIT 1")
                  .arg(table));
    q.addBindValue(code);
    // A failed prepare or exec counts as the code not found.
    return q.exec() && q.next();
}

} // namespace

QString draw(const InUse &inUse)
{
    QString code = drawOnce();
    // With an empty test the first draw is returned unchecked.
    while (inUse && inUse(code))
        code = drawOnce();
    return code;
}

bool isGeneratedForm(const QString &code)
{
    if (code.size() != Length)
        return false;
    for (QChar c : code) {
        // The digit 9 is refused because the generator never draws it.
        if (c < u'0' || c > u'8')
            return false;
    }
    return true;
}

void setDigitSource(DigitSource source)
{
    digitSource() = std::move(source);
}

bool usedByEvent(const QString &connectionName, const QString &code)
{
    return tableHasCode(connectionName, QStringLiteral("plandb"), code);
}

bool usedByStagedEvent(const QString &connectionName, const QString &code)
{
    return tableHasCode(connectionName, QStringLiteral("tempdb"), code);
}

QString newBarcode(const QString &connectionName)
{
    return draw([&](const QString &code) { return usedByEvent(connectionName, code); });
}

} // namespace Barcodes
