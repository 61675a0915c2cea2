/*
 * Blank-field counting and the message texts of the booking-defaults window.
 */
#include "customers/bookingdefaults.h"

#include "customers/customercheck.h"

namespace BookingDefaults {

int countBlankFields(const BookingDefaultsInput &input)
{
    int count = 0;
    // Event name and venue are tested untrimmed, so a single space fills them; only the cost is
    // trimmed.
    if (input.Subject.isEmpty())
        ++count;
    if (input.Venue.isEmpty())
        ++count;
    if (input.Cost.trimmed().isEmpty())
        ++count;
    return count;
}

QString blankFieldsMessage(int count)
{
    return QStringLiteral("UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. ") +
           errorCountText(count);
}

QString saveErrorMessage()
{
    return QStringLiteral("Error while updating\ncustomer extras database [CUSTEX:84]");
}

} // namespace BookingDefaults
