/*
 * Maps rows of the events table to and from PlannerItem, reads stored timestamp text, and makes
 * and checks event keys. Times from the table or from text all pass through wallClock, which keeps
 * the date and time of day and only labels them UTC. Because of that, daylight-saving rules never
 * shift or drop a time.
 */
#include "appointments/planner/plannerevent.h"

#include "data/table.h"

#include <QRegularExpression>
#include <QUuid>

namespace PlannerEvents {

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime wallClock(const QDateTime &moment)
{
    // Invalid and UTC moments are returned as they are. Others keep their date and time fields,
    // e.g. local 09:00 stays 09:00 and is not converted to its UTC equivalent.
    if (!moment.isValid() || moment.timeSpec() == Qt::UTC)
        return moment;
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

namespace {

// The two code overloads let one template read both QString (QChar) and UTF-8 bytes. A byte is
// taken as unsigned, so values of 0x80 and above are never negative.
int code(QChar c)
{
    return c.unicode();
}
int code(char c)
{
    return static_cast<unsigned char>(c);
}

// Characters past position 18 are ignored, so text with fractions or a zone still reads its first
// 19 characters.
template <typename Text> QDateTime parseTimestamp(const Text &text)
{
    // Fixed positions: 0123-56-89 12:45:78
    if (text.size() < 19 || code(text[4]) != '-' || code(text[7]) != '-' || code(text[13]) != ':' ||
        code(text[16]) != ':')
        return QDateTime();
    // A non-digit clears ok but the loop carries on; the result is discarded below.
    auto number = [&text](int from, int length, bool *ok) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const int c = code(text[i]);
            if (c < '0' || c > '9')
                *ok = false;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    bool ok = true;
    const QDate date(number(0, 4, &ok), number(5, 2, &ok), number(8, 2, &ok));
    const QTime time(number(11, 2, &ok), number(14, 2, &ok), number(17, 2, &ok));
    // For example, "2024-03-05 09:30:00" gives 5 March 2024 at 09:30:00. "2023-02-30 10:00:00"
    // passes the digit checks but fails date.isValid and gives an invalid QDateTime.
    if (!ok || !date.isValid() || !time.isValid())
        return QDateTime();
    return wallClock(date, time);
}

} // namespace

QDateTime parseStoredTimestamp(const QString &text)
{
    return parseTimestamp(text);
}

QDateTime parseStoredTimestamp(QByteArrayView utf8)
{
    return parseTimestamp(utf8);
}

QString newPlannerKey()
{
    // Upper-cased, because isPlannerKey accepts only upper-case hexadecimal digits.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool isPlannerKey(const QString &text)
{
    // Anchored at both ends, so a key is exactly 38 characters: braces, 32 digits and 4 hyphens.
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return form.match(text).hasMatch();
}

PlannerItem itemFromRecord(const Table &table)
{
    PlannerItem item;
    item.key = table.field(QStringLiteral("PLANNERKEY")).toString();
    item.start = wallClock(table.field(QStringLiteral("STARTTIME")).toDateTime());
    item.end = wallClock(table.field(QStringLiteral("ENDTIME")).toDateTime());
    item.subject = table.field(QStringLiteral("SUBJECT")).toString();
    item.notes = table.field(QStringLiteral("NOTES")).toString();
    const QVariant color = table.field(QStringLiteral("COLOR"));
    // A null COLOR reads as white. A null CAPTION reads as true, so only a stored false hides the
    // caption bar.
    item.color = color.isNull() ? Colors::White : Colors::fromSigned(color.toLongLong());
    const QVariant caption = table.field(QStringLiteral("CAPTION"));
    item.caption = caption.isNull() || caption.toBool();
    item.image = table.field(QStringLiteral("IMAGE")).toDouble();
    item.invoiceRaised = table.field(QStringLiteral("INVOICERAISED")).toBool();
    item.groupEvent = table.field(QStringLiteral("GroupEventFlag")).toBool();
    return item;
}

void writeItemToRecord(Table &table, const PlannerItem &item)
{
    table.setField(QStringLiteral("PLANNERKEY"), item.key);
    table.setField(QStringLiteral("STARTTIME"), item.start);
    table.setField(QStringLiteral("ENDTIME"), item.end);
    table.setField(QStringLiteral("SUBJECT"), item.subject);
    table.setField(QStringLiteral("NOTES"), item.notes);
    // Colours are stored as the signed form widened to 64 bits. invoiceRaised and groupEvent are
    // read by itemFromRecord but never written here.
    table.setField(QStringLiteral("COLOR"), qint64(Colors::toSigned(item.color)));
    table.setField(QStringLiteral("CAPTION"), item.caption);
    table.setField(QStringLiteral("IMAGE"), item.image);
}

QString timeSpanText(const PlannerItem &item)
{
    const QString form = QStringLiteral("HH:mm");
    return item.start.time().toString(form) + QStringLiteral(" - ") +
           item.end.time().toString(form);
}

} // namespace PlannerEvents
