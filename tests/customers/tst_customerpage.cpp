/*
 * Exercises the customer page against a real database built by CustomerDb, together with the five
 * dialogs it opens. Each test first adds rows through db and then calls build. build opens the
 * tables, creates the dialogs and hands them to the page through an AppWindows value. It then
 * moves to the first customer and enters and shows the page. A ScriptedPrompt plays the user in
 * every modal window and records each message and window it was asked for. Several tests check the
 * database or the table's filter state after the dialog has closed.
 */
#include "customerdb.h"
#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customerpage.h"
#include "customers/customersearchdialog.h"
#include "customers/extraemailsdialog.h"
#include "ui/appwindows.h"
#include "ui/scriptedprompt.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

// The "  Customer Details  " page on a real database with the windows it opens:
// navigation, deleting, the name search, the booking history and the customer
// filters switched on exactly while the booking-defaults and extra-address
// windows are open.
class TestCustomerPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void navigatorWalksInNameOrder();
    void deleteAsksAndKeepsTheCustomersRecords();
    void editWithNoCustomers();
    void insertAndEditOpenTheCustomerWindow();
    void search_data();
    void search();
    void blankSearchKeepsTheWindowOpen();
    void bookingHistoryListsInvoicedEvents();
    void customerButtonsNeedACustomer();
    void bookingDefaultsSeeOnlyTheCurrentCustomer();
    void extraEmailsSeeOnlyTheCurrentCustomer();
    void valuesAreAnnouncedWithTheirCaptions_data();
    void valuesAreAnnouncedWithTheirCaptions();
    void longCommentsShowInParts_data();
    void longCommentsShowInParts();

private:
    // Must run after the test has added its rows, because it opens the tables and moves to the
    // first customer before entering the page.
    void build();
    QPushButton *button(const char *name)
    {
        return page->findChild<QPushButton *>(QLatin1String(name));
    }
    void press(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QString shown(const char *name)
    {
        return page->findChild<QLabel *>(QLatin1String(name))->text();
    }
    Table *customers() { return db->data()->customers(); }

    std::unique_ptr<CustomerDb> db;
    std::unique_ptr<ScriptedPrompt> prompt;
    // The page keeps a pointer to this value, and it points at the dialogs below. cleanup
    // therefore destroys the page before the dialogs and the database.
    AppWindows windows; // the dialogs below, as start-up holds them
    std::unique_ptr<CustomerPage> page;
    std::unique_ptr<CustomerDialog> customerForm;
    std::unique_ptr<CustomerSearchDialog> searchForm;
    std::unique_ptr<BookingHistoryDialog> historyForm;
    std::unique_ptr<BookingDefaultsDialog> extrasForm;
    std::unique_ptr<ExtraEmailsDialog> emailsForm;
};

void TestCustomerPage::init()
{
    db = std::make_unique<CustomerDb>();
    QVERIFY(db->ok());
    prompt = std::make_unique<ScriptedPrompt>();
}

void TestCustomerPage::cleanup()
{
    page.reset();
    emailsForm.reset();
    extrasForm.reset();
    historyForm.reset();
    searchForm.reset();
    customerForm.reset();
    prompt.reset();
    db.reset();
}

void TestCustomerPage::build()
{
    QVERIFY(db->openTables());
    DataModule *cm = db->data();
    customerForm = std::make_unique<CustomerDialog>(cm);
    searchForm = std::make_unique<CustomerSearchDialog>(cm);
    historyForm = std::make_unique<BookingHistoryDialog>(cm);
    extrasForm = std::make_unique<BookingDefaultsDialog>(cm);
    extrasForm->setPalettePath(db->dataDirectory() + "/no-palette.ini");
    emailsForm = std::make_unique<ExtraEmailsDialog>(cm);
    page = std::make_unique<CustomerPage>(cm);
    windows.customer = customerForm.get();
    windows.customerSearch = searchForm.get();
    windows.bookingHistory = historyForm.get();
    windows.bookingDefaults = extrasForm.get();
    windows.extraEmails = emailsForm.get();
    page->setWindows(&windows);
    // The page is entered only after the table is positioned, so the first customer's values are
    // on show from the start.
    customers()->first();
    page->pageEntered();
    page->show();
}

