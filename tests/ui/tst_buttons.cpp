/*
 * Tests makeButton and spokenCaption. The data-driven test makes one button per row under a parent
 * widget. It checks the parent, object name, text, tool tip and accessible name, and that
 * spokenCaption gives the same spoken form for the caption. The second test shows a dialog whose
 * Save button is the default while Cancel holds the focus. It presses Return on Cancel and expects
 * a click from Save only.
 */
#include "ui/buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The shared button maker: what a screen reader and a test find on a button,
// and that Return in a window goes to the default button only.
class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    void namesCaptionAndHint_data();
    void namesCaptionAndHint();
    void returnPressesTheDefaultButtonNotTheFocusedOne();
};

void TestButtons::namesCaptionAndHint_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("spoken");

    // The rows check that the mnemonic "&" is dropped from the spoken name, that a line break is
    // spoken as a space, and that a caption of symbols only is spoken unchanged.
    QTest::newRow("plain") << "CANCEL"
                           << "cancel the customer form"
                           << "CANCEL";
    QTest::newRow("mnemonic") << "&SAVE"
                              << "save the details"
                              << "SAVE";
    QTest::newRow("two lines") << "BOOKING\nHISTORY" << QString() << "BOOKING HISTORY";
    QTest::newRow("mnemonic inside") << "&APPOINTMENTS EDITOR"
                                     << "display appointment editor"
                                     << "APPOINTMENTS EDITOR";
    QTest::newRow("symbols only") << "<<" << QString() << "<<";
}

void TestButtons::namesCaptionAndHint()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, spoken);

    QWidget parent;
    QPushButton *b = makeButton(caption, QStringLiteral("btnThing"), hint, &parent);
    QCOMPARE(b->parent(), &parent);
    QCOMPARE(b->objectName(), QStringLiteral("btnThing"));
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->accessibleName(), spoken);
    QCOMPARE(spokenCaption(caption), spoken);
}

void TestButtons::returnPressesTheDefaultButtonNotTheFocusedOne()
{
    QDialog dialog;
    auto *layout = new QHBoxLayout(&dialog);
    QPushButton *save =
        makeButton(QStringLiteral("&SAVE"), QStringLiteral("btnSave"), QString(), &dialog);
    save->setDefault(true);
    QPushButton *other =
        makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"), QString(), &dialog);
    layout->addWidget(save);
    layout->addWidget(other);
    // In a dialog, a focused auto-default button would take Return itself, so makeButton must
    // leave autoDefault off for this test to mean anything.
    QVERIFY(!other->autoDefault());

    dialog.show();
    dialog.activateWindow();
    // Key presses reach only a focused widget in an active window, so the test waits for
    // activation before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    other->setFocus();
    QVERIFY(other->hasFocus());
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy cancelled(other, &QPushButton::clicked);
    // Return is sent to Cancel, but the dialog passes it to the default button: Save counts one
    // click and Cancel none.
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 0);
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
