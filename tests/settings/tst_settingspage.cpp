/*
 * Drives SettingsPage through a SettingsPageFixture as a user would. Clicking a picture button
 * opens one edit box at a time, typing fills its fields, and the box's save or cancel button
 * writes the values to the settings table or discards them. Each test gets a fresh fixture from
 * init and drops it in cleanup, so no row or prompt history carries over. The fixture's
 * ScriptedPrompt records every message and file request and supplies scripted answers. Tests check
 * those records and the column values read back through stored(), where the "<no record>" value
 * appears while no row has been saved. initTestCase points the session bus at a socket nobody
 * listens on, so there is no secret store.
 */
#include "settingspagefixture.h"
#include "testsupport.h"

#include "common/money.h"
#include "palette/palettedialog.h"
#include "ui/appwindows.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

// The settings page pressed like a user would, on a desktop without a secret
// store (the session bus address leads nowhere).
class TestSettingsPage : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any fixture exists.
    void initTestCase();
    void init();
    void cleanup();
    void hints_data();
    void hints();
    void everyControlHasAnAccessibleName();
    void oneBoxAtATime();
    void cancelEmptiesTheBox();
    void nameBoxChecksAndVatFlag();
    void firstSaveCreatesTheRecord();
    void otherBoxChargingCaption();
    void unreadableTimeKeepsTheBoxOpen();
    void costBeyondTheStoredRangeIsRefused();
    void emailBoxCountsFaults();
    void passwordWithoutSecretStoreIsKeptForTheSession();
    void importFillsTheBoxWithoutStoring();
    void importFailures_data();
    void importFailures();
    void importAnsweredNo();
    void contactBoxRefusesBlankEmail();
    void logoPicker();
    void badLogoKeepsTheOldOne_data();
    void badLogoKeepsTheOldOne();
    void coloursOpensThePalette();
    void returnSavesEscapeCancels_data();
    void returnSavesEscapeCancels();
    void tabFollowsTheBoxInVisibleOrder_data();
    void tabFollowsTheBoxInVisibleOrder();
    void valuesAreAnnouncedWithTheirCaptions_data();
    void valuesAreAnnouncedWithTheirCaptions();

private:
    // Held by pointer so that init and cleanup can build and destroy a whole fixture for each test
    // function and each data row.
    std::unique_ptr<SettingsPageFixture> f;
    // Lives for the whole run, so the socket path named in the bus address stays inside an
    // existing directory.
    QTemporaryDir busDir;
};

void TestSettingsPage::initTestCase()
{
    // Set before any fixture is created, so every MailPassword in this run finds no session bus
    // and therefore no secret store.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            (QStringLiteral("unix:path=") + busDir.filePath(QStringLiteral("no-bus"))).toUtf8());
}

void TestSettingsPage::init()
{
    f = std::make_unique<SettingsPageFixture>();
    QVERIFY(f->setUp());
}

void TestSettingsPage::cleanup()
{
    f.reset();
}

// Each row pairs a control's object name with its exact tooltip text, embedded line breaks
// included.
void TestSettingsPage::hints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("name picture") << "imgName"
                                  << "click to change the name and other details";
    QTest::newRow("address picture") << "imgAddress"
                                     << "click to change the address";
    QTest::newRow("other picture") << "imgOther"
                                   << "click to change other information";
    QTest::newRow("email picture") << "imgEmail"
                                   << "click to change the  email settings";
    QTest::newRow("contact picture") << "imgContact"
                                     << "click to change contact details";
    QTest::newRow("logo") << "imgLogo"
                          << "click to change the logo";
    QTest::newRow("colours") << "btnColours"
                             << "edit the colour pallette";
    QTest::newRow("name") << "eCompanyName"
                          << "Enter the name of your business. This \nfield cannot be blank.";
    QTest::newRow("reg number") << "eCompanyNumber"
                                << "If your business is a COMPANY or other\nlegal business entity "
                                   "with a registration\ncode, enter it here. Otherwise, leave "
                                   "it\nblank";
    QTest::newRow("VAT number") << "eVATregNumber"
                                << "If VAT registered, type your number here.\nWhen adding your "
                                   "number, complete the\nRATE box as well or an error will occur";
    QTest::newRow("rate") << "eVATRate"
                          << "enter the % VAT rate to charge customers\nNOTE leave blank if not "
                             "VAT registered";
    QTest::newRow("save") << "btnSaveName"
                          << "save changes";
    QTest::newRow("cancel") << "btnCancelName"
                            << "cancel edit";
    QTest::newRow("address save") << "btnSaveAddress"
                                  << "save changes to\nthe address";
    QTest::newRow("address cancel") << "btnCancelAddress"
                                    << "cancel edit of\nthe address";
    QTest::newRow("start") << "eStartTime"
                           << "enter work start time";
    QTest::newRow("finish") << "eEndTime"
                            << "enter work finish time";
    QTest::newRow("cost") << "eBasicCost"
                          << "enter charge rate";
    QTest::newRow("charging") << "cbCharging"
                              << "select the default\ncharging method";
    QTest::newRow("user") << "eUserID"
                          << "enter your USER ID";
    QTest::newRow("password") << "ePassword"
                              << "enter email password";
    QTest::newRow("port") << "ePortNumber"
                          << "enter the email port";
    QTest::newRow("from name") << "eFromName"
                               << "type your name";
    QTest::newRow("from") << "eFromAddress"
                          << "type your email address";
    QTest::newRow("reply") << "eReplyTo"
                           << "enter return email address";
    QTest::newRow("import") << "btnImport"
                            << "import email settings from Thunderbird";
    QTest::newRow("contact save") << "btnSaveContact"
                                  << "save changes";
}

