/*
 * Wraps the print-out query in four steps. open closes it, binds SD, ED and LC, and reopens it.
 * rows copies each record into a ListedEvent by row number. release closes it and drops its
 * prepared state.
 */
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
    // Parameters are set only on a closed query, so the bounds can change between opens.
    query.close();
    setParameters(query, start, end, location);
    if (query.open())
        return true;
    // error may be null; then only false reports the failure.
    if (error)
        *error = query.lastError();
    return false;
}

QList<ListedEvent> rows(NamedQuery &query)
{
    QList<ListedEvent> events;
    // A closed query gives an empty list rather than an error.
    if (!query.isOpen())
        return events;
    // Read by row number: the cursor (and a list following it) stays put.
    const int count = query.recordCount();
    events.reserve(count);
    for (int row = 0; row < count; ++row)
        events.append({query.fieldAt(row, QStringLiteral("starttime")).toDateTime(),
                       query.fieldAt(row, QStringLiteral("endtime")).toDateTime(),
                       query.fieldAt(row, QStringLiteral("subject")).toString(),
                       query.fieldAt(row, QStringLiteral("NOTESextra")).toString(),
                       query.fieldAt(row, QStringLiteral("Venue")).toString()});
    return events;
}

void release(NamedQuery &query)
{
    query.close();
    query.unprepare();
}

} // namespace PrintOutSelection