void TestCustomerPage::navigatorWalksInNameOrder()
{
    // Added in the order CHARLIE, ALPHA, bravo, so the page's order cannot come from insertion
    // order.
    db->addCustomer("CHARLIE", {{"Firstname", "Carl"}, {"Postcode", "C1"}});
    const qint64 alpha = db->addCustomer("ALPHA", {{"Firstname", "Anna"}, {"County", "Kent"}});
    db->addCustomer("bravo");
    build();

    QCOMPARE(shown("dbBusinessName"), QStringLiteral("ALPHA"));
    QCOMPARE(shown("dbFirstname"), QStringLiteral("Anna"));
    QCOMPARE(shown("dbCounty"), QStringLiteral("Kent"));
    QCOMPARE(page->custnumb(), QString::number(alpha));
    // At the first customer, First and Prior are disabled; at the last, Next and Last are.
    QVERIFY(!button("btnCustFirst")->isEnabled());
    QVERIFY(!button("btnCustPrior")->isEnabled());

    press("btnCustNext");
    // Lower-case "bravo" sorts between ALPHA and CHARLIE, so the order ignores case.
    QCOMPARE(shown("dbBusinessName"), QStringLiteral("bravo")); // name order ignores case
    press("btnCustLast");
    QCOMPARE(shown("dbBusinessName"), QStringLiteral("CHARLIE"));
    QCOMPARE(shown("dbPostcode"), QStringLiteral("C1"));
    QVERIFY(!button("btnCustNext")->isEnabled());
    QVERIFY(!button("btnCustLast")->isEnabled());
    press("btnCustPrior");
    QCOMPARE(shown("dbBusinessName"), QStringLiteral("bravo"));
    press("btnCustFirst");
    QCOMPARE(shown("dbBusinessName"), QStringLiteral("ALPHA"));
}

void TestCustomerPage::deleteAsksAndKeepsTheCustomersRecords()
{
    const qint64 key = db->addCustomer("ALPHA");
    db->addCustomer("BRAVO");
    db->addDefaults(key, "YOGA", "HALL", "clRed", 10000);
    db->addExtraEmail(key, "a@b.co");
    db->addEvent(key, "INV1", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), true);
    build();

    // Cancel leaves both customers in place. OK then removes ALPHA, and BRAVO becomes current.
    prompt->answer(Answer::Cancel);
    press("btnCustDelete");
    const auto calls = prompt->messageCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].request.text, QStringLiteral("Delete record?"));
    QCOMPARE(calls[0].request.kind, MessageKind::Confirmation);
    QCOMPARE(calls[0].request.buttons, MessageButtons::OkCancel);
    QCOMPARE(db->count("customer"), 2);

    prompt->answer(Answer::Ok);
    press("btnCustDelete");
    QCOMPARE(db->count("customer"), 1);
    QCOMPARE(shown("dbBusinessName"), QStringLiteral("BRAVO"));
    // Deleting the customer leaves its booking defaults, extra address and event rows in their
    // tables.
    QCOMPARE(db->count("custextras"), 1);
    QCOMPARE(db->count("emailextras"), 1);
    QCOMPARE(db->count("plandb"), 1);
}

void TestCustomerPage::editWithNoCustomers()
{
    build();
    press("btnCustEdit");
    QCOMPARE(prompt->messages(), QStringList{"No customers to edit"});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Error);
    // The error message is the only prompt call, so no customer window was opened.
    QCOMPARE(prompt->calls.size(), 1); // no window shown
}

void TestCustomerPage::insertAndEditOpenTheCustomerWindow()
{
    db->addCustomer("ALPHA", {{"Firstname", "Anna"}, {"Comments", "likes tea"}});
    build();

    QString title;
    QString name;
    QString comments;
    auto look = [&](QDialog *d) {
        title = d->windowTitle();
        name = d->findChild<QLineEdit *>("BusinessName")->text();
        comments = d->findChild<QPlainTextEdit *>("Comments")->toPlainText();
        // Returning Rejected closes each window without saving, so Edit and Insert can be checked
        // one after the other against the same customer.
        return int(QDialog::Rejected);
    };
    prompt->handleModal(look);
    press("btnCustEdit");
    QCOMPARE(title, QStringLiteral("EDITING CUSTOMER DETAILS"));
    QCOMPARE(name, QStringLiteral("ALPHA"));
    QCOMPARE(comments, QStringLiteral("likes tea"));
    QCOMPARE(customerForm->mode(), CustomerWindowMode::Editing);

    prompt->handleModal(look);
    press("btnCustInsert");
    QCOMPARE(prompt->calls.last().window, QStringLiteral("TformCustomer"));
    // Insert opens the same window as Edit, but with an adding title and empty fields.
    QCOMPARE(title, QStringLiteral("ADDING CUSTOMER DETAILS"));
    QCOMPARE(name, QString());
    QCOMPARE(comments, QString());
    QCOMPARE(customerForm->mode(), CustomerWindowMode::Adding);
}

