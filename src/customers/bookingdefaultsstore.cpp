/*
 * Writes and reads a customer's booking-defaults row through a Table. appendRecord inserts a new
 * row for a customer number, currentRecord copies the table's current row into a
 * BookingDefaultsRecord, and storeInput edits that current row from typed input. Both writers
 * report failure through an optional error string. When post fails, each writer copies the error
 * and then calls cancel before returning false.
 */
#include "customers/bookingdefaults.h"

#include "common/moneytext.h"
#include "data/table.h"

// Reading and writing the booking-defaults record through the table object.

namespace BookingDefaults {

// The customer number goes into BusinessUnique, and Subject and Venue each get a single space
// rather than empty text. CostPerSession is left unset here.
bool appendRecord(Table &custExtras, qint64 customer, const QString &colorText, QString *error)
{
    if (!custExtras.insert()) {
        if (error)
            *error = custExtras.lastError();
        return false;
    }
    custExtras.setField(QStringLiteral("BusinessUnique"), customer);
    custExtras.setField(QStringLiteral("Subject"), QStringLiteral(" "));
    custExtras.setField(QStringLiteral("Venue"), QStringLiteral(" "));
    custExtras.setField(QStringLiteral("Color"), colorText);
    // When posting fails, the table's message is copied first, then the pending insert is
    // cancelled and false returned.
    if (!custExtras.post()) {
        if (error)
            *error = custExtras.lastError();
        custExtras.cancel();
        return false;
    }
    return true;
}

// Reads whatever row the table is on, with no open or empty check, so the caller must already have
// it positioned on the customer's row.
BookingDefaultsRecord currentRecord(const Table &custExtras)
{
    BookingDefaultsRecord record;
    record.Subject = custExtras.field(QStringLiteral("Subject")).toString();
    record.Venue = custExtras.field(QStringLiteral("Venue")).toString();
    record.Color = custExtras.field(QStringLiteral("Color")).toString();
    record.CostPerSession = custExtras.money(QStringLiteral("CostPerSession"));
    return record;
}

bool storeInput(Table &custExtras, const BookingDefaultsInput &input, QString *error)
{
    // The cost is parsed before edit is called, so an unreadable amount such as "abc" returns
    // false without touching the table. The message quotes the text as typed.
    const std::optional<Money> cost = MoneyText::readDecimal(input.Cost);
    if (!cost) {
        if (error)
            *error = QStringLiteral("The cost \"%1\" is not an amount").arg(input.Cost);
        return false;
    }
    if (!custExtras.edit()) {
        if (error)
            *error = custExtras.lastError();
        return false;
    }
    custExtras.setField(QStringLiteral("Subject"), input.Subject);
    custExtras.setField(QStringLiteral("Venue"), input.Venue);
    custExtras.setField(QStringLiteral("Color"), input.Color);
    custExtras.setMoney(QStringLiteral("CostPerSession"), *cost);
    if (!custExtras.post()) {
        if (error)
            *error = custExtras.lastError();
        custExtras.cancel();
        return false;
    }
    return true;
}

} // namespace BookingDefaults
