#include "customerdb.h"

#include "data/checktables.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

CustomerDb::CustomerDb()
{
    if (!dir.isValid())
        return;
    if (!prepareDatabase(dir.path()))
        return;
    connection = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(dir.filePath(QStringLiteral("quillory.db")));
    if (!db.open())
        return;
    cm = std::make_unique<DataModule>(dir.path());
    ready = true;
}

CustomerDb::~CustomerDb()
{
    cm.reset();
    QSqlDatabase::removeDatabase(connection);
}

bool CustomerDb::openTables()
{
    return cm->customers()->open() && cm->bookingDefaults()->open() && cm->extraEmails()->open();
}

QSqlQuery CustomerDb::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("fixture SQL failed: %s", qPrintable(q.lastError().text()));
    return q;
}

qint64 CustomerDb::addCustomer(const QString &name, const QVariantMap &more)
{
    QStringList columns{QStringLiteral("BusinessName")};
    QVariantList values{name};
    for (auto it = more.begin(); it != more.end(); ++it) {
        columns << it.key();
        values << it.value();
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    return exec(QStringLiteral("INSERT INTO customer (%1) VALUES (%2)")
                    .arg(columns.join(QLatin1Char(',')), marks),
                values)
        .lastInsertId()
        .toLongLong();
}

qint64 CustomerDb::addDefaults(qint64 customer, const QString &subject, const QString &venue,
                               const QString &color, qint64 cost)
{
    return exec(QStringLiteral("INSERT INTO custextras (BusinessUnique, Subject, Venue, Color, "
                               "CostPerSession) VALUES (?,?,?,?,?)"),
                {customer, subject, venue, color, cost})
        .lastInsertId()
        .toLongLong();
}

qint64 CustomerDb::addExtraEmail(qint64 customer, const QString &email)
{
    return exec(QStringLiteral("INSERT INTO emailextras (BusinessUnique, Email) VALUES (?,?)"),
                {customer, email})
        .lastInsertId()
        .toLongLong();
}

void CustomerDb::addEvent(qint64 customer, const QString &invoiceNumber, const QDateTime &start,
                          bool invoiced, qint64 cost, const QString &subject)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                        "INVOICEnumber, INVOICEbarcode, STARTTIME, ENDTIME, SUBJECT, "
                        "COSTperSESSION, EXPENSES, INVOICERAISED) VALUES (1,?,?,?,?,?,?,?,?,0,?)"),
         {QUuid::createUuid().toString(), customer, invoiceNumber, QStringLiteral("12345678"),
          start.toString(format), start.addSecs(3600).toString(format), subject, cost,
          invoiced ? 1 : 0});
}

int CustomerDb::count(const QString &table, const QString &where, const QVariantList &values)
{
    QSqlQuery q = exec(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                           (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                       values);
    return q.next() ? q.value(0).toInt() : -1;
}

QVariantMap CustomerDb::row(const QString &table, const QString &where, const QVariantList &values)
{
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") +
                           where + QStringLiteral(" LIMIT 1"),
                       values);
    QVariantMap map;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            map.insert(q.record().fieldName(i), q.value(i));
    return map;
}
