/*
 * Drives a ColorCombo through its public calls and simulated key presses, with a ScriptedPrompt
 * installed so colour dialogs answer from a queue instead of opening. init clears and installs the
 * prompt before each test, and cleanup uninstalls it, so queued colours and recorded calls never
 * carry over between tests. The data-driven tests check which groups are listed, how stored colour
 * text is shown and written back, and how each display mode labels one colour. The other tests
 * cover the Other entry, the naming of custom colours and loading a palette file.
 */
#include "palette/colortext.h"
#include "testsupport.h"
#include "ui/colorcombo.h"
#include "ui/scriptedprompt.h"

#include <QTemporaryDir>
#include <QTest>

class TestColorCombo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheChosenGroups_data();
    void listsTheChosenGroups();
    void storedColourTextShowsAgain_data();
    void storedColourTextShowsAgain();
    void otherEntryAddsNamedCustomColoursOnce();
    void otherEntryCancelledKeepsSelection();
    void emptyTemplateLeavesCustomColoursUnnamed();
    void paletteLoadKeepsSelection();
    void missingPaletteChangesNothing();
    void displayLabels_data();
    void displayLabels();

private:
    // Shared by every test: init empties its queued answers and recorded calls, and cleanup takes
    // it out of Prompts again.
    ScriptedPrompt prompt;
};

void TestColorCombo::init()
{
    prompt.clear();
    Prompts::install(&prompt);
}

void TestColorCombo::cleanup()
{
    Prompts::install(nullptr);
}

void TestColorCombo::listsTheChosenGroups_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    // System colours come last, so Menu Highlight ends the list whether or not the extra group is
    // present; 46 − 16 leaves 30 system entries and 50 − 46 leaves 4 extra ones.
    QTest::newRow("standard and system")
        << int(ColorCombo::StandardColors | ColorCombo::SystemColors) << 46 << "Menu Highlight";
    QTest::newRow("all three") << int(ColorCombo::StandardColors | ColorCombo::ExtraColors |
                                      ColorCombo::SystemColors)
                               << 50 << "Menu Highlight";
    QTest::newRow("standard only") << int(ColorCombo::StandardColors) << 16 << "White";
}

void TestColorCombo::listsTheChosenGroups()
{
    QFETCH(int, groups);
    QFETCH(int, count);
    QFETCH(QString, last);
    ColorCombo combo;
    combo.setGroups(ColorCombo::Groups(groups));
    QCOMPARE(combo.count(), count);
    QCOMPARE(combo.itemText(0), QStringLiteral("Black"));
    QCOMPARE(combo.itemText(count - 1), last);
    // A fresh combo selects its first entry, so the colour starts as black.
    QCOMPARE(combo.color(), Colors::Black);
    // Every built-in name is kept, shown or not, so the palette can be saved whole.
    QCOMPARE(combo.colorNames().size(), 50);
}

void TestColorCombo::storedColourTextShowsAgain_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("written");
    // Stored text of 0 reads as the value 0, which is shown under its name and written back as the
    // clBlack identifier, not as the digit.
    QTest::newRow("new customer's zero") << "0"
                                         << "Black"
                                         << "clBlack";
    QTest::newRow("identifier") << "clTeal"
                                << "Teal"
                                << "clTeal";
    QTest::newRow("system colour") << "clBtnFace"
                                   << "Button face"
                                   << "clBtnFace";
    // A value with no name is shown in its dollar-hex form and written back unchanged.
    QTest::newRow("unnamed custom colour") << "$00123456"
                                           << "$00123456"
                                           << "$00123456";
}

void TestColorCombo::storedColourTextShowsAgain()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    ColorCombo combo;
    // Dereferenced without a check, because every row holds text that stringToColor accepts.
    combo.setColor(*Colors::stringToColor(stored));
    QCOMPARE(combo.currentText(), shown);
    QCOMPARE(Colors::colorToString(combo.color()), written);
}

void TestColorCombo::otherEntryAddsNamedCustomColoursOnce()
{
    ColorCombo combo;
    combo.setOtherEntryText(QStringLiteral("(Other...)"));
    QList<ColorRef> chosen;
    // Records every colorChosen emission, including those for re-choosing a listed custom colour
    // and a built-in one.
    connect(&combo, &ColorCombo::colorChosen, this, [&](ColorRef c) { chosen << c; });

    prompt.chooseColor(QColor(0x12, 0x34, 0x56));
    prompt.chooseColor(QColor(0xAB, 0xCD, 0xEF));
    prompt.chooseColor(QColor(0x12, 0x34, 0x56)); // already listed now
    prompt.chooseColor(QColor(255, 0, 0));        // a built-in colour (red)
    // End moves to the last item, the Other entry, and each press takes one queued colour from the
    // prompt; four presses use up the four answers.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&combo, Qt::Key_End);

    QCOMPARE(prompt.calls.size(), 4);
    // Colours are kept as BGR values, so QColor(0x12, 0x34, 0x56) becomes 0x563412; the repeat and
    // the built-in red add no custom entries.
    QCOMPARE(combo.customColors(), (QList<ColorRef>{0x563412, 0xEFCDAB}));
    // With the default template, custom colours are numbered from 1.
    QCOMPARE(combo.customColorName(0), QStringLiteral("Custom Color 1"));
    QCOMPARE(combo.customColorName(1), QStringLiteral("Custom Color 2"));
    // The signal still fires for the repeat and for red, carrying the values already listed.
    QCOMPARE(chosen, (QList<ColorRef>{0x563412, 0xEFCDAB, 0x563412, 0x0000FF}));
    QCOMPARE(combo.color(), ColorRef(0x0000FF));
    QCOMPARE(combo.currentText(), QStringLiteral("Red"));
    // The 46 standard and system entries, then the two custom colours, then the Other entry, which
    // stays last.
    QCOMPARE(combo.count(), 46 + 2 + 1);
    QCOMPARE(combo.itemText(combo.count() - 1), QStringLiteral("(Other...)"));
}

