/*
 * Drives the customer dialog against a real database, with scripted answers to its messages. It
 * covers the count of failed required fields and its wording, the label colours set on each save
 * attempt and the Yes/No confirmation. It also covers what adding and editing write to the
 * customer and custextras tables, how each text field is normalised when left or saved, and the
 * contrast of the verdict colours. Store failures, cancelling, captions and hints complete the
 * set. init builds the database, then the scripted prompt, then the dialog on db->data(); cleanup
 * destroys them in reverse, so the prompt is in place before the dialog exists and stays until
 * after it is gone.
 */
#include "customerdb.h"
#include "customers/customerdialog.h"
#include "customers/customerstore.h"
#include "customers/formhelpers.h"
#include "palette/contrast.h"
#include "ui/scriptedprompt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// The customer window on a real database: the counted check with its label
// colours, the confirmation, storing new and changed customers, and the
// capitalisation of names when a field is left.
class TestCustomerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void onlyTheNameTypedReportsThreeErrors();
    void oneErrorIsWordedSingular();
    void labelColoursFollowEachAttempt();
    void declinedConfirmationKeepsTheWindow();
    void addingStoresCustomerAndBookingDefaults();
    void editingStoresTheCustomerOnly();
    void newCustomerWithAnExistingNameFindsTheFirst();
    void textsAreStoredAsTypedAndCutToFieldSize_data();
    void textsAreStoredAsTypedAndCutToFieldSize();
    void capitalisedOnLeavingAField_data();
    void capitalisedOnLeavingAField();
    void returnSavesTheFieldBeingTypedNormalised_data();
    void returnSavesTheFieldBeingTypedNormalised();
    void verdictLabelsStayReadable_data();
    void verdictLabelsStayReadable();
    void storeFailureKeepsTheWindowOpen();
    void cancelWritesNothing();
    void showsCaptionsAndHints();

private:
    // Looks a widget up by object name. findChild gives null when no child of that name has type
    // T, so a wrong name or type fails at first use.
    template <class T = QLineEdit> T *field(const char *name)
    {
        return form->findChild<T *>(QLatin1String(name));
    }
    QLabel *label(const char *name) { return form->findChild<QLabel *>(QLatin1String(name)); }
    // keyClicks sends real key presses, so per-keystroke handling such as forced capitals runs,
    // which setText would bypass.
    void type(const char *name, const QString &text) { QTest::keyClicks(field(name), text); }
    // Fills the four fields the save check requires: name, first name, surname and post code. The
    // name can be replaced to test duplicates or long text.
    void typeRequired(const QString &name = QStringLiteral("ACME LTD"));
    // Clicking the button by object name runs the whole check, confirmation and store path, just
    // as a user's click would.
    void save()
    {
        QTest::mouseClick(form->findChild<QPushButton *>("btnSaveNewCustomer"), Qt::LeftButton);
    }

    std::unique_ptr<CustomerDb> db;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<CustomerDialog> form;
};

void TestCustomerWindow::init()
{
    db = std::make_unique<CustomerDb>();
    QVERIFY(db->ok());
    prompt = std::make_unique<ScriptedPrompt>();
    form = std::make_unique<CustomerDialog>(db->data());
}

void TestCustomerWindow::cleanup()
{
    form.reset();
    prompt.reset();
    db.reset();
}

void TestCustomerWindow::typeRequired(const QString &name)
{
    field("BusinessName")->setText(name);
    field("Firstname")->setText(QStringLiteral("Mary"));
    field("Surname")->setText(QStringLiteral("Smith"));
    field("Postcode")->setText(QStringLiteral("AB1 2CD"));
}

