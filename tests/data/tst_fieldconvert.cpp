// Changing a field's type converts each stored value by its value.
#include "data/fieldconvert.h"

#include <QTest>

namespace {

// Wraps the value as qint64 so that stored and expected variants carry the 64-bit type;
// convertsByValue compares typeIds, so a plain int literal would fail those rows even when the
// number matches.
QVariant i64(qint64 v)
{
    return QVariant::fromValue<qint64>(v);
}

// Sentinel for the expected column: a row holding it requires convertStored to return false, and
// the converted value then only serves as the failure message.
const QVariant Refused = QStringLiteral("<refused>");

} // namespace

class TestFieldConvert : public QObject
{
    Q_OBJECT
private slots:
    void convertsByValue_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected"); // Refused when the value has no form

        using T = FieldType;
        auto row = [](const char *name, T from, T to, const QVariant &stored,
                      const QVariant &expected) {
            // Each row carries the enum values as int to match the int columns; convertsByValue
            // turns them back with FieldType().
            QTest::newRow(name) << int(from) << int(to) << stored << expected;
        };
        // Decimal numbers to Money, half to even at 1/10000.
        row("number 19.99 to money", T::Number, T::Money, 19.99, i64(199900));
        row("number 0.07 to money", T::Number, T::Money, 0.07, i64(700));
        row("number 12.5 to money", T::Number, T::Money, 12.5, i64(125000));
        // 0.00005 is exactly half a unit and goes to the even neighbour 0; 0.00015 is 1.5 units
        // and goes up to the even 2; -1.00005 is -10000.5 units and stays at the even -10000.
        row("number half below even", T::Number, T::Money, 0.00005, i64(0));
        row("number half above odd", T::Number, T::Money, 0.00015, i64(2));
        row("negative number half", T::Number, T::Money, -1.00005, i64(-10000));
        // 1e20 scaled by 10000 is 1e24, beyond the qint64 range of about 9.2e18, so the conversion
        // is refused.
        row("number too large for money", T::Number, T::Money, 1e20, Refused);
        row("whole number to money", T::LongInt, T::Money, i64(30), i64(300000));
        // A Logical is stored as 1 or 0, so 1 becomes one whole unit of money, 10000.
        row("logical to money", T::Logical, T::Money, i64(1), i64(10000));
        // Surrounding spaces are dropped before the text is read as a decimal.
        row("text to money", T::Alpha, T::Money, QStringLiteral(" 19.99 "), i64(199900));
        // 12.34565 is 123456.5 units and rounds down to the even 123456; 12.34575 is 123457.5
        // units and rounds up to 123458; 0.000050001, just above half a unit, goes up to 1.
        row("text half to even down", T::Alpha, T::Money, QStringLiteral("12.34565"), i64(123456));
        row("text half to even up", T::Memo, T::Money, QStringLiteral("12.34575"), i64(123458));
        row("text just above half", T::Alpha, T::Money, QStringLiteral("0.000050001"), i64(1));
        // A comma is not taken as the decimal separator, so this text has no number and is
        // refused.
        row("text no number to money", T::Alpha, T::Money, QStringLiteral("12,50"), Refused);
        row("date to money", T::Date, T::Money, QStringLiteral("2024-01-02"), Refused);
        // Money to numbers and text as its decimal amount.
        row("money to number", T::Money, T::Number, i64(125000), 12.5);
        // Money text is the decimal amount without trailing zeros: 125000 gives "12.5", 300000
        // gives "30", and -7 keeps its sign as "-0.0007".
        row("money to text", T::Money, T::Alpha, i64(125000), QStringLiteral("12.5"));
        row("whole money to text", T::Money, T::Memo, i64(300000), QStringLiteral("30"));
        row("small negative money to text", T::Money, T::Alpha, i64(-7), QStringLiteral("-0.0007"));
        row("whole money to long integer", T::Money, T::LongInt, i64(300000), i64(30));
        // Only whole amounts become a LongInt: 300000 is 30, while 125000 is 12.5 and is refused.
        row("fractional money to long integer", T::Money, T::LongInt, i64(125000), Refused);
        // 10000 is 1 and becomes true, while 20000 is 2, which a Logical cannot hold, and is
        // refused.
        row("money one to logical", T::Money, T::Logical, i64(10000), i64(1));
        row("money two to logical", T::Money, T::Logical, i64(20000), Refused);
        // Numbers, text and logicals among themselves.
        row("whole number to long integer", T::Number, T::LongInt, 3.0, i64(3));
        row("fraction to long integer", T::Number, T::LongInt, 3.5, Refused);
        // 3e10 is above 2147483647, the largest 32-bit signed value, so LongInt refuses it; 3.0
        // goes through as 3.
        row("number beyond 32 bits", T::Number, T::LongInt, 3e10, Refused);
        row("number to text", T::Number, T::Alpha, 19.99, QStringLiteral("19.99"));
        row("text to number", T::Alpha, T::Number, QStringLiteral("19.99"), 19.99);
        row("text no number to number", T::Alpha, T::Number, QStringLiteral("x"), Refused);
        row("text to long integer", T::Alpha, T::LongInt, QStringLiteral("42"), i64(42));
        // Text read as a decimal still becomes a LongInt when it is whole, as 4.0 shows.
        row("whole decimal text to long integer", T::Alpha, T::LongInt, QStringLiteral("4.0"),
            i64(4));
        row("long integer to text", T::LongInt, T::Alpha, i64(42), QStringLiteral("42"));
        row("long integer to number", T::LongInt, T::Number, i64(42), 42.0);
        // Words are accepted in any case, here "true" and "No", but the digit 2 is not; a Logical
        // turns back into the text "true".
        row("text true to logical", T::Alpha, T::Logical, QStringLiteral("true"), i64(1));
        row("text No to logical", T::Alpha, T::Logical, QStringLiteral("No"), i64(0));
        row("text 2 to logical", T::Alpha, T::Logical, QStringLiteral("2"), Refused);
        row("logical to text", T::Logical, T::Alpha, i64(1), QStringLiteral("true"));
        // Text holding only spaces gives a blank, an invalid QVariant, and the conversion
        // succeeds.
        row("empty text to long integer is blank", T::Alpha, T::LongInt, QStringLiteral(" "),
            QVariant());
        // Dates, timestamps and times.
        row("text to date", T::Alpha, T::Date, QStringLiteral("2024-02-29"),
            QStringLiteral("2024-02-29"));
        // 2024-02-30 is no calendar day, while the leap day 2024-02-29 above is one.
        row("text no date", T::Alpha, T::Date, QStringLiteral("2024-02-30"), Refused);
        row("timestamp to date", T::Timestamp, T::Date, QStringLiteral("2024-03-01 10:00:00"),
            QStringLiteral("2024-03-01"));
        // A date gains midnight as its time, and a timestamp going to a date loses its time.
        row("date to timestamp", T::Date, T::Timestamp, QStringLiteral("2024-03-01"),
            QStringLiteral("2024-03-01 00:00:00"));
        row("text no timestamp", T::Memo, T::Timestamp, QStringLiteral("rubbish"), Refused);
        // A LongInt is not read as a yyyymmdd date, so 20240301 is refused.
        row("long integer to date", T::LongInt, T::Date, i64(20240301), Refused);
        // Times are milliseconds since midnight: 32400000 is 9 × 3600000, that is 09:00:00, and
        // 09:30 is 34200000.
        row("time to text", T::Time, T::Alpha, i64(32400000), QStringLiteral("09:00:00"));
        row("text to time", T::Alpha, T::Time, QStringLiteral("09:30"), i64(34200000));
        row("text beyond a day to time", T::Alpha, T::Time, QStringLiteral("25:00"), Refused);
        row("time to long integer", T::Time, T::LongInt, i64(32400000), i64(32400000));
        // 86400000 ms is a whole day, one past the last time of day, so it is refused, as is the
        // text 25:00.
        row("long integer beyond a day to time", T::LongInt, T::Time, i64(86400000), Refused);
        row("timestamp to time", T::Timestamp, T::Time, QStringLiteral("2024-03-01 10:00:00"),
            i64(36000000));
        // Pictures.
        row("picture to text", T::Graphic, T::Alpha, QByteArray("\x89PNG"), Refused);
        // Text becomes picture bytes as they are, while picture bytes are not turned into text.
        row("text to picture", T::Memo, T::Graphic, QStringLiteral("ab"), QByteArray("ab"));
        // A blank stored value gives a blank result and success, here between Money and Date.
        row("blank stays blank", T::Money, T::Date, QVariant(), QVariant());
    }
    void convertsByValue()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        // The third value is the width that the second test shows limiting Alpha text; 50 leaves
        // room for every text result in this table.
        const FieldDef source{QStringLiteral("Old"), FieldType(from), 50};
        const FieldDef target{QStringLiteral("New"), FieldType(to), 50};
        // Preset so that a refused row's failure message shows whatever convertStored left in it.
        QVariant converted = QStringLiteral("<untouched>");
        const bool ok = FieldConvert::convertStored(source, target, stored, &converted);
        if (expected == Refused) {
            QVERIFY2(!ok, qPrintable(converted.toString()));
            return;
        }
        QVERIFY(ok);
        // The type is compared on its own because QVariant equality can accept another numeric
        // type, such as int where qint64 is expected.
        QCOMPARE(converted.typeId(), expected.typeId());
        QCOMPARE(converted, expected);
    }

    void textTooLongForTheNewFieldIsRefused_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        // The target is Alpha of width 3: 123456 is "12.3456", seven characters, so the amount is
        // refused; 120000 is "12" and fits; Memo text "abcdef" is cut to "abc" instead of being
        // refused.
        QTest::newRow("amount does not fit") << int(FieldType::Money) << i64(123456) << Refused;
        QTest::newRow("amount fits")
            << int(FieldType::Money) << i64(120000) << QVariant(QStringLiteral("12"));
        QTest::newRow("text is cut as before")
            << int(FieldType::Memo) << QVariant(QStringLiteral("abcdef"))
            << QVariant(QStringLiteral("abc"));
    }
    void textTooLongForTheNewFieldIsRefused()
    {
        QFETCH(int, from);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        QVariant converted;
        const bool ok = FieldConvert::convertStored({QStringLiteral("Old"), FieldType(from), 0},
                                                    {QStringLiteral("New"), FieldType::Alpha, 3},
                                                    stored, &converted);
        // Success must match whether the row expects a refusal.
        QCOMPARE(ok, expected != Refused);
        if (ok)
            QCOMPARE(converted, expected);
    }
};

QTEST_GUILESS_MAIN(TestFieldConvert)
#include "tst_fieldconvert.moc"
