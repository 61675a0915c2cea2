/*
 * Drives the booking-defaults dialog against a fresh CustomerDb in every test. A ScriptedPrompt
 * records each message the dialog raises and answers the colour chooser. init seeds customer ALPHA
 * and builds the dialog; open then opens the tables, moves to the customer, filters the defaults
 * table and prepares the dialog, in that order. Tests seed custextras rows through SQL, type into
 * widgets found by object name and press named buttons. They then check the stored row, the
 * recorded prompts and whether the dialog is still visible.
 */
#include "customerdb.h"
#include "customers/bookingdefaultsdialog.h"
#include "palette/palettefile.h"
#include "ui/colorcombo.h"
#include "ui/scriptedprompt.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The booking-defaults window on a real database, with the customer filter on
// as the page switches it on while the window is open.
class TestBookingDefaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openingCreatesTheMissingRecord();
    void newCustomerOpensWithItsDefaults();
    void blankFieldsAreCounted_data();
    void blankFieldsAreCounted();
    void savesTypedValues();
    void unusableCostStoresNothing_data();
    void unusableCostStoresNothing();
    void customColourWithoutANameRoundTrips();
    void paletteColoursAreListed();
    void showsCaptionsAndHints();

private:
    void open(qint64 customer);
    // Widgets are looked up by object name, so a wrong name gives a null pointer.
    QLineEdit *edit(const char *name) { return form->findChild<QLineEdit *>(QLatin1String(name)); }
    ColorCombo *colour() { return form->findChild<ColorCombo *>("Color"); }
    void press(const char *name)
    {
        QTest::mouseClick(form->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    // Reads a customer's defaults row straight from the database, not through the dialog's table.
    QVariantMap stored(qint64 customer)
    {
        return db->row("custextras", "BusinessUnique = ?", {customer});
    }

    std::unique_ptr<CustomerDb> db;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<BookingDefaultsDialog> form;
    // Id of the customer ALPHA added in init.
    qint64 alpha = 0;
};

void TestBookingDefaults::init()
{
    db = std::make_unique<CustomerDb>();
    QVERIFY(db->ok());
    alpha = db->addCustomer("ALPHA");
    prompt = std::make_unique<ScriptedPrompt>();
    form = std::make_unique<BookingDefaultsDialog>(db->data());
    // The palette file lives in the test's own data folder, so each test starts without custom
    // colours unless it writes a palette itself.
    form->setPalettePath(db->dataDirectory() + "/palette.ini");
}

void TestBookingDefaults::cleanup()
{
    // Teardown runs in the reverse order of creation, so the dialog goes before the data module it
    // was given.
    form.reset();
    prompt.reset();
    db.reset();
}

void TestBookingDefaults::open(qint64 customer)
{
    // The order follows the main window: open the tables, locate the customer, filter the
    // defaults, then prepare the dialog for that customer.
    QVERIFY(db->openTables());
    QVERIFY(db->data()->customers()->locate("BusinessUnique", customer));
    QVERIFY(db->data()->bookingDefaults()->setFiltered(true));
    QVERIFY(form->prepareFor(customer));
    form->show();
}

void TestBookingDefaults::openingCreatesTheMissingRecord()
{
    // BRAVO has a defaults row and ALPHA has none, so a count of two afterwards means exactly one
    // row was added, and it was for ALPHA.
    const qint64 bravo = db->addCustomer("BRAVO");
    db->addDefaults(bravo, "PILATES", "GYM", "clBlue", 20000);
    open(alpha);

    QCOMPARE(db->count("custextras"), 2);
    const QVariantMap row = stored(alpha);
    // The created row stores a single space for subject and venue, clBlack and a zero cost, yet
    // the boxes open empty and the colour list sits on its first item.
    QCOMPARE(row.value("Subject").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("Venue").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("Color").toString(), QStringLiteral("clBlack"));
    QCOMPARE(row.value("CostPerSession").toLongLong(), 0);
    QCOMPARE(edit("Subject")->text(), QString());
    QCOMPARE(edit("Venue")->text(), QString());
    QCOMPARE(edit("Cost")->text(), QString());
    QCOMPARE(colour()->currentIndex(), 0);

    // Cancel closes the dialog without a prompt, and the created row stays in the table.
    press("btnCancel");
    QVERIFY(!form->isVisible());
    QCOMPARE(db->count("custextras", "BusinessUnique = ?", {alpha}), 1);
    QVERIFY(prompt->calls.isEmpty());
}

void TestBookingDefaults::newCustomerOpensWithItsDefaults()
{
    // Unlike a freshly created record, an existing row of single spaces shows them as they are.
    // Its cost of 0 shows as 0, and the colour text 0 maps to black.
    db->addDefaults(alpha, " ", " ", "0", 0);
    open(alpha);
    QCOMPARE(edit("Subject")->text(), QStringLiteral(" "));
    QCOMPARE(edit("Venue")->text(), QStringLiteral(" "));
    QCOMPARE(edit("Cost")->text(), QStringLiteral("0"));
    QCOMPARE(colour()->color(), Colors::Black);
    // Opening finds the existing row, so no second one is added.
    QCOMPARE(db->count("custextras"), 1);
}

void TestBookingDefaults::blankFieldsAreCounted_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("venue");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");

    // The message counts the blank fields: three blank boxes give the plural wording. In the
    // second row the cost of two spaces is the only blank, which gives the singular wording.
    QTest::newRow("all three") << ""
                               << ""
                               << ""
                               << "UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. "
                                  "There are 3 errors";
    QTest::newRow("cost of spaces") << "YOGA"
                                    << "HALL"
                                    << "  "
                                    << "UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. "
                                       "There is 1 error";
}