// Only the name is given, so first name, surname and post code fail. That gives three errors,
// plural wording, a Warning, nothing written and the typed name kept.
void TestCustomerWindow::onlyTheNameTypedReportsThreeErrors()
{
    QVERIFY(db->openTables());
    form->startAdding();
    form->show();
    type("BusinessName", QStringLiteral("acme ltd"));
    QCOMPARE(field("BusinessName")->text(), QStringLiteral("ACME LTD")); // forced capitals
    save();

    QCOMPARE(prompt->messages(),
             QStringList{"UNABLE TO SAVE CUSTOMER DETAILS\n\nThere are 3 errors"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Warning);
    QCOMPARE(db->count("customer"), 0);
    QVERIFY(form->isVisible());
    QCOMPARE(field("BusinessName")->text(), QStringLiteral("ACME LTD"));
}

void TestCustomerWindow::oneErrorIsWordedSingular()
{
    QVERIFY(db->openTables());
    form->startAdding();
    typeRequired();
    field("Email")->setText(QStringLiteral("mary@acme")); // no dot after the "@"
    save();
    QCOMPARE(prompt->messages(),
             QStringList{"UNABLE TO SAVE CUSTOMER DETAILS\n\nThere is 1 error"});
    // The e-mail is not compulsory, but a non-empty, malformed one counts as the single error and
    // turns its label to the failed colour.
    QCOMPARE(FormHelpers::labelColor(label("lblEmail")), CustomerDialog::failedColor());
    QCOMPARE(db->count("customer"), 0);
}

void TestCustomerWindow::labelColoursFollowEachAttempt()
{
    QVERIFY(db->openTables());
    form->startAdding();
    field("BusinessName")->setText(QStringLiteral("ACME"));
    save();
    QCOMPARE(FormHelpers::labelColor(label("lblBusinessName")), CustomerDialog::passedColor());
    QCOMPARE(FormHelpers::labelColor(label("lblFirstname")), CustomerDialog::failedColor());
    QCOMPARE(FormHelpers::labelColor(label("lblSurname")), CustomerDialog::failedColor());
    QCOMPARE(FormHelpers::labelColor(label("lblPostcode")), CustomerDialog::failedColor());
    // An empty e-mail is neither passed nor failed, so it gets the blank colour.
    QCOMPARE(FormHelpers::labelColor(label("lblEmail")), CustomerDialog::blankColor());

    // Fixing two fields turns their labels back; the colours hold until the next attempt.
    field("Firstname")->setText(QStringLiteral("Mary"));
    field("Surname")->setText(QStringLiteral("Smith"));
    QCOMPARE(FormHelpers::labelColor(label("lblFirstname")), CustomerDialog::failedColor());
    save();
    // On the second attempt only the post code still fails, so the count drops to one and the
    // wording turns singular.
    QCOMPARE(prompt->messages().last(),
             QStringLiteral("UNABLE TO SAVE CUSTOMER DETAILS\n\nThere is 1 error"));
    QCOMPARE(FormHelpers::labelColor(label("lblFirstname")), CustomerDialog::passedColor());
    QCOMPARE(FormHelpers::labelColor(label("lblSurname")), CustomerDialog::passedColor());
    QCOMPARE(FormHelpers::labelColor(label("lblPostcode")), CustomerDialog::failedColor());
}

void TestCustomerWindow::declinedConfirmationKeepsTheWindow()
{
    QVERIFY(db->openTables());
    form->startAdding();
    form->show();
    typeRequired();
    // The scripted No is queued before save so the confirmation receives it. Only one message is
    // raised, so the check itself passed and nothing was written.
    prompt->answer(Answer::No);
    save();

    const auto calls = prompt->messageCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].request.text, QStringLiteral("SAVE NEW CUSTOMER: Are you Sure?"));
    QCOMPARE(calls[0].request.kind, MessageKind::Confirmation);
    QCOMPARE(calls[0].request.buttons, MessageButtons::YesNo);
    QCOMPARE(db->count("customer"), 0);
    QCOMPARE(db->count("custextras"), 0);
    QVERIFY(form->isVisible());
    QCOMPARE(field("Surname")->text(), QStringLiteral("Smith"));
}

