#include "plannerevent.h"

#include "table.h"

#include <QRegularExpression>
#include <QUuid>

namespace PlannerEvents {

QString newPlannerKey()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool isPlannerKey(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    return form.match(text).hasMatch();
}

PlannerItem itemFromRecord(const Table &table)
{
    PlannerItem item;
    item.key = table.field(QStringLiteral("PLANNERKEY")).toString();
    item.start = table.field(QStringLiteral("STARTTIME")).toDateTime();
    item.end = table.field(QStringLiteral("ENDTIME")).toDateTime();
    item.subject = table.field(QStringLiteral("SUBJECT")).toString();
    item.notes = table.field(QStringLiteral("NOTES")).toString();
    const QVariant color = table.field(QStringLiteral("COLOR"));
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
