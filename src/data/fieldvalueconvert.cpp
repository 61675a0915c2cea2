// Converting a stored value when its field changes type: by value, never by
// the raw stored form (a Money count of 300000 is the amount 30, not 300000).
#include "data/fieldconvert.h"

#include "common/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// The number of milliseconds in a day, 86,400,000. A Time value must lie in [0, MsPerDay).
constexpr qint64 MsPerDay = 24 * 3600 * 1000;

bool isText(FieldType t)
{
    return t == FieldType::Alpha || t == FieldType::Memo;
}

// These types are stored as a plain integer count, and convertStored refuses to turn any of them
// into a date or timestamp.
bool isWhole(FieldType t)
{
    return t == FieldType::LongInt || t == FieldType::AutoInc || t == FieldType::Time ||
           t == FieldType::Logical;
}

// A decimal number as sign, digits and the count of digits after the point.
struct Decimal
{
    bool negative = false;
    QByteArray digits; // without leading zeros; empty for zero
    int scale = 0;     // digits after the decimal point
};

// Plain decimal text: optional sign, digits, optional point and digits.
bool parseDecimal(const QString &text, Decimal *out)
{
    // Reads "-007.50" as negative, digits 750, scale 2; trailing zeros stay because scale counts
    // them. A second point, any other character, or no digit at all ("", "-", ".") fails.
    const QString t = text.trimmed();
    int i = 0;
    Decimal d;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        d.negative = t[i++] == QLatin1Char('-');
    bool point = false;
    bool any = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        any = true;
        d.digits.append(char(c.unicode()));
        if (point)
            ++d.scale;
    }
    if (!any)
        return false;
    // Stripping leading zeros leaves zero as empty digits, which allZero and scaled treat as 0.
    while (!d.digits.isEmpty() && d.digits.front() == '0')
        d.digits.remove(0, 1);
    *out = d;
    return true;
}

bool allZero(const QByteArray &digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// The value scaled by 10^places, rounded half to even. False on overflow.
bool scaled(const Decimal &d, int places, qint64 *out)
{
    // Pads with zeros up to places, then splits places digits to the right of the point: whole
    // becomes the integer and rest holds the dropped digits. 12.345 to 4 places gives 123450 with
    // nothing dropped. 2.5 to 0 places gives whole 2 and rest 5, a tie with even 2, so it stays 2;
    // 3.5 becomes 4.
    QByteArray digits = d.digits;
    int scale = d.scale;
    for (; scale < places; ++scale)
        digits.append('0');
    const int keep = int(digits.size()) - (scale - places);
    const QByteArray whole = keep > 0 ? digits.left(keep) : QByteArray();
    // A negative keep means stripped leading zeros belong to the dropped part. Putting them back
    // makes 0.000006 to 4 places see rest 06 and stay 0.
    const QByteArray rest = keep >= 0 ? digits.mid(keep) : QByteArray(-keep, '0') + digits;
    // Eighteen digits always fit in qint64, and the single round-up below cannot push them past
    // it.
    if (whole.size() > 18)
        return false;
    qint64 n = whole.isEmpty() ? 0 : whole.toLongLong();
    if (!rest.isEmpty()) {
        const char first = rest.front();
        const bool beyondHalf = !allZero(rest.mid(1));
        if (first > '5' || (first == '5' && (beyondHalf || n % 2 != 0)))
            ++n;
    }
    *out = d.negative ? -n : n;
    return true;
}

bool isExact(const Decimal &d, int places)
{
    // Digits past places must all be zero: 3.00 is whole, while 0.05 (digits 5, scale 2) is not.
    const int extra = d.scale - places;
    return extra <= 0 || allZero(d.digits.right(extra));
}

QString shortest(double value)
{
    // Uses fixed notation, never an exponent, because parseDecimal reads only digits and one
    // point.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The amount of a Money count as plain decimal text without trailing zeros.
QString moneyText(qint64 count)
{
    QString s = Money::fromCount(count).toPlainString();
    // Trailing zeros and then a bare point are removed, so text 30.0000 becomes 30 and 30.5000
    // becomes 30.5.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// The decimal value of a stored value whose field is of type from; false when
// it has none (dates, pictures, text that is no number).
bool decimalOf(FieldType from, const QVariant &v, Decimal *out)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        // An integer from a Money field is a count and is read as its amount, so 300000 reads as
        // 30.
        return parseDecimal(from == FieldType::Money ? moneyText(v.toLongLong())
                                                     : QString::number(v.toLongLong()),
                            out);
    case QMetaType::Double:
        // A double in a Money field has no meaning as a count, and infinity or NaN has no decimal
        // form.
        return from != FieldType::Money && std::isfinite(v.toDouble()) &&
               parseDecimal(shortest(v.toDouble()), out);
    case QMetaType::QString: {
        // Logical words read as 1 and 0, so text such as yes can become a Logical or a number.
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes"))
            return parseDecimal(QStringLiteral("1"), out);
        if (t == QLatin1String("false") || t == QLatin1String("no"))
            return parseDecimal(QStringLiteral("0"), out);
        return parseDecimal(t, out);
    }
    default:
        return false;
    }
}

QString timeText(qint64 ms)
{
    const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
    // Milliseconds are shown only when there are some: 3723000 reads as 01:02:03.
    return t.toString(ms % 1000 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// The text of a stored value, as a person would write the value.
bool textOf(FieldType from, const QVariant &v, QString *out)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        *out = v.toString();
        return true;
    case QMetaType::Double:
        *out = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 n = v.toLongLong();
        // Money shows its amount, Logical a word and an in-range Time its clock text; any other
        // integer shows its digits.
        if (from == FieldType::Money)
            *out = moneyText(n);
        else if (from == FieldType::Logical)
            *out = n ? QStringLiteral("true") : QStringLiteral("false");
        else if (from == FieldType::Time && n >= 0 && n < MsPerDay)
            *out = timeText(n);
        else
            *out = QString::number(n);
        return true;
    }
    default: // a picture has no text
        return false;
    }
}