void TestCustomerWindow::addingStoresCustomerAndBookingDefaults()
{
    db->addCustomer(QStringLiteral("AARDVARK LTD"));
    QVERIFY(db->openTables());
    form->startAdding();
    form->show();
    typeRequired();
    // The spaces around the reference, the e-mail and the line break in the comments are all
    // stored unchanged.
    field("Reference")->setText(QStringLiteral("  PO 17  "));
    field("Email")->setText(QStringLiteral("mary@acme.co.uk"));
    form->findChild<QPlainTextEdit *>("Comments")->setPlainText(QStringLiteral("line 1\nline 2"));
    prompt->answer(Answer::Yes);
    save();

    QCOMPARE(prompt->messages(), QStringList{"SAVE NEW CUSTOMER: Are you Sure?"});
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(db->count("customer"), 2);
    const QVariantMap customer = db->row("customer", "BusinessName = ?", {"ACME LTD"});
    QCOMPARE(customer.value("Reference").toString(), QStringLiteral("  PO 17  "));
    QCOMPARE(customer.value("Email").toString(), QStringLiteral("mary@acme.co.uk"));
    QCOMPARE(customer.value("Comments").toString(), QStringLiteral("line 1\nline 2"));

    QCOMPARE(db->count("custextras"), 1);
    // The where clause "1" matches every row. With one row counted, it is the defaults row made
    // for the new customer.
    const QVariantMap defaults = db->row("custextras", "1");
    QCOMPARE(defaults.value("BusinessUnique"), customer.value("BusinessUnique"));
    // The booking defaults are a single space for subject and venue, "0" for colour and zero cost
    // per session, tied to the new customer by its key.
    QCOMPARE(defaults.value("Subject").toString(), QStringLiteral(" "));
    QCOMPARE(defaults.value("Venue").toString(), QStringLiteral(" "));
    QCOMPARE(defaults.value("Color").toString(), QStringLiteral("0"));
    QCOMPARE(defaults.value("CostPerSession").toLongLong(), 0);

    // The new customer is current, after AARDVARK LTD in name order.
    Table *customers = db->data()->customers();
    QCOMPARE(customers->field("BusinessUnique"), customer.value("BusinessUnique"));
    // recNo counts from zero here: AARDVARK LTD is row 0, so the new customer is row 1. The table
    // is back in Browse rather than left mid-insert.
    QCOMPARE(customers->recNo(), 1);
    QCOMPARE(customers->state(), Table::State::Browse);
}

void TestCustomerWindow::editingStoresTheCustomerOnly()
{
    const qint64 key = db->addCustomer(
        QStringLiteral("ACME LTD"),
        {{"Firstname", "Mary"}, {"Surname", "Smith"}, {"Postcode", "AB1 2CD"}, {"County", "Kent"}});
    QVERIFY(db->openTables());
    // The record read by key fills the form. The county shows as stored, not capitalised, because
    // no field has been left yet.
    form->startEditing(*CustomerStore(*db->data()).read(key));
    QCOMPARE(form->windowTitle(), QStringLiteral("EDITING CUSTOMER DETAILS"));
    QCOMPARE(field("County")->text(), QStringLiteral("Kent"));
    field("Surname")->setText(QStringLiteral("Jones"));
    prompt->answer(Answer::Yes);
    save();

    QCOMPARE(prompt->messages(), QStringList{"UPDATE CUSTOMER: Are you Sure?"});
    QCOMPARE(db->count("customer"), 1);
    QCOMPARE(db->row("customer", "BusinessUnique = ?", {key}).value("Surname").toString(),
             QStringLiteral("Jones"));
    // Unlike adding, editing writes no booking defaults row.
    QCOMPARE(db->count("custextras"), 0);
}

void TestCustomerWindow::newCustomerWithAnExistingNameFindsTheFirst()
{
    db->addCustomer(QStringLiteral("ADAMS"));
    const qint64 first = db->addCustomer(QStringLiteral("SMITH"));
    db->addCustomer(QStringLiteral("TAYLOR"));
    QVERIFY(db->openTables());
    // The page starts on the last customer, so showing a SMITH afterwards means the page was
    // moved.
    db->data()->customers()->last();
    form->startAdding();
    typeRequired(QStringLiteral("SMITH"));
    prompt->answer(Answer::Yes);
    save();

    QCOMPARE(prompt->messages(), QStringList{"SAVE NEW CUSTOMER: Are you Sure?"});
    QCOMPARE(db->count("customer", "BusinessName = 'SMITH'"), 2);
    // After a second SMITH is saved, the page ends on the earlier SMITH's key, not on the key of
    // the one just added.
    QCOMPARE(db->data()->customers()->field("BusinessUnique").toLongLong(), first);
}