void TestSettingsPage::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QWidget *w = f->find(control);
    QCOMPARE(w->toolTip(), hint);
    // Every control with a hint must also carry a non-empty accessible name.
    QVERIFY(!w->accessibleName().isEmpty());
}

void TestSettingsPage::everyControlHasAnAccessibleName()
{
    QStringList unnamed;
    // Only buttons, line edits and combo boxes are checked, so labels and panels may stay unnamed.
    // The names of any offenders are joined into the failure message.
    for (QWidget *w : f->page->findChildren<QWidget *>()) {
        if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
             qobject_cast<QComboBox *>(w)) &&
            w->accessibleName().isEmpty())
            unnamed << w->objectName();
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
}

// The page allows one open box at a time, and an open box locks out everything else.
void TestSettingsPage::oneBoxAtATime()
{
    auto *pnlName = f->find(QStringLiteral("pnlName"));
    auto *pnlAddress = f->find(QStringLiteral("pnlAddress"));
    QVERIFY(!pnlName->isVisible());
    f->click(QStringLiteral("imgName"));
    QVERIFY(pnlName->isVisible());
    QVERIFY(f->page->isEditingBox());
    // While a box is open, the exit and colours buttons are disabled.
    QVERIFY(!f->exit->isEnabled());
    QVERIFY(!f->find(QStringLiteral("btnColours"))->isEnabled());

    f->click(QStringLiteral("imgAddress"));
    f->click(QStringLiteral("imgLogo"));
    // Clicking another picture, or the logo, while a box is open does nothing. No second box
    // appears and no file dialog is requested.
    QVERIFY(!pnlAddress->isVisible());
    QVERIFY(f->prompt.calls.isEmpty());

    // Cancel closes the box and re-enables exit and colours, after which another box may open.
    f->click(QStringLiteral("btnCancelName"));
    QVERIFY(!pnlName->isVisible());
    QVERIFY(!f->page->isEditingBox());
    QVERIFY(f->exit->isEnabled());
    QVERIFY(f->find(QStringLiteral("btnColours"))->isEnabled());
    f->click(QStringLiteral("imgAddress"));
    QVERIFY(pnlAddress->isVisible());
}

void TestSettingsPage::cancelEmptiesTheBox()
{
    // The e-mail panel already exists as a child of the page before its box is opened.
    QVERIFY(f->page->findChild<QWidget *>(QStringLiteral("pnlEmail")));
    f->click(QStringLiteral("imgEmail"));
    f->type(QStringLiteral("eHost"), QStringLiteral("smtp.example.org"));
    f->type(QStringLiteral("ePortNumber"), QStringLiteral("587"));
    f->type(QStringLiteral("ePassword"), QStringLiteral("typed"));
    f->click(QStringLiteral("btnCancelEmail"));
    QCOMPARE(f->edit(QStringLiteral("eHost"))->text(), QString());
    // Cancelling resets the fields to an empty record, in which the port reads 0 rather than
    // blank.
    QCOMPARE(f->edit(QStringLiteral("ePortNumber"))->text(), QStringLiteral("0"));
    QCOMPARE(f->edit(QStringLiteral("ePassword"))->text(), QString());
    // Nothing typed reaches the table, which still has no row.
    QCOMPARE(f->stored(QStringLiteral("Host")), QVariant(QStringLiteral("<no record>")));
}

