#pragma once

#include <QLocale>
#include <QMetaType>
#include <QString>

#include <compare>

// A currency amount as a signed 64-bit count of 1/10000 units. Sums are exact;
// a product with a rate rounds to the nearest 1/10000, ties to the even
// neighbour; rounding to pence is explicit.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromCount(qint64 count) { return Money(count); }
    // Units (pounds) to the nearest 1/10000, ties to even. NaN gives zero; an
    // amount beyond the 64-bit count gives the nearest end of the range.
    static Money fromDouble(double units);
    // Decimal text in units ("12.5", "-0.0001") in Latin digits, at most four
    // decimals, within the 64-bit count; ok is false for anything else.
    static Money fromString(const QString &text, bool *ok = nullptr);

    constexpr qint64 count() const { return c; }
    double toDouble() const { return double(c) / Scale; }
    bool isZero() const { return c == 0; }

    // The amount times a rate (0.175 for 17.5 %), to the nearest 1/10000, ties to even.
    // The rate is taken to nine decimal places.
    Money times(double rate) const;
    Money times(qint64 quantity) const { return Money(c * quantity); }
    // To whole pence (multiples of 100 counts), ties to even.
    Money roundedToPence() const;

    // The system locale's currency format with two decimals ("£1,234.50").
    QString toString() const { return toString(QLocale::system()); }
    QString toString(const QLocale &locale) const;
    // toString() right-aligned in a field of the given width ("%12.2m").
    QString formatted(int width = 12) const;
    // Plain decimal text with four decimals, no grouping ("-12.5000").
    QString toPlainString() const;

    constexpr Money operator-() const { return Money(-c); }
    constexpr Money operator+(Money o) const { return Money(c + o.c); }
    constexpr Money operator-(Money o) const { return Money(c - o.c); }
    Money &operator+=(Money o)
    {
        c += o.c;
        return *this;
    }
    Money &operator-=(Money o)
    {
        c -= o.c;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 count) : c(count) {}
    qint64 c = 0;
};

Q_DECLARE_METATYPE(Money)
