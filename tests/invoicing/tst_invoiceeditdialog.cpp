/*
 * Drives the invoice edit dialog against an EditFixture database, with a ScriptedPrompt standing
 * in for message boxes and modal display. It checks the dialog's captions, which panels and rows
 * show, its input checks, the clear buttons, starting late payment, and the PDF that UPDATE PDF
 * writes. Window holds the fixture, the prompt, the dialog and spies on invoiceUpdated and
 * latePaymentStarted. Its run prepares the dialog, lets the prompt take over the modal show, runs
 * a test's steps while the dialog is visible, and returns the dialog's result. Tests then compare
 * the stored InvoiceRecord with the fixture's original invoice, check the prompt's messages, and
 * check whether the invoice file exists.
 */
#include "editfixture.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/invoiceediting.h"
#include "pdfreadback.h"
#include "ui/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace InvoiceEditing;

namespace {

// Members are built in declaration order, so f exists before form takes its data, session and
// database path, and form exists before the two spies attach to it.
struct Window
{
    EditFixture f;
    ScriptedPrompt prompt;
    InvoiceEditDialog form{&f.data(), &f.session, f.db.path()};
    QSignalSpy updated{&form, &InvoiceEditDialog::invoiceUpdated};
    QSignalSpy lateStarted{&form, &InvoiceEditDialog::latePaymentStarted};

    // vat and rate go to the fixture. The defaults give a VAT registered session at rate "20"; the
    // rate test passes one that cannot be read.
    explicit Window(bool vat = true, const QString &rate = QStringLiteral("20")) : f(vat, rate) {}