void TestSettingsPage::nameBoxChecksAndVatFlag()
{
    f->click(QStringLiteral("imgName"));
    f->click(QStringLiteral("btnSaveName"));
    // A blank company name is refused with an error-kind message.
    QCOMPARE(f->prompt.messages(), QStringList{QStringLiteral("Company Name cannot be blank.")});
    QCOMPARE(f->prompt.messageCalls()[0].request.kind, MessageKind::Error);

    f->type(QStringLiteral("eCompanyName"), QStringLiteral("Bront\u00EB Studio"));
    f->type(QStringLiteral("eVATregNumber"), QStringLiteral("GB 123 4567 89"));
    // A rate made only of spaces counts as blank once a VAT number is given.
    f->type(QStringLiteral("eVATRate"), QStringLiteral("   "));
    f->prompt.clear();
    f->click(QStringLiteral("btnSaveName"));
    QCOMPARE(f->prompt.messages(),
             QStringList{QStringLiteral("VAT RATE cannot be blank\rif REG NUMBER is completed")});
    QVERIFY(f->find(QStringLiteral("pnlName"))->isVisible());
    QCOMPARE(f->edit(QStringLiteral("eCompanyName"))->text(), QStringLiteral("Bront\u00EB Studio"));
    // The refused save keeps the box open with the typed text and writes no row.
    QCOMPARE(f->stored(QStringLiteral("CompanyName")), QVariant(QStringLiteral("<no record>")));

    f->type(QStringLiteral("eVATRate"), QStringLiteral("17.500"));
    f->prompt.clear();
    f->click(QStringLiteral("btnSaveName"));
    QVERIFY(f->prompt.messages().isEmpty());
    QVERIFY(!f->find(QStringLiteral("pnlName"))->isVisible());
    QVERIFY(f->flags.vatRegistered());
    // The rate is stored as text with two decimals, so 17.500 becomes 17.50. The saved VAT number
    // sets the registered flag.
    QCOMPARE(f->stored(QStringLiteral("VATRate")), QVariant(QStringLiteral("17.50")));
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbCompanyName"))->text(),
             QStringLiteral("Bront\u00EB Studio"));
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbVATregNumber"))->text(),
             QStringLiteral("GB 123 4567 89"));

    // The box shows the stored values again; a blank VAT number turns the flag off.
    f->click(QStringLiteral("imgName"));
    // Reopening the box fills it from the stored row, showing the normalised 17.50.
    QCOMPARE(f->edit(QStringLiteral("eVATRate"))->text(), QStringLiteral("17.50"));
    f->type(QStringLiteral("eVATregNumber"), QString());
    f->type(QStringLiteral("eVATRate"), QString());
    f->click(QStringLiteral("btnSaveName"));
    QVERIFY(!f->flags.vatRegistered());
    // A blank rate is stored as null, not as an empty string or zero.
    QCOMPARE(f->stored(QStringLiteral("VATRate")), QVariant());
}

// Saving any box into an empty table creates the row with defaults: PerHourYN 1 and a start time
// of 09:00:00. That is why the cost caption reads per hour.
void TestSettingsPage::firstSaveCreatesTheRecord()
{
    f->click(QStringLiteral("imgAddress"));
    f->type(QStringLiteral("eAddress1"), QStringLiteral("12 Rue de l'\u00C9glise"));
    f->type(QStringLiteral("ePostCode"), QStringLiteral("AB1 2CD"));
    f->click(QStringLiteral("btnSaveAddress"));
    QVERIFY(f->prompt.messages().isEmpty());
    QCOMPARE(f->stored(QStringLiteral("Address1")),
             QVariant(QStringLiteral("12 Rue de l'\u00C9glise")));
    QCOMPARE(f->stored(QStringLiteral("PerHourYN")).toInt(), 1);
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbStartTime"))->text(), QStringLiteral("09:00:00"));
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbPostCode"))->text(), QStringLiteral("AB1 2CD"));
    QCOMPARE(f->page->costCaptionFor(), QStringLiteral("Cost Per Hour:"));
}

void TestSettingsPage::otherBoxChargingCaption()
{
    auto *charging = f->find<QComboBox>(QStringLiteral("cbCharging"));
    auto *caption = f->find<QLabel>(QStringLiteral("lblBoxCost"));
    f->click(QStringLiteral("imgOther"));
    // A new record defaults to charging per HOUR, and the start time is prefilled.
    QCOMPARE(charging->currentText(), QStringLiteral("HOUR"));
    QCOMPARE(f->edit(QStringLiteral("eStartTime"))->text(), QStringLiteral("09:00:00"));
    f->type(QStringLiteral("eEndTime"), QStringLiteral("17:30"));
    f->type(QStringLiteral("eBasicCost"), QStringLiteral("12.50"));
    // Changing the combo relabels the box's cost caption at once, before anything is saved.
    charging->setCurrentIndex(1);
    QCOMPARE(caption->text(), QStringLiteral("Cost Per Session:"));
    f->click(QStringLiteral("btnSaveOther"));
    QVERIFY(f->prompt.messages().isEmpty());
    QCOMPARE(f->find<QLabel>(QStringLiteral("lblCost"))->text(),
             QStringLiteral("Cost Per Session:"));
    // The cost is kept in ten-thousandths: 12.50 × 10000 = 125000. Choosing SESSION also changes
    // the page's own caption.
    QCOMPARE(f->stored(QStringLiteral("BasicCost")).toLongLong(), 125000LL);
    // 17:30 is shown back with seconds, as 17:30:00.
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbEndTime"))->text(), QStringLiteral("17:30:00"));

    // Reopened with PerHourYN false: SESSION; cancelled: back to HOUR.
    f->click(QStringLiteral("imgOther"));
    QCOMPARE(charging->currentText(), QStringLiteral("SESSION"));
    QCOMPARE(caption->text(), QStringLiteral("Cost Per Session:"));
    // The stored 125000 is shown back as 12.5, without trailing zeros.
    QCOMPARE(f->edit(QStringLiteral("eBasicCost"))->text(), QStringLiteral("12.5"));
    f->click(QStringLiteral("btnCancelOther"));
    // Cancelling resets the combo and both captions to the empty-record defaults, while the stored
    // PerHourYN stays 0.
    QCOMPARE(charging->currentText(), QStringLiteral("HOUR"));
    QCOMPARE(caption->text(), QStringLiteral("Cost Per Hour:"));
    QCOMPARE(f->stored(QStringLiteral("PerHourYN")).toInt(), 0);
}

