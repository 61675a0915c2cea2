#pragma once

#include "common/money.h"
#include "customers/bookingdefaults.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DataModule;

// What the booking windows read from other tables: the customers to choose
// from, a customer's booking defaults, and the settings' default charge.
namespace BookingSources {

struct CustomerChoices
{
    QStringList names;
    QList<qint64> keys; // BusinessUnique, same positions
};
inline const QString NoCustomers = QStringLiteral("No Customers Defined");

// Every customer in the customer table's name order; with none, the one
// entry "No Customers Defined" with key 0.
CustomerChoices customers(DataModule &data);
// The customer is still in the customer table.
bool customerExists(DataModule &data, qint64 key);
// The booking defaults of a customer, when it has a record.
std::optional<BookingDefaultsRecord> bookingDefaults(DataModule &data, qint64 customer);

// The settings' default charge: BasicCost and whether it is per hour.
struct DefaultCharge
{
    Money cost;
    bool perHour = true;
};
DefaultCharge defaultCharge(DataModule &data);

} // namespace BookingSources