void TestBookingDefaults::blankFieldsAreCounted()
{
    QFETCH(QString, subject);
    QFETCH(QString, venue);
    QFETCH(QString, cost);
    QFETCH(QString, message);

    db->addDefaults(alpha, "OLD", "PLACE", "clRed", 5000);
    open(alpha);
    edit("Subject")->setText(subject);
    edit("Venue")->setText(venue);
    edit("Cost")->setText(cost);
    press("btnSave");

    // The warning leaves the dialog open and the stored row untouched.
    QCOMPARE(prompt->messages(), QStringList{message});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Warning);
    QVERIFY(form->isVisible());
    QCOMPARE(stored(alpha).value("Subject").toString(), QStringLiteral("OLD"));
}

void TestBookingDefaults::savesTypedValues()
{
    db->addDefaults(alpha, " ", " ", "0", 0);
    open(alpha);
    // Typed lower-case text is raised to capitals as it is entered, so YOGA CLASS is stored.
    edit("Subject")->clear();
    QTest::keyClicks(edit("Subject"), "yoga class");
    edit("Venue")->setText(" "); // a single space is filled
    // 12.50 units is stored as 125000 counts, and on reopening it shows as 12.5 with the trailing
    // zero dropped.
    edit("Cost")->setText("12.50");
    colour()->setColor(Colors::Red);
    press("btnSave");

    QVERIFY(prompt->calls.isEmpty());
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    const QVariantMap row = stored(alpha);
    QCOMPARE(row.value("Subject").toString(), QStringLiteral("YOGA CLASS"));
    QCOMPARE(row.value("Venue").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("Color").toString(), QStringLiteral("clRed"));
    QCOMPARE(row.value("CostPerSession").toLongLong(), 125000);

    // Preparing again reloads from the stored row, which completes the round trip.
    QVERIFY(form->prepareFor(alpha));
    QCOMPARE(edit("Cost")->text(), QStringLiteral("12.5"));
    QCOMPARE(colour()->color(), Colors::Red);
}

void TestBookingDefaults::unusableCostStoresNothing_data()
{
    QTest::addColumn<QString>("cost");
    // Each cost is not a plain unsigned decimal: it carries a sign, is written in words, or uses a
    // group separator.
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "TEN";
    QTest::newRow("grouped") << "1,200";
}

void TestBookingDefaults::unusableCostStoresNothing()
{
    QFETCH(QString, cost);
    db->addDefaults(alpha, "OLD", "PLACE", "clRed", 5000);
    open(alpha);
    edit("Subject")->setText("NEW");
    edit("Cost")->setText(cost);
    press("btnSave");

    // These costs are not blank, so instead of the warning the save fails with an error. The
    // dialog closes, and the old row remains unchanged.
    QCOMPARE(prompt->messages(),
             QStringList{"Error while updating\ncustomer extras database [CUSTEX:84]"});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Error);
    QVERIFY(!form->isVisible());
    const QVariantMap row = stored(alpha);
    QCOMPARE(row.value("Subject").toString(), QStringLiteral("OLD"));
    QCOMPARE(row.value("CostPerSession").toLongLong(), 5000);
    // The defaults table is back in browse state, with no edit left pending.
    QCOMPARE(db->data()->bookingDefaults()->state(), Table::State::Browse);
}