void TestSettingsPage::unreadableTimeKeepsTheBoxOpen()
{
    f->click(QStringLiteral("imgOther"));
    f->type(QStringLiteral("eStartTime"), QStringLiteral("half nine"));
    f->type(QStringLiteral("eEndTime"), QStringLiteral("17:00"));
    f->type(QStringLiteral("eBasicCost"), QStringLiteral("20"));
    f->click(QStringLiteral("btnSaveOther"));
    // The message quotes the unreadable text exactly as typed.
    QCOMPARE(f->prompt.messages(), QStringList{QStringLiteral("'half nine' is not a valid time")});
    QVERIFY(f->find(QStringLiteral("pnlOther"))->isVisible());
    QVERIFY(f->page->isEditingBox());
    // The typed text is left in place for the user to correct.
    QCOMPARE(f->edit(QStringLiteral("eStartTime"))->text(), QStringLiteral("half nine"));
    f->click(QStringLiteral("btnCancelOther"));

    // Nothing of the refused box comes along with the next save.
    f->click(QStringLiteral("imgAddress"));
    f->type(QStringLiteral("eAddress1"), QStringLiteral("1 HIGH ST"));
    f->click(QStringLiteral("btnSaveAddress"));
    // EndTime and BasicCost stay at the new row's defaults, null and 0, so none of the refused
    // values were held back for a later save.
    QCOMPARE(f->stored(QStringLiteral("EndTime")), QVariant());
    QCOMPARE(f->stored(QStringLiteral("BasicCost")).toLongLong(), 0LL);
}

void TestSettingsPage::costBeyondTheStoredRangeIsRefused()
{
    f->click(QStringLiteral("imgOther"));
    f->type(QStringLiteral("eStartTime"), QStringLiteral("09:00"));
    f->type(QStringLiteral("eEndTime"), QStringLiteral("17:00"));
    // A cost this large does not fit the stored range. It is refused with the same wording as an
    // unreadable cost and leaves no row.
    f->type(QStringLiteral("eBasicCost"), QStringLiteral("999999999999999"));
    f->click(QStringLiteral("btnSaveOther"));
    QCOMPARE(f->prompt.messages(),
             QStringList{QStringLiteral("'999999999999999' is not a valid cost")});
    QVERIFY(f->find(QStringLiteral("pnlOther"))->isVisible());
    QCOMPARE(f->stored(QStringLiteral("BasicCost")), QVariant(QStringLiteral("<no record>")));
}

void TestSettingsPage::emailBoxCountsFaults()
{
    f->click(QStringLiteral("imgEmail"));
    f->type(QStringLiteral("ePortNumber"), QStringLiteral("twenty-five"));
    f->type(QStringLiteral("eReplyTo"), QStringLiteral("office@studio.example"));
    f->click(QStringLiteral("btnSaveEmail"));
    // Faults are counted, not listed: this form has two, and the port typed as words is one of
    // them. No row is written.
    QCOMPARE(f->prompt.messages(),
             QStringList{QStringLiteral("Please correct data in 2 field(s)")});
    QVERIFY(f->find(QStringLiteral("pnlEmail"))->isVisible());
    QCOMPARE(f->stored(QStringLiteral("ReplyTo")), QVariant(QStringLiteral("<no record>")));
}

