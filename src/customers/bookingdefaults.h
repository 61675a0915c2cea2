#pragma once

#include "common/money.h"

#include <QString>

#include <optional>

class Table;

// A customer's booking defaults: the event name, venue, colour and cost that
// fill the appointment window when the customer is chosen.

// What the booking-defaults window holds, as typed; the colour as colour text.
struct BookingDefaultsInput
{
    QString Subject;
    QString Venue;
    QString Color;
    QString Cost;
};

// The values of a stored booking-defaults record, ready for the window.
struct BookingDefaultsRecord
{
    QString Subject;
    QString Venue;
    QString Color;
    Money CostPerSession;
};

namespace BookingDefaults {

// Colour text of the record made with a new customer, and of the one made when
// the window finds none.
inline const QString NewCustomerColor = QStringLiteral("0");
inline const QString MissingRecordColor = QStringLiteral("clBlack");

// Blank fields: an empty event name, an empty venue (a single space counts as
// filled), a cost that is empty after trimming.
int countBlankFields(const BookingDefaultsInput &input);
QString blankFieldsMessage(int count);
// Shown when the cost cannot be read or the record is refused.
QString saveErrorMessage();

// The cost is read by MoneyText::readDecimal() and shown by MoneyText::plain().

// Appends the booking-defaults record of a customer: event name and venue of
// one space, the colour text given, the cost left to the table's default.
bool appendRecord(Table &custExtras, qint64 customer, const QString &colorText,
                  QString *error = nullptr);

// The booking defaults of the current record of the (filtered) table.
BookingDefaultsRecord currentRecord(const Table &custExtras);

// Stores the typed values into the current record. False, with nothing stored,
// when the cost cannot be read or the table refuses the record.
bool storeInput(Table &custExtras, const BookingDefaultsInput &input, QString *error = nullptr);

} // namespace BookingDefaults
