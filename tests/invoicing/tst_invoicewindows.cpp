/*
 * Drives CreateInvoiceDialog through the Windows fixture, which holds the dialog, a ScriptedPrompt
 * and RaisingData with its database and session. Most tests act inside w.raise, take its int as
 * the dialog's result, then check the prompt's messages, the invoices table, the saved counter,
 * the events still uninvoiced and the written PDF. The fixture starts with a counter of 120 and a
 * group of three events under barcode 11111111, two of them uninvoiced. storedInvoiceHandedOn runs
 * the InvoiceCreation steps directly, with the invoices table filtered and left on an older
 * invoice.
 */
#include "accessibilityrecorder.h"
#include "invoicewindows.h"
#include "invoicing/createinvoicedialog.h"
#include "invoicing/invoicecreation.h"
#include "invoicing/invoicedeletedialog.h"
#include "invoicing/invoicedeletion.h"
#include "invoicing/invoicelistqueries.h"
#include "invoicing/invoicenumbering.h"
#include "pdfreadback.h"
#include "raisingdata.h"
#include "ui/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

class TestInvoiceWindows : public QObject
{
    Q_OBJECT
private slots:
    // A screen reader listens from the start, as it does for some users.
    void initTestCase() { AccessibilityRecorder::start(); }
    void creationWindowNamesAndDefaults();
    void vatLineFollowsRegistration_data();
    void vatLineFollowsRegistration();
    void invoiceDateMovesTheDueDate();
    void panelsFollowTheChoices();
    void inputErrorsStoreNothing_data();
    void inputErrorsStoreNothing();
    void createStoresAndWritesThePdf_data();
    void createStoresAndWritesThePdf();
    void numberTyped_data();
    void numberTyped();
    void preparingRefused_data();
    void preparingRefused();
    void refusedStoreKeepsWindowOpen();
    void pdfFailureKeepsTheInvoice();
    void storedInvoiceHandedOn_data();
    void storedInvoiceHandedOn();
    void numberNamingAnotherInvoicesFile_data();
    void numberNamingAnotherInvoicesFile();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
};

