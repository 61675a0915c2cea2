#pragma once

#include "appointments/printout/printoutrules.h"

#include <QList>
#include <QString>

class NamedQuery;

// The print-out's selection: the data module's QueryPrinting, the events of
// one location from the start date (00:00) up to the end date (00:00).
namespace PrintOutSelection {

void setParameters(NamedQuery &query, const QDate &start, const QDate &end, qint64 location);
// Sets the parameters and opens the query; false with the store's message.
bool open(NamedQuery &query, const QDate &start, const QDate &end, qint64 location,
          QString *error = nullptr);
// The rows of the open query in their order; the query's current row is kept.
QList<ListedEvent> rows(NamedQuery &query);
// Closes the query and releases its prepared state.
void release(NamedQuery &query);

} // namespace PrintOutSelection