QDateTime stampOf(const QVariant &v)
{
    // Only text is read as a timestamp, so numbers never turn into dates here.
    if (v.typeId() != QMetaType::QString)
        return QDateTime();
    return FieldConvert::fromStorage(FieldDef{QString(), FieldType::Timestamp, 0}, v).toDateTime();
}

} // namespace

namespace FieldConvert {

bool convertStored(const FieldDef &from, const FieldDef &to, const QVariant &stored,
                   QVariant *converted)
{
    *converted = QVariant();
    // A blank value stays blank and counts as success.
    if (stored.isNull() || !stored.isValid())
        return true;
    // Blank text has no value in any other type: it stays blank.
    if (!isText(to.type) && stored.typeId() == QMetaType::QString &&
        stored.toString().trimmed().isEmpty())
        return true;
    Decimal d;
    switch (to.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text;
        if (!textOf(from.type, stored, &text))
            return false;
        // A number or date cut short would read as another value.
        if (!isText(from.type) && to.type == FieldType::Alpha && to.size > 0 &&
            text.size() > to.size)
            return false;
        // Text from a text field that is longer than an Alpha field is cut to size by toStorage;
        // the size check just above covers only sources that are not text.
        return toStorage(to, text, converted, nullptr);
    }
    case FieldType::Money: {
        qint64 count = 0;
        // For example, "1.23455" parses to digits 123455, scale 5; at 4 places whole is 12345 and
        // rest is 5, a tie with odd 12345, so the count is 12346.
        if (!decimalOf(from.type, stored, &d) || !scaled(d, 4, &count))
            return false;
        *converted = count;
        return true;
    }
    case FieldType::Number: {
        // A double from any field but Money is already a Number.
        if (stored.typeId() == QMetaType::Double && from.type != FieldType::Money) {
            *converted = stored.toDouble();
            return true;
        }
        if (!decimalOf(from.type, stored, &d))
            return false;
        // Decimal digits are rebuilt as text with a point: digits 750, scale 2 give 7.50, and
        // digits 5, scale 3 are padded to 0005, giving 0.005.
        QString text = QString::fromLatin1(d.digits);
        text = text.rightJustified(d.scale + 1, QLatin1Char('0'));
        text.insert(text.size() - d.scale, QLatin1Char('.'));
        *converted = (d.negative ? -1.0 : 1.0) * text.toDouble();
        return true;
    }
    case FieldType::LongInt:
    case FieldType::AutoInc:
    case FieldType::Logical:
    case FieldType::Time: {
        qint64 n = 0;
        // Timestamp to Time keeps only the time of day, in milliseconds.
        if (to.type == FieldType::Time && from.type == FieldType::Timestamp) {
            const QDateTime t = stampOf(stored);
            if (!t.isValid())
                return false;
            *converted = qint64(t.time().msecsSinceStartOfDay());
            return true;
        }
        // Time text that is not a plain number goes to toStorage as a natural time value.
        if (to.type == FieldType::Time && stored.typeId() == QMetaType::QString &&
            !parseDecimal(stored.toString(), &d))
            return toStorage(to, stored, converted, nullptr);
        // Only whole values pass: Money 30000 reads as 3 and passes, while 35000 reads as 3.5 and
        // fails.
        if (!decimalOf(from.type, stored, &d) || !isExact(d, 0) || !scaled(d, 0, &n))
            return false;
        if (to.type == FieldType::Logical && n != 0 && n != 1)
            return false;
        if (to.type == FieldType::Time && (n < 0 || n >= MsPerDay))
            return false;
        // LongInt and AutoInc values must fit in 32 bits.
        if (to.type != FieldType::Time && to.type != FieldType::Logical &&
            (n < INT32_MIN || n > INT32_MAX))
            return false;
        *converted = n;
        return true;
    }
    case FieldType::Date:
    case FieldType::Timestamp: {
        // Numbers of any kind never become dates; only text read as a timestamp does, and Date
        // keeps just its day.
        if (isWhole(from.type) || from.type == FieldType::Number || from.type == FieldType::Money)
            return false;
        const QDateTime t = stampOf(stored);
        if (!t.isValid())
            return false;
        *converted = to.type == FieldType::Date ? dateText(t.date()) : timestampText(t);
        return true;
    }
    case FieldType::Graphic:
        if (stored.typeId() == QMetaType::QByteArray) {
            *converted = stored;
            return true;
        }
        // Text from a text field becomes its UTF-8 bytes; a number has no picture form.
        if (isText(from.type) && stored.typeId() == QMetaType::QString) {
            *converted = stored.toString().toUtf8();
            return true;
        }
        return false;
    }
    // Any type not handled in the switch has no conversion.
    return false;
}

} // namespace FieldConvert
