#include "common/money.h"

#include <cmath>
#include <limits>

namespace {

// n / d to the nearest integer, ties to even; d > 0.
qint64 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2) != 0)) {
        q += n < 0 ? -1 : 1;
    }
    return qint64(q);
}

constexpr qint64 RateScale = 1000000000; // rates to nine decimal places

} // namespace

Money Money::fromDouble(double units)
{
    // Casting a double outside the 64-bit range (or NaN) to an integer is
    // undefined: NaN becomes zero, anything beyond the range its nearest end.
    if (std::isnan(units))
        return Money();
    const double counts = std::nearbyint(units * Scale);
    // 2^63 is exactly representable; every double below it fits a qint64.
    constexpr double Limit = 9223372036854775808.0;
    if (counts >= Limit)
        return Money(std::numeric_limits<qint64>::max());
    if (counts < -Limit)
        return Money(std::numeric_limits<qint64>::min());
    return Money(qint64(counts));
}

Money Money::fromString(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // Only the Latin digits 0-9 count; other scripts' digits are refused.
    const auto isLatinDigit = [&t](qsizetype at) {
        return at < t.size() && t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9');
    };
    // The count is built in 128 bits so any number of digits can be checked
    // against the 64-bit range before it is narrowed.
    constexpr __int128 Max = std::numeric_limits<qint64>::max();
    __int128 count = 0;
    int digits = 0;
    while (isLatinDigit(i)) {
        count = count * 10 + (t[i].unicode() - '0');
        if (count > Max)
            return Money();
        ++digits;
        ++i;
    }
    count *= Scale;
    int fractionDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        __int128 place = Scale / 10;
        while (isLatinDigit(i) && fractionDigits < 4) {
            count += (t[i].unicode() - '0') * place;
            place /= 10;
            ++fractionDigits;
            ++i;
        }
    }
    // The negative end of the range is one count further out than the positive one.
    if (i != t.size() || digits + fractionDigits == 0 || count > Max + (negative ? 1 : 0))
        return Money();
    if (ok)
        *ok = true;
    return Money(qint64(negative ? -count : count));
}

Money Money::times(double rate) const
{
    const __int128 scaledRate = std::llround(rate * RateScale);
    return Money(divideHalfEven(__int128(c) * scaledRate, RateScale));
}

Money Money::roundedToPence() const
{
    return Money(divideHalfEven(c, 100) * 100);
}

QString Money::toString(const QLocale &locale) const
{
    return locale.toCurrencyString(double(roundedToPence().c) / Scale, QString(), 2);
}

QString Money::formatted(int width) const
{
    return toString().rightJustified(width, QLatin1Char(' '));
}

QString Money::toPlainString() const
{
    const qint64 a = c < 0 ? -c : c;
    return QStringLiteral("%1%2.%3")
        .arg(c < 0 ? QStringLiteral("-") : QString())
        .arg(a / Scale)
        .arg(a % Scale, 4, 10, QLatin1Char('0'));
}
