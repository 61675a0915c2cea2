/*
 * Checks the palette code: the fifty built-in colour names and lookup by identifier, reading and
 * writing the INI-style palette file, names for custom colours built from a template, and the
 * colour list file of one number per line. Reading is tried on a hand-edited fixture with faulty
 * entries, on a missing file and on the palette shipped in the resources folder. Writing is
 * checked as exact text, both fresh and over an existing file, and by reading a written file back.
 * Every written file goes into a QTemporaryDir, so the fixtures are only read.
 */
#include "appointments/colours/colornames.h"
#include "appointments/colours/colortext.h"
#include "appointments/colours/palettefile.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using NamePairs = QList<QPair<QString, QString>>;

namespace {
// Returns an empty string when the file cannot be opened, so a missing output fails the comparison
// with the expected text.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Writes raw bytes, so a test can feed CRLF line ends and faulty lines exactly as given.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fixtures are read from the source tree, not copied beside the test binary.
QString fixture(const QString &name)
{
    return TestSupport::sourceDir() + QStringLiteral("/tests/appointments/colours/fixtures/") +
           name;
}
} // namespace

class TestPaletteFile : public QObject
{
    Q_OBJECT
private slots:
    void builtInNamesAreFifty();
    void readsAHandEditedFile();
    void missingFileReadsAsAbsent();
    void shippedPaletteIsClean();
    void writesThePlainForm();
    void rewriteKeepsOtherSections();
    void writtenPaletteReadsBack();
    void customColourNames_data();
    void customColourNames();
    void colourListRoundTrips();
    void unreadableColourListLinesCountAsBlack();
    void missingColourListIsReported();
};

// The first, last and two middle entries pin the table's order, which the shipped palette must
// follow.
void TestPaletteFile::builtInNamesAreFifty()
{
    const QList<NamedColor> &names = ColorNames::builtIn();
    QCOMPARE(names.size(), 50);
    QCOMPARE(names.first().ident, QStringLiteral("clBlack"));
    QCOMPARE(names[16].ident, QStringLiteral("clMoneyGreen"));
    QCOMPARE(names[16].name, QStringLiteral("Money green"));
    QCOMPARE(names[20].ident, QStringLiteral("clScrollBar"));
    QCOMPARE(names.last().ident, QStringLiteral("clMenuHighlight"));
    QCOMPARE(names.last().name, QStringLiteral("Menu Highlight"));
    // Lookup ignores case: the lowercase identifier still resolves.
    QCOMPARE(ColorNames::valueOf(QStringLiteral("clhotlight")),
             std::optional<ColorRef>(Colors::system(26)));
}

void TestPaletteFile::readsAHandEditedFile()
{
    PaletteFile::Contents contents;
    QString error;
    QVERIFY(PaletteFile::read(fixture(QStringLiteral("handedited.ini")), &contents, &error));
    QVERIFY(contents.exists);
    QVERIFY(contents.hasTemplate);
    QCOMPARE(contents.customTemplate, QStringLiteral("Shade %d"));
    QCOMPARE(contents.colorNames,
             (NamePairs{{QStringLiteral("clRed"), QStringLiteral("Post-box red")},
                        {QStringLiteral("clBlack"), QStringLiteral("Jet")}}));
    // Custom colours may be written as hex values or as colour identifiers, each read into the
    // same colour value.
    QCOMPARE(contents.customColors,
             (QList<ColorRef>{0x123456, Colors::MoneyGreen, Colors::Fuchsia}));
    // The junk line, the entry without a key, the unknown identifier and the
    // unreadable custom colour.
    QCOMPARE(contents.skippedEntries, 4);
}

// A missing file is not an error: read succeeds, reports the file absent and yields no custom
// colours.
void TestPaletteFile::missingFileReadsAsAbsent()
{
    QTemporaryDir dir;
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(dir.filePath(QStringLiteral("none.ini")), &contents));
    QVERIFY(!contents.exists);
    QVERIFY(contents.customColors.isEmpty());
}

// The shipped palette must read with no skipped entries, the default template, three custom
// colours and names matching the built-in table entry by entry.
void TestPaletteFile::shippedPaletteIsClean()
{
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(
        TestSupport::sourceDir() + QStringLiteral("/resources/workspace/quillory.ini"), &contents));
    QVERIFY(contents.exists);
    QCOMPARE(contents.skippedEntries, 0);
    QCOMPARE(contents.customTemplate, PaletteFile::DefaultTemplate);
    QCOMPARE(contents.colorNames.size(), 50);
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(contents.colorNames[i].first, ColorNames::builtIn()[i].ident);
        QCOMPARE(contents.colorNames[i].second, ColorNames::builtIn()[i].name);
    }
    QCOMPARE(contents.customColors.size(), 3);
}