void TestCustomerPage::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");

    // The search starts from TAYLOR. It moves to the first name in name order that begins with the
    // typed text, ignoring case: "sm" matches both SMALL and SMITH, and SMALL comes first. A text
    // that matches no name, or matches only inside a name like "MIT", leaves TAYLOR current.
    QTest::newRow("first of several") << "sm"
                                      << "SMALL";
    QTest::newRow("whole name") << "SMITH"
                                << "SMITH";
    QTest::newRow("accented") << "\u00C9"
                              << "\u00C9COLE";
    QTest::newRow("nothing begins with it") << "ZZ"
                                            << "TAYLOR";
    QTest::newRow("inside a name only") << "MIT"
                                        << "TAYLOR";
}

void TestCustomerPage::search()
{
    QFETCH(QString, typed);
    QFETCH(QString, current);
    // The literals are UTF-8 bytes, so fromUtf8 turns them into the right characters, including
    // the É.
    for (const char *name : {"SMITH", "TAYLOR", "SMALL", "ADAMS", "\u00C9COLE"})
        db->addCustomer(QString::fromUtf8(name));
    build();
    customers()->locate("BusinessName", "TAYLOR");

    prompt->handleModal([&](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>("eName");
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(d->findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
        // The search clears its field once it has searched, so the next search starts blank.
        [&] {
            QCOMPARE(edit->text(), QString());
        }();
        return d->result();
    });
    press("btnCustFind");
    QCOMPARE(shown("dbBusinessName"), current);
    // A search that finds nothing gives no message either.
    QVERIFY(prompt->messages().isEmpty());
}

void TestCustomerPage::blankSearchKeepsTheWindowOpen()
{
    db->addCustomer("SMITH");
    build();
    bool stillOpen = false;
    QString instruction;
    QString hint;
    prompt->handleModal([&](QDialog *d) {
        // Shown explicitly so that isVisible can show whether the blank search closed the window.
        d->show();
        instruction = d->findChild<QLabel *>("lblInstruction")->text();
        hint = d->findChild<QLineEdit *>("eName")->toolTip();
        // Spaces alone count as a blank search: an error is shown, the window stays open, and only
        // Cancel closes it.
        QTest::keyClicks(d->findChild<QLineEdit *>("eName"), "   ");
        QTest::mouseClick(d->findChild<QPushButton *>("btnSearch"), Qt::LeftButton);
        stillOpen = d->isVisible();
        QTest::mouseClick(d->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return d->result();
    });
    press("btnCustFind");
    QVERIFY(stillOpen);
    QCOMPARE(instruction,
             QStringLiteral("Type the first letter(s) of the\ncustomer you wish to locate"));
    QCOMPARE(hint, QStringLiteral("enter the customer name\nor part thereof"));
    QCOMPARE(prompt->messages(), QStringList{"Type a name or part thereof"});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Error);
    // The field is empty again after Cancel.
    QCOMPARE(searchForm->findChild<QLineEdit *>("eName")->text(), QString());
}

void TestCustomerPage::bookingHistoryListsInvoicedEvents()
{
    const qint64 key = db->addCustomer("ALPHA");
    const qint64 other = db->addCustomer("BRAVO");
    const QDate day(2024, 3, 4);
    // ALPHA has two events on invoice 000002, one on 000010 and one that is not invoiced. BRAVO
    // has one invoiced event.
    db->addEvent(key, "000002", QDateTime(day, QTime(14, 0)), true, 250000, "LATE");
    db->addEvent(key, "000002", QDateTime(day, QTime(9, 0)), true, 125000, "EARLY");
    db->addEvent(key, "000010", QDateTime(day.addDays(-20), QTime(9, 0)), true, 0, "NEWER INVOICE");
    db->addEvent(key, "", QDateTime(day, QTime(11, 0)), false, 0, "NOT INVOICED");
    db->addEvent(other, "000011", QDateTime(day, QTime(10, 0)), true, 0, "OTHER CUSTOMER");
    build();

    QStringList subjects;
    QStringList titles;
    QString name;
    bool openWhileShown = false;
    prompt->handleModal([&](QDialog *d) {
        const QAbstractItemModel *grid = d->findChild<QTableView *>("DBGridHistory")->model();
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < grid->rowCount(); ++r)
            subjects << grid->index(r, 0).data().toString() + " " +
                            grid->index(r, 5).data().toString();
        name = d->findChild<QLabel *>("lblBusinessName")->text();
        openWhileShown = db->data()->bookingHistory()->isOpen();
        QTest::mouseClick(d->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
        return d->result();
    });
    press("btnBookings");

    QCOMPARE(titles, (QStringList{"INVOICE", "BEGIN DATE/TIME", "END DATE/TIME", "COST", "EXPENSES",
                                  "SUBJECT", "NOTES"}));
    // Only ALPHA's invoiced events are listed. The highest invoice comes first even though its
    // date is 20 days earlier, and events within one invoice run by start time: 09:00 EARLY before
    // 14:00 LATE.
    QCOMPARE(subjects, (QStringList{"000010 NEWER INVOICE", "000002 EARLY", "000002 LATE"}));
    QCOMPARE(name, QStringLiteral("ALPHA"));
    // The history table is open only while its window is shown.
    QVERIFY(openWhileShown);
    QVERIFY(!db->data()->bookingHistory()->isOpen());
}

void TestCustomerPage::customerButtonsNeedACustomer()
{
    build();
    // With no customer these four buttons are disabled. Pressing them opens nothing and writes
    // nothing, as the checks below show.
    for (const char *name : {"btnBookings", "btnCustExtras", "btnCustEmails", "btnCustDelete"}) {
        QVERIFY2(!button(name)->isEnabled(), name);
        press(name);
    }
    QVERIFY(prompt->calls.isEmpty());
    QCOMPARE(db->count("custextras"), 0);
    QCOMPARE(button("btnBookings")->text(), QStringLiteral("BOOKING\nHISTORY"));
    QCOMPARE(button("btnCustExtras")->text(), QStringLiteral("BOOKING\nDEFAULTS"));
    QCOMPARE(button("btnCustExtras")->toolTip(), QStringLiteral("add and amend customer extras"));
    QCOMPARE(button("btnCustEmails")->text(), QStringLiteral("EXTRA\nEMAILS"));
    QCOMPARE(button("btnCustEmails")->toolTip(),
             QStringLiteral("add and amend extra customer emails"));
    // Edit and Insert stay enabled even without customers.
    QVERIFY(button("btnCustEdit")->isEnabled());
    QVERIFY(button("btnCustInsert")->isEnabled());
}

void TestCustomerPage::bookingDefaultsSeeOnlyTheCurrentCustomer()
{
    const qint64 alpha = db->addCustomer("ALPHA");
    const qint64 bravo = db->addCustomer("BRAVO");
    db->addDefaults(alpha, "YOGA", "HALL", "clRed", 10000);
    db->addDefaults(bravo, "PILATES", "GYM", "clBlue", 20000);
    build();
    // After Next, BRAVO is current, so the window must show PILATES and not ALPHA's YOGA.
    press("btnCustNext");

    Table *extras = db->data()->bookingDefaults();
    bool filtered = false;
    int visible = 0;
    QString subject;
    prompt->handleModal([&](QDialog *d) {
        filtered = extras->filtered();
        visible = extras->recordCount();
        subject = d->findChild<QLineEdit *>("Subject")->text();
        return int(QDialog::Rejected);
    });
    press("btnCustExtras");
    QCOMPARE(prompt->calls.last().window, QStringLiteral("TformCustExtras"));
    // While the window is open the table is filtered to BRAVO's one record; afterwards the filter
    // is off and both records count again.
    QVERIFY(filtered);
    QCOMPARE(visible, 1);
    QCOMPARE(subject, QStringLiteral("PILATES"));
    QVERIFY(!extras->filtered());
    QCOMPARE(extras->recordCount(), 2);
}

void TestCustomerPage::extraEmailsSeeOnlyTheCurrentCustomer()
{
    const qint64 alpha = db->addCustomer("ALPHA");
    const qint64 bravo = db->addCustomer("BRAVO");
    db->addExtraEmail(alpha, "one@alpha.co");
    db->addExtraEmail(bravo, "one@bravo.co");
    db->addExtraEmail(alpha, "two@alpha.co");
    build();

    Table *emails = db->data()->extraEmails();
    bool filtered = false;
    QStringList listed;
    prompt->handleModal([&](QDialog *d) {
        filtered = emails->filtered();
        const QAbstractItemModel *grid = d->findChild<QTableView *>("gridEmails")->model();
        for (int r = 0; r < grid->rowCount(); ++r)
            listed << grid->index(r, 0).data().toString();
        return int(QDialog::Accepted);
    });
    press("btnCustEmails");
    QVERIFY(filtered);
    // ALPHA is current after build, so only its two addresses appear and BRAVO's does not.
    QCOMPARE(listed, (QStringList{"one@alpha.co", "two@alpha.co"}));
    QVERIFY(!emails->filtered());
}

void TestCustomerPage::valuesAreAnnouncedWithTheirCaptions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    // Two values joined by '|'. An empty part is for BRAVO, who has no value in that field.
    QTest::addColumn<QString>("shown"); // for the first and then the second customer
    QTest::newRow("name") << "dbBusinessName"
                          << "Customer Name"
                          << "ALPHA|BRAVO";
    QTest::newRow("first name") << "dbFirstname"
                                << "Contact - First Name"
                                << "Anna|Ben";
    QTest::newRow("second address line") << "dbAddress2"
                                         << "Address line 2"
                                         << "Little Snoring|";
    QTest::newRow("e-mail") << "dbEmail"
                            << "Email"
                            << "anna@alpha.com|";
}

