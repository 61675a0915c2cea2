/*
 * Decides which tables the main window opens and closes, empties the staging table one record at a
 * time, and builds the customer picker's parallel name and key lists. The picker first tries a
 * single SQL query ordered like the customer table's current index. It falls back to reading each
 * row by position when the table is filtered, when the query fails, or when the query's row count
 * disagrees with the table's own count.
 */
#include "app/maintables.h"

#include "data/datamodule.h"

#include <QSqlQuery>
#include <QTime>

QList<Table *> tablesOpenedAtCreation(DataModule &data)
{
    return {data.events(),          data.settings(),    data.stagedEvents(), data.customers(),
            data.bookingDefaults(), data.extraEmails(), data.locations(),    data.lateCharges()};
}

QList<Table *> tablesClosedAtExit(DataModule &data)
{
    return {data.events(),          data.settings(),    data.stagedEvents(), data.customers(),
            data.bookingDefaults(), data.extraEmails(), data.locations(),    data.lateCharges()};
}

void CloseTables(DataModule &data)
{
    for (Table *table : tablesClosedAtExit(data))
        table->close();
}

bool EmptyStagingTable(DataModule &data, QString *error)
{
    Table &temp = *data.stagedEvents();
    // A table that is already open is used as it is. Only a closed table is opened, and if that
    // fails the table's last error is reported.
    if (!temp.isOpen() && !temp.open()) {
        if (error)
            *error = temp.lastError();
        return false;
    }
    if (temp.isEmpty())
        return true;
    // Each remove deletes the current record, so the count must drop on every pass. A count that
    // does not shrink is treated as failure, so the loop cannot spin forever on a record that will
    // not go.
    temp.first();
    while (!temp.isEmpty()) {
        const int before = temp.recordCount();
        if (!temp.remove() || temp.recordCount() >= before) {
            if (error)
                *error = temp.lastError();
            return false;
        }
    }
    return true;
}

namespace {

// The ORDER BY of a table's current index, as the table object reads it.
QString orderOf(const Table &table)
{
    const TableDef &def = table.definition();
    QStringList terms;
    for (const IndexDef &index : def.indexes) {
        // Only the index whose name matches the table's current index name, ignoring case, adds
        // terms. If no index name is set, no index adds any.
        if (table.indexName().isEmpty() ||
            index.name.compare(table.indexName(), Qt::CaseInsensitive) != 0)
            continue;
        for (int n : index.fields) {
            // Index field numbers start at 1, hence n - 1. For example, an Alpha field
            // BusinessName in a descending index gives "BusinessName" COLLATE NOCASE DESC.
            const FieldDef &f = def.fields[n - 1];
            QString term = QLatin1Char('"') + f.name + QLatin1Char('"');
            if (f.type == FieldType::Alpha || f.type == FieldType::Memo)
                term += QStringLiteral(" COLLATE NOCASE");
            if (index.descending)
                term += QStringLiteral(" DESC");
            terms << term;
        }
    }
    // With no matching index, the key fields set the order, without case folding.
    if (terms.isEmpty() && def.key)
        for (int n : def.key->fields)
            terms << QLatin1Char('"') + def.fields[n - 1].name + QLatin1Char('"');
    // rowid is always added last as a tie-breaker, so rows with equal sort values still come back
    // in a fixed order.
    terms << QStringLiteral("rowid");
    return terms.join(QStringLiteral(", "));
}

// Names and keys of every customer in one statement; false when that cannot
// stand for the table's visible rows.
bool readCustomers(DataModule &data, CustomerPickList *list)
{
    Table &customers = *data.customers();
    // A filtered table shows only some of its rows, and an unfiltered SELECT would not match them.
    if (customers.filtered())
        return false;
    QSqlQuery query(data.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT BusinessName, BusinessUnique FROM \"%1\" ORDER BY %2")
                        .arg(customers.definition().name, orderOf(customers))))
        return false;
    QStringList names;
    QStringList keys;
    while (query.next()) {
        names << query.value(0).toString();
        keys << QString::number(query.value(1).toLongLong());
    }
    // A different count means the query did not see the same rows as the table, so the caller
    // falls back to reading row by row.
    if (names.size() != customers.recordCount())
        return false;
    list->names = names;
    list->keys = keys;
    return true;
}

} // namespace

CustomerPickList RefreshCustomerPickList(DataModule &data, bool startupForm,
                                         bool saveEventsEnabledBefore)
{
    Table &customers = *data.customers();
    CustomerPickList list;
    // At start-up the button is forced on; otherwise it keeps its previous state. An empty or
    // unreadable table then switches it off.
    list.saveEventsEnabled = startupForm ? true : saveEventsEnabledBefore;
    if (!customers.isOpen())
        customers.open();
    list.selected = 0;
    const bool empty = customers.isEmpty();
    if (customers.rowsUnreadable()) {
        // The rows could not be read (the table said why through readFailed):
        // no customer to pick, but never "No Customers Defined".
        list.selected = -1;
        list.saveEventsEnabled = false;
        return list;
    }
    if (empty) {
        list.names << QString::fromLatin1(NoCustomersText);
        list.keys << QStringLiteral("0");
        list.saveEventsEnabled = false;
        return list;
    }
    if (readCustomers(data, &list))
        return list;
    // Row by row without moving the table: a move would re-read every table
    // filtered on the current customer.
    const int count = customers.recordCount();
    for (int row = 0; row < count; ++row) {
        // fieldAt reads by row position, matching the loop's 0-based rows. Keys go through
        // toLongLong so both paths give the same decimal text.
        list.names << customers.fieldAt(row, QStringLiteral("BusinessName")).toString();
        list.keys << QString::number(
            customers.fieldAt(row, QStringLiteral("BusinessUnique")).toLongLong());
    }
    return list;
}
