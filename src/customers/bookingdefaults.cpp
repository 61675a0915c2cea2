#include "customers/bookingdefaults.h"

#include "customers/customercheck.h"

namespace BookingDefaults {

namespace {
constexpr int MoneyDecimals = 4;
} // namespace

int countBlankFields(const BookingDefaultsInput &input)
{
    int count = 0;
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

std::optional<Money> readCost(const QString &text)
{
    bool ok = false;
    const Money cost = Money::fromString(text, &ok);
    if (!ok)
        return std::nullopt;
    return cost;
}

QString costText(Money money)
{
    const qint64 cost = money.count();
    const bool negative = cost < 0;
    const quint64 magnitude = negative ? quint64(-(cost + 1)) + 1 : quint64(cost);
    QString text = QString::number(magnitude / Money::Scale);
    QString fraction =
        QStringLiteral("%1").arg(magnitude % Money::Scale, MoneyDecimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace BookingDefaults