void TestCustomerWindow::textsAreStoredAsTypedAndCutToFieldSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedSurname");

    // setText bypasses forced capitals, so these rows store exactly what they set unless a field
    // width cuts it.
    QTest::newRow("accented") << "CAF\u00C9 \u00D8RESUND"
                              << "\u0160\u00E1rka"
                              << "CAF\u00C9 \u00D8RESUND"
                              << "\u0160\u00E1rka";
    QTest::newRow("non-Latin") << "\u5C71\u7530\u5546\u4E8B"
                               << "\u0418\u0432\u0430\u043D\u043E\u0432"
                               << "\u5C71\u7530\u5546\u4E8B"
                               << "\u0418\u0432\u0430\u043D\u043E\u0432";
    // 39 'A's plus one character outside the basic plane take 41 UTF-16 units. A cut at 40 would
    // split the surrogate pair, so the whole character goes and 39 'A's are stored.
    QTest::newRow("character outside the basic plane at the cut")
        << QString(39, QLatin1Char('A')) + QStringLiteral("\U0001F600") << "Smith"
        << QString(39, QLatin1Char('A')) << "Smith";
    // The name is 42 characters, 39 accented plus XYZ, and keeps its first 40, ending in X. The
    // 300-character surname keeps 25.
    const QString longName = QString(39, QChar(0x00C9)) + QStringLiteral("XYZ");
    QTest::newRow("longer than the fields") << longName << QString(300, QLatin1Char('w'))
                                            << longName.left(40) << QString(25, QLatin1Char('w'));
}

void TestCustomerWindow::textsAreStoredAsTypedAndCutToFieldSize()
{
    QFETCH(QString, name);
    QFETCH(QString, surname);
    QFETCH(QString, storedName);
    QFETCH(QString, storedSurname);

    QVERIFY(db->openTables());
    form->startAdding();
    typeRequired(name);
    field("Surname")->setText(surname);
    prompt->answer(Answer::Yes);
    save();

    // Stored, found again and made current without the relocation warning.
    QCOMPARE(prompt->messages(), QStringList{"SAVE NEW CUSTOMER: Are you Sure?"});
    QCOMPARE(db->count("customer"), 1);
    const QVariantMap row = db->row("customer", "1");
    QCOMPARE(row.value("BusinessName").toString(), storedName);
    QCOMPARE(row.value("Surname").toString(), storedSurname);
    // The page's current customer carries the stored, cut name, not the longer text that was
    // typed.
    QCOMPARE(db->data()->customers()->field("BusinessName").toString(), storedName);
    QCOMPARE(db->count("custextras"), 1);
}

void TestCustomerWindow::capitalisedOnLeavingAField_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Names, address and county get word capitals on leaving. Each word's first letter goes up and
    // the rest go down, so MCDONALD gives Mcdonald and the letter after an apostrophe stays lower.
    QTest::newRow("first name") << "Firstname"
                                << "mARY ann"
                                << "Mary Ann";
    QTest::newRow("surname") << "Surname"
                             << "MCDONALD"
                             << "Mcdonald";
    QTest::newRow("address") << "Address1"
                             << "ST. JOHN'S ROAD"
                             << "St. John's Road";
    QTest::newRow("county") << "County"
                            << "west \u00C9SSEX"
                            << "West \u00C9ssex";
    // The other fields keep their own rules: name and post code are all capitals, the reference is
    // untouched and the e-mail is all lower case.
    QTest::newRow("name forces capitals only") << "BusinessName"
                                               << "o'neill & co"
                                               << "O'NEILL & CO";
    QTest::newRow("reference as typed") << "Reference"
                                        << "po aB 7"
                                        << "po aB 7";
    QTest::newRow("post code forces capitals") << "Postcode"
                                               << "ab1 2cd"
                                               << "AB1 2CD";
    QTest::newRow("e-mail forces lower case") << "Email"
                                              << "Mary@ACME.com"
                                              << "mary@acme.com";
}

void TestCustomerWindow::capitalisedOnLeavingAField()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    form->startAdding();
    form->show();
    form->activateWindow();
    // Tab only moves focus in an active window, so the test waits for activation before typing.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *edit = form->findChild<QLineEdit *>(fieldName);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab); // leaves the field
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), shown);
}