void TestSettingsPage::passwordWithoutSecretStoreIsKeptForTheSession()
{
    f->click(QStringLiteral("imgEmail"));
    // The password edit echoes masked characters.
    QCOMPARE(f->edit(QStringLiteral("ePassword"))->echoMode(), QLineEdit::Password);
    f->type(QStringLiteral("eHost"), QStringLiteral("smtp.studio.example"));
    f->type(QStringLiteral("ePortNumber"), QStringLiteral("587"));
    f->type(QStringLiteral("eUserID"), QStringLiteral("zoe"));
    f->type(QStringLiteral("ePassword"), QStringLiteral("Tr0ub4dor&3"));
    f->type(QStringLiteral("eFromAddress"), QStringLiteral("zoe@studio.example"));
    f->type(QStringLiteral("eReplyTo"), QStringLiteral("zoe@studio.example"));
    QSignalSpy done(f->page.get(), &SettingsPage::passwordSaveFinished);
    f->click(QStringLiteral("btnSaveEmail"));
    // The box closes and the password edit is emptied right after the click, before the store's
    // answer arrives.
    QVERIFY(!f->find(QStringLiteral("pnlEmail"))->isVisible());
    QCOMPARE(f->edit(QStringLiteral("ePassword"))->text(), QString());
    QVERIFY(done.wait(20000));

    // Exactly one prompt, a warning about the missing store, and its text must not repeat the
    // password.
    QCOMPARE(f->prompt.messageCalls().size(), 1);
    QCOMPARE(f->prompt.messageCalls()[0].request.kind, MessageKind::Warning);
    QVERIFY(f->prompt.messages()[0].startsWith(
        QStringLiteral("No secret store is available on this desktop")));
    QVERIFY(!f->prompt.messages()[0].contains(QStringLiteral("Tr0ub4dor")));
    // Password stays null while the other e-mail fields are saved and shown.
    QCOMPARE(f->stored(QStringLiteral("Password")), QVariant());
    QCOMPARE(f->stored(QStringLiteral("Host")), QVariant(QStringLiteral("smtp.studio.example")));
    QCOMPARE(f->stored(QStringLiteral("PortNumber")).toInt(), 587);
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbPortNumber"))->text(), QStringLiteral("587"));

    // The database file never holds the password.
    f->data.reset();
    QFile db(f->dir.filePath(QStringLiteral("data/quillory.db")));
    QVERIFY(db.open(QIODevice::ReadOnly));
    QVERIFY(!db.readAll().contains("Tr0ub4dor"));
    QFile wal(f->dir.filePath(QStringLiteral("data/quillory.db-wal")));
    // The -wal file exists only when the database writes ahead, so it is checked only when it can
    // be opened.
    if (wal.open(QIODevice::ReadOnly))
        QVERIFY(!wal.readAll().contains("Tr0ub4dor"));
}

void TestSettingsPage::importFillsTheBoxWithoutStoring()
{
    // HOME is switched to a fixture profile so that the import reads test settings. It is restored
    // right after the click, before any check can end the test early.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME",
            (TestSupport::sourceDir() + QStringLiteral("/tests/settings/fixtures/thunderbird"))
                .toUtf8());
    f->click(QStringLiteral("imgEmail"));
    f->type(QStringLiteral("ePassword"), QStringLiteral("old"));
    // The scripted prompt answers Yes to the confirmation that the import asks for first.
    f->prompt.answer(Answer::Yes);
    f->click(QStringLiteral("btnImport"));
    qputenv("HOME", home);
    QCOMPARE(f->prompt.messages(),
             QStringList{QStringLiteral("Import Email Settings: Are you sure?")});
    QCOMPARE(f->prompt.messageCalls()[0].request.kind, MessageKind::Confirmation);
    QCOMPARE(f->prompt.messageCalls()[0].request.buttons, MessageButtons::YesNo);
    QCOMPARE(f->edit(QStringLiteral("eHost"))->text(),
             QStringLiteral("mail.bronte-studio.example"));
    QCOMPARE(f->edit(QStringLiteral("ePortNumber"))->text(), QStringLiteral("587"));
    // A backslash in the user ID, and quotes and accents in the name, come through the import
    // unescaped.
    QCOMPARE(f->edit(QStringLiteral("eUserID"))->text(), QStringLiteral("zoe\\studio"));
    QCOMPARE(f->edit(QStringLiteral("eFromName"))->text(),
             QStringLiteral("Zo\u00EB \"Zed\" Bront\u00EB"));
    QCOMPARE(f->edit(QStringLiteral("eFromAddress"))->text(),
             QStringLiteral("zoe@bronte-studio.example"));
    // The import empties the password edit that held "old" and writes nothing to the table.
    QCOMPARE(f->edit(QStringLiteral("ePassword"))->text(), QString());
    QCOMPARE(f->stored(QStringLiteral("Host")), QVariant(QStringLiteral("<no record>")));
}

// Two failure paths: a HOME with no readable profile at all, and a profile whose settings name no
// default account. Each has its own error text.
void TestSettingsPage::importFailures_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("message");
    QTest::newRow("no profile") << "/nonexistent-home"
                                << "There was a problem opening the Thunderbird profile:-\r"
                                   "~/.thunderbird/profiles.ini\r"
                                   "does not name a readable profile, which could be due to "
                                   "having no\r"
                                   "default mail account or Thunderbird not being set up for "
                                   "this user.";
    QTest::newRow("no default account")
        << TestSupport::sourceDir() +
               QStringLiteral("/tests/settings/fixtures/thunderbird-noserver")
        << "There was a problem reading the Thunderbird settings:-\r"
           "A default mail account could not be found. This\r"
           "could be due to having no default mail account or\r"
           "Thunderbird not being set up for this user.";
}