void TestInvoiceWindows::creationWindowNamesAndDefaults()
{
    Windows w;
    QVERIFY(w.create.prepare("11111111"));
    // prepare leaves session.invoicesPageOpen false; it turns true on creating, on a refused
    // prepare and on closing, as the later tests check.
    QVERIFY(!w.d.session.invoicesPageOpen);
    QCOMPARE(w.create.objectName(), QStringLiteral("TFormEventInvoice"));
    QCOMPARE(w.create.windowTitle(), QStringLiteral("EVENT INVOICING"));
    const QList<std::pair<const char *, QString>> hints = {
        {"eventinvnumber", "this is the invoice number"},
        {"invoicedate", "select the invoice date"},
        {"overduedate", "select the invoice overdue date"},
        {"cbDelInvoice", "check to enter delivery date"},
        {"eventdelmethod", "select type of delivery"},
        {"eventInvPaid", "has the invoice\r\nbeen paid?"},
        {"eventInvMethod", "select type of payment"},
        {"gridEvents", "display all events that will\r\nbe included on this invoice"},
        {"btnCreateInvoice", "create the invoice"},
        {"btnCancelEventInvForm", "cancel the event invoicing form"}};
    for (const auto &[name, hint] : hints)
        QCOMPARE(w.field<QWidget>(name)->toolTip(), hint);
    // Cancel is the default button, so Enter in a field closes without creating, as
    // cancelStoresNothing checks.
    QVERIFY(w.field<QPushButton>("btnCancelEventInvForm")->isDefault());
    QVERIFY(!w.field<QPushButton>("btnCreateInvoice")->isDefault());

    // The newest event of the group, read-only.
    const QList<std::pair<const char *, QString>> facts = {
        {"edSubject", "YOGA K3"}, {"edCustomer", "JONES LTD"}, {"edVenue", "HALL"},
        {"edNotes", "MATS K3"},   {"edDuration", "60"},        {"edDateTime", "02/12/2024 10:00"}};
    for (const auto &[name, text] : facts) {
        QCOMPARE(w.field<QLineEdit>(name)->text(), text);
        QVERIFY(w.field<QLineEdit>(name)->isReadOnly());
    }
    // The totals cover the whole group of three events, matching the three grid rows.
    QCOMPARE(w.field<QLabel>("lbleventstotal")->text(), QStringLiteral("3"));
    QCOMPARE(w.field<QLabel>("lblInvoiceCost")->text(), Money::fromCount(596000).formatted());
    QCOMPARE(w.field<QLabel>("lblInvoiceExpenses")->text(), Money::fromCount(35000).formatted());
    QCOMPARE(w.field<QTableView>("gridEvents")->model()->rowCount(), 3);

    // The proposed number is the saved counter, 120; a successful creation moves the counter to
    // 121.
    QCOMPARE(w.field<QLineEdit>("eventinvnumber")->text(), QStringLiteral("120"));
    QCOMPARE(w.field<QLineEdit>("eventinvnumber")->maxLength(), 16);
    QCOMPARE(w.field<QDateEdit>("invoicedate")->date(), QDate(2024, 9, 2));
    // The overdue date is proposed thirty days after the invoice date: 2 September gives 2
    // October.
    QCOMPARE(w.field<QDateEdit>("overduedate")->date(), QDate(2024, 10, 2));
    QVERIFY(!w.field<QCheckBox>("cbDelInvoice")->isChecked());
    QCOMPARE(w.field<QDateEdit>("eventdeldate")->date(), QDate(2024, 9, 2));
    QCOMPARE(w.field<QComboBox>("eventdelmethod")->currentText(), QStringLiteral("REGULAR POST"));
    QCOMPARE(w.field<QComboBox>("eventInvPaid")->currentText(), QStringLiteral("NO"));
    QCOMPARE(w.field<QDateEdit>("eventPaidDate")->date(), QDate(2024, 9, 2));
    QCOMPARE(w.field<QComboBox>("eventInvMethod")->currentText(), QStringLiteral("CASH"));
    QComboBox *methods = w.field<QComboBox>("eventInvMethod");
    // Five payment methods, the credit note at index 4.
    QCOMPARE(methods->count(), 5);
    QCOMPARE(methods->itemText(4), QStringLiteral("CREDIT NOTE"));
    // Both panels stay hidden until delivery is ticked or the invoice is marked paid.
    QVERIFY(w.field<QWidget>("pnlDelivery")->isHidden());
    QVERIFY(w.field<QWidget>("pnlPaid")->isHidden());
}

void TestInvoiceWindows::vatLineFollowsRegistration_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<qint64>("vat");
    // Without a registration number the VAT line is hidden and 0 is stored.
    QTest::newRow("no registration number") << false << qint64(0);
    QTest::newRow("registered at 17.5") << true << qint64(110400);
}

void TestInvoiceWindows::vatLineFollowsRegistration()
{
    QFETCH(bool, registered);
    QFETCH(qint64, vat);
    Windows w;
    if (registered)
        w.d.registerForVat();
    w.raise([&] {
        // Checked inside raise, while the dialog is shown, since isVisible is false for every
        // widget of a hidden window.
        QCOMPARE(w.field<QLabel>("lblVATCaption")->isVisible(), registered);
        QCOMPARE(w.field<QLabel>("lblInvoiceVAT")->isVisible(), registered);
        if (registered)
            QCOMPARE(w.field<QLabel>("lblInvoiceVAT")->text(), Money::fromCount(vat).formatted());
        w.press(&w.create, "btnCreateInvoice");
    });
    // The session's VAT registration follows the settings the fixture wrote.
    QCOMPARE(w.d.session.vatRegistered(), registered);
    QCOMPARE(w.d.db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), vat);
}

