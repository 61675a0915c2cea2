/*
 * Fills and reads the column store. reset picks each column's kind from its declared field type
 * and empties all rows, so it must come before any append. Each append adds one null flag and
 * exactly one entry to the vector of the column's kind, so every vector index equals its row
 * number. A stored value that does not fit the kind goes into the odd map under its row, with a
 * placeholder 0 in the vector. value checks the null flag, then odd, then the vector, and converts
 * back to the natural type.
 */
#include "data/resultcolumns.h"

#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"

#include <QDate>
#include <QDateTime>

namespace {

bool isInteger(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

int digitsAt(const QString &t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        // Any non-digit makes the result -1; callers check the text's length first, as packStamp
        // does with its size test of 19.
        const int d = t[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

int digitsAt(QByteArrayView t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const int d = t[i] - '0';
        if (d < 0 || d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// "YYYY-MM-DD HH:MM:SS" -> YYYYMMDDHHMMSS; -1 when the text has another form.
char16_t charAt(const QString &t, int i)
{
    return t[i].unicode();
}
char16_t charAt(QByteArrayView t, int i)
{
    return uchar(t[i]);
}

template <class Text> qint64 packStamp(const Text &t)
{
    // The separators must sit at 4, 7, 10, 13 and 16; only digit-ness is checked, not ranges. For
    // example "0012-03-04 05:06:07" packs as 12·10^10 + 3·10^8 + 4·10^6 + 5·10^4 + 6·100 + 7 =
    // 120304050607.
    if (t.size() != 19 || charAt(t, 4) != u'-' || charAt(t, 7) != u'-' || charAt(t, 10) != u' ' ||
        charAt(t, 13) != u':' || charAt(t, 16) != u':')
        return -1;
    const int parts[] = {digitsAt(t, 0, 4),  digitsAt(t, 5, 2),  digitsAt(t, 8, 2),
                         digitsAt(t, 11, 2), digitsAt(t, 14, 2), digitsAt(t, 17, 2)};
    qint64 packed = 0;
    const qint64 scale[] = {10000000000, 100000000, 1000000, 10000, 100, 1};
    for (int i = 0; i < 6; ++i) {
        if (parts[i] < 0)
            return -1;
        packed += parts[i] * scale[i];
    }
    return packed;
}

QDateTime unpackStamp(qint64 p)
{
    // Divides out the same powers of ten packStamp used, so 120304050607 gives year 12, month 3,
    // day 4 and 05:06:07.
    return QDateTime(QDate(int(p / 10000000000), int(p / 100000000 % 100), int(p / 1000000 % 100)),
                     QTime(int(p / 10000 % 100), int(p / 100 % 100), int(p % 100)));
}

} // namespace

void ResultColumns::reset(const QVector<std::optional<FieldType>> &types)
{
    // Drops every earlier column and row, so old rows never mix with the new layout.
    clear();
    columns.resize(types.size());
    for (int c = 0; c < types.size(); ++c) {
        Column &col = columns[c];
        col.type = types[c];
        // Undeclared columns, and Graphic ones below, keep Kind::Any and store whole variants.
        col.kind = Kind::Any;
        if (!types[c])
            continue;
        switch (*types[c]) {
        case FieldType::LongInt:
        case FieldType::AutoInc:
        case FieldType::Money:
        case FieldType::Logical:
        case FieldType::Time:
            col.kind = Kind::Integer;
            break;
        case FieldType::Number:
            col.kind = Kind::Real;
            break;
        case FieldType::Alpha:
        case FieldType::Memo:
            col.kind = Kind::Text;
            break;
        case FieldType::Date:
            col.kind = Kind::Day;
            break;
        case FieldType::Timestamp:
            col.kind = Kind::Stamp;
            break;
        case FieldType::Graphic:
            break;
        }
    }
}

void ResultColumns::clear()
{
    columns.clear();
    rows = 0;
}

void ResultColumns::put(Column &c, int row, const QVariant &stored)
{
    // An invalid variant counts as null too, so a row shorter than the column list reads as null
    // past its end.
    const bool isNull = stored.isNull() || !stored.isValid();
    c.null.push_back(isNull);
    bool fits = true;
    switch (c.kind) {
    case Kind::Integer:
        fits = isNull || isInteger(stored);
        // The placeholder 0 for null or unfitting values keeps the vector aligned with row
        // numbers.
        c.integers.append(fits && !isNull ? stored.toLongLong() : 0);
        break;
    case Kind::Real:
        fits = isNull || stored.typeId() == QMetaType::Double || isInteger(stored);
        c.reals.append(fits && !isNull ? stored.toDouble() : 0.0);
        break;
    case Kind::Text:
        c.texts.append(isNull ? QString() : stored.toString());
        break;
    case Kind::Day: {
        const QDate d =
            isNull ? QDate()
                   : FieldConvert::fromStorage(FieldDef{QString(), FieldType::Date, 0}, stored)
                         .toDate();
        // A date fits only when it is text that converts to a valid date and formats back to
        // exactly the same text; anything else keeps its stored form in odd.
        fits = isNull || (stored.typeId() == QMetaType::QString && d.isValid() &&
                          FieldConvert::dateText(d) == stored.toString());
        c.integers.append(fits && !isNull ? d.toJulianDay() : 0);
        break;
    }
    case Kind::Stamp: {
        const qint64 p =
            isNull || stored.typeId() != QMetaType::QString ? -1 : packStamp(stored.toString());
        fits = isNull || p >= 0;
        c.integers.append(fits && !isNull ? p : 0);
        break;
    }
    case Kind::Any:
        c.any.append(stored);
        break;
    }
    // value looks in odd before the vectors, so the placeholder written above is never returned.
    if (!fits)
        c.odd.insert(row, stored);
}

void ResultColumns::append(const QVector<QVariant> &storedRow)
{
    for (int c = 0; c < columns.size(); ++c)
        put(columns[c], rows, storedRow.value(c));
    ++rows;
}

void ResultColumns::append(const SqliteStatement &row)
{
    using Type = SqliteStatement::ColumnType;
    for (int c = 0; c < columns.size(); ++c) {
        Column &col = columns[c];
        const Type type = row.type(c);
        // The fast paths add the flag and value without building a variant; a timestamp text that
        // does not pack falls through to put, where it fails again and lands in odd.
        if (col.kind == Kind::Integer && type == Type::Integer) {
            col.null.push_back(false);
            col.integers.append(row.integer(c));
            continue;
        }
        if (col.kind == Kind::Text && type == Type::Text) {
            col.null.push_back(false);
            col.texts.append(QString::fromUtf8(row.utf8(c)));
            continue;
        }
        if (col.kind == Kind::Stamp && type == Type::Text) {
            const qint64 packed = packStamp(row.utf8(c));
            if (packed >= 0) {
                col.null.push_back(false);
                col.integers.append(packed);
                continue;
            }
        }
        // Every other pairing, such as SQL NULL or a real in an integer column, goes through a
        // variant.
        put(col, rows, row.value(c));
    }
    ++rows;
}

QVariant ResultColumns::value(int row, int column) const
{
    if (row < 0 || row >= rows || column < 0 || column >= columns.size())
        return QVariant();
    const Column &c = columns[column];
    // Null is checked first, so a null row never reads odd or the vectors.
    if (c.null[size_t(row)])
        return QVariant();
    QVariant stored;
    const auto odd = c.odd.constFind(row);
    if (odd != c.odd.constEnd()) {
        stored = *odd;
    } else {
        switch (c.kind) {
        case Kind::Integer:
            stored = c.integers[row];
            break;
        case Kind::Real:
            stored = c.reals[row];
            break;
        case Kind::Text:
            stored = c.texts[row];
            break;
        case Kind::Day:
            // Day and Stamp already rebuild the natural QDate and QDateTime, so they skip
            // FieldConvert.
            return QDate::fromJulianDay(c.integers[row]);
        case Kind::Stamp:
            return unpackStamp(c.integers[row]);
        case Kind::Any:
            stored = c.any[row];
            break;
        }
    }
    // Undeclared columns come back exactly as stored.
    if (!c.type)
        return stored;
    return FieldConvert::fromStorage(FieldDef{QString(), *c.type, 0}, stored);
}