    template <class T> T *control(const char *name)
    {
        // A missing name calls qFatal and stops the whole run, instead of leaving a test to
        // dereference a null pointer.
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // isVisibleTo answers whether the widget would show once the form does, so it works before,
    // during and after the run.
    bool shown(const char *name) { return control<QWidget>(name)->isVisibleTo(&form); }
    void press(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    void choose(const char *combo, int index) { control<QComboBox>(combo)->setCurrentIndex(index); }
    void type(const char *box, const QString &text)
    {
        // Clearing first makes the typed text replace the "0" each box opens with; typing ""
        // leaves the box blank.
        control<QLineEdit>(box)->clear();
        QTest::keyClicks(control<QLineEdit>(box), text);
    }
    // Prepares the window and runs the steps while it is shown; the result of
    // the modal window.
    int run(const std::function<void()> &steps)
    {
        // -1 means prepare refused, and nothing was shown.
        if (!form.prepare())
            return -1;
        // The prompt hands the modal dialog to this callback instead of running a loop, and the
        // callback's return value is what showModal returns at the end of run.
        prompt.handleModal([&](QDialog *dialog) {
            dialog->show();
            steps();
            // Visibility must be read before hide(), which would close the dialog regardless. A
            // dialog still open after the steps reports -2, so a test can tell "refused and kept
            // open" apart from Accepted or Rejected.
            const bool open = dialog->isVisible();
            dialog->hide();
            return open ? -2 : dialog->result(); // -2: the steps left it open
        });
        return Prompts::showModal(&form);
    }
};

using Steps = std::function<void(Window &)>;

QString pdfText(const QString &file)
{
    // Pages are joined with newlines, so one contains() check covers the whole document.
    return PdfReadback::pagesText(file).join(QLatin1Char('\n'));
}

} // namespace

// Registering Steps as a metatype lets a lambda sit in a QTest data column and come back out
// through QFETCH.
Q_DECLARE_METATYPE(Steps)

class TestInvoiceEditDialog : public QObject
{
    Q_OBJECT
private slots:
    void namesCaptionsAndHints();
    void prepareRefused_data();
    void prepareRefused();
    void opensDeliveredAndUnpaid();
    void vatShownOnlyWhenItApplies_data();
    void vatShownOnlyWhenItApplies();
    void armingTheAmountRow_data();
    void armingTheAmountRow();
    void inputErrorsKeepTheWindowOpen_data();
    void inputErrorsKeepTheWindowOpen();
    void finalReminderStoresItsDateAndDocument();
    void saveFailureKeepsTheWindowOpen();
    void unreadableRateKeepsTheInput();
    void clearButtonsAskFirst_data();
    void clearButtonsAskFirst();
    void latePaymentStart_data();
    void latePaymentStart();
    void documentButtonsFollowThePaidState();
    void paidInvoiceGetsItsDocumentAgain();
};

void TestInvoiceEditDialog::namesCaptionsAndHints()
{
    Window w;
    QCOMPARE(w.form.objectName(), QStringLiteral("TformEditInvoice"));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("EDIT INVOICE DETAILS"));
    QVERIFY(w.control<QPushButton>("btnCancelEditInvForm")->isDefault());
    QCOMPARE(w.control<QPushButton>("btnLatePayment")->text(),
             QStringLiteral("INITIATE LATE PAYMENT"));
    QCOMPARE(w.control<QPushButton>("btnLatePayment")->toolTip(),
             QStringLiteral("start the late payment process"));
    QCOMPARE(w.control<QPushButton>("btnUpdateInvoice")->text(), QStringLiteral("UPDATE PDF"));
    QCOMPARE(w.control<QPushButton>("btnUpdateInvoice")->toolTip(),
             QStringLiteral("update the invoice"));
    QCOMPARE(w.control<QPushButton>("btnCancelEditInvForm")->toolTip(),
             QStringLiteral("cancel the edit invoice form"));
    QCOMPARE(w.control<QPushButton>("btnclearamount")->toolTip(),
             QStringLiteral("clear the charges amount "));
    QCOMPARE(w.control<QPushButton>("btnSaveDiscount")->toolTip(),
             QStringLiteral("deduct a fixed amount to the invoice total"));
    QCOMPARE(w.control<QPushButton>("btnSavePercent")->toolTip(),
             QStringLiteral("add a percentage amount to the invoice total"));
    QCOMPARE(w.control<QLineEdit>("edLetter")->toolTip(), QStringLiteral("type the amount to add"));
    // All five yes/no choices have NO at index 0 and YES at index 1, which the choose(…, 1) calls
    // in later tests rely on to mean YES.
    for (const char *line :
         {"panel1yesno", "panel2yesno", "panel3yesno", "panel4yesno", "panel5yesno"}) {
        auto *choice = w.control<QComboBox>(line);
        QCOMPARE(choice->toolTip(), QStringLiteral("select YES or NO"));
        QCOMPARE(choice->itemText(0), QStringLiteral("NO"));
        QCOMPARE(choice->itemText(1), QStringLiteral("YES"));
    }
    QCOMPARE(w.control<QComboBox>("cbPaidMethod")->toolTip(),
             QStringLiteral("select type of payment"));
    // The paid method list has five entries, with CREDIT NOTE last at index 4.
    QCOMPARE(w.control<QComboBox>("cbPaidMethod")->count(), 5);
    QCOMPARE(w.control<QComboBox>("cbPaidMethod")->itemText(4), QStringLiteral("CREDIT NOTE"));
    QCOMPARE(w.control<QComboBox>("cbWarningMethod")->itemText(2), QStringLiteral("IN PERSON"));
    QCOMPARE(w.control<QDateEdit>("dtpReminder")->toolTip(), QStringLiteral("select the date"));
    QCOMPARE(w.control<QLabel>("lblInvNumberCaption")->text(), QStringLiteral("Invoice Number:"));
    QCOMPARE(w.control<QLabel>("lblCharges")->text(),
             QStringLiteral("Additional Charges or Discounts:"));
}

void TestInvoiceEditDialog::prepareRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // An empty invoices table stops prepare at once. Deleting every plandb row leaves the invoice
    // but nothing under its number, which gives the second message.
    QTest::newRow("no invoices") << "DELETE FROM invoices"
                                 << "No Invoices to update";
    QTest::newRow("invoice not found by its number") << "DELETE FROM plandb"
                                                     << "No Invoice Data - Invoice Number Error";
}

void TestInvoiceEditDialog::prepareRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    Window w;
    w.f.db.exec(sql);
    // The refresh lets the data's invoice list see the SQL change before prepare reads it.
    QVERIFY(w.f.data().invoices()->refresh());
    QVERIFY(!w.form.prepare());
    QCOMPARE(w.prompt.messages(), QStringList{message});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
}

