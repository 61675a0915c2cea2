/*
 * Tests the palette INI reader and writer and the plain colour list against fixtures, the shipped
 * palette and files made in temporary folders. Most tests write with PaletteFile::write or
 * writeColorList, then either compare the exact text or read it back with read or readColorList,
 * which pins each format down in both directions. read fills a Contents value whose exists,
 * hasTemplate and skippedEntries fields record what the file held besides its colours and names.
 * The large-file test builds its input in memory to cover repeated sections, case variants and
 * duplicate colours at scale.
 */
#include "palette/colornames.h"
#include "palette/colortext.h"
#include "palette/palettefile.h"
#include "testsupport.h"

#include <QFile>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using NamePairs = QList<QPair<QString, QString>>;

namespace {
// Gives an empty string when the file cannot be opened, so a comparison against the expected text
// fails rather than going on with nothing.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// QVERIFY returns from this helper only, so on a failed open the calling test carries on and fails
// later on what it reads.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fixtures are read from the source tree, found through TestSupport::sourceDir(), not from the
// build tree.
QString fixture(const QString &name)
{
    return TestSupport::sourceDir() + QStringLiteral("/tests/palette/fixtures/") + name;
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
    void largeFilesReadWhole_data();
    void largeFilesReadWhole();
};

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
    // valueOf matches identifiers without regard to case: the all-lower-case spelling still finds
    // the entry.
    QCOMPARE(ColorNames::valueOf(QStringLiteral("clhotlight")),
             std::optional<ColorRef>(Colors::system(26)));
}

void TestPaletteFile::readsAHandEditedFile()
{
    PaletteFile::Contents contents;
    QString error;
    // A hand-edited file with unusable entries still reads successfully; those entries are counted
    // in skippedEntries instead of failing the read.
    QVERIFY(PaletteFile::read(fixture(QStringLiteral("handedited.ini")), &contents, &error));
    QVERIFY(contents.exists);
    QVERIFY(contents.hasTemplate);
    QCOMPARE(contents.customTemplate, QStringLiteral("Shade %d"));
    QCOMPARE(contents.colorNames,
             (NamePairs{{QStringLiteral("clRed"), QStringLiteral("Post-box red")},
                        {QStringLiteral("clBlack"), QStringLiteral("Jet")}}));
    QCOMPARE(contents.customColors,
             (QList<ColorRef>{0x123456, Colors::MoneyGreen, Colors::Fuchsia}));
    // The junk line, the entry without a key, the unknown identifier and the
    // unreadable custom colour.
    QCOMPARE(contents.skippedEntries, 4);
}

void TestPaletteFile::missingFileReadsAsAbsent()
{
    QTemporaryDir dir;
    PaletteFile::Contents contents;
    // A missing file is not an error: read returns true, marks the contents absent and leaves no
    // custom colours.
    QVERIFY(PaletteFile::read(dir.filePath(QStringLiteral("none.ini")), &contents));
    QVERIFY(!contents.exists);
    QVERIFY(contents.customColors.isEmpty());
}

void TestPaletteFile::shippedPaletteIsClean()
{
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(
        TestSupport::sourceDir() + QStringLiteral("/resources/workspace/quillory.ini"), &contents));
    QVERIFY(contents.exists);
    QCOMPARE(contents.skippedEntries, 0);
    // The shipped file holds the default template and every built-in name in built-in order, and
    // nothing in it is skipped.
    QCOMPARE(contents.customTemplate, PaletteFile::DefaultTemplate);
    QCOMPARE(contents.colorNames.size(), 50);
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(contents.colorNames[i].first, ColorNames::builtIn()[i].ident);
        QCOMPARE(contents.colorNames[i].second, ColorNames::builtIn()[i].name);
    }
    QCOMPARE(contents.customColors.size(), 3);
}

void TestPaletteFile::writesThePlainForm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    QString error;
    // The expected text fixes the order of a fresh file's sections and the forms of its custom
    // colours. A colour with an identifier is written as that identifier, so Colors::Red becomes
    // clRed and the system colour becomes clBtnFace. Any other colour is written as $ and eight
    // upper-case hex digits, and each entry has an empty value.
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

void TestPaletteFile::rewriteKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    // The rewrite starts from the hand-edited fixture so that the file has sections the writer
    // does not own. The expected text keeps [Other] and its key and puts Settings first, not in a
    // fresh file's order. It also replaces all the fixture's colours and names with the ones
    // given.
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
    // A value holding an equals sign, a semicolon and brackets must come back unchanged.
    names[3].second = QStringLiteral("Olive = green; [dark]");
    const QList<ColorRef> customs{0x010203, Colors::system(26), 0};
    // An empty template reads back with hasTemplate set and an empty string; black (0) and a
    // system colour read back as the same colours.
    QVERIFY(PaletteFile::write(path, QString(), names, customs));
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(path, &contents));
    QVERIFY(contents.hasTemplate);
    QCOMPARE(contents.customTemplate, QString());
    QCOMPARE(contents.colorNames, names);
    QCOMPARE(contents.customColors, customs);
    QCOMPARE(contents.skippedEntries, 0);
}

