#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataModule;
class Table;

// The tables the main window opens at creation and closes at shut-down.

// plandb first (its record filter is switched on by the caller), then
// settings, tempdb, customer, custextras, emailextras, resource,
// invoicecharges.
QList<Table *> tablesOpenedAtCreation(DataModule &data);
// plandb, settings, tempdb, customer, custextras, emailextras, resource,
// invoicecharges: invoices and location are left to their owners.
QList<Table *> tablesClosedAtExit(DataModule &data);

void CloseTables(DataModule &data);

inline constexpr char EmptyStagingMessage[] = "There was a problem emtpying temporary table.";

// Deletes every staging record. False when a record could not be deleted;
// the records not yet deleted stay.
bool EmptyStagingTable(DataModule &data, QString *error = nullptr);

// The two parallel lists of the appointment entry window's customer picker and
// the state of its "SAVE EVENTS" button.
struct CustomerPickList
{
    QStringList names;
    QStringList keys; // BusinessUnique as decimal text, same positions
    int selected = -1;
    bool saveEventsEnabled = true;
};

inline constexpr char NoCustomersText[] = "No Customers Defined";

// Lists the customer table's rows in its current order from the first record. The
// start-up form enables "SAVE EVENTS" first; the form used when leaving the
// customer page keeps the state it had. An empty table gives the one entry
// "No Customers Defined" with key "0" and disables "SAVE EVENTS"; a table whose
// rows could not be read gives no entry and disables it. The customer table's
// current record is kept.
CustomerPickList RefreshCustomerPickList(DataModule &data, bool startupForm,
                                         bool saveEventsEnabledBefore);
