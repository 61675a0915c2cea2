/*
 * Checks the text side of Money: four readers that turn typed text into an amount or refuse it,
 * plain() that writes an amount for editing, and cell() that shows a table value. The readers test
 * passes one text through all four readers in a given locale and compares each against its own
 * expected column. An empty std::optional stands for refusal. plain() is checked as a round trip
 * through readDecimal.
 */
#include "common/moneytext.h"

#include <QTest>

#include <limits>

// Lets std::optional<Money> sit in a QTest data column and be fetched with QFETCH; the Read
// columns below depend on it.
Q_DECLARE_METATYPE(std::optional<Money>)

namespace {
using Read = std::optional<Money>;
// An empty Read is the expected result of a reader that refuses the text.
const Read refused = std::nullopt;

// Wraps a count as an accepted Read so rows stay short; for example, 125000 counts is 12.5 units.
Read amount(qint64 count)
{
    return Money::fromCount(count);
}
} // namespace

// The readers of typed money side by side: each row is one text read by every
// reader, so a row shows where their rules part.
class TestMoneyText : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void plain_data();
    void plain();
    void cell();
};

void TestMoneyText::readers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Read>("decimal");
    QTest::addColumn<Read>("unsignedDecimal");
    QTest::addColumn<Read>("localDecimal");
    QTest::addColumn<Read>("grouped");

    const QString en = QStringLiteral("en_GB");
    const QString de = QStringLiteral("de_DE");
    // The common 12.50 amount of 125000 counts, reused by both the en_GB and the de_DE rows.
    const Read r1250 = amount(125000);

    // Read alike by all four.
    QTest::newRow("two decimals") << en << "12.50" << r1250 << r1250 << r1250 << r1250;
    QTest::newRow("whole") << en << "40" << amount(400000) << amount(400000) << amount(400000)
                           << amount(400000);
    QTest::newRow("blanks around")
        << en << " \t7.25 " << amount(72500) << amount(72500) << amount(72500) << amount(72500);
    QTest::newRow("no whole part")
        << en << ".5" << amount(5000) << amount(5000) << amount(5000) << amount(5000);
    QTest::newRow("four decimals")
        << en << "1.2345" << amount(12345) << amount(12345) << amount(12345) << amount(12345);
    QTest::newRow("largest amount")
        << en << "922337203685477.5807" << amount(std::numeric_limits<qint64>::max())
        << amount(std::numeric_limits<qint64>::max()) << amount(std::numeric_limits<qint64>::max())
        << amount(std::numeric_limits<qint64>::max());

    // Refused by all four.
    for (const char *text :
         {"", "   ", ".", "-", "abc", "12a", "\u00A35", "1 000", "1.2.3", "1.23456",
          "922337203685477.5808", "\u0661\u0662", "12,50", "1,23.00", "1,2345", ",123"})
        QTest::newRow(qPrintable(QStringLiteral("refused: '%1'").arg(QString::fromUtf8(text))))
            << en << QString::fromUtf8(text) << refused << refused << refused << refused;

    // Where the rules part.
    QTest::newRow("trailing point")
        << en << "5." << amount(50000) << refused << amount(50000) << amount(50000);
    // As with the trailing point, a sign is refused only by readUnsignedDecimal, and the other
    // three readers accept it.
    QTest::newRow("negative") << en << "-3" << amount(-30000) << refused << amount(-30000)
                              << amount(-30000);
    QTest::newRow("plus sign") << en << "+2" << amount(20000) << refused << amount(20000)
                               << amount(20000);
    // Group separators are read only by readGrouped; the other three refuse 1,234.50 outright.
    QTest::newRow("grouped") << en << "1,234.50" << refused << refused << refused
                             << amount(12345000);
    // -12,345,678.9 is -12345678.9 units, which is -123456789000 counts.
    QTest::newRow("grouped millions")
        << en << "-12,345,678.9" << refused << refused << refused << amount(-123456789000);
    // In de_DE the comma is the decimal separator, so readLocalDecimal and readGrouped accept
    // 12,50, while the two locale-free readers still refuse it.
    QTest::newRow("comma decimal where the locale has it")
        << de << "12,50" << refused << refused << r1250 << r1250;
    // The point is the de_DE group separator, so readGrouped refuses 12.50, whose 50 is not a
    // group of three. readLocalDecimal still takes the point as a decimal point.
    QTest::newRow("point decimal where the locale groups with it")
        << de << "12.50" << r1250 << r1250 << r1250 << refused;
    QTest::newRow("grouped with points")
        << de << "1.234,50" << refused << refused << refused << amount(12345000);
    QTest::newRow("negative with comma decimal")
        << de << "-3,5" << refused << refused << amount(-35000) << amount(-35000);
}

void TestMoneyText::readers()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(Read, decimal);
    QFETCH(Read, unsignedDecimal);
    QFETCH(Read, localDecimal);
    QFETCH(Read, grouped);

    // The locale name chooses the separators for readLocalDecimal and readGrouped; the other two
    // readers are given no locale.
    const QLocale l(locale);
    QCOMPARE(MoneyText::readDecimal(text), decimal);
    QCOMPARE(MoneyText::readUnsignedDecimal(text), unsignedDecimal);
    QCOMPARE(MoneyText::readLocalDecimal(text, l), localDecimal);
    QCOMPARE(MoneyText::readGrouped(text, l), grouped);
}

// plain() writes no grouping, no currency and no trailing zeros: 125000 counts is 12.5 and 500
// counts is 0.05. The qint64 minimum keeps all four decimals.
void TestMoneyText::plain_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("trailing zeros dropped") << qint64(125000) << "12.5";
    QTest::newRow("whole") << qint64(400000) << "40";
    QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    QTest::newRow("below one") << qint64(500) << "0.05";
    QTest::newRow("negative below one") << qint64(-5000) << "-0.5";
    QTest::newRow("no grouping") << qint64(12345678900000) << "1234567890";
    QTest::newRow("smallest amount")
        << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
}

// An amount shown for changing reads back as the same amount.
void TestMoneyText::plain()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::plain(Money::fromCount(count)), text);
    // For every row, the written text must read back through readDecimal as the original count.
    QCOMPARE(MoneyText::readDecimal(text), amount(count));
}

void TestMoneyText::cell()
{
    // A null variant shows as an empty string, whereas a zero count shows as the formatted zero
    // amount rather than blank.
    QCOMPARE(MoneyText::cell(QVariant()), QString());
    // A qint64 variant is taken as a count and shown through Money::toString with its default
    // locale.
    QCOMPARE(MoneyText::cell(QVariant(qint64(12345000))), Money::fromCount(12345000).toString());
    QCOMPARE(MoneyText::cell(QVariant(qint64(0))), Money().toString());
}

QTEST_GUILESS_MAIN(TestMoneyText)
#include "tst_moneytext.moc"
