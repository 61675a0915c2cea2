/*
 * Exercises PaletteDialog inside a temporary folder that init creates and cleanup deletes, with a
 * ScriptedPrompt standing in for colour dialogs and messages. Controls are found by object name
 * through find, which aborts the run if one is missing, and files are read through readAll. The
 * tests cover the starting controls and their accessible names, and the saving of custom colours
 * and names to the palette file when the dialog closes. They also cover reading that file into a
 * new dialog or a standalone ColorCombo, the numeric colour list behind Save, Clear and Load, and
 * the messages shown when the palette path cannot be used.
 */
#include "palette/colortext.h"
#include "palette/palettedialog.h"
#include "palette/palettefile.h"
#include "testsupport.h"
#include "ui/colorcombo.h"
#include "ui/scriptedprompt.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestPaletteDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithItsControls();
    void customColoursReachEveryColourListAfterClosing();
    void choosingAColourSetsTheTitle_data();
    void choosingAColourSetsTheTitle();
    void mapAndViewFillTheMemo();
    void saveClearAndLoadTheColourList();
    void loadWithoutAColourListChangesNothing();
    void handEditedPaletteIsReadOnCreation();
    void colourDialogEntryFollowsTheCheckBox();
    void displayGoesBackToTextWhenShown();
    void unwritablePaletteIsReported();

private:
    // Looks up a child by object name; qFatal stops the whole run instead of letting a later call
    // dereference null.
    template <typename T> T *find(PaletteDialog &w, const char *name)
    {
        T *child = w.findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    // Returns an empty string when the file cannot be opened, so a missing file shows up as failed
    // contains checks.
    QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScriptedPrompt prompt;
    // Recreated in init for each test, so every dialog starts in an empty folder with no palette
    // file.
    QTemporaryDir *dir = nullptr;
};

void TestPaletteDialog::init()
{
    prompt.clear();
    Prompts::install(&prompt);
    dir = new QTemporaryDir;
}

void TestPaletteDialog::cleanup()
{
    Prompts::install(nullptr);
    delete dir;
}

void TestPaletteDialog::startsWithItsControls()
{
    PaletteDialog w(dir->path());
    QCOMPARE(find<QLineEdit>(w, "edPrefix")->text(), QStringLiteral("Custom Color %d"));
    QCOMPARE(find<QComboBox>(w, "cbDisplay")->currentText(), QStringLiteral("Text"));
    QCOMPARE(find<QComboBox>(w, "cbDisplay")->count(), 4);
    QVERIFY(find<QCheckBox>(w, "chkColorDialog")->isChecked());
    auto *colors = find<ColorCombo>(w, "cbColors");
    // All 50 built-ins plus the Other entry; Money green at index 16 shows the extra group follows
    // the 16 standard colours.
    QCOMPARE(colors->count(), 50 + 1);
    QCOMPARE(colors->itemText(16), QStringLiteral("Money green"));
    QCOMPARE(colors->itemText(50), QStringLiteral("(Other...)"));
    for (const char *name : {"btnGetColorMap", "btnView", "btnSave", "btnLoad", "btnClear"})
        QVERIFY(!find<QPushButton>(w, name)->accessibleName().isEmpty());
    // The lists are heard by their captions, the entry shown as their value.
    const QList<QPair<const char *, QString>> lists{{"cbColors", QStringLiteral("Colors")},
                                                    {"cbDisplay", QStringLiteral("Display")}};
    // Each list's accessible name is its caption, and its accessible value is the text of the
    // current entry.
    for (const auto &[name, caption] : lists) {
        auto *list = find<QComboBox>(w, name);
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(heard->text(QAccessible::Name), caption);
        QCOMPARE(heard->text(QAccessible::Value), list->currentText());
    }
    // Creating the dialog alone writes no palette file.
    QVERIFY(!QFile::exists(w.palettePath()));
}

