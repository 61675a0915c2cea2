/*
 * Compares Contrast::ratio with fixed figures to within 0.01, checks that Contrast::readable gives
 * the expected verdict for each pair, and checks that Contrast::textOn picks black or white text
 * that also passes readable.
 */
#include "palette/contrast.h"

#include <QTest>

// The contrast measure against figures worked out by hand from the sRGB
// formula, around the 4.5 line where a wrong rounding would change a verdict.
class TestContrast : public QObject
{
    Q_OBJECT
private slots:
    void ratio_data();
    void ratio();
    void textOn_data();
    void textOn();
};

void TestContrast::ratio_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("readable");
    // 21.0 is the largest ratio, black against white, and swapping the pair gives the same value
    // because the measure is symmetric.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0 << true;
    QTest::newRow("order does not matter")
        << QColor(Qt::white) << QColor(Qt::black) << 21.0 << true;
    QTest::newRow("same colour") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0
                                 << false;
    QTest::newRow("yellow on light grey")
        << QColor(Qt::yellow) << QColor(0xEF, 0xEF, 0xEF) << 1.07 << false;
    QTest::newRow("white on lime") << QColor(Qt::white) << QColor(0, 0xFF, 0) << 1.37 << false;
    // Greys 0x77 and 0x76 fall on either side of 4.5: 4.48 fails and 4.54 passes.
    QTest::newRow("grey 77 on white, just short")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48 << false;
    QTest::newRow("grey 76 on white, just enough")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54 << true;
    QTest::newRow("green on light grey")
        << QColor(0, 0x80, 0) << QColor(0xEF, 0xEF, 0xEF) << 4.47 << false;
    QTest::newRow("maroon on light grey")
        << QColor(0x80, 0, 0) << QColor(0xEF, 0xEF, 0xEF) << 9.52 << true;
    // Pure blue has the lowest luminance of the primaries, so against black it reaches only 2.44.
    QTest::newRow("blue weighs least") << QColor(Qt::blue) << QColor(Qt::black) << 2.44 << false;
}

void TestContrast::ratio()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, expected);
    QFETCH(bool, readable);
    const double measured = Contrast::ratio(text, background);
    // A tolerance of 0.01 fits figures given to two decimals; on failure the measured value is
    // printed.
    QVERIFY2(qAbs(measured - expected) < 0.01, qPrintable(QString::number(measured)));
    QCOMPARE(Contrast::readable(text, background), readable);
}

void TestContrast::textOn_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("lime") << QColor(0, 0xFF, 0) << QColor(Qt::black);
    QTest::newRow("yellow") << QColor(Qt::yellow) << QColor(Qt::black);
    QTest::newRow("navy") << QColor(0, 0, 0x80) << QColor(Qt::white);
    QTest::newRow("red") << QColor(Qt::red) << QColor(Qt::black);
    QTest::newRow("blue") << QColor(Qt::blue) << QColor(Qt::white);
    // Around the middle, where black and white read almost alike.
    QTest::newRow("grey 77") << QColor(0x77, 0x77, 0x77) << QColor(Qt::black);
    // Grey 0x77 takes black and 0x75 takes white, so the switch between them falls in between.
    QTest::newRow("grey 75") << QColor(0x75, 0x75, 0x75) << QColor(Qt::white);
}

void TestContrast::textOn()
{
    QFETCH(QColor, background);
    QFETCH(QColor, expected);
    const QColor chosen = Contrast::textOn(background);
    QCOMPARE(chosen, expected);
    // Whatever textOn picks must also pass readable, so each grey near the switch still reaches
    // 4.5 with its choice.
    QVERIFY(Contrast::readable(chosen, background));
}

// No application object is created, since only colour arithmetic is tested.
QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
