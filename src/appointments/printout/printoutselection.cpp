#include "appointments/printout/printoutselection.h"

#include "data/namedquery.h"

namespace PrintOutSelection {

void setParameters(NamedQuery &query, const QDate &start, const QDate &end, qint64 location)
{
    query.setParam(QStringLiteral("SD"), PrintOutRules::selectionStart(start));
    query.setParam(QStringLiteral("ED"), PrintOutRules::selectionEnd(end));
    query.setParam(QStringLiteral("LC"), location);
}

bool open(NamedQuery &query, const QDate &start, const QDate &end, qint64 location, QString *error)
{
    query.close();
    setParameters(query, start, end, location);
    if (query.open())
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

QList<ListedEvent> rows(NamedQuery &query)
{
    QList<ListedEvent> events;
    if (!query.isOpen())
        return events;
    events.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next())
        events.append({query.field(QStringLiteral("starttime")).toDateTime(),
                       query.field(QStringLiteral("endtime")).toDateTime(),
                       query.field(QStringLiteral("subject")).toString(),
                       query.field(QStringLiteral("NOTESextra")).toString(),
                       query.field(QStringLiteral("Venue")).toString()});
    query.first();
    return events;
}

void release(NamedQuery &query)
{
    query.close();
    query.unprepare();
}

} // namespace PrintOutSelection