void TestBookingDefaults::customColourWithoutANameRoundTrips()
{
    db->addDefaults(alpha, "YOGA", "HALL", "clBlack", 0);
    open(alpha);
    ColorCombo *combo = colour();
    // The last item of the colour list is the Custom... entry.
    QCOMPARE(combo->itemText(combo->count() - 1), QStringLiteral("Custom..."));

    // "Custom..." opens the colour chooser; the chosen colour joins the list.
    prompt->chooseColor(QColor(0x12, 0x34, 0x56));
    // The End key moves to the last item, Custom..., which asks the scripted prompt for the colour
    // set just before.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
    // The chosen colour keeps red in its lowest byte, so RGB 12 34 56 becomes 0x563412. It is
    // stored as that hex value after a $ sign.
    QCOMPARE(combo->color(), ColorRef(0x563412));
    press("btnSave");
    QCOMPARE(stored(alpha).value("Color").toString(), QStringLiteral("$00563412"));

    // A second dialog on the same database reads the colour back, even though the colour has no
    // name.
    BookingDefaultsDialog again(db->data());
    again.setPalettePath(db->dataDirectory() + "/palette.ini");
    QVERIFY(again.prepareFor(alpha));
    QCOMPARE(again.findChild<ColorCombo *>("Color")->color(), ColorRef(0x563412));
}

void TestBookingDefaults::paletteColoursAreListed()
{
    // The palette file lists one custom colour, and the stored row holds the same value as text.
    QVERIFY(PaletteFile::write(db->dataDirectory() + "/palette.ini", "Custom Color %d", {},
                               {ColorRef(0x00A0B0C0)}));
    db->addDefaults(alpha, "YOGA", "HALL", "$00A0B0C0", 0);
    open(alpha);
    QVERIFY(colour()->customColors().contains(ColorRef(0x00A0B0C0)));
    QCOMPARE(colour()->color(), ColorRef(0x00A0B0C0));
}

void TestBookingDefaults::showsCaptionsAndHints()
{
    // The title and sub-heading are set at construction, so these checks run without open().
    QCOMPARE(form->windowTitle(), QStringLiteral("CUSTOMER EXTRAS"));
    QVERIFY(form->findChild<QLabel *>("lblSubHeading"));
    QCOMPARE(form->findChild<QLabel *>("lblSubHeading")->text(),
             QStringLiteral("Customer Appointment Defaults"));
    // Each row gives an object name, its visible caption and its tooltip.
    const QList<std::tuple<const char *, const char *, const char *>> rows = {
        {"Subject", "Event Name:", "type the default event name"},
        {"Venue", "Venue:", "type the default venue name"},
        {"Color", "Colour:", "select the event box colour\nto be shown in the planner"},
        {"Cost", "Cost:", "type the default cost per session/hour"},
        {"btnSave", "Save", "save the customer extras"},
        {"btnCancel", "Cancel", "cancel customer extras"},
    };
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    for (const auto &[name, caption, hint] : rows) {
        QWidget *w = form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w, name);
        QCOMPARE(w->toolTip(), QLatin1String(hint));
        // A screen reader hears the caption and the hint, the colour list too.
        QString spoken = QLatin1String(caption);
        // The accessible name drops the caption's trailing colon, and the description turns the
        // hint's line break into a space.
        if (spoken.endsWith(QLatin1Char(':')))
            spoken.chop(1);
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(heard->text(QAccessible::Name), spoken);
        QCOMPARE(heard->text(QAccessible::Description),
                 QString::fromLatin1(hint).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // Buttons show the caption on themselves; every other widget needs a QLabel whose buddy is
        // that widget and whose text is the caption.
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            QCOMPARE(b->text(), QLatin1String(caption));
            continue;
        }
        const auto buddy =
            std::find_if(labels.begin(), labels.end(), [w](QLabel *l) { return l->buddy() == w; });
        QVERIFY2(buddy != labels.end(), name);
        QCOMPARE((*buddy)->text(), QLatin1String(caption));
    }
    // Capitals are forced in every field but the colour.
    QTest::keyClicks(edit("Venue"), "town hall");
    // The dialog was never prepared with open() in this test, yet text typed into Venue still
    // comes out in capitals.
    QCOMPARE(edit("Venue")->text(), QStringLiteral("TOWN HALL"));
}

QTEST_MAIN(TestBookingDefaults)
#include "tst_bookingdefaults.moc"