// %d takes the number, an empty template yields an empty name, and a template without %d comes
// back unchanged whatever the number.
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
    // Each line holds one signed 32-bit decimal. 0x123456 is 1193046 and white is 16777215. The
    // system colour has its top bit set, so 0x8000000F read as signed gives -2147483648 + 15 =
    // -2147483633.
    QCOMPARE(readAll(path), QStringLiteral("1193046\n-2147483633\n16777215\n"));
    QList<ColorRef> back;
    QVERIFY(PaletteFile::readColorList(path, &back));
    QCOMPARE(back, colors);
}

void TestPaletteFile::unreadableColourListLinesCountAsBlack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.col"));
    // CRLF line ends are accepted. A word, a $-prefixed hex value and a number too large for 32
    // bits each read as 0 rather than failing the file, so five lines give five colours.
    writeAll(path, "255\r\nblue\r\n$FF\r\n99999999999\r\n65280\r\n");
    QList<ColorRef> back;
    QVERIFY(PaletteFile::readColorList(path, &back));
    QCOMPARE(back, (QList<ColorRef>{0xFF, 0, 0, 0, 0xFF00}));
}

void TestPaletteFile::missingColourListIsReported()
{
    QTemporaryDir dir;
    // The list starts non-empty to show that a failed read clears it, besides returning false and
    // setting the error.
    QList<ColorRef> back{1};
    QString error;
    QVERIFY(
        !PaletteFile::readColorList(dir.filePath(QStringLiteral("quillory.col")), &back, &error));
    QVERIFY(back.isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestPaletteFile)
#include "tst_palettefile.moc"

void TestPaletteFile::largeFilesReadWhole_data()
{
    QTest::addColumn<int>("customs");
    QTest::addColumn<int>("junkSections");

    QTest::newRow("16,000 custom colours") << 16000 << 0;
    QTest::newRow("32,000 junk sections") << 0 << 32000;
    QTest::newRow("both") << 4000 << 8000;
}

// Large palette files, as a hand-edited or machine-made file can be, read and
// rewritten whole: every custom colour in file order with repeats and letter
// case variants left out, the first entry of a name winning, sections of the
// same name merged, junk sections kept in their place on rewriting.
void TestPaletteFile::largeFilesReadWhole()
{
    QFETCH(int, customs);
    QFETCH(int, junkSections);

    QByteArray text = "[Settings]\nCustom Template=Shade %d\n[Color Names]\nclRed=Post-box red\n";
    QList<ColorRef> wanted;
    QStringList junkNames;
    // A single pass up to the larger count interleaves one junk section and one [Custom Colors]
    // section per index, so the same-named sections are scattered and must be merged.
    for (int i = 0; i < std::max(customs, junkSections); ++i) {
        if (i < junkSections) {
            junkNames << QStringLiteral("Junk %1").arg(i);
            text += "[Junk " + QByteArray::number(i) + "]\nkey" + QByteArray::number(i) + "=x\n";
        }
        if (i < customs) {
            // Colours in a mixed order, a few written twice in another case.
            const ColorRef c = ColorRef((i * 7919) % 0x1000000);
            wanted << c;
            const QByteArray hex = QByteArray::number(c, 16).rightJustified(8, '0');
            text += "[Custom Colors]\n$" + hex.toUpper() + "=\n";
            // Every thousandth colour is repeated in lower-case hex and as a decimal key. The
            // expected list holds it once and skippedEntries stays 0, so these repeats are dropped
            // without being counted.
            if (i % 1000 == 0)
                text += "$" + hex.toLower() + "=\n" + QByteArray::number(c) + "=\n";
        }
    }
    // A second, upper-case names section merges with the first: CLRED repeats clRed and the first
    // name wins, while clBlack is new.
    text += "[COLOR NAMES]\nCLRED=Second red\nclBlack=Jet\n";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    writeAll(path, text);
    PaletteFile::Contents contents;
    QVERIFY(PaletteFile::read(path, &contents));
    QCOMPARE(contents.customTemplate, QStringLiteral("Shade %d"));
    QCOMPARE(contents.colorNames,
             (NamePairs{{QStringLiteral("clRed"), QStringLiteral("Post-box red")},
                        {QStringLiteral("clBlack"), QStringLiteral("Jet")}}));
    QCOMPARE(contents.customColors.size(), wanted.size());
    QVERIFY(contents.customColors == wanted);
    QCOMPARE(contents.skippedEntries, 0);

    // Rewritten: the junk sections stay, in order; the colours read back.
    QVERIFY(PaletteFile::write(path, contents.customTemplate, contents.colorNames,
                               contents.customColors));
    const QString written = readAll(path);
    qsizetype from = 0;
    // Each search starts at the previous match, so this checks both that every junk section
    // survives and that their order is kept.
    for (const QString &junk : std::as_const(junkNames)) {
        from = written.indexOf(QLatin1Char('[') + junk + QStringLiteral("]\n"), from);
        QVERIFY2(from >= 0, qPrintable(junk));
    }
    PaletteFile::Contents again;
    QVERIFY(PaletteFile::read(path, &again));
    QVERIFY(again.customColors == wanted);
    QCOMPARE(again.colorNames, contents.colorNames);
}
