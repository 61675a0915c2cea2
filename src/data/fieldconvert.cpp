/*
 * Converts field values between the forms callers pass in and the forms kept in storage, and maps
 * a declared column type back to a FieldType. toStorage normalises by type: it truncates Alpha
 * text to the field size, writes dates as "yyyy-MM-dd" and timestamps as "yyyy-MM-dd HH:mm:ss",
 * holds times as milliseconds since midnight, Money as its integer count and Logical as 0 or 1.
 * fromStorage reverses each of these. Both return null for null or invalid input. Date and
 * timestamp text goes first through a fixed-position reader, and Qt's parsers are tried only when
 * that fails.
 */
#include "data/fieldconvert.h"

#include "common/money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString StampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Bool is deliberately not integral here; the callers that accept it test for it separately.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QString badValue(const FieldDef &field, const QVariant &value)
{
    return QStringLiteral("'%1' is not a valid value for field '%2'.")
        .arg(value.toString(), field.name);
}

// Reads fixed-width digits; -1 when any is not a digit.
int digits(const QString &text, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        // The caller must make sure text has at least from + count characters; quickDate and
        // quickStamp check the length before calling.
        const int d = text[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// The stored forms, read without the cost of a general date parser:
// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS".
QDate quickDate(const QString &text)
{
    // Only the first ten characters are read, so a 19-character stamp also yields its date. An
    // impossible month or day makes QDate invalid.
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return QDate();
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

QDateTime quickStamp(const QString &text)
{
    // Exactly 19 characters with fixed separators are required. An ISO stamp with 'T' at position
    // 10 falls through to parseStamp's slower parsers.
    if (text.size() != 19 || text[10] != QLatin1Char(' ') || text[13] != QLatin1Char(':') ||
        text[16] != QLatin1Char(':'))
        return QDateTime();
    const QDate day = quickDate(text);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!day.isValid() || h < 0 || mi < 0 || s < 0)
        return QDateTime();
    const QTime time(h, mi, s);
    // QTime rejects an hour of 24 or a minute or second of 60, which gives an invalid stamp.
    return time.isValid() ? QDateTime(day, time) : QDateTime();
}

// Tries the quick reader, then the stored stamp format, then ISO 8601, then a bare date taken as
// the start of its day. If all of them fail, the result is an invalid QDateTime.
QDateTime parseStamp(const QString &text)
{
    QDateTime d = quickStamp(text);
    if (d.isValid())
        return d;
    d = QDateTime::fromString(text, StampFormat);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid()) {
        const QDate day = QDate::fromString(text, DateFormat);
        if (day.isValid())
            d = day.startOfDay();
    }
    return d;
}

// Integer and Bool values convert directly. Floating values convert only when whole, so 2.0 gives
// 2 and 2.5 fails. Anything else is read from its trimmed text, so " 42 " gives 42.
bool toInteger(const QVariant &value, qint64 *out)
{
    if (isIntegral(value) || value.typeId() == QMetaType::Bool) {
        *out = value.toLongLong();
        return true;
    }
    if (isFloating(value)) {
        const double d = value.toDouble();
        if (d != qint64(d))
            return false;
        *out = qint64(d);
        return true;
    }
    bool ok = false;
    *out = value.toString().trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

namespace FieldConvert {

QString dateText(const QDate &date)
{
    return date.toString(DateFormat);
}

QString timestampText(const QDateTime &stamp)
{
    return stamp.toString(StampFormat);
}

// stored is cleared first, so any path that does not assign leaves it null. Null or invalid input
// succeeds with a null result, and error may be null. Returns false only when the value cannot be
// read as the field's type.
bool toStorage(const FieldDef &field, const QVariant &value, QVariant *stored, QString *error)
{
    *stored = QVariant();
    if (value.isNull() || !value.isValid())
        return true;
    auto fail = [&] {
        if (error)
            *error = badValue(field, value);
        return false;
    };

    switch (field.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        QString text = value.toString();
        // The size counts UTF-16 units, and a size of 0 or less means no limit. With size 3, if
        // the third unit starts a surrogate pair, the text is cut to 2 units.
        if (field.type == FieldType::Alpha && field.size > 0 && text.size() > field.size) {
            // Never keep half of a character written as two UTF-16 units.
            int cut = field.size;
            if (text[cut - 1].isHighSurrogate())
                --cut;
            text.truncate(cut);
        }
        // Empty text is stored as null, never as an empty string.
        if (!text.isEmpty())
            *stored = text;
        return true;
    }
    case FieldType::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return fail();
        *stored = d;
        return true;
    }
    case FieldType::Money: {
        // Integer input is taken as already being a count; floating input goes through
        // Money::fromDouble and text through Money::fromString.
        if (value.metaType() == QMetaType::fromType<Money>()) {
            *stored = value.value<Money>().count();
            return true;
        }
        if (isIntegral(value)) {
            *stored = value.toLongLong();
            return true;
        }
        if (isFloating(value)) {
            *stored = Money::fromDouble(value.toDouble()).count();
            return true;
        }
        bool ok = false;
        const Money m = Money::fromString(value.toString(), &ok);
        if (!ok)
            return fail();
        *stored = m.count();
        return true;
    }
    case FieldType::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = parseStamp(value.toString()).date();
        if (!d.isValid())
            return fail();
        *stored = dateText(d);
        return true;
    }
    case FieldType::Time: {
        // Integer input and numeric text are read as milliseconds before the clock formats are
        // tried, with no range check. So "0930" gives 930, while "09:30" gives 34200000.
        if (value.typeId() == QMetaType::QTime) {
            if (!value.toTime().isValid())
                return fail();
            *stored = qint64(value.toTime().msecsSinceStartOfDay());
            return true;
        }
        if (value.typeId() == QMetaType::QDateTime) {
            *stored = qint64(value.toDateTime().time().msecsSinceStartOfDay());
            return true;
        }
        qint64 ms = 0;
        if (toInteger(value, &ms)) {
            *stored = ms;
            return true;
        }
        QTime t = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(value.toString(), QStringLiteral("HH:mm"));
        if (!t.isValid())
            return fail();
        *stored = qint64(t.msecsSinceStartOfDay());
        return true;
    }
    case FieldType::Timestamp: {
        QDateTime d;
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            d = value.toDate().startOfDay();
        else
            d = parseStamp(value.toString());
        if (!d.isValid())
            return fail();
        *stored = timestampText(d);
        return true;
    }
    case FieldType::LongInt:
    case FieldType::AutoInc: {
        qint64 n = 0;
        // Accepts only the 32-bit signed range; 3000000000 fails.
        if (!toInteger(value, &n) || n < INT32_MIN || n > INT32_MAX)
            return fail();
        *stored = n;
        return true;
    }
    case FieldType::Logical: {
        // Any nonzero number counts as true. Floating values take the text path, so 1.0 reads as
        // "1" and passes, while 0.5 fails. Word matching ignores case.
        if (value.typeId() == QMetaType::Bool || isIntegral(value)) {
            *stored = qint64(value.toBool() ? 1 : 0);
            return true;
        }
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")) {
            *stored = qint64(1);
            return true;
        }
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")) {
            *stored = qint64(0);
            return true;
        }
        return fail();
    }
    case FieldType::Graphic:
        *stored = value.toByteArray();
        return true;
    }
    // Reached only when the type matches none of the cases above.
    return fail();
}

