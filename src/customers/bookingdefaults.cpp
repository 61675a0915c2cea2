#include "bookingdefaults.h"

#include "customercheck.h"

#include <QLocale>

namespace BookingDefaults {

namespace {
constexpr int MoneyDecimals = 4;
constexpr qint64 MoneyScale = 10000;
// Up to a hundred thousand million before the point keeps every count in range.
constexpr int MaxWholeDigits = 14;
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

std::optional<qint64> readCost(const QString &text)
{
    const QString s = text.trimmed();
    const QChar localPoint =
        QLocale().decimalPoint().size() == 1 ? QLocale().decimalPoint().at(0) : QLatin1Char('.');
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        negative = s.at(i++) == QLatin1Char('-');

    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9')) {
        if (++wholeDigits > MaxWholeDigits)
            return std::nullopt;
        whole = whole * 10 + (s.at(i++).unicode() - '0');
    }

    QString fraction;
    if (i < s.size() && (s.at(i) == QLatin1Char('.') || s.at(i) == localPoint)) {
        ++i;
        while (i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'))
            fraction += s.at(i++);
    }
    if (i != s.size() || (wholeDigits == 0 && fraction.isEmpty()))
        return std::nullopt;

    // Four decimals are kept; the fifth rounds half to even, the rest decide ties.
    qint64 part = 0;
    for (int d = 0; d < MoneyDecimals; ++d)
        part = part * 10 + (d < fraction.size() ? fraction.at(d).unicode() - '0' : 0);
    qint64 value = whole * MoneyScale + part;
    if (fraction.size() > MoneyDecimals) {
        const int next = fraction.at(MoneyDecimals).unicode() - '0';
        bool restNonZero = false;
        for (qsizetype d = MoneyDecimals + 1; d < fraction.size(); ++d)
            restNonZero = restNonZero || fraction.at(d) != QLatin1Char('0');
        if (next > 5 || (next == 5 && (restNonZero || (value % 2) != 0)))
            ++value;
    }
    return negative ? -value : value;
}

QString costText(qint64 cost)
{
    const bool negative = cost < 0;
    const quint64 magnitude = negative ? quint64(-(cost + 1)) + 1 : quint64(cost);
    QString text = QString::number(magnitude / MoneyScale);
    QString fraction =
        QStringLiteral("%1").arg(magnitude % MoneyScale, MoneyDecimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace BookingDefaults
