/*
 * Checks colour text in both directions. colorToString writes a value as a cl identifier when the
 * colour-name table has one, and otherwise as eight-digit dollar hex. stringToColor reads
 * identifiers, dollar hex and signed or unsigned decimal, and gives an empty optional for anything
 * else. Further tests round-trip every table entry and unnamed values, resolve system values
 * through a QPalette, and convert between QColor and the BGR ColorRef layout.
 */
#include "palette/colortext.h"

#include <QPalette>
#include <QTest>

// Lets std::optional<ColorRef> serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(std::optional<ColorRef>)

class TestColorText : public QObject
{
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void everyNamedColourRoundTrips();
    void customColoursRoundTrip_data();
    void customColoursRoundTrip();
    void systemColoursFollowThePalette();
    void qtColoursMapToBgrValues();
};

void TestColorText::writes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << quint32(0) << "clBlack";
    // Values are BGR: red sits in the low byte and blue in the high byte.
    QTest::newRow("red is 0x0000FF") << quint32(0x0000FF) << "clRed";
    QTest::newRow("blue is 0xFF0000") << quint32(0xFF0000) << "clBlue";
    QTest::newRow("maroon") << quint32(0x000080) << "clMaroon";
    QTest::newRow("white") << quint32(0xFFFFFF) << "clWhite";
    // System colours set the top bit and keep their index in the low bits, so button face, index
    // 15, is 0x8000000F.
    QTest::newRow("scroll bar, system 0") << quint32(0x80000000) << "clScrollBar";
    QTest::newRow("button face, system 15") << quint32(0x8000000F) << "clBtnFace";
    QTest::newRow("tooltip background, system 24") << quint32(0x80000018) << "clInfoBk";
    QTest::newRow("none") << quint32(0x1FFFFFFF) << "clNone";
    QTest::newRow("unnamed colour") << quint32(0x123456) << "$00123456";
    QTest::newRow("hex digits upper case") << quint32(0xABCDEF) << "$00ABCDEF";
    // The extra palette colours have no identifier in colour text.
    QTest::newRow("money green") << quint32(0xC0DCC0) << "$00C0DCC0";
    // System colours outside the colour-name table keep their value.
    QTest::newRow("hot light, system 26") << quint32(0x8000001A) << "$8000001A";
}

void TestColorText::writes()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(Colors::colorToString(value), text);
}

void TestColorText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<ColorRef>>("expected");
    using C = std::optional<ColorRef>;
    // Decimal text is accepted as well as identifiers, so a bare 0 reads as black.
    QTest::newRow("decimal zero is black") << "0" << C(0);
    QTest::newRow("identifier") << "clBlack" << C(0);
    QTest::newRow("identifier ignores case") << "CLRED" << C(0x0000FF);
    QTest::newRow("system identifier") << "clBtnFace" << C(0x8000000F);
    QTest::newRow("none") << "clNone" << C(0x1FFFFFFF);
    QTest::newRow("dollar hex") << "$00123456" << C(0x123456);
    QTest::newRow("dollar hex lower case") << "$00abcdef" << C(0xABCDEF);
    QTest::newRow("short dollar hex") << "$FF" << C(0xFF);
    QTest::newRow("decimal") << "255" << C(0xFF);
    // Decimal may be the signed or the unsigned 32-bit form: -2147483633 and 2147483663 are the
    // same bit pattern, 0x8000000F.
    QTest::newRow("signed system colour") << "-2147483633" << C(0x8000000F);
    QTest::newRow("unsigned system colour") << "2147483663" << C(0x8000000F);
    QTest::newRow("spaces around") << "  clLime " << C(0x00FF00);
    QTest::newRow("empty") << "" << C();
    QTest::newRow("blank") << "   " << C();
    QTest::newRow("unknown word") << "Purple" << C();
    QTest::newRow("dollar alone") << "$" << C();
    // Rejected: more than eight hex digits, non-hex digits, decimals above 2^32 − 1, trailing
    // junk, and identifiers of the extra colours.
    QTest::newRow("nine hex digits") << "$123456789" << C();
    QTest::newRow("not hex") << "$00GG0000" << C();
    QTest::newRow("beyond 32 bits") << "4294967296" << C();
    QTest::newRow("decimal with junk") << "12abc" << C();
    QTest::newRow("extra colour identifier is not colour text") << "clMoneyGreen" << C();
}

void TestColorText::reads()
{
    QFETCH(QString, text);
    QFETCH(std::optional<ColorRef>, expected);
    QCOMPARE(Colors::stringToColor(text), expected);
}

void TestColorText::everyNamedColourRoundTrips()
{
    // The table holds 16 + 25 + 1 entries; each must be written as its own identifier and read
    // back as its value.
    QCOMPARE(Colors::colorIdents().size(), 16 + 25 + 1);
    for (const Colors::ColorIdent &entry : Colors::colorIdents()) {
        const QString text = Colors::colorToString(entry.value);
        QCOMPARE(text, QString::fromLatin1(entry.ident));
        QCOMPARE(Colors::stringToColor(text), std::optional<ColorRef>(entry.value));
    }
}

void TestColorText::customColoursRoundTrip_data()
{
    QTest::addColumn<quint32>("value");
    QTest::newRow("dark orange") << quint32(0x008CFF);
    QTest::newRow("almost white") << quint32(0xFEFFFF);
    QTest::newRow("one") << quint32(1);
    QTest::newRow("unlisted system colour") << quint32(0x8000001E);
}

void TestColorText::customColoursRoundTrip()
{
    QFETCH(quint32, value);
    const QString text = Colors::colorToString(value);
    QVERIFY(text.startsWith(QLatin1Char('$')));
    // A dollar sign and eight hex digits, leading zeros kept, make nine characters.
    QCOMPARE(text.size(), 9);
    QCOMPARE(Colors::stringToColor(text), std::optional<ColorRef>(value));
    // The signed decimal form of the colour list file reads back as well.
    QCOMPARE(Colors::stringToColor(QString::number(Colors::toSigned(value))),
             std::optional<ColorRef>(value));
}

void TestColorText::systemColoursFollowThePalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 50, 60));
    palette.setColor(QPalette::ToolTipBase, QColor(70, 80, 90));
    // System values are resolved through the given palette: index 15 takes the Button role, 13 the
    // active Highlight and 24 ToolTipBase.
    QCOMPARE(Colors::toQColor(0x8000000F, palette), QColor(10, 20, 30));
    QCOMPARE(Colors::toQColor(0x8000000D, palette), QColor(40, 50, 60));
    QCOMPARE(Colors::toQColor(0x80000018, palette), QColor(70, 80, 90));
    // clNone has no colour, so it converts to an invalid QColor.
    QVERIFY(!Colors::toQColor(Colors::None, palette).isValid());
}

void TestColorText::qtColoursMapToBgrValues()
{
    QCOMPARE(Colors::toQColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(Colors::toQColor(0x563412), QColor(0x12, 0x34, 0x56));
    QCOMPARE(Colors::fromQColor(QColor(0x12, 0x34, 0x56)), ColorRef(0x563412));
    // The reverse direction: an invalid QColor maps back to None.
    QCOMPARE(Colors::fromQColor(QColor()), Colors::None);
}

QTEST_GUILESS_MAIN(TestColorText)
#include "tst_colortext.moc"
