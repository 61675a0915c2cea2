#include "appointments/booking/bookingsources.h"

#include "data/datamodule.h"
#include "data/table.h"

#include <QSqlQuery>

namespace BookingSources {

CustomerChoices customers(DataModule &data)
{
    CustomerChoices choices;
    Table &t = *data.customers();
    if (!t.isOpen())
        t.open();
    // Row by row without moving the table: a move would re-read every table
    // filtered on the current customer.
    const int count = t.recordCount();
    for (int row = 0; row < count; ++row) {
        choices.names << t.fieldAt(row, QStringLiteral("BusinessName")).toString();
        choices.keys << t.fieldAt(row, QStringLiteral("BusinessUnique")).toLongLong();
    }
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
    if (!t.open() || t.isEmpty())
        return std::nullopt;
    t.first();
    return BookingDefaults::currentRecord(t);
}

DefaultCharge defaultCharge(DataModule &data)
{
    DefaultCharge charge;
    Table &t = *data.settings();
    if (!t.isOpen())
        t.open();
    if (t.isEmpty())
        return charge;
    charge.cost = Money::fromCount(t.fieldAt(0, QStringLiteral("BasicCost")).toLongLong());
    const QVariant perHour = t.fieldAt(0, QStringLiteral("PerHourYN"));
    charge.perHour = perHour.isNull() || perHour.toBool();
    return charge;
}

} // namespace BookingSources