void TestInvoiceEditDialog::opensDeliveredAndUnpaid()
{
    Window w;
    w.run([&] {
        // The fixture invoice 1001 has two sessions costing 100 and was delivered on 2 Mar 2024 by
        // regular post. Every later line is NO and hidden, the dates default to today, both method
        // lists start with nothing selected, and each charge box reads 0 with its box and tick
        // hidden.
        QCOMPARE(w.control<QLabel>("lblInvNumber")->text(), QStringLiteral("1001"));
        QCOMPARE(w.control<QLabel>("lblCustomer")->text(), QStringLiteral("ACME WIDGETS"));
        QCOMPARE(w.control<QLabel>("lblVenue")->text(), QStringLiteral("TOWN HALL"));
        QCOMPARE(w.control<QLabel>("lblSessions")->text(), QStringLiteral("2"));
        QCOMPARE(w.control<QLabel>("lblCost")->text(), Money::fromDouble(100).toString());

        QCOMPARE(w.control<QComboBox>("panel1yesno")->currentText(), QStringLiteral("YES"));
        QVERIFY(w.shown("panel1"));
        QCOMPARE(w.control<QDateEdit>("dtpDelivery")->date(), QDate(2024, 3, 2));
        QCOMPARE(w.control<QComboBox>("cbDeliveryMethod")->currentText(),
                 QStringLiteral("REGULAR POST"));
        for (const char *line : {"panel2", "panel3", "panel4", "panel5"}) {
            QCOMPARE(w.control<QComboBox>(qPrintable(QString::fromLatin1(line) + "yesno"))
                         ->currentText(),
                     QStringLiteral("NO"));
            QVERIFY2(!w.shown(line), line);
        }
        for (const char *date : {"dtpPaid", "dtpWarning", "dtpReminder", "dtpFinalReminder"})
            QCOMPARE(w.control<QDateEdit>(date)->date(), EditFixture::today());
        QCOMPARE(w.control<QComboBox>("cbPaidMethod")->currentIndex(), -1);
        QCOMPARE(w.control<QComboBox>("cbWarningMethod")->currentIndex(), -1);
        for (const char *box : {"edAmount", "edPercent", "edLetter", "edDiscount"}) {
            QCOMPARE(w.control<QLineEdit>(box)->text(), QStringLiteral("0"));
            QVERIFY2(!w.shown(box), box);
        }
        for (const char *tick : {"cbAmount", "cbPercent", "cbLetter", "cbDiscount"}) {
            QVERIFY(!w.control<QCheckBox>(tick)->isChecked());
            QVERIFY(!w.shown(tick));
        }

        // YES shows a line's panel, NO hides it again.
        w.choose("panel2yesno", 1);
        QVERIFY(w.shown("panel2"));
        w.choose("panel1yesno", 0);
        QVERIFY(!w.shown("panel1"));
        w.press("btnCancelEditInvForm");
    });
    // CANCEL stores nothing.
    QCOMPARE(w.f.stored(), w.f.invoice);
    QCOMPARE(w.updated.count(), 0);
}

void TestInvoiceEditDialog::vatShownOnlyWhenItApplies_data()
{
    QTest::addColumn<bool>("vat");
    QTest::newRow("VAT registered") << true;
    QTest::newRow("not registered") << false;
}

void TestInvoiceEditDialog::vatShownOnlyWhenItApplies()
{
    QFETCH(bool, vat);
    Window w(vat);
    w.run([&] {
        // Both VAT labels follow the session's registration, shown only when it is registered.
        QCOMPARE(w.shown("lblVAT"), vat);
        QCOMPARE(w.shown("lblVATCaption"), vat);
        w.press("btnCancelEditInvForm");
    });
    QCOMPARE(w.f.session.vatRegistered(), vat);
}

void TestInvoiceEditDialog::armingTheAmountRow_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<Money>("stored");
    // The stored 100000 reads back as 10. One press arms the row and adds the typed 15, giving 25.
    // A second press disarms it, hides the box and drops the 15, leaving 10.
    QTest::newRow("armed once: 10 + 15") << 1 << Money::fromDouble(25);
    QTest::newRow("armed and disarmed: nothing added") << 2 << Money::fromDouble(10);
}

