#pragma once

#include "data/table.h"

#include <QString>

class DataModule;

// A cursor of its own on the events table showing the one event with the
// key, at any location (the module's events table shows one location only).
// Its writes go through the module's connection, so they belong to the unit
// of an active transaction guard.
class EventCursor
{
public:
    EventCursor(DataModule &data, const QString &key);

    bool found() const { return isFound; }
    Table &table() { return events; }

    // Sets the event's invoice flag (and, when marking, its invoice number)
    // and stores it; false with the store's message in lastError().
    bool markInvoiced(const QString &invoiceNumber);
    bool markNotInvoiced();
    bool remove();
    QString lastError() const { return events.lastError(); }

private:
    Table events;
    bool isFound = false;
};