void TestInvoiceWindows::invoiceDateMovesTheDueDate()
{
    Windows w;
    w.raise([&] {
        // A new invoice date moves the due date thirty days on (10 March gives 9 April), but a due
        // date set afterwards is stored as chosen.
        w.field<QDateEdit>("invoicedate")->setDate(QDate(2024, 3, 10));
        QCOMPARE(w.field<QDateEdit>("overduedate")->date(), QDate(2024, 4, 9));
        w.field<QDateEdit>("overduedate")->setDate(QDate(2024, 5, 1));
        w.press(&w.create, "btnCreateInvoice");
    });
    QCOMPARE(w.d.db.scalar("SELECT InvDate FROM invoices").toString(),
             QStringLiteral("2024-03-10"));
    QCOMPARE(w.d.db.scalar("SELECT InvOverdueDate FROM invoices").toString(),
             QStringLiteral("2024-05-01"));
}

void TestInvoiceWindows::panelsFollowTheChoices()
{
    Windows w;
    w.raise([&] {
        QWidget *delivery = w.field<QWidget>("pnlDelivery");
        QWidget *paid = w.field<QWidget>("pnlPaid");
        QVERIFY(!delivery->isVisible() && !paid->isVisible());
        QTest::mouseClick(w.field<QCheckBox>("cbDelInvoice"), Qt::LeftButton);
        QVERIFY(delivery->isVisible());
        w.field<QComboBox>("eventInvPaid")->setCurrentIndex(1);
        QVERIFY(paid->isVisible());
        w.field<QComboBox>("eventInvPaid")->setCurrentIndex(0);
        QVERIFY(!paid->isVisible());
        // A second click at once would be a double click: untick with the keyboard.
        QTest::keyClick(w.field<QCheckBox>("cbDelInvoice"), Qt::Key_Space);
        QVERIFY(!delivery->isVisible());
    });
}

void TestInvoiceWindows::inputErrorsStoreNothing_data()
{
    QTest::addColumn<QDate>("paidDate");
    QTest::addColumn<QDate>("deliveryDate");
    QTest::addColumn<QString>("message");
    // Paid YES with delivery unticked is one error; setting the paid and delivery dates before the
    // 2 September invoice date as well makes three, all in one message.
    QTest::newRow("paid without delivery") << QDate(2024, 9, 2) << QDate(2024, 9, 2)
                                           << "There is 1 error.\rPlease correct and try again";
    QTest::newRow("paid before both dates, not delivered")
        << QDate(2024, 8, 30) << QDate(2024, 9, 1)
        << "There are 3 errors.\rPlease correct and try again";
}

void TestInvoiceWindows::inputErrorsStoreNothing()
{
    QFETCH(QDate, paidDate);
    QFETCH(QDate, deliveryDate);
    QFETCH(QString, message);
    Windows w;
    w.raise([&] {
        w.field<QComboBox>("eventInvPaid")->setCurrentIndex(1);
        w.field<QDateEdit>("eventPaidDate")->setDate(paidDate);
        w.field<QDateEdit>("eventdeldate")->setDate(deliveryDate);
        w.press(&w.create, "btnCreateInvoice");
        // The window stays open after the error.
        QVERIFY(w.create.isVisible());
    });
    QCOMPARE(w.prompt.messages(), QStringList{message});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    // Nothing is stored, the counter stays 120 and both events stay uninvoiced.
    QCOMPARE(w.d.db.count("invoices"), 0);
    QCOMPARE(w.d.counter(), 120);
    QCOMPARE(w.d.uninvoiced(), 2);
}

void TestInvoiceWindows::createStoresAndWritesThePdf_data()
{
    QTest::addColumn<bool>("paid");
    QTest::newRow("unpaid") << false;
    QTest::newRow("paid") << true;
}

