/*
 * Reads what the booking windows need from other tables: customer names with their keys, whether a
 * customer still exists, a customer's stored booking defaults and the business settings' default
 * charge.
 */
#include "appointments/booking/bookingsources.h"

#include "data/datamodule.h"
#include "data/table.h"
#include "settings/settingsstore.h"

#include <QSqlQuery>

namespace BookingSources {

CustomerChoices customers(DataModule &data)
{
    CustomerChoices choices;
    // One statement in the customer table's name order (idxBusinessName).
    QSqlQuery q(data.database());
    q.setForwardOnly(true);
    // COLLATE NOCASE sorts names regardless of case, and rowid keeps equal names in the order they
    // were stored.
    if (q.exec(QStringLiteral("SELECT BusinessName, BusinessUnique FROM customer "
                              "ORDER BY BusinessName COLLATE NOCASE, rowid")))
        while (q.next()) {
            choices.names << q.value(0).toString();
            choices.keys << q.value(1).toLongLong();
        }
    // A failed query also ends here, so the list is never empty.
    if (choices.names.isEmpty()) {
        choices.names << NoCustomers;
        choices.keys << 0;
    }
    return choices;
}

bool customerExists(DataModule &data, qint64 key)
{
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("SELECT 1 FROM customer WHERE BusinessUnique = ?"));
    q.addBindValue(key);
    return q.exec() && q.next();
}

std::optional<BookingDefaultsRecord> bookingDefaults(DataModule &data, qint64 customer)
{
    Table t(QStringLiteral("custextras.db"));
    t.setConnectionName(data.connectionName());
    t.setRange({QStringLiteral("BusinessUnique = ?"), {customer}, {}});
    // No matching record, or a table that will not open, gives nullopt; otherwise the first
    // matching row is used.
    if (!t.open() || t.isEmpty())
        return std::nullopt;
    t.first();
    return BookingDefaults::currentRecord(t);
}

DefaultCharge defaultCharge(DataModule &data)
{
    const BusinessSettings settings = SettingsStore(data.settings()).read();
    return {settings.basicCost, settings.perHour};
}

} // namespace BookingSources