void TestSettingsPage::importFailures()
{
    QFETCH(QString, home);
    QFETCH(QString, message);
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    f->click(QStringLiteral("imgEmail"));
    f->type(QStringLiteral("eHost"), QStringLiteral("kept.example"));
    f->prompt.answer(Answer::Yes);
    f->click(QStringLiteral("btnImport"));
    qputenv("HOME", saved);
    // The first message is the confirmation and the second is the error.
    QCOMPARE(f->prompt.messages().size(), 2);
    QCOMPARE(f->prompt.messages()[1], message);
    QCOMPARE(f->prompt.messageCalls()[1].request.kind, MessageKind::Error);
    // A failed import leaves the typed host untouched.
    QCOMPARE(f->edit(QStringLiteral("eHost"))->text(), QStringLiteral("kept.example"));
}

void TestSettingsPage::importAnsweredNo()
{
    f->click(QStringLiteral("imgEmail"));
    f->type(QStringLiteral("eHost"), QStringLiteral("kept.example"));
    f->prompt.answer(Answer::No);
    f->click(QStringLiteral("btnImport"));
    // Answering No shows only the confirmation and changes no field.
    QCOMPARE(f->prompt.messages().size(), 1);
    QCOMPARE(f->edit(QStringLiteral("eHost"))->text(), QStringLiteral("kept.example"));
}

void TestSettingsPage::contactBoxRefusesBlankEmail()
{
    f->click(QStringLiteral("imgContact"));
    f->type(QStringLiteral("ePhoneNumber"), QStringLiteral("+44 1234 567890"));
    f->click(QStringLiteral("btnSaveContact"));
    // The phone number alone is not enough, because the blank e-mail is one faulty field.
    QCOMPARE(f->prompt.messages(),
             QStringList{QStringLiteral("Please correct data in 1 field(s)")});
    f->type(QStringLiteral("eEmail"), QStringLiteral("office@studio.example"));
    f->type(QStringLiteral("eSkype"), QStringLiteral("studio.skype"));
    f->prompt.clear();
    f->click(QStringLiteral("btnSaveContact"));
    QVERIFY(f->prompt.messages().isEmpty());
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbEmail"))->text(),
             QStringLiteral("office@studio.example"));
    QCOMPARE(f->find<QLabel>(QStringLiteral("dbSkype"))->text(), QStringLiteral("studio.skype"));
    // The phone number typed before the refusal stays in the box and is saved with the retry.
    QCOMPARE(f->stored(QStringLiteral("PhoneNumber")), QVariant(QStringLiteral("+44 1234 567890")));
}

void TestSettingsPage::logoPicker()
{
    // A 200x200 BMP matches the size named in the dialog title.
    const QString path = f->dir.filePath(QStringLiteral("logo.bmp"));
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QVERIFY(image.save(path, "BMP"));
    // chooseFile scripts the answer to the next file dialog. Clicking the logo opens the dialog
    // directly, without opening a box.
    f->prompt.chooseFile(path);
    f->click(QStringLiteral("imgLogo"));
    QCOMPARE(f->prompt.calls.size(), 1);
    const FileRequest request = f->prompt.calls[0].file;
    QCOMPARE(f->prompt.calls[0].what, QStringLiteral("open"));
    QCOMPARE(request.title, QStringLiteral("Open Logo (200x200px)"));
    QCOMPARE(request.filter, QStringLiteral("Bitmaps (*.bmp)"));
    // The dialog starts in the pictures folder under the fixture directory.
    QCOMPARE(request.directory, f->dir.filePath(QStringLiteral("pictures")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's bytes are stored unchanged in the Logo column, and the button shows them as its
    // icon.
    QCOMPARE(f->stored(QStringLiteral("Logo")).toByteArray(), file.readAll());
    QVERIFY(!f->find<QToolButton>(QStringLiteral("imgLogo"))->icon().isNull());
    QVERIFY(!f->page->isEditingBox());

    // Cancelling the dialog changes nothing.
    f->prompt.clear();
    // With the scripted choice cleared, the dialog returns no file, which counts as cancelled.
    f->click(QStringLiteral("imgLogo"));
    QVERIFY(f->prompt.messages().isEmpty());
    QVERIFY(!f->stored(QStringLiteral("Logo")).toByteArray().isEmpty());
}

void TestSettingsPage::badLogoKeepsTheOldOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // "missing" writes no file, so the chosen path does not exist.
    QTest::newRow("missing") << "missing"
                             << "Unable to locate the specified picture";
    QTest::newRow("not a picture")
        << "text"
        << "There was a problem while opening the picture dialog\rThe file is not a picture.";
    QTest::newRow("huge") << "huge"
                          << "There was a problem while opening the picture dialog\r"
                             "The picture is larger than 4000 x 4000 pixels.";
}

void TestSettingsPage::badLogoKeepsTheOldOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QImage good(50, 50, QImage::Format_RGB32);
    good.fill(Qt::green);
    const QString goodPath = f->dir.filePath(QStringLiteral("good.bmp"));
    QVERIFY(good.save(goodPath, "BMP"));
    f->prompt.chooseFile(goodPath);
    f->click(QStringLiteral("imgLogo"));
    const QByteArray before = f->stored(QStringLiteral("Logo")).toByteArray();
    QVERIFY(!before.isEmpty());

    const QString bad = f->dir.filePath(QStringLiteral("bad.bmp"));
    if (kind == QLatin1String("text")) {
        QFile t(bad);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The file starts with the BMP signature letters but holds text, so it must be refused as
        // not a picture.
        t.write("BM but not really a bitmap");
    } else if (kind == QLatin1String("huge")) {
        // 4100 pixels wide breaks the 4000-pixel limit in one dimension only, and three rows keep
        // the file small.
        QImage huge(4100, 3, QImage::Format_RGB32);
        huge.fill(Qt::blue);
        QVERIFY(huge.save(bad, "BMP"));
    }
    f->prompt.clear();
    f->prompt.chooseFile(bad);
    f->click(QStringLiteral("imgLogo"));
    QCOMPARE(f->prompt.messages(), QStringList{message});
    QCOMPARE(f->prompt.messageCalls()[0].request.kind, MessageKind::Error);
    // The previously stored logo bytes are unchanged.
    QCOMPARE(f->stored(QStringLiteral("Logo")).toByteArray(), before);
}