void TestInvoiceWindows::createStoresAndWritesThePdf()
{
    QFETCH(bool, paid);
    Windows w;
    QSignalSpy created(&w.create, &CreateInvoiceDialog::invoiceCreated);
    QSignalSpy uninvoiced(&w.create, &CreateInvoiceDialog::uninvoicedChanged);
    const int result = w.raise([&] {
        if (paid) {
            // The stored method IDs are the combo indexes chosen: delivery 1, payment 2, while the
            // unpaid row leaves -1 in both.
            QTest::mouseClick(w.field<QCheckBox>("cbDelInvoice"), Qt::LeftButton);
            w.field<QComboBox>("eventdelmethod")->setCurrentIndex(1);
            w.field<QComboBox>("eventInvPaid")->setCurrentIndex(1);
            w.field<QComboBox>("eventInvMethod")->setCurrentIndex(2);
        }
        w.press(&w.create, "btnCreateInvoice");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(created.size(), 1);
    // The invoice is handed on by its key.
    QCOMPARE(created.first().first().toLongLong(), w.d.db.row("invoices")["InvID"].toLongLong());
    // uninvoicedChanged fires once, when the invoice is created.
    QCOMPARE(uninvoiced.size(), 1);
    QVERIFY(w.d.session.invoicesPageOpen);
    QCOMPARE(w.d.counter(), 121);
    // Each of the group's three events takes the invoice number.
    QCOMPARE(w.d.eventNumbers(), QStringList({"120", "120", "120"}));
    const QVariantMap row = w.d.db.row("invoices");
    QCOMPARE(row["InvPaidYN"].toBool(), paid);
    QCOMPARE(row["InvPaidMethodID"].toInt(), paid ? 2 : -1);
    QCOMPARE(row["InvDeliveryMethodID"].toInt(), paid ? 1 : -1);
    // The shared invoices table is left on the new invoice.
    QCOMPARE(w.d.data->invoices()->field("InvNumber").toString(), QStringLiteral("120"));

    const QString text = PdfReadback::streamText(w.d.pdfPath("120"));
    QVERIFY2(text.contains("Invoice Number:"), qPrintable(text));
    QVERIFY(text.contains("120"));
    QVERIFY(text.contains("JONES LTD"));
    // A paid invoice prints how it was paid; an unpaid one prints the thirty-day term instead.
    QCOMPARE(text.contains("PAID WITH"), paid);
    QCOMPARE(text.contains("Pay within thirty days"), !paid);
    // The window is ready for the next group.
    QVERIFY(!w.field<QCheckBox>("cbDelInvoice")->isChecked());
    QCOMPARE(w.field<QComboBox>("eventInvPaid")->currentIndex(), 0);
}

void TestInvoiceWindows::numberTyped_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<bool>("stored");
    // The expected question comes from InvoiceNumbering, so these rows follow its wording.
    const QString question = InvoiceNumbering::lowerNumberQuestion();
    QTest::newRow("below the counter, Yes")
        << "100" << QList<Answer>{Answer::Yes} << QStringList{question} << qint64(101) << true;
    QTest::newRow("below the counter, No")
        << "100" << QList<Answer>{Answer::No} << QStringList{question} << qint64(120) << true;
    // Letters are stored with the invoice and its PDF, but the counter cannot advance, so only the
    // update failure message shows and the counter stays 120.
    QTest::newRow("letters") << "A7" << QList<Answer>{}
                             << QStringList{InvoiceNumbering::updateFailedMessage()} << qint64(120)
                             << true;
    // A number that cannot name the invoice's file is refused with the rule.
    const QString rule = "There is 1 error.\rThe invoice number \"%1\" cannot name its PDF file: "
                         "a number may not hold \"/\", \"\\\", \":\", \"..\" or a control "
                         "character.\rPlease correct and try again";
    // A number that cannot name a file is refused before anything is stored: no row, no PDF, no
    // question, and both events stay uninvoiced.
    QTest::newRow("path separator")
        << "12\\3" << QList<Answer>{} << QStringList{rule.arg("12\\3")} << qint64(120) << false;
    QTest::newRow("slash") << "2024/001" << QList<Answer>{} << QStringList{rule.arg("2024/001")}
                           << qint64(120) << false;
    QTest::newRow("dots") << ".." << QList<Answer>{} << QStringList{rule.arg("..")} << qint64(120)
                          << false;
}

void TestInvoiceWindows::numberTyped()
{
    QFETCH(QString, number);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, messages);
    QFETCH(qint64, counter);
    QFETCH(bool, stored);
    Windows w;
    // Answers are queued before the dialog runs, one for each question the row expects.
    for (Answer a : answers)
        w.prompt.answer(a);
    w.raise([&] {
        QLineEdit *edit = w.field<QLineEdit>("eventinvnumber");
        // The proposed 120 is cleared and the number is typed key by key into the field.
        edit->clear();
        QTest::keyClicks(edit, number);
        w.press(&w.create, "btnCreateInvoice");
    });
    QCOMPARE(w.prompt.messages(), messages);
    QCOMPARE(w.d.counter(), counter);
    QCOMPARE(w.d.db.count("invoices", "InvNumber = ?", {number}), stored ? 1 : 0);
    // A PDF is written only when the invoice was stored.
    QCOMPARE(QFile::exists(w.d.pdfPath(number)), stored);
    QCOMPARE(w.d.uninvoiced(), stored ? 0 : 2);
}