void TestInvoiceEditDialog::armingTheAmountRow()
{
    QFETCH(int, presses);
    Window w;
    // The charge is stored before run, so prepare loads 10 into the window.
    w.f.store("InvAdditionalCharges1 = 100000");
    const int result = w.run([&] {
        w.press("btnSaveAmount");
        QVERIFY(w.shown("edAmount"));
        QVERIFY(w.control<QCheckBox>("cbAmount")->isChecked());
        w.type("edAmount", "15");
        if (presses == 2) {
            w.press("btnSaveAmount");
            QVERIFY(!w.shown("edAmount"));
            QVERIFY(!w.control<QCheckBox>("cbAmount")->isChecked());
        }
        w.press("btnUpdateInvoice");
    });
    // A clean update accepts the window with no message and signals the list once.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(w.prompt.messages().isEmpty());
    QTEST(w.f.stored().fixedCharges, "stored");
    QCOMPARE(w.updated.count(), 1);
}

void TestInvoiceEditDialog::inputErrorsKeepTheWindowOpen_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("message");

    // A blank discount counts as two errors, a negative one as one. The count goes into the
    // message's wording.
    QTest::newRow("blank discount") << Steps([](Window &w) {
        w.press("btnSaveDiscount");
        w.type("edDiscount", "");
    }) << "There are 2 errors.\rPlease correct and try again.";
    QTest::newRow("negative discount") << Steps([](Window &w) {
        w.press("btnSaveDiscount");
        w.type("edDiscount", "-3");
    }) << "There is 1 error.\rPlease correct and try again.";
    // Refused even for an invoice already past its due date.
    QTest::newRow("delivered after the due date")
        << Steps([](Window &w) { w.control<QDateEdit>("dtpDelivery")->setDate(QDate(2024, 4, 1)); })
        << "There is 1 error.\rPlease correct and try again.";
    // PAID set to YES with no method is one error. A paid date of 1 Mar, before the 2 Mar
    // delivery, is the second.
    QTest::newRow("paid without method, delivered after paid") << Steps([](Window &w) {
        w.choose("panel2yesno", 1);
        w.control<QDateEdit>("dtpPaid")->setDate(QDate(2024, 3, 1));
    }) << "There are 2 errors.\rPlease correct and try again.";
}

void TestInvoiceEditDialog::inputErrorsKeepTheWindowOpen()
{
    QFETCH(Steps, steps);
    QFETCH(QString, message);
    Window w;
    const int result = w.run([&] {
        steps(w);
        w.press("btnUpdateInvoice");
        QVERIFY(w.form.isVisible());
    });
    // -2 shows that Update left the window open. The invoice stays as it was, no signal is sent,
    // no file is written, and the count arrives as information rather than as an error.
    QCOMPARE(result, -2);
    QCOMPARE(w.prompt.messages(), QStringList{message});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Information);
    QCOMPARE(w.f.stored(), w.f.invoice);
    QCOMPARE(w.updated.count(), 0);
    QVERIFY(!QFile::exists(w.f.invoiceFile()));
}