void TestSettingsPage::coloursOpensThePalette()
{
    // The palette window is one of the start-up windows the page is given.
    AppWindows windows;
    // The page is given a palette dialog as start-up would give it one. Parenting it to the page
    // means Qt deletes it with the page.
    windows.palette = new PaletteDialog(f->flags.startDirectory, f->page.get());
    f->page->setWindows(&windows);
    QString shown;
    // Records which dialog was opened and rejects it without showing it.
    f->prompt.handleModal([&](QDialog *d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    f->click(QStringLiteral("btnColours"));
    QCOMPARE(shown, QStringLiteral("FormColorCombo"));
    // Not while a box is open.
    f->click(QStringLiteral("imgName"));
    f->prompt.clear();
    // Calling the slot directly bypasses the disabled button, so this shows that the handler
    // itself refuses while a box is open.
    f->page->btnColoursClick();
    QVERIFY(f->prompt.calls.isEmpty());
}

void TestSettingsPage::returnSavesEscapeCancels_data()
{
    // Each row opens a box, types field/text pairs, presses a key in one control, and names the
    // column whose value is expected afterwards.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("typed"); // field, text, field, text ...
    QTest::addColumn<QString>("focus");     // where the key is pressed
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    const QVariant nothing(QStringLiteral("<no record>"));
    QTest::newRow("name box, Return")
        << "imgName" << QStringList{"eCompanyName", "ACME"} << "eCompanyName" << int(Qt::Key_Return)
        << "CompanyName" << QVariant("ACME");
    QTest::newRow("name box, Escape")
        << "imgName" << QStringList{"eCompanyName", "ACME"} << "eCompanyName" << int(Qt::Key_Escape)
        << "CompanyName" << nothing;
    QTest::newRow("address box, Enter in the last field")
        << "imgAddress" << QStringList{"eAddress1", "1 HIGH ST", "ePostCode", "AB1 2CD"}
        << "ePostCode" << int(Qt::Key_Enter) << "PostCode" << QVariant("AB1 2CD");
    QTest::newRow("address box, Return on CANCEL")
        << "imgAddress" << QStringList{"eAddress1", "1 HIGH ST"} << "btnCancelAddress"
        << int(Qt::Key_Return) << "Address1" << nothing;
    QTest::newRow("other box, Return on the charging choice")
        << "imgOther" << QStringList{"eStartTime", "10:00", "eEndTime", "16:00", "eBasicCost", "25"}
        << "cbCharging" << int(Qt::Key_Return) << "BasicCost" << QVariant(250000);
    QTest::newRow("e-mail box, Escape") << "imgEmail" << QStringList{"eHost", "smtp.example.org"}
                                        << "ePassword" << int(Qt::Key_Escape) << "Host" << nothing;
    QTest::newRow("contact box, Return")
        << "imgContact" << QStringList{"eEmail", "info@acme.co.uk", "eYAHOO", "acme"} << "eYAHOO"
        << int(Qt::Key_Return) << "Email" << QVariant("info@acme.co.uk");
}

void TestSettingsPage::returnSavesEscapeCancels()
{
    QFETCH(QString, picture);
    QFETCH(QStringList, typed);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, field);
    f->page->activateWindow();
    // Key events need an active window, otherwise setFocus and keyClick would not reach the
    // target.
    QVERIFY(QTest::qWaitForWindowActive(f->page.get()));
    f->click(picture);
    QVERIFY(f->page->isEditingBox());
    // Pairs are read two at a time, and the i + 1 bound ignores a trailing unpaired entry.
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        f->type(typed[i], typed[i + 1]);
    QWidget *target = f->find(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    // Either key closes the box without any prompt and re-enables exit.
    QVERIFY(!f->page->isEditingBox());
    QVERIFY(f->exit->isEnabled());
    QVERIFY(f->prompt.messages().isEmpty());
    // QTEST compares against the "stored" column of the current data row.
    QTEST(f->stored(field), "stored");
}

void TestSettingsPage::tabFollowsTheBoxInVisibleOrder_data()
{
    // Each row lists the focus order expected when the box opens and Tab is pressed repeatedly.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("order");
    // From the first field down the box, its buttons, then on to the logo.
    QTest::newRow("name") << "imgName"
                          << QStringList{"eCompanyName", "eCompanyNumber", "eVATregNumber",
                                         "eVATRate",     "btnSaveName",    "btnCancelName",
                                         "imgLogo"};
    QTest::newRow("address") << "imgAddress"
                             << QStringList{"eAddress1",        "eAddress2", "eAddress3",
                                            "eCounty",          "ePostCode", "btnSaveAddress",
                                            "btnCancelAddress", "imgLogo"};
    QTest::newRow("other") << "imgOther"
                           << QStringList{"eStartTime", "eEndTime",     "eBasicCost",
                                          "cbCharging", "btnSaveOther", "btnCancelOther",
                                          "imgLogo"};
    QTest::newRow("e-mail") << "imgEmail"
                            << QStringList{"eHost",          "ePortNumber", "eUserID",
                                           "ePassword",      "eFromName",   "eFromAddress",
                                           "eReplyTo",       "btnImport",   "btnSaveEmail",
                                           "btnCancelEmail", "imgLogo"};
    QTest::newRow("contact")
        << "imgContact"
        << QStringList{
               "ePhoneNumber",     "eFaxNumber", "eMobileNumber", "eEmail", "eContactName",
               "eSkype",           "eAOL",       "eMSN",          "eYAHOO", "btnSaveContact",
               "btnCancelContact", "imgLogo"};
}

void TestSettingsPage::tabFollowsTheBoxInVisibleOrder()
{
    QFETCH(QString, picture);
    QFETCH(QStringList, order);
    f->page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->page.get()));
    f->click(picture);
    // The walk starts where the box put the focus on opening, which must be its first field.
    QStringList walked{QApplication::focusWidget()->objectName()};
    // Tab is pressed one time fewer than the list is long, so the loop ends even if focus cycles
    // or sticks.
    while (walked.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, order);
}