void TestColorCombo::otherEntryCancelledKeepsSelection()
{
    ColorCombo combo;
    combo.setOtherEntryText(QStringLiteral("Custom..."));
    combo.setColor(Colors::Navy);
    // With an empty queue the scripted dialog acts as cancelled: the prompt is still called once
    // and Navy stays selected.
    QTest::keyClick(&combo, Qt::Key_End); // no colour queued: the dialog is cancelled
    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(prompt.calls[0].what, QStringLiteral("color"));
    QCOMPARE(combo.color(), Colors::Navy);
    QCOMPARE(combo.currentText(), QStringLiteral("Navy blue"));
    QVERIFY(combo.customColors().isEmpty());
}

void TestColorCombo::emptyTemplateLeavesCustomColoursUnnamed()
{
    ColorCombo combo;
    combo.setOtherEntryText(QStringLiteral("(Other...)"));
    // An empty template leaves custom colours nameless, so the combo shows the dollar-hex text of
    // the value, here 0x030201 from QColor(1, 2, 3).
    combo.setCustomNameTemplate(QString());
    prompt.chooseColor(QColor(1, 2, 3));
    QTest::keyClick(&combo, Qt::Key_End);
    QCOMPARE(combo.customColors(), QList<ColorRef>{0x030201});
    QCOMPARE(combo.customColorName(0), QString());
    QCOMPARE(combo.currentText(), QStringLiteral("$00030201"));
}

void TestColorCombo::paletteLoadKeepsSelection()
{
    ColorCombo combo;
    combo.setColor(Colors::Red);
    const QString fixture =
        TestSupport::sourceDir() + QStringLiteral("/tests/palette/fixtures/handedited.ini");
    // The fixture renames entries but must not move the selection; Red stays selected and takes
    // the fixture's label.
    QVERIFY(combo.loadPalette(fixture));
    QCOMPARE(combo.color(), Colors::Red);
    QCOMPARE(combo.currentText(), QStringLiteral("Post-box red"));
    QCOMPARE(combo.itemText(0), QStringLiteral("Jet"));
    // Fuchsia is listed already; the extra colour money green is not shown by
    // this list, so it comes in as a custom colour.
    QCOMPARE(combo.customColors(), (QList<ColorRef>{0x123456, Colors::MoneyGreen}));
    // Loading again adds nothing twice.
    QVERIFY(combo.loadPalette(fixture));
    QCOMPARE(combo.customColors().size(), 2);
}

void TestColorCombo::missingPaletteChangesNothing()
{
    QTemporaryDir dir;
    ColorCombo combo;
    combo.setColor(Colors::Olive);
    // A palette file that does not exist still counts as success and leaves the 46 entries and the
    // selection as they were.
    QVERIFY(combo.loadPalette(dir.filePath(QStringLiteral("quillory.ini"))));
    QCOMPARE(combo.count(), 46);
    QCOMPARE(combo.color(), Colors::Olive);
}

void TestColorCombo::displayLabels_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("label");
    // Display only changes the label: None gives empty text while the colour stays Maroon, and
    // Maroon is 0x000080 in BGR, so the hex label is $00000080 and the RGB label 128, 0, 0.
    QTest::newRow("none") << int(ColorCombo::Display::None) << "";
    QTest::newRow("text") << int(ColorCombo::Display::Text) << "Maroon";
    QTest::newRow("hex") << int(ColorCombo::Display::Hex) << "$00000080";
    QTest::newRow("rgb") << int(ColorCombo::Display::Rgb) << "128, 0, 0";
}

void TestColorCombo::displayLabels()
{
    QFETCH(int, display);
    QFETCH(QString, label);
    ColorCombo combo;
    combo.setColor(Colors::Maroon);
    combo.setDisplay(ColorCombo::Display(display));
    QCOMPARE(combo.currentText(), label);
    QCOMPARE(combo.color(), Colors::Maroon);
}

QTEST_MAIN(TestColorCombo)
#include "tst_colorcombo.moc"
