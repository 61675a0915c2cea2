/*
 * Money amounts are whole counts of 1/Scale units. These functions make counts from doubles,
 * decimal text and rate products, and write them back as text. Rate products and rounding to
 * hundreds of a count go through divideHalfEven, which works in 128 bits so that a count times a
 * scaled rate cannot overflow.
 */
#include "data/money.h"

#include <cmath>

namespace {

// n / d to the nearest integer, ties to even; d > 0.
qint64 divideHalfEven(__int128 n, __int128 d)
{
    // Division truncates toward zero, so a tie moves q away from zero only when q is odd: -25/10
    // stays -2, while -35/10 becomes -4.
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
    return Money(qint64(std::nearbyint(units * Scale)));
}

Money Money::fromString(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool good = false;
    qint64 count = 0;
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    // At most 15 whole and 4 fraction digits are read. Any further digit leaves i short of the
    // end, so 1.23456 fails instead of rounding; a lone sign or point fails too.
    while (i < t.size() && t[i].isDigit() && wholeDigits < 15) {
        whole = whole * 10 + t[i].digitValue();
        ++wholeDigits;
        ++i;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && fractionDigits < 4) {
            fraction = fraction * 10 + t[i].digitValue();
            ++fractionDigits;
            ++i;
        }
    }
    if (i == t.size() && wholeDigits + fractionDigits > 0) {
        for (int k = fractionDigits; k < 4; ++k)
            fraction *= 10;
        count = whole * Scale + fraction;
        good = true;
    }
    if (ok)
        *ok = good;
    // Unreadable text yields a zero amount along with ok false.
    return Money(good ? (negative ? -count : count) : 0);
}

Money Money::times(double rate) const
{
    // The rate is rounded to nine places first, and the exact 128-bit product is then divided back
    // with ties to even.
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