void TestCustomerPage::valuesAreAnnouncedWithTheirCaptions()
{
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    // BRAVO is added first, but ALPHA leads in name order, so ALPHA is shown first and Next
    // reaches BRAVO.
    db->addCustomer("BRAVO", {{"Firstname", "Ben"}});
    db->addCustomer(
        "ALPHA",
        {{"Firstname", "Anna"}, {"Address2", "Little Snoring"}, {"Email", "anna@alpha.com"}});
    build();
    QAccessibleInterface *reader =
        QAccessible::queryAccessibleInterface(page->findChild<QLabel *>(value));
    QVERIFY(reader);
    // The caption names the value; the value itself follows the current customer.
    for (const QString &expected : shown.split(QLatin1Char('|'))) {
        // The label's accessible name stays the caption while its description changes with the
        // customer.
        QCOMPARE(reader->text(QAccessible::Name), caption);
        QCOMPARE(reader->text(QAccessible::Description), expected);
        press("btnCustNext");
    }
}

QTEST_MAIN(TestCustomerPage)
#include "tst_customerpage.moc"

void TestCustomerPage::longCommentsShowInParts_data()
{
    QTest::addColumn<QString>("comments");

    QString lines;
    // Appends numbered CRLF lines until the text reaches 1,200,000 characters, so the last line
    // may take it a little past that.
    for (int i = 0; lines.size() < 1'200'000; ++i)
        lines += QStringLiteral("Line %1 of the notes about this customer\r\n").arg(i);
    QString oneLine;
    for (int i = 0; oneLine.size() < 100'000; ++i)
        oneLine += QStringLiteral("word%1 ").arg(i) + QChar(0xD83D) + QChar(0xDE00);
    QTest::newRow("short") << QStringLiteral("Pays late.\r\nAsk for Anna.");
    QTest::newRow("1.2 MB of lines") << lines;
    QTest::newRow("one long line") << oneLine;
}

// A long memo shows its beginning at once and the rest as the reader scrolls
// down to it; moving to another customer shows that customer's memo.
void TestCustomerPage::longCommentsShowInParts()
{
    QFETCH(QString, comments);
    db->addCustomer("ALPHA", {{"Comments", comments}});
    db->addCustomer("BRAVO", {{"Comments", "Short."}});
    build();
    auto *memo = page->findChild<QPlainTextEdit *>("dbComments");
    // The memo as plain text joins its lines with line feeds.
    QString whole = comments;
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QString text = memo->toPlainText();
    QVERIFY(whole.startsWith(text));
    // The first part is at least 8 KiB, or the whole memo if it is shorter; the 25-character
    // "short" row shows entirely. No part shown at once exceeds 20 KiB.
    QVERIFY(text.size() >= std::min<qsizetype>(whole.size(), 8 * 1024));
    QVERIFY(text.size() <= 20 * 1024);

    // Scrolled to the end again and again, the memo comes to hold all of it.
    QScrollBar *bar = memo->verticalScrollBar();
    // Each scroll to the bottom must add text. The 1000-turn limit stops the loop if it never
    // reaches the whole memo.
    for (int turn = 0; text.size() < whole.size() && turn < 1000; ++turn) {
        bar->setValue(bar->maximum());
        const QString more = memo->toPlainText();
        QVERIFY2(more.size() > text.size(), "scrolling to the end shows more");
        text = more;
    }
    QCOMPARE(text.size(), whole.size());
    // The sizes match first, so a failure reports a length before a full-text comparison is made.
    QVERIFY(text == whole);

    press("btnCustNext");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Short."));
    press("btnCustPrior");
    // Going back to ALPHA shows only its first part again, not the whole memo loaded before.
    QVERIFY(whole.startsWith(memo->toPlainText()));
    QVERIFY(memo->toPlainText().size() <= 20 * 1024);
}