void TestPaletteDialog::customColoursReachEveryColourListAfterClosing()
{
    {
        PaletteDialog w(dir->path());
        w.show();
        auto *colors = find<ColorCombo>(w, "cbColors");
        prompt.chooseColor(QColor(0x12, 0x34, 0x56));
        prompt.chooseColor(QColor(0xAB, 0xCD, 0xEF));
        prompt.chooseColor(QColor(0x12, 0x34, 0x56)); // already there: nothing added
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(colors, Qt::Key_End);
        QCOMPARE(colors->customColors(), (QList<ColorRef>{0x563412, 0xEFCDAB}));
        QCOMPARE(colors->customColorName(1), QStringLiteral("Custom Color 2"));
        // Rejecting still saves the palette, and the block ends the dialog before the file is
        // inspected.
        w.reject();
    }
    const QString palette = PaletteFile::palettePath(dir->path());
    const QString text = readAll(palette);
    // Custom colours are written in the order added, as dollar-hex keys with empty values.
    QVERIFY(text.contains(QStringLiteral("[Custom Colors]\n$00563412=\n$00EFCDAB=\n")));
    QVERIFY(text.contains(QStringLiteral("[Settings]\nCustom Template=Custom Color %d\n")));
    QVERIFY(text.contains(QStringLiteral("[Color Names]\nclBlack=Black\n")));
    QVERIFY(text.contains(QStringLiteral("clMenuHighlight=Menu Highlight\n")));

    // An entry window's colour list offers both, keeping its own selection.
    ColorCombo entry;
    entry.setColor(Colors::Teal);
    QVERIFY(entry.loadPalette(palette));
    QCOMPARE(entry.customColors(), (QList<ColorRef>{0x563412, 0xEFCDAB}));
    QCOMPARE(entry.color(), Colors::Teal);

    // Opening the palette window again shows them once.
    PaletteDialog again(dir->path());
    again.show();
    QCOMPARE(find<ColorCombo>(again, "cbColors")->customColors().size(), 2);
}

void TestPaletteDialog::choosingAColourSetsTheTitle_data()
{
    QTest::addColumn<int>("downPresses");
    QTest::addColumn<QString>("title");
    QTest::newRow("maroon") << 1 << "Color: clMaroon";
    // Sixteen presses from Black reach Money green, the first extra colour, whose title falls back
    // to dollar hex; twenty reach the first system colour.
    QTest::newRow("money green has no colour-text name") << 16 << "Color: $00C0DCC0";
    QTest::newRow("scroll bar") << 20 << "Color: clScrollBar";
}

void TestPaletteDialog::choosingAColourSetsTheTitle()
{
    QFETCH(int, downPresses);
    QFETCH(QString, title);
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    for (int i = 0; i < downPresses; ++i)
        QTest::keyClick(colors, Qt::Key_Down);
    QCOMPARE(w.windowTitle(), title);
}

void TestPaletteDialog::mapAndViewFillTheMemo()
{
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    auto *memo = find<QPlainTextEdit>(w, "memoInfo");
    QTest::mouseClick(find<QPushButton>(w, "btnGetColorMap"), Qt::LeftButton);
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Color map lists all 50 built-in names, one identifier=name pair per line.
    QCOMPARE(lines.size(), 50);
    QCOMPARE(lines.first(), QStringLiteral("clBlack=Black"));
    QCOMPARE(lines[45], QStringLiteral("clGradientActiveCaption=Gradient Active Caption"));

    colors->addCustomColor(0x010203);
    // Colors::system(25) is 0x80000019; View lists the custom colours in dollar hex, one per line.
    colors->addCustomColor(Colors::system(25));
    QTest::mouseClick(find<QPushButton>(w, "btnView"), Qt::LeftButton);
    QCOMPARE(memo->toPlainText(), QStringLiteral("$00010203\n$80000019"));
}

void TestPaletteDialog::saveClearAndLoadTheColourList()
{
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    colors->addCustomColor(0x010203, QStringLiteral("Mine"));
    colors->addCustomColor(0x040506);
    QTest::mouseClick(find<QPushButton>(w, "btnSave"), Qt::LeftButton);
    // The colour list holds one decimal value per line, with no names: 0x010203 is 66051 and
    // 0x040506 is 263430.
    QCOMPARE(readAll(w.colorListPath()), QStringLiteral("66051\n263430\n"));

    QTest::mouseClick(find<QPushButton>(w, "btnClear"), Qt::LeftButton);
    QVERIFY(colors->customColors().isEmpty());
    // Clear removes only the custom colours, leaving the 50 built-ins and the Other entry.
    QCOMPARE(colors->count(), 51);

    // A line edited by hand that is not a number counts as 0, which is black
    // and already listed.
    QFile col(w.colorListPath());
    QVERIFY(col.open(QIODevice::Append));
    // 460551 is 0x070707.
    col.write("teal\n460551\n");
    col.close();
    colors->addCustomColor(0x0A0B0C);
    // Load replaces the custom colours with the file's list: the 0x0A0B0C added just before is
    // dropped, and the teal line becomes black, which is skipped as already listed.
    QTest::mouseClick(find<QPushButton>(w, "btnLoad"), Qt::LeftButton);
    QCOMPARE(colors->customColors(), (QList<ColorRef>{0x010203, 0x040506, 0x070707}));
    QVERIFY(prompt.messages().isEmpty());
}