void TestCustomerWindow::returnSavesTheFieldBeingTypedNormalised_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("first name") << "Firstname"
                                << "mARY ann"
                                << "Mary Ann";
    QTest::newRow("surname") << "Surname"
                             << "MCDONALD"
                             << "Mcdonald";
    QTest::newRow("last address line") << "Address3"
                                       << "LITTLE snoring"
                                       << "Little Snoring";
    QTest::newRow("county") << "County"
                            << "NORFOLK"
                            << "Norfolk";
}

void TestCustomerWindow::returnSavesTheFieldBeingTypedNormalised()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QVERIFY(db->openTables());
    form->startAdding();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    typeRequired();
    // A field left earlier is capitalised already; the one still being typed
    // in when Return is pressed must be as well.
    field("Address1")->setFocus();
    // Address1 is typed into and then left when focus moves to the field under test, so the
    // leaving rule capitalises it.
    QTest::keyClicks(field("Address1"), QStringLiteral("1 HIGH street"));
    auto *edit = form->findChild<QLineEdit *>(fieldName);
    edit->setFocus();
    // Cleared first, because typeRequired may already have filled this field.
    edit->clear();
    QTest::keyClicks(edit, typed);
    prompt->answer(Answer::Yes);
    // Return fires the default save button while this field still has focus, so it is never left.
    // The save itself must therefore normalise it.
    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(prompt->messages(), QStringList{"SAVE NEW CUSTOMER: Are you Sure?"});
    QCOMPARE(form->result(), int(QDialog::Accepted));
    const QVariantMap row = db->row("customer", "BusinessName = ?", {"ACME LTD"});
    // QTEST compares against the data column named "stored".
    QTEST(row.value(fieldName).toString(), "stored");
    QCOMPARE(row.value("Address1").toString(), QStringLiteral("1 High Street"));
}

void TestCustomerWindow::verdictLabelsStayReadable_data()
{
    QTest::addColumn<QColor>("window");
    // Mid grey, near black and white backgrounds, applied to the whole dialog through its palette.
    QTest::newRow("light scheme") << QColor(0xEF, 0xEF, 0xEF);
    QTest::newRow("dark scheme") << QColor(0x30, 0x30, 0x30);
    QTest::newRow("white") << QColor(Qt::white);
}

void TestCustomerWindow::verdictLabelsStayReadable()
{
    QFETCH(QColor, window);
    QVERIFY(db->openTables());
    form->setPalette(QPalette(window));
    form->startAdding();
    form->show();
    // The name passes, the first name fails, the e-mail is blank.
    field("BusinessName")->setText(QStringLiteral("ACME"));
    save();
    const QList<std::pair<const char *, QColor>> verdicts = {
        {"lblBusinessName", CustomerDialog::passedColor()},
        {"lblFirstname", CustomerDialog::failedColor()},
        {"lblEmail", CustomerDialog::blankColor()}};
    for (const auto &[name, verdict] : verdicts) {
        QLabel *l = label(name);
        // Each verdict still shows its colour, as text or as the label's mark.
        QCOMPARE(FormHelpers::labelColor(l), verdict);
        // The colour the text sits on is the label's own when it fills its background, and
        // otherwise its parent's.
        const QWidget *under = l->autoFillBackground() ? l : l->parentWidget();
        const QColor text = l->palette().color(QPalette::WindowText);
        const QColor background = under->palette().color(under->backgroundRole());
        // On failure the message names the label, both colours and their contrast ratio to two
        // decimals.
        QVERIFY2(Contrast::readable(text, background),
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                .arg(name, text.name(), background.name())
                                .arg(Contrast::ratio(text, background), 0, 'f', 2)));
    }
}

void TestCustomerWindow::storeFailureKeepsTheWindowOpen()
{
    QVERIFY(db->openTables());
    {
        // Another program has taken the table away under the open window.
        QSqlDatabase side = QSqlDatabase::database(db->data()->connectionName());
        QSqlQuery q(side);
        QVERIFY(q.exec("ALTER TABLE customer RENAME TO customer_gone"));
    }
    form->startAdding();
    form->show();
    typeRequired();
    prompt->answer(Answer::Yes);
    save();

    const QStringList texts = prompt->messages();
    // Two messages are raised: the confirmation answered Yes, then an Error whose text names the
    // customer table.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[1].contains("customer"), qPrintable(texts[1]));
    QCOMPARE(prompt->messageCalls()[1].request.kind, MessageKind::Error);
    QVERIFY(form->isVisible());
    QCOMPARE(field("BusinessName")->text(), QStringLiteral("ACME LTD"));
    // The failed write must not leave the page's table editing, and the typed values stay for
    // another try.
    QCOMPARE(db->data()->customers()->state(), Table::State::Browse);
}