void TestInvoiceWindows::preparingRefused_data()
{
    QTest::addColumn<bool>("deleteCustomer");
    QTest::addColumn<QString>("message");
    // Deleting the customer or giving a VAT rate written with a comma makes prepare fail, each
    // with its own message.
    QTest::newRow("customer deleted")
        << true << "An error occurred while\rdisplaying the event [L2095]";
    QTest::newRow("VAT rate not a number")
        << false << "An error occurred while\rdisplaying the event information";
}

void TestInvoiceWindows::preparingRefused()
{
    QFETCH(bool, deleteCustomer);
    QFETCH(QString, message);
    Windows w;
    if (deleteCustomer)
        QVERIFY(w.d.db.exec("DELETE FROM customer"));
    else
        w.d.registerForVat("17,5");
    QSignalSpy uninvoiced(&w.create, &CreateInvoiceDialog::uninvoicedChanged);
    // Cleared first, so the check below shows that a refused prepare sets it.
    w.d.session.invoicesPageOpen = false;
    QVERIFY(!w.create.prepare("11111111"));
    QCOMPARE(w.prompt.messages(), QStringList{message});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    QVERIFY(w.d.session.invoicesPageOpen);
    QCOMPARE(uninvoiced.size(), 1);
    // A refused prepare closes the event group's table and signals the uninvoiced count once.
    QVERIFY(!w.d.data->eventGroup()->isOpen());
}

