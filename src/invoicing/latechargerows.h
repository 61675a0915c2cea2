#pragma once

#include "appointments/planner/eventstore.h"
#include "common/money.h"
#include "data/table.h"

#include <QString>
#include <QVariant>

class DataModule;
struct ChargeInput;
struct InvoiceRecord;

// The records of the late-payment window's charges, each found by what
// identifies it, never by a list's current row, and written on the module's
// connection, so they belong to the unit of an active transaction guard.

// The penalty events (location 9999), through the event store; the planner's
// location filter and shown days stay as they are.
class PenaltyEvents
{
public:
    explicit PenaltyEvents(DataModule *data);

    // No event belongs to the penalty location.
    bool isEmpty() const { return !events.anyAt(EventRecord::PenaltyLocation); }
    // Finds the penalty event with the key (compared without surrounding
    // blanks) for removeCurrent().
    bool locate(const QString &plannerKey);
    // Deletes the event locate() found.
    bool removeCurrent();

    // Appends the penalty event of a charge of the invoice; its key goes into
    // *key.
    bool create(const InvoiceRecord &invoice, const ChargeInput &input, Money fee, QString *key);

private:
    EventStore events;
    QString located;
};

// The one charge whose column holds the value: its key, or for a new charge
// the key of its penalty event.
class ChargeRow
{
public:
    ChargeRow(DataModule *data, const QString &column, const QVariant &value);

    bool found() const { return opened && !table.isEmpty(); }
    qint64 key() const { return table.field(QStringLiteral("LateUnique")).toLongLong(); }

    // Appends a charge of the invoice; the row shows it once it carries the
    // value this row was opened for.
    bool append(const InvoiceRecord &invoice, const ChargeInput &input, Money fee,
                const QString &plannerKey);
    bool change(const ChargeInput &input, Money fee, const QString &plannerKey);
    bool remove() { return found() && table.remove(); }

private:
    bool write(const ChargeInput &input, Money fee, const QString &plannerKey);
    bool finish(bool set);

    Table table;
    bool opened = false;
};