void TestInvoiceEditDialog::finalReminderStoresItsDateAndDocument()
{
    Window w;
    const int result = w.run([&] {
        w.choose("panel4yesno", 1);
        w.control<QDateEdit>("dtpReminder")->setDate(QDate(2024, 4, 2));
        w.choose("panel5yesno", 1);
        QVERIFY(w.shown("panel5"));
        w.control<QDateEdit>("dtpFinalReminder")->setDate(QDate(2024, 4, 9));
        w.press("btnUpdateInvoice");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(w.prompt.messages().isEmpty());
    QCOMPARE(w.updated.count(), 1);
    const InvoiceRecord stored = w.f.stored();
    QVERIFY(stored.finalReminded);
    QCOMPARE(stored.finalReminderDate, QDate(2024, 4, 9));
    QCOMPARE(stored.reminderDate, QDate(2024, 4, 2));
    const QString text = pdfText(w.f.invoiceFile());
    QVERIFY(text.contains(QStringLiteral("FINAL")));
    QVERIFY(text.contains(QStringLiteral("REMINDER")));
    QVERIFY(text.contains(QStringLiteral("Pay NOW")));
    QVERIFY(!text.contains(QStringLiteral("OVERDUE")));
}

void TestInvoiceEditDialog::saveFailureKeepsTheWindowOpen()
{
    Window w;
    // The fixture refuses database writes, so the save after Update fails.
    w.f.refuseWrites();
    const int result = w.run([&] {
        w.choose("panel2yesno", 1);
        w.choose("cbPaidMethod", 2);
        w.press("btnUpdateInvoice");
        // After the failed save the window stays open with the user's YES still chosen. Only
        // Cancel closes it, giving Rejected, and the error carries code EI791.
        QVERIFY(w.form.isVisible());
        QCOMPARE(w.control<QComboBox>("panel2yesno")->currentText(), QStringLiteral("YES"));
        w.press("btnCancelEditInvForm");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(w.prompt.messages(), QStringList{"Error saving invoice data [EI791]"});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    QCOMPARE(w.f.stored(), w.f.invoice);
    QCOMPARE(w.updated.count(), 0);
    QVERIFY(!QFile::exists(w.f.invoiceFile()));
}

void TestInvoiceEditDialog::unreadableRateKeepsTheInput()
{
    // The session rate 17,5 cannot be read, so a percentage charge cannot be worked out.
    Window w(true, QStringLiteral("17,5"));
    const int result = w.run([&] {
        w.press("btnSavePercent");
        w.type("edPercent", "10");
        w.press("btnUpdateInvoice");
        // The error keeps the armed percent row and its typed 10, so nothing entered is lost and
        // the window stays open.
        QVERIFY(w.form.isVisible());
        QVERIFY(w.control<QCheckBox>("cbPercent")->isChecked());
        QCOMPARE(w.control<QLineEdit>("edPercent")->text(), QStringLiteral("10"));
    });
    QCOMPARE(result, -2);
    QCOMPARE(w.prompt.messages(), QStringList{unreadableRateMessage("17,5")});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    QCOMPARE(w.f.stored(), w.f.invoice);
}

void TestInvoiceEditDialog::clearButtonsAskFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("yes");

    // Each clear button is paired with its question and the invoices column it zeroes. Each one
    // runs twice, answered Yes and No.
    const struct
    {
        const char *button, *question, *field;
    } rows[] = {
        {"btnclearamount", "ZERO additional CHARGES: Are You Sure?", "InvAdditionalCharges1"},
        {"btnclearpercent", "ZERO percentage CHARGES: Are You Sure?", "InvAdditionalCharges2"},
        {"btnclearcharges", "ZERO other CHARGES: Are You Sure?", "InvAdditionalCharges3"},
        {"btncleardiscount", "ZERO the DISCOUNT: Are You Sure?", "InvDiscountTotal"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s yes", row.button) << row.button << row.question << row.field << true;
        QTest::addRow("%s no", row.button) << row.button << row.question << row.field << false;
    }
}

void TestInvoiceEditDialog::clearButtonsAskFirst()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, field);
    QFETCH(bool, yes);
    Window w;
    // Every charge column starts non-zero and the discount flag starts set, so a Yes visibly
    // zeroes the chosen column.
    w.f.store("InvAdditionalCharges1 = 100000, InvAdditionalCharges2 = 50000, "
              "InvAdditionalCharges3 = 25000, InvDiscountTotal = -50000, InvDiscountedYN = 1");
    // The column is read straight from the database, since the clear acts on the stored row rather
    // than on the window's fields.
    const qint64 before =
        w.f.db.scalar(QStringLiteral("SELECT %1 FROM invoices").arg(field)).toLongLong();
    w.prompt.answer(yes ? Answer::Yes : Answer::No);
    w.run([&] {
        // Usable while a paid invoice is current.
        w.form.setInvoicePaid(true);
        w.press(qPrintable(button));
        // The amount shown stays as it was when the window opened.
        QCOMPARE(w.control<QLabel>("lblCharges1")->text(), Money::fromDouble(10).toString());
        w.press("btnCancelEditInvForm");
    });
    const QList<ScriptedPrompt::Call> calls = w.prompt.messageCalls();
    QCOMPARE(calls.first().request.text, question);
    QCOMPARE(calls.first().request.kind, MessageKind::Confirmation);
    QCOMPARE(calls.first().request.buttons, MessageButtons::YesNo);
    const qint64 after =
        w.f.db.scalar(QStringLiteral("SELECT %1 FROM invoices").arg(field)).toLongLong();
    // Yes zeroes the column and reports ClearDone as information. No leaves the value that was
    // read before.
    if (yes) {
        QCOMPARE(w.prompt.messages(), (QStringList{question, ClearDone}));
        QCOMPARE(calls.last().request.kind, MessageKind::Information);
        QCOMPARE(after, 0);
        // Closing tells the list that the invoice changed.
        QCOMPARE(w.updated.count(), 1);
    } else {
        QCOMPARE(w.prompt.messages(), QStringList{question});
        QCOMPARE(after, before);
        QCOMPARE(w.updated.count(), 0);
    }
    // The discount flag drops only when the discount itself is cleared with Yes; the other clears
    // leave it set.
    QCOMPARE(w.f.db.scalar("SELECT InvDiscountedYN FROM invoices").toBool(),
             !(yes && button == QLatin1String("btncleardiscount")));
    // No clear writes a document.
    QVERIFY(!QFile::exists(w.f.invoiceFile()));
}

void TestInvoiceEditDialog::latePaymentStart_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestInvoiceEditDialog::latePaymentStart()
{
    QFETCH(bool, yes);
    Window w;
    w.prompt.answer(yes ? Answer::Yes : Answer::No);
    // Yes stores latePaid, emits latePaymentStarted and accepts the window. No changes nothing and
    // leaves it open, so run reports -2.
    const int result = w.run([&] { w.press("btnLatePayment"); });
    QCOMPARE(w.prompt.messages(), QStringList{"INVOICE LATE PAYMENTS\r\r"
                                              "The late payments system is designed\r"
                                              "to manage invoices that are over due\r"
                                              "and need penalty payments to be added.\r\r"
                                              "Initiate process: Are you sure?\r"});
    QCOMPARE(w.prompt.messageCalls().first().request.buttons, MessageButtons::YesNo);
    QCOMPARE(result, yes ? int(QDialog::Accepted) : -2);
    QCOMPARE(w.f.stored().latePaid, yes);
    QCOMPARE(w.lateStarted.count(), yes ? 1 : 0);
}

void TestInvoiceEditDialog::documentButtonsFollowThePaidState()
{
    Window w;
    // prepare is called directly, without run, because only the enabled state of the buttons is
    // checked.
    QVERIFY(w.form.prepare());
    w.form.setInvoicePaid(true);
    // A paid invoice's document can still be written again.
    QVERIFY(w.control<QPushButton>("btnUpdateInvoice")->isEnabled());
    // Of the buttons checked, only INITIATE LATE PAYMENT follows the paid state. It is disabled
    // while paid and enabled again once unpaid.
    QVERIFY(!w.control<QPushButton>("btnLatePayment")->isEnabled());
    for (const char *clear : {"btnclearamount", "btnclearpercent", "btnclearcharges",
                              "btncleardiscount", "btnCancelEditInvForm"})
        QVERIFY(w.control<QPushButton>(clear)->isEnabled());
    w.form.setInvoicePaid(false);
    QVERIFY(w.control<QPushButton>("btnUpdateInvoice")->isEnabled());
    QVERIFY(w.control<QPushButton>("btnLatePayment")->isEnabled());
}

// A paid invoice's details stay as stored, but UPDATE PDF writes its
// document again: the reminder variant its stored flags choose, stamped paid.
void TestInvoiceEditDialog::paidInvoiceGetsItsDocumentAgain()
{
    Window w;
    // The stored row is paid by method 2 on 5 Apr 2024 and carries a reminder from 1 Apr. Those
    // stored flags, not the window's choices, decide the document.
    w.f.store("InvPaidYN = 1, InvPaidDate = '2024-04-05', InvPaidMethodID = 2, "
              "InvReminderYN = 1, InvReminderDate = '2024-04-01'");
    const InvoiceRecord before = w.f.stored();
    const int result = w.run([&] {
        w.form.setInvoicePaid(true);
        // What is typed is not stored for a paid invoice.
        w.choose("panel2yesno", 0);
        w.choose("panel1yesno", 0);
        w.press("btnUpdateInvoice");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(), QStringList{PaidDocumentWritten});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Information);
    QCOMPARE(w.f.stored(), before);
    const QString text = pdfText(w.f.invoiceFile());
    QVERIFY2(text.contains(QStringLiteral("ACME WIDGETS")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("OVERDUE")));
    QVERIFY(text.contains(QStringLiteral("PAID")));
}

QTEST_MAIN(TestInvoiceEditDialog)
#include "tst_invoiceeditdialog.moc"