void TestInvoiceWindows::refusedStoreKeepsWindowOpen()
{
    Windows w;
    QSignalSpy created(&w.create, &CreateInvoiceDialog::invoiceCreated);
    QSignalSpy uninvoiced(&w.create, &CreateInvoiceDialog::uninvoicedChanged);
    const int result = w.raise([&] {
        // The trigger refuses any update of event K1's row in plandb, so storing fails with that
        // event.
        QVERIFY(w.d.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON plandb WHEN "
                            "NEW.PLANNERKEY = 'K1' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        w.press(&w.create, "btnCreateInvoice");
        QVERIFY(w.create.isVisible());
        // Nothing is left half-done: no invoice, counter 120, two events uninvoiced, no PDF, and
        // the grid still lists all three events.
        QCOMPARE(w.prompt.messages(),
                 QStringList{"Error inserting the new invoice data [EI245:61]"});
        QVERIFY(!w.d.session.invoicesPageOpen);
        QCOMPARE(w.d.db.count("invoices"), 0);
        QCOMPARE(w.d.counter(), 120);
        QCOMPARE(w.d.uninvoiced(), 2);
        QVERIFY(!QFile::exists(w.d.pdfPath("120")));
        QCOMPARE(w.field<QTableView>("gridEvents")->model()->rowCount(), 3);
        // Cancelling after the failure rejects the dialog, sets the page flag and signals
        // uninvoicedChanged once, without invoiceCreated.
        w.press(&w.create, "btnCancelEventInvForm");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(w.d.session.invoicesPageOpen);
    QCOMPARE(created.size(), 0);
    QCOMPARE(uninvoiced.size(), 1);
    QVERIFY(!w.d.data->eventGroup()->isOpen());
}

void TestInvoiceWindows::pdfFailureKeepsTheInvoice()
{
    Windows w;
    w.d.blockPdfFolder();
    QSignalSpy created(&w.create, &CreateInvoiceDialog::invoiceCreated);
    const int result = w.raise([&] { w.press(&w.create, "btnCreateInvoice"); });
    // A PDF failure still accepts the dialog: the invoice, the counter at 121 and the invoiced
    // events stay, and the message says how to write the file again.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(),
             QStringList{"Error creating PDF Report [Event Invoice:424]\rThe invoice is stored: "
                         "open it with UPDATE (DETAILS when it is paid) in the invoice list and "
                         "press UPDATE PDF to write the file again."});
    QCOMPARE(w.d.db.count("invoices"), 1);
    QCOMPARE(w.d.counter(), 121);
    QCOMPARE(w.d.uninvoiced(), 0);
    QCOMPARE(created.size(), 1);
}

// Every status switch of the list as a filter on the invoices table, while
// older invoices of another customer are listed: the invoice stored is the one
// handed on, by its key, to its document, even when it takes a number an older
// invoice has (as the store allowed before numbers had to name files of their
// own) and the filter does not list it.
void TestInvoiceWindows::storedInvoiceHandedOn_data()
{
    // flag picks a list status through InvoiceListQueries::statusAt; 0 gives no status and so an
    // empty filter.
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("listed");
    // The new invoice (due 2 October, unpaid, not delivered) is listed with no
    // switch, under "UNPAID" and "UNDEL"; "118" is old, unpaid and overdue,
    // "119" late and credited.
    QTest::newRow("no switch") << 0 << "118" << true;
    QTest::newRow("UNPAID") << 1 << "118" << true;
    QTest::newRow("OVERDUE") << 2 << "118" << false;
    QTest::newRow("FINAL") << 3 << "118" << false;
    QTest::newRow("UNDEL") << 4 << "118" << true;
    QTest::newRow("7 DAYS") << 5 << "118" << false;
    QTest::newRow("LATE") << 6 << "119" << false;
    QTest::newRow("CREDIT") << 7 << "119" << false;
}

void TestInvoiceWindows::storedInvoiceHandedOn()
{
    QFETCH(int, flag);
    QFETCH(QString, number);
    QFETCH(bool, listed);
    Windows w;
    // A second customer with its own event and two older invoices, numbered 118 and 119, under
    // another barcode.
    const qint64 bravo = w.d.db.insert("customer", TestRows::customer("BRAVO OLD CUSTOMER"));
    w.d.addEvent("B1", "33333333", "2024-06-03 10:00", 990000, 0, true);
    QVERIFY(w.d.db.exec("UPDATE plandb SET CUSTOMERunique = ? WHERE PLANNERKEY = 'B1'", {bravo}));
    const QVariantMap overdue{{"InvReminderYN", 1}, {"InvReminderDate", "2024-07-05"}};
    const QVariantMap credited{
        {"InvLatePaidYN", 1},         {"InvCancelledYN", 1}, {"InvPaidYN", 1},
        {"InvPaidMethodID", 4},       {"InvDeliveredYN", 1}, {"InvDeliveryMethodID", 0},
        {"InvPaidDate", "2024-08-01"}};
    w.d.db.insert("invoices", TestRows::raisedInvoice("118", QDate(2024, 6, 1), "33333333", bravo,
                                                      990000, overdue));
    w.d.db.insert("invoices", TestRows::raisedInvoice("119", QDate(2024, 6, 2), "33333333", bravo,
                                                      990000, credited));
    const QVariantMap before118 = w.d.db.row("invoices", "InvNumber = '118'");
    const QVariantMap before119 = w.d.db.row("invoices", "InvNumber = '119'");

    Table *invoices = w.d.data->invoices();
    invoices->setFilterProvider([flag]() -> SqlFilter {
        const auto status = InvoiceListQueries::statusAt(flag);
        return status ? InvoiceListQueries::statusFilter(*status, Clock::now(), 14) : SqlFilter{};
    });
    // Flag 0 leaves the table unfiltered.
    if (flag != 0)
        QVERIFY(invoices->setFiltered(true));
    // The list is left on an older invoice whose number the new invoice reuses, so the document
    // must be found by the stored key, not by the current row or the number.
    QVERIFY(invoices->locate("InvNumber", number));

    InvoiceCreation::EventGroup group;
    // gather loads the group by barcode, store saves it with a callback answering No to any
    // question, and writeDocument returns an empty string on success.
    QVERIFY(InvoiceCreation::gather(*w.d.data, "11111111", false, &group));
    InvoiceCreation::Input in;
    in.number = number;
    in.invoiceDate = QDate(2024, 9, 2);
    in.overdueDate = QDate(2024, 10, 2);
    const InvoiceCreation::Stored stored =
        InvoiceCreation::store(*w.d.data, group, in, [](const QString &) { return false; });
    QVERIFY(stored.stored);
    QCOMPARE(InvoiceCreation::writeDocument(*w.d.data, w.d.session.startDirectory, stored.invoice,
                                            false),
             QString());
    const QString text = PdfReadback::streamText(w.d.pdfPath(number));
    QVERIFY2(text.contains("JONES LTD"), qPrintable(text));
    QVERIFY2(!text.contains("BRAVO"), qPrintable(text));
    // 59.60 is the cost of 596000 counts as printed; 63.10 adds the 35000 counts of expenses.
    QVERIFY(text.contains("59.60"));
    QVERIFY(text.contains("63.10"));

    // The new row is found by customer, since its number is shared with an older invoice.
    const QVariantMap row = w.d.db.row("invoices", "InvCustomerUnique = ?", {w.d.customer});
    QCOMPARE(stored.invoice.id, row["InvID"].toLongLong());
    QCOMPARE(stored.invoice.customer, w.d.customer);
    // The list shows the new invoice when its filter lets it.
    QCOMPARE(invoices->field("InvID").toLongLong() == stored.invoice.id, listed);
    // The older invoices are as they were.
    QCOMPARE(w.d.db.row("invoices", "InvNumber = '118' AND InvCustomerUnique = ?", {bravo}),
             before118);
    QCOMPARE(w.d.db.row("invoices", "InvNumber = '119' AND InvCustomerUnique = ?", {bravo}),
             before119);
}

// A number that would name the PDF file of an invoice already stored is
// refused with the reason, whether it is the same number or differs from it
// only by spaces or line breaks at either end; the stored invoice and its file
// stay as they were.
void TestInvoiceWindows::numberNamingAnotherInvoicesFile_data()
{
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    // %1 is the stored number and %2 the one typed; every row names inv12.pdf, because spaces and
    // line breaks at either end of a number are not part of its file name.
    const QString why = "The PDF file inv12.pdf belongs to invoice \"%1\": the invoice number "
                        "\"%2\" would replace it.";
    const QString spaces =
        " Spaces and line breaks at either end of a number are not part of its file name.";
    QTest::newRow("the same number") << "12"
                                     << "12" << why.arg("12", "12");
    QTest::newRow("a space before") << "12"
                                    << " 12" << why.arg("12", " 12") + spaces;
    // U+2028 counts as a line break at the end, like a space or a tab.
    QTest::newRow("a line separator after")
        << "12" << QStringLiteral("12\u2028") << why.arg("12", QStringLiteral("12\u2028")) + spaces;
    QTest::newRow("a tab before") << "12" << QStringLiteral("\t12")
                                  << why.arg("12", QStringLiteral("\t12")) + spaces;
    QTest::newRow("stored with a space") << " 12"
                                         << "12" << why.arg(" 12", "12") + spaces;
}

void TestInvoiceWindows::numberNamingAnotherInvoicesFile()
{
    QFETCH(QString, storedNumber);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    Windows w;
    const qint64 bravo = w.d.db.insert("customer", TestRows::customer("BRAVO OLD CUSTOMER"));
    w.d.db.insert("invoices",
                  TestRows::raisedInvoice(storedNumber, QDate(2024, 6, 1), "33333333", bravo, 1));
    const QVariantMap before = w.d.db.row("invoices");
    // A file is placed where invoice "12" writes its PDF, with known content, to show later that
    // it is not replaced.
    QDir().mkpath(QFileInfo(w.d.pdfPath("12")).absolutePath());
    QFile file(w.d.pdfPath("12"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BRAVO'S DOCUMENT");
    file.close();

    w.raise([&] {
        // setText puts a leading tab or U+2028 straight into the field; typed as keys, a tab would
        // move the focus instead.
        w.field<QLineEdit>("eventinvnumber")->setText(typed);
        w.press(&w.create, "btnCreateInvoice");
        QVERIFY(w.create.isVisible());
        w.press(&w.create, "btnCancelEventInvForm");
    });
    QCOMPARE(w.prompt.messages(),
             QStringList{"There is 1 error.\r" + reason + "\rPlease correct and try again"});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    QCOMPARE(w.d.db.count("invoices"), 1);
    // The older invoice row and its file are unchanged, and both events stay uninvoiced.
    QCOMPARE(w.d.db.row("invoices"), before);
    QCOMPARE(w.d.uninvoiced(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("BRAVO'S DOCUMENT"));
}

void TestInvoiceWindows::cancelStoresNothing_data()
{
    QTest::addColumn<bool>("enterKey");
    QTest::newRow("CANCEL pressed") << false;
    // Enter in the number field triggers the default button, CANCEL.
    QTest::newRow("Enter key") << true;
}

void TestInvoiceWindows::cancelStoresNothing()
{
    QFETCH(bool, enterKey);
    Windows w;
    QSignalSpy uninvoiced(&w.create, &CreateInvoiceDialog::uninvoicedChanged);
    const int result = w.raise([&] {
        // Delivery and payment are set before closing, so the checks at the end show the window
        // resets them.
        QTest::mouseClick(w.field<QCheckBox>("cbDelInvoice"), Qt::LeftButton);
        w.field<QComboBox>("eventInvPaid")->setCurrentIndex(1);
        if (enterKey)
            QTest::keyClick(w.field<QLineEdit>("eventinvnumber"), Qt::Key_Return);
        else
            w.press(&w.create, "btnCancelEventInvForm");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(w.d.db.count("invoices"), 0);
    QCOMPARE(w.d.counter(), 120);
    QCOMPARE(w.d.uninvoiced(), 2);
    QVERIFY(w.d.session.invoicesPageOpen);
    // Closing signals the uninvoiced count once and closes the event group's table.
    QCOMPARE(uninvoiced.size(), 1);
    QVERIFY(!w.d.data->eventGroup()->isOpen());
    QVERIFY(!w.field<QCheckBox>("cbDelInvoice")->isChecked());
    QCOMPARE(w.field<QComboBox>("eventInvPaid")->currentIndex(), 0);
}

QTEST_MAIN(TestInvoiceWindows)
#include "tst_invoicewindows.moc"