// Money comes back as its raw integer count, not as a Money. A Date whose text fails the quick
// reader is parsed from its first ten characters; Time is rebuilt from milliseconds.
QVariant fromStorage(const FieldDef &field, const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    switch (field.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Number:
        return stored.toDouble();
    case FieldType::Money:
    case FieldType::LongInt:
    case FieldType::AutoInc:
        return stored.toLongLong();
    case FieldType::Date: {
        const QString text = stored.toString();
        const QDate d = quickDate(text);
        return d.isValid() ? d : QDate::fromString(text.left(10), DateFormat);
    }
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(int(stored.toLongLong()));
    case FieldType::Timestamp:
        return parseStamp(stored.toString());
    case FieldType::Logical:
        return stored.toLongLong() != 0;
    case FieldType::Graphic:
        return stored.toByteArray();
    }
    return stored;
}

} // namespace FieldConvert

namespace FieldConvert {

// Compares the uppercased declared type with the name Schema::declaredType gives each listed type,
// ignoring anything from '(' on. The first match in list order wins, and AutoInc is not in the
// list, so it is never returned. Empty text fails.
bool typeFromDeclared(const QString &declared, FieldType *type)
{
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty())
        return false;
    static const FieldType all[] = {FieldType::Alpha,   FieldType::Number, FieldType::Money,
                                    FieldType::Date,    FieldType::Memo,   FieldType::Graphic,
                                    FieldType::LongInt, FieldType::Time,   FieldType::Timestamp,
                                    FieldType::Logical};
    for (FieldType t : all) {
        QString name = Schema::declaredType(FieldDef{QString(), t, 0}).toUpper();
        name = name.left(name.indexOf(QLatin1Char('('))); // "VARCHAR(0)" -> "VARCHAR"
        if (d == name || d.startsWith(name + QLatin1Char('(')))
            return (*type = t), true;
    }
    return false;
}

} // namespace FieldConvert