void TestPaletteDialog::loadWithoutAColourListChangesNothing()
{
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    colors->addCustomColor(0x010203);
    // With no colour list file, Load keeps the current custom colours and shows no message.
    QTest::mouseClick(find<QPushButton>(w, "btnLoad"), Qt::LeftButton);
    QCOMPARE(colors->customColors(), QList<ColorRef>{0x010203});
    QVERIFY(prompt.messages().isEmpty());
}

void TestPaletteDialog::handEditedPaletteIsReadOnCreation()
{
    const QString palette = PaletteFile::palettePath(dir->path());
    QVERIFY(QFile::copy(TestSupport::sourceDir() +
                            QStringLiteral("/tests/palette/fixtures/handedited.ini"),
                        palette));
    // The constructor reads the existing palette, taking in the template, the renamed entries and
    // the custom colours.
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    QCOMPARE(find<QLineEdit>(w, "edPrefix")->text(), QStringLiteral("Shade %d"));
    QCOMPARE(colors->itemText(0), QStringLiteral("Jet"));
    QCOMPARE(colors->itemText(9), QStringLiteral("Post-box red"));
    // Money green and fuchsia are listed by this window already.
    QCOMPARE(colors->customColors(), QList<ColorRef>{0x123456});
    QVERIFY(prompt.messages().isEmpty());

    prompt.chooseColor(QColor(1, 1, 1));
    QTest::keyClick(colors, Qt::Key_End);
    // The new custom colour is numbered from the loaded Shade %d template as the second custom
    // colour.
    QCOMPARE(colors->customColorName(1), QStringLiteral("Shade 2"));

    // Accepting rewrites the file, keeping unknown sections such as [Other] but dropping junk
    // lines and unknown colour identifiers.
    w.accept();
    const QString text = readAll(palette);
    QVERIFY(text.contains(QStringLiteral("[Other]\nkeep=me\n")));
    QVERIFY(text.contains(QStringLiteral("clBlack=Jet\n")));
    QVERIFY(!text.contains(QStringLiteral("junk")));
    QVERIFY(!text.contains(QStringLiteral("clNoSuchColour")));
}

void TestPaletteDialog::colourDialogEntryFollowsTheCheckBox()
{
    PaletteDialog w(dir->path());
    auto *colors = find<ColorCombo>(w, "cbColors");
    // Unchecking removes the Other entry, so End lands on Menu Highlight and no dialog is
    // requested; checking again puts it back at index 50.
    find<QCheckBox>(w, "chkColorDialog")->click();
    QCOMPARE(colors->count(), 50);
    QCOMPARE(colors->itemText(49), QStringLiteral("Menu Highlight"));
    QTest::keyClick(colors, Qt::Key_End);
    QVERIFY(prompt.calls.isEmpty());
    find<QCheckBox>(w, "chkColorDialog")->click();
    QCOMPARE(colors->itemText(50), QStringLiteral("(Other...)"));
}

void TestPaletteDialog::displayGoesBackToTextWhenShown()
{
    PaletteDialog w(dir->path());
    auto *display = find<QComboBox>(w, "cbDisplay");
    auto *colors = find<ColorCombo>(w, "cbColors");
    // Index 2 is the hex mode and 3 the RGB mode, so red at index 9 reads $000000FF and then 255,
    // 0, 0.
    display->setCurrentIndex(2);
    QCOMPARE(colors->itemText(9), QStringLiteral("$000000FF"));
    display->setCurrentIndex(3);
    QCOMPARE(colors->itemText(9), QStringLiteral("255, 0, 0"));
    // Showing the dialog resets Display to Text and relabels the list with names.
    w.show();
    QCOMPARE(display->currentText(), QStringLiteral("Text"));
    QCOMPARE(colors->itemText(9), QStringLiteral("Red"));
    w.reject();
}

void TestPaletteDialog::unwritablePaletteIsReported()
{
    // A folder where the palette file should be: neither read nor written.
    QVERIFY(QDir().mkpath(PaletteFile::palettePath(dir->path())));
    PaletteDialog w(dir->path());
    // The read failure is reported once, during construction.
    QCOMPARE(prompt.messages().size(), 1);
    QVERIFY(prompt.messages().first().startsWith(
        QStringLiteral("Unable to read the colour palette file")));
    prompt.clear();
    w.reject();
    // Saving on reject fails too, and it is reported as an error message.
    QCOMPARE(prompt.messageCalls().size(), 1);
    QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Error);
    QVERIFY(prompt.messages().first().startsWith(
        QStringLiteral("Unable to save the colour palette file")));
}

QTEST_MAIN(TestPaletteDialog)
#include "tst_palettedialog.moc"