// A fresh file has three sections in a fixed order, each custom colour a key with an empty value:
// a colour without a name is written as "$" and eight hex digits, 0x123456 giving $00123456, while
// Colors::Red becomes clRed.
void TestPaletteFile::writesThePlainForm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    QString error;
    QVERIFY2(PaletteFile::write(path, QStringLiteral("Custom Color %d"),
                                {{QStringLiteral("clBlack"), QStringLiteral("Black")},
                                 {QStringLiteral("clMoneyGreen"), QStringLiteral("Money green")}},
                                {0x123456, Colors::Red, Colors::system(15)}, &error),
             qPrintable(error));
    QCOMPARE(readAll(path), QStringLiteral("[Custom Colors]\n"
                                           "$00123456=\n"
                                           "clRed=\n"
                                           "clBtnFace=\n"
                                           "\n"
                                           "[Settings]\n"
                                           "Custom Template=Custom Color %d\n"
                                           "\n"
                                           "[Color Names]\n"
                                           "clBlack=Black\n"
                                           "clMoneyGreen=Money green\n"));
}

// Rewriting over the hand-edited fixture keeps the [Other] section and its entry, puts the new
// template in [Settings] and replaces the custom colours and names with the new ones.
void TestPaletteFile::rewriteKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("handedited.ini")), path));
    QVERIFY(PaletteFile::write(path, QStringLiteral("Tone %d"),
                               {{QStringLiteral("clRed"), QStringLiteral("Red")}}, {0x00FF8C}));
    QCOMPARE(readAll(path), QStringLiteral("[Settings]\n"
                                           "Custom Template=Tone %d\n"
                                           "\n"
                                           "[Other]\n"
                                           "keep=me\n"
                                           "\n"
                                           "[Custom Colors]\n"
                                           "$0000FF8C=\n"
                                           "\n"
                                           "[Color Names]\n"
                                           "clRed=Red\n"));
}

void TestPaletteFile::writtenPaletteReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    NamePairs names;
    for (const NamedColor &c : ColorNames::builtIn())
        names.append({c.ident, c.name + QStringLiteral(" (mine)")});
    // A name holding "=", ";" and brackets must survive the write and read unchanged.
    names[3].second = QStringLiteral("Olive = green; [dark]");
    // Colour 0 is included so an all-zero entry is shown to round-trip rather than vanish.
    const QList<ColorRef> customs{0x010203, Colors::system(26), 0};
    QVERIFY(PaletteFile::write(path, QString(), names, customs));
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(path, &contents));
    // An empty template is still written, so the read reports a template present whose text is
    // empty.
    QVERIFY(contents.hasTemplate);
    QCOMPARE(contents.customTemplate, QString());
    QCOMPARE(contents.colorNames, names);
    QCOMPARE(contents.customColors, customs);
    QCOMPARE(contents.skippedEntries, 0);
}

// The number replaces %d; an empty template yields an empty name and a template without %d is
// returned as it stands.
void TestPaletteFile::customColourNames_data()
{
    QTest::addColumn<QString>("customTemplate");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("default template") << "Custom Color %d" << 1 << "Custom Color 1";
    QTest::newRow("second") << "Custom Color %d" << 2 << "Custom Color 2";
    QTest::newRow("empty template gives no name") << "" << 3 << "";
    QTest::newRow("template without number") << "Shade" << 2 << "Shade";
}

void TestPaletteFile::customColourNames()
{
    QFETCH(QString, customTemplate);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(PaletteFile::customColorName(customTemplate, number), name);
}

void TestPaletteFile::colourListRoundTrips()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.col"));
    const QList<ColorRef> colors{0x123456, Colors::system(15), Colors::White};
    QVERIFY(PaletteFile::writeColorList(path, colors));
    // Each colour is written as a decimal number on its own line; 0x123456 gives 1193046, White
    // gives 16777215, and the system colour gives a negative number.
    QCOMPARE(readAll(path), QStringLiteral("1193046\n-2147483633\n16777215\n"));
    QList<ColorRef> back;
    QVERIFY(PaletteFile::readColorList(path, &back));
    QCOMPARE(back, colors);
}

void TestPaletteFile::unreadableColourListLinesCountAsBlack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.col"));
    // Lines end in CRLF; "blue", "$FF" and a number too large each read as 0, while 255 and 65280
    // read as given.
    writeAll(path, "255\r\nblue\r\n$FF\r\n99999999999\r\n65280\r\n");
    QList<ColorRef> back;
    QVERIFY(PaletteFile::readColorList(path, &back));
    QCOMPARE(back, (QList<ColorRef>{0xFF, 0, 0, 0, 0xFF00}));
}

// A missing list makes the read fail, empties the list passed in, which held one colour, and fills
// in an error text.
void TestPaletteFile::missingColourListIsReported()
{
    QTemporaryDir dir;
    QList<ColorRef> back{1};
    QString error;
    QVERIFY(
        !PaletteFile::readColorList(dir.filePath(QStringLiteral("quillory.col")), &back, &error));
    QVERIFY(back.isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestPaletteFile)
#include "tst_palettefile.moc"