void TestCustomerWindow::cancelWritesNothing()
{
    QVERIFY(db->openTables());
    form->startAdding();
    form->show();
    typeRequired();
    // Cancel asks nothing and writes nothing: no prompt call at all, result Rejected and the
    // window hidden.
    QTest::mouseClick(form->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QVERIFY(!form->isVisible());
    QVERIFY(prompt->calls.isEmpty());
    QCOMPARE(db->count("customer"), 0);
}

void TestCustomerWindow::showsCaptionsAndHints()
{
    // Editing sets the editing title first, so the adding title checked next shows that
    // startAdding replaces it.
    form->startEditing({});
    form->startAdding();
    QCOMPARE(form->windowTitle(), QStringLiteral("ADDING CUSTOMER DETAILS"));
    QCOMPARE(label("lblHeading")->text(), QStringLiteral("ADDING CUSTOMER DETAILS"));
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // Address, County and Post Code share one hint, as do the three phone fields.
    const QList<std::tuple<const char *, const char *, const char *>> rows = {
        {"BusinessName", "Customer Name:", "enter customer\n(business) name\nCOMPULSORY FIELD"},
        {"Firstname", "Contact - First Name:", "enter the first name\nof the contact"},
        {"Surname", "Surname:", "enter the surname\nof the contact"},
        {"Reference", "Reference:", "enter the reference\nor order number"},
        {"Address1", "Address:",
         "enter the full postal address\nincluding county and post\ncode of the customer"},
        {"County", "County:",
         "enter the full postal address\nincluding county and post\ncode of the customer"},
        {"Postcode", "Post Code:",
         "enter the full postal address\nincluding county and post\ncode of the customer"},
        {"Telephone", "Phone:", "enter the phone fax and\nmobile numbers of the\ncustomer"},
        {"FAX", "Fax:", "enter the phone fax and\nmobile numbers of the\ncustomer"},
        {"Mobile", "Mobile:", "enter the phone fax and\nmobile numbers of the\ncustomer"},
        {"Email", "Email:",
         "enter the customer email - this\nwill be used for sending invoices\nto the customer "
         "so must be valid"},
        {"Comments", "Comments:", "type notes and other info\nabout this customer"},
    };
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    for (const auto &[name, caption, hint] : rows) {
        QWidget *w = form->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w, name);
        QCOMPARE(w->toolTip(), QLatin1String(hint));
        // The caption is found as the label whose buddy is the field, not by name, so a caption
        // not linked to its field fails here.
        const auto buddy =
            std::find_if(labels.begin(), labels.end(), [w](QLabel *l) { return l->buddy() == w; });
        QVERIFY2(buddy != labels.end(), name);
        QCOMPARE((*buddy)->text(), QLatin1String(caption));
        QVERIFY(!w->accessibleName().isEmpty());
    }
    auto *saveButton = form->findChild<QPushButton *>("btnSaveNewCustomer");
    QCOMPARE(saveButton->text(), QStringLiteral("&SAVE"));
    QCOMPARE(saveButton->toolTip(), QStringLiteral("save the details"));
    // Being the default button is what lets Return save from any field, as the Return test relies
    // on.
    QVERIFY(saveButton->isDefault());
    auto *cancelButton = form->findChild<QPushButton *>("btnCancel");
    QCOMPARE(cancelButton->text(), QStringLiteral("CANCEL"));
    QCOMPARE(cancelButton->toolTip(), QStringLiteral("cancel the customer form"));

    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // When the dialog is shown, focus starts in the customer name.
    QVERIFY(field("BusinessName")->hasFocus());
}

QTEST_MAIN(TestCustomerWindow)
#include "tst_customerwindow.moc"
