/*
 * Checks the fixed-point Money type, whose count holds ten-thousandths of a unit: ten sums of
 * fromDouble(0.1) equal fromCount(10000). The rows cover several behaviours: scaling by a rate
 * with ties rounded to even, exact addition, rounding to whole pence, strict text parsing up to
 * the qint64 limits, clamping of doubles that do not fit, and locale display. Each test builds its
 * own values from fromCount, fromDouble or fromString and shares no state with the others.
 */
#include "common/money.h"

#include <QTest>

#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // Each row multiplies a count by a rate and rounds the product to a whole count, with halves
    // going to the even neighbour. So 3 × 0.5 = 1.5 gives 2, 1 × 0.5 = 0.5 gives 0, and -3 × 0.5 =
    // -1.5 gives -2, which shows the sign does not bias the tie.
    void timesRate_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("VAT 17.5%") << qint64(1000000) << 0.175 << qint64(175000);
        QTest::newRow("VAT 20% of 1.2345") << qint64(12345) << 0.2 << qint64(2469);
        QTest::newRow("tie to even, down") << qint64(1) << 0.5 << qint64(0);
        QTest::newRow("tie to even, up") << qint64(3) << 0.5 << qint64(2);
        QTest::newRow("negative tie") << qint64(-3) << 0.5 << qint64(-2);
        // These two rows sit off the tie: 3 × 0.51 = 1.53 and 5 × 0.49 = 2.45 both come out as 2.
        QTest::newRow("above the tie") << qint64(3) << 0.51 << qint64(2);
        QTest::newRow("below the tie") << qint64(5) << 0.49 << qint64(2);
        // 9e12 counts is 900 million units, and the row expects 9e12 × 0.15 to give exactly
        // 1.35e12 counts.
        QTest::newRow("large amount") << qint64(9000000000000) << 0.15 << qint64(1350000000000);
    }
    void timesRate()
    {
        QFETCH(qint64, count);
        QFETCH(double, rate);
        QFETCH(qint64, expected);
        QCOMPARE(Money::fromCount(count).times(rate).count(), expected);
    }

    void sumsAreExact()
    {
        // Ten additions of 1000 counts must land exactly on 10000, with no drift from repeated
        // decimal fractions.
        Money total;
        for (int i = 0; i < 10; ++i)
            total += Money::fromDouble(0.1);
        QCOMPARE(total, Money::fromCount(10000));
        // As doubles, 0.1 + 0.2 is not exactly 0.3; converted to counts first, 1000 + 2000 gives
        // 3000 exactly.
        QCOMPARE((Money::fromDouble(0.1) + Money::fromDouble(0.2)).count(), 3000);
        QCOMPARE((Money::fromCount(5) - Money::fromCount(8)).count(), -3);
        // times with a qint64 is whole multiplication, so there is no rounding step: 2500 × 3 =
        // 7500.
        QCOMPARE(Money::fromCount(2500).times(qint64(3)).count(), 7500);
    }

    // Pence are two decimal places, so rounding goes to a multiple of 100 counts, with halves
    // going to even. 1250 is 12.5 pence and becomes 1200, 1350 is 13.5 and becomes 1400, and 1251
    // is past the half and becomes 1300.
    void roundedToPence_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("half, even below") << qint64(1250) << qint64(1200);
        QTest::newRow("half, odd below") << qint64(1350) << qint64(1400);
        QTest::newRow("just above half") << qint64(1251) << qint64(1300);
        QTest::newRow("negative half") << qint64(-1250) << qint64(-1200);
        QTest::newRow("whole pence") << qint64(1200) << qint64(1200);
    }
    void roundedToPence()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, expected);
        QCOMPARE(Money::fromCount(count).roundedToPence().count(), expected);
    }

    // Text is read in units with at most four decimals. The qint64 maximum of 9223372036854775807
    // counts reads as 922337203685477.5807. Fifteen nines times 10000 is about 1e19 and overflows,
    // while leading zeros do not count against the limit. Only ASCII digits are taken.
    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("count");
        QTest::newRow("units") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.5" << true << qint64(125000);
        QTest::newRow("four places") << "-0.0001" << true << qint64(-1);
        QTest::newRow("blanks") << " 3.25 " << true << qint64(32500);
        QTest::newRow("five places") << "1.23456" << false << qint64(0);
        QTest::newRow("words") << "ten" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("fifteen digits overflow") << "999999999999999" << false << qint64(0);
        QTest::newRow("largest count")
            << "922337203685477.5807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("one count past the largest") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("smallest count")
            << "-922337203685477.5808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("one count past the smallest")
            << "-922337203685477.5809" << false << qint64(0);
        QTest::newRow("leading zeros beyond fifteen digits")
            << "0000000000000000012.5" << true << qint64(125000);
        QTest::newRow("twenty digits") << "12345678901234567890" << false << qint64(0);
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("\u0661\u0662.5") << false << qint64(0);
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << false << qint64(0);
        QTest::newRow("Devanagari decimals") << QStringLiteral("1.\u0665") << false << qint64(0);
    }
    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, count);
        // The flag starts opposite to the expected result, so the comparison below passes only if
        // fromString writes it.
        bool parsed = !ok;
        QCOMPARE(Money::fromString(text, &parsed).count(), count);
        QCOMPARE(parsed, ok);
    }

    // Doubles that do not fit are clamped. 1e16 units is 1e20 counts, past the qint64 maximum of
    // about 9.22e18, so it gives the maximum; 1e14 units is 1e18 counts and fits. NaN gives zero.
    void fromDoubleOutOfRange_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<qint64>("count");
        const qint64 top = std::numeric_limits<qint64>::max();
        const qint64 bottom = std::numeric_limits<qint64>::min();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << top;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << bottom;
        QTest::newRow("beyond the top") << 1e16 << top;
        QTest::newRow("beyond the bottom") << -1e16 << bottom;
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << top;
        QTest::newRow("within range") << 1e14 << qint64(1000000000000000000);
        QTest::newRow("negative within range") << -12.5 << qint64(-125000);
    }
    void fromDoubleOutOfRange()
    {
        QFETCH(double, units);
        QFETCH(qint64, count);
        QCOMPARE(Money::fromDouble(units).count(), count);
    }

    void shownInTheLocaleCurrencyWithTwoDecimals()
    {
        const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
        // 12345000 counts is 1234.5 units, shown with a group separator and two decimals. 12345
        // counts is 1.2345 and shows as £1.23.
        QCOMPARE(Money::fromCount(12345000).toString(uk), QStringLiteral("£1,234.50"));
        QCOMPARE(Money::fromCount(12345).toString(uk), QStringLiteral("£1.23"));
        // The negative form is checked only loosely, for its digits and for differing from the
        // positive form, so its sign style is left to the locale.
        const QString negative = Money::fromCount(-50000).toString(uk);
        QVERIFY(negative.contains(QStringLiteral("5.00")));
        QVERIFY(negative != Money::fromCount(50000).toString(uk));
        // formatted() takes no explicit locale, so only its length is pinned.
        QCOMPARE(Money::fromCount(12345000).formatted().size(), 12);
        // toPlainString keeps all four decimals and carries no currency sign.
        QCOMPARE(Money::fromCount(-12345).toPlainString(), QStringLiteral("-1.2345"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