void TestSettingsPage::valuesAreAnnouncedWithTheirCaptions_data()
{
    // Each value label must expose its caption as the accessible name and its shown text as the
    // description.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("address, first line") << "dbAddress1"
                                         << "Address:"
                                         << "1 HIGH STREET";
    QTest::newRow("address, third line") << "dbAddress3"
                                         << "Address:"
                                         << "NORWICH";
    QTest::newRow("post code") << "dbPostCode"
                               << "Post Code:"
                               << "NR1 1AA";
    QTest::newRow("start of the day, by default") << "dbStartTime"
                                                  << "Business Hours Start:"
                                                  << "09:00:00";
    QTest::newRow("cost, under the caption the record asks for")
        << "dbBasicCost"
        << "Cost Per Hour:" << Money().toString();
    QTest::newRow("blank name") << "dbCompanyName"
                                << "Company Name:" << QString();
}

void TestSettingsPage::valuesAreAnnouncedWithTheirCaptions()
{
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    f->click(QStringLiteral("imgAddress"));
    f->type(QStringLiteral("eAddress1"), QStringLiteral("1 HIGH STREET"));
    f->type(QStringLiteral("eAddress3"), QStringLiteral("NORWICH"));
    f->type(QStringLiteral("ePostCode"), QStringLiteral("NR1 1AA"));
    f->click(QStringLiteral("btnSaveAddress"));
    // Applies the caption that the saved row implies, so the cost label's accessible name matches
    // the record.
    f->page->setCostCaption(f->page->costCaptionFor());

    auto *label = f->find<QLabel>(value);
    QCOMPARE(label->text(), shown);
    // The label's accessibility interface is what a screen reader would query.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), caption);
    // The description equals the shown text, including an empty one for the blank name.
    QCOMPARE(reader->text(QAccessible::Description), shown);
}

QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
