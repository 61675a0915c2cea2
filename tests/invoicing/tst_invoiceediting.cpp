/*
 * Tests the invoice editing window's logic from the outside, at two levels. The free functions
 * load, countErrors and errorMessage are checked on plain values. InvoiceEditor is checked against
 * an EditFixture database: open fills the facts and the input, and then update, clear or
 * startLatePayment writes the record, and update also writes the PDF. Stored sums are read back as
 * Money, and the fixture's SQL setups write them as counts of 1/10000 pound. Every editor test
 * opens before it updates or clears, and most also check that a refused step leaves the stored
 * record and the document untouched.
 */
#include "editfixture.h"
#include "invoicing/invoiceediting.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicestore.h"
#include "pdfreadback.h"

#include <QFile>
#include <QtTest>

#include <functional>

using namespace InvoiceEditing;
using Edit = std::function<void(InvoiceEditInput &)>;
// Registering the callable and the Clear enum as metatypes lets QTest data columns hold them, so
// each data row can hand a different change to one shared test body.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(InvoiceEditing::Clear)

namespace {

// Whole pounds as Money; the SQL setups below write the same sums as counts, so 100000 there
// equals pounds(10) here.
Money pounds(double units)
{
    return Money::fromDouble(units);
}

// The input of the fixture's invoice as the window opens it, changed by edit.
InvoiceEditInput opened(const Edit &edit = {})
{
    // Only the delivery line is set, delivered on 2 March by method 0; countsErrors measures its
    // due date and paid dates against that delivery.
    InvoiceRecord stored;
    stored.delivered = true;
    stored.deliveryDate = QDate(2024, 3, 2);
    stored.deliveryMethod = 0;
    InvoiceEditInput in = load(stored, EditFixture::today());
    // An empty edit leaves the loaded input as it is, which is the zero-error baseline row.
    if (edit)
        edit(in);
    return in;
}

QString pdfText(const QString &file)
{
    // Joining the pages lets one contains() call search the whole document.
    return PdfReadback::pagesText(file).join(QLatin1Char('\n'));
}

} // namespace

// Each slot that has a _data twin runs once for every row the twin adds and fetches its columns by
// name; the editor tests each build their own EditFixture, so no state carries over between them.
class TestInvoiceEditing : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheStoredState();
    void openingRefused_data();
    void openingRefused();
    void countsErrors_data();
    void countsErrors();
    void errorMessage_data();
    void errorMessage();
    void storesChargesDiscountAndVat_data();
    void storesChargesDiscountAndVat();
    void percentageThenDiscount();
    void statusLinesWriteTheirFields();
    void documentFollowsTheReminders_data();
    void documentFollowsTheReminders();
    void unreadableRateStoresNothing_data();
    void unreadableRateStoresNothing();
    void storeFailuresLeaveTheRecord();
    void documentFailureKeepsTheRecord();
    void paymentUnderTheUnpaidFilter();
    void clearsOneAmount_data();
    void clearsOneAmount();
    void latePaymentFlag_data();
    void latePaymentFlag();
};

// open must fill the facts from invoice 1001, load the status lines and charge rows, and copy the
// settings' VAT state into the session in either direction.
void TestInvoiceEditing::opensWithTheStoredState()
{
    EditFixture f;
    // Cleared first, so the check below shows that open sets the flag and did not simply find it
    // already set.
    f.session.setVatRegistered(false);
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    const Outcome opened = editor.open(&facts, &in);
    QVERIFY2(opened.ok(), qPrintable(opened.message()));

    QCOMPARE(facts.number, QStringLiteral("1001"));
    QCOMPARE(facts.date, QDate(2024, 3, 1));
    QCOMPARE(facts.overdueDate, QDate(2024, 3, 31));
    QCOMPARE(facts.customer, QStringLiteral("ACME WIDGETS"));
    QCOMPARE(facts.venue, QStringLiteral("TOWN HALL"));
    QVERIFY(facts.subject.startsWith(QStringLiteral("PIANO LESSON")));
    QCOMPARE(facts.sessions, 2);
    QCOMPARE(facts.cost, pounds(100));
    QCOMPARE(facts.expenses, pounds(20));
    // 24 is 20 % of cost 100 plus expenses 20, the rate that the other VAT figures in these tests
    // also follow.
    QCOMPARE(facts.vat, pounds(24));
    // The settings' VAT number reaches the session's flag.
    QVERIFY(facts.vatApplies);
    QVERIFY(f.session.vatRegistered());

    // Delivered and unpaid: only the delivery line is YES; the others show
    // today and no method.
    QCOMPARE(in.delivery, (StatusLine{true, QDate(2024, 3, 2), 0}));
    // A NO line still carries today's date and InvoiceMethods::None, not an empty date.
    const StatusLine no{false, EditFixture::today(), InvoiceMethods::None};
    QCOMPARE(in.paid, no);
    QCOMPARE(in.warning, no);
    QCOMPARE(in.reminder, no);
    QCOMPARE(in.finalReminder, no);
    // Each charge row opens disarmed with the text "0", so nothing is added until a row is armed.
    for (const ChargeRow &row : {in.amount, in.percentage, in.other, in.discount})
        QCOMPARE(row, (ChargeRow{false, QStringLiteral("0")}));

    // This fixture has no VAT number, and the flag is set to true beforehand, so it only comes
    // back false if open clears it.
    EditFixture plain(false);
    InvoiceEditor plainEditor(&plain.data(), &plain.session, plain.db.path());
    plain.session.setVatRegistered(true);
    QVERIFY(plainEditor.open(&facts, &in).ok());
    QVERIFY(!facts.vatApplies);
    QVERIFY(!plain.session.vatRegistered());
}

void TestInvoiceEditing::openingRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    // An empty table is refused with NoInvoices before any lookup.
    QTest::newRow("no invoices") << "DELETE FROM invoices" << NoInvoices;
    // The number finds the invoice, but its customer is gone from the join.
    QTest::newRow("customer deleted") << "DELETE FROM customer" << NotFound;
}

void TestInvoiceEditing::openingRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    EditFixture f;
    f.db.exec(sql);
    // The refresh makes the invoices table see the deleted rows before the editor reads it.
    QVERIFY(f.data().invoices()->refresh());
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    const Outcome opened = editor.open(&facts, &in);
    QVERIFY(!opened.ok());
    QCOMPARE(opened.message(), message);
    // A refused open must not leave the details dataset open behind it.
    QVERIFY(!f.data().invoiceDetails()->isOpen());
}

// Each row changes the loaded input and gives the expected count; countsErrors measures dates
// against a due date of 31 March.
void TestInvoiceEditing::countsErrors_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("errors");

    QTest::newRow("as opened") << Edit() << 0;
    QTest::newRow("delivery without method")
        << Edit([](auto &in) { in.delivery.method = -1; }) << 1;
    // A later delivery counts as a fault; delivery on the due date itself does not.
    QTest::newRow("delivery after the due date")
        << Edit([](auto &in) { in.delivery.date = QDate(2024, 4, 1); }) << 1;
    QTest::newRow("delivery on the due date")
        << Edit([](auto &in) { in.delivery.date = QDate(2024, 3, 31); }) << 0;
    QTest::newRow("paid without method") << Edit([](auto &in) {
        in.paid = {true, QDate(2024, 3, 5), -1};
    }) << 1;
    // Paid on 1 March, a day before the 2 March delivery: the method 2 is valid, so the order is
    // the single fault.
    QTest::newRow("delivered after paid") << Edit([](auto &in) {
        in.paid = {true, QDate(2024, 3, 1), 2};
    }) << 1;
    // With delivery off, the paid date is not compared with anything, so even 1 January passes.
    QTest::newRow("paid, not delivered, any date") << Edit([](auto &in) {
        in.delivery.yes = false;
        in.paid = {true, QDate(2024, 1, 1), 2};
    }) << 0;
    // The 7-day reminder needs a method, as delivery and payment do; its loaded method is None, so
    // ticking it alone is one fault.
    QTest::newRow("7-day reminder without method")
        << Edit([](auto &in) { in.warning.yes = true; }) << 1;
    QTest::newRow("reminders need no method") << Edit([](auto &in) {
        in.reminder.yes = true;
        in.finalReminder.yes = true;
    }) << 0;

    // Blank text, spaces, zero, letters, five decimals and a decimal comma are all refused as an
    // amount, and each costs exactly one error.
    for (const char *text : {"", "  ", "0", "0.00", "abc", "1.23456", "12,5"})
        QTest::addRow("amount \"%s\"", text) << Edit([t = QString::fromLatin1(text)](auto &in) {
            in.amount = {true, t};
        }) << 1;
    // The surrounding spaces are accepted, and so is a negative amount.
    QTest::newRow("negative amount") << Edit([](auto &in) { in.amount = {true, " -5.50 "}; }) << 0;
    // A fractional "1.5" fails like zero or letters, while the row below accepts a negative whole
    // number.
    for (const char *text : {"", "0", "1.5", "ten"})
        QTest::addRow("percentage \"%s\"", text) << Edit([t = QString::fromLatin1(text)](auto &in) {
            in.percentage = {true, t};
        }) << 1;
    QTest::newRow("negative percentage") << Edit([](auto &in) {
        in.percentage = {true, "-10"};
    }) << 0;
    QTest::newRow("other charge unreadable") << Edit([](auto &in) {
        in.other = {true, "x1"};
    }) << 1;

    // The discount counts each of its faults: a blank box is two.
    QTest::newRow("blank discount") << Edit([](auto &in) { in.discount = {true, " "}; }) << 2;
    // Unlike the charges, the discount refuses a negative value, and zero counts as one fault
    // here, not two.
    QTest::newRow("negative discount") << Edit([](auto &in) { in.discount = {true, "-3"}; }) << 1;
    QTest::newRow("zero discount") << Edit([](auto &in) { in.discount = {true, "0"}; }) << 1;
    QTest::newRow("discount not a number") << Edit([](auto &in) {
        in.discount = {true, "5p"};
    }) << 1;
    QTest::newRow("discount") << Edit([](auto &in) { in.discount = {true, "5"}; }) << 0;
    // The rows keep their loaded yes = false, so even empty texts raise no error.
    QTest::newRow("disarmed rows are not read") << Edit([](auto &in) {
        in.amount.text = in.percentage.text = in.other.text = in.discount.text = "";
    }) << 0;
    // Tally: late delivery with no method 2, paid before delivery with no method 2, warning 1,
    // amount 1, percentage 1, other 1, blank discount 2, for 10 in all; a paid date after the due
    // date adds nothing.
    QTest::newRow("every fault at once") << Edit([](auto &in) {
        in.delivery = {true, QDate(2024, 4, 5), -1};
        in.paid = {true, QDate(2024, 4, 1), -1};
        in.warning = {true, QDate(2024, 4, 1), -1};
        in.amount = {true, ""};
        in.percentage = {true, "0"};
        in.other = {true, "?"};
        in.discount = {true, ""};
    }) << 10;
}

void TestInvoiceEditing::countsErrors()
{
    QFETCH(Edit, edit);
    QFETCH(int, errors);
    // 31 March is the due date passed in, the same overdue date that the fixture's invoice opens
    // with.
    QCOMPARE(countErrors(opened(edit), QDate(2024, 3, 31)), errors);
}

void TestInvoiceEditing::errorMessage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    // The two sentences are separated by "\r", and only a count of 1 takes the singular.
    QTest::newRow("one") << 1 << "There is 1 error.\rPlease correct and try again.";
    QTest::newRow("two") << 2 << "There are 2 errors.\rPlease correct and try again.";
    QTest::newRow("ten") << 10 << "There are 10 errors.\rPlease correct and try again.";
}

void TestInvoiceEditing::errorMessage()
{
    QFETCH(int, count);
    QFETCH(QString, message);
    QCOMPARE(InvoiceEditing::errorMessage(count), message);
}

// setup is an SQL SET fragment applied to the stored invoice before the editor opens it; the
// expected sums assume cost 100, expenses 20 and 20 % VAT unless setup changes them.
void TestInvoiceEditing::storesChargesDiscountAndVat_data()
{
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Money>("fixed");
    QTest::addColumn<Money>("percentage");
    QTest::addColumn<Money>("other");
    QTest::addColumn<Money>("discount");
    QTest::addColumn<Money>("vatTotal");

    // The stored 10 plus the armed 15 gives 25 fixed; VAT is 20 % of 100 + 20 + 25 = 145, which is
    // 29.
    QTest::newRow("amount 15 on 10")
        << true << "InvAdditionalCharges1 = 100000" << Edit([](auto &in) {
               in.amount = {true, "15"};
           })
        << pounds(25) << Money() << Money() << Money() << pounds(29);
    // 10 % of 120 gives 12; VAT is 20 % of 132, which is 26.40.
    QTest::newRow("percentage 10 at 20 % VAT")
        << true << "InvAdditionalCharges1 = 0" << Edit([](auto &in) {
               in.percentage = {true, "10"};
           })
        << Money() << pounds(12) << Money() << Money() << pounds(26.4);
    // The percentage is taken over the fixed charge just added and the other
    // charges as stored.
    QTest::newRow("amount, percentage and other together")
        << true << "InvAdditionalCharges3 = 50000" << Edit([](auto &in) {
               // Trace: fixed 10; percentage 10 % of 100 + 20 + 10 + 5 = 13.50; other 5 − 2.50 =
               // 2.50; VAT 20 % of 146 = 29.20.
               in.amount = {true, "10"};
               in.percentage = {true, "10"};
               in.other = {true, "-2.5"};
           })
        << pounds(10) << pounds(13.5) << pounds(2.5) << Money() << pounds(29.2);
    // No charge row is armed, yet update still recomputes VAT over the held discount: 20 % of 100
    // − 5 = 95 gives 19.
    QTest::newRow("payment only, discount -5")
        << true << "InvExpensesTotal = 0, InvDiscountTotal = -50000, InvDiscountedYN = 1"
        << Edit([](auto &in) {
               in.paid = {true, EditFixture::today(), 2};
           })
        << Money() << Money() << Money() << pounds(-5) << pounds(19);
    // Odd pence stay as worked out, not rounded to pence.
    QTest::newRow("VAT to 1/10000") << true << "InvCostTotal = 1000100, InvExpensesTotal = 0"
                                    << Edit([](auto &in) { in.reminder.yes = true; }) << Money()
                                    << Money() << Money() << Money() << Money::fromCount(200020);
    // Without VAT the stored 24 is replaced by zero, while the discount is still written as −5.
    QTest::newRow("without VAT") << false << "InvVATTotal = 240000" << Edit([](auto &in) {
        in.discount = {true, "5"};
    }) << Money() << Money() << Money()
                                 << pounds(-5) << Money();
}

void TestInvoiceEditing::storesChargesDiscountAndVat()
{
    QFETCH(bool, vat);
    QFETCH(QString, setup);
    QFETCH(Edit, edit);
    EditFixture f(vat);
    // The setup is written before open, so the editor reads the changed record.
    f.store(setup);
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    edit(in);
    const InvoiceEditor::UpdateResult result = editor.update(in);
    // The message is compared first, so a refused update shows its own text in the failure.
    QCOMPARE(result.message, QString());
    QVERIFY(result.step == InvoiceEditor::Update::Stored);

    const InvoiceRecord stored = f.stored();
    QTEST(stored.fixedCharges, "fixed");
    QTEST(stored.percentageCharges, "percentage");
    QTEST(stored.otherCharges, "other");
    QTEST(stored.discountTotal, "discount");
    QTEST(stored.vatTotal, "vatTotal");
    // The discounted flag follows the stored total, not whether the discount row was armed.
    QCOMPARE(stored.discounted, !stored.discountTotal.isZero());
    // A stored update also writes the document.
    QVERIFY(QFile::exists(f.invoiceFile()));
}

// Three updates, each after a fresh open, show that stored charges persist and that discounts
// accumulate.
void TestInvoiceEditing::percentageThenDiscount()
{
    EditFixture f;
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    in.percentage = {true, "10"};
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    QCOMPARE(f.stored().percentageCharges, pounds(12));
    QCOMPARE(f.stored().vatTotal, pounds(26.4));

    // Reopening disarms the percentage row, so the next update keeps the stored 12 and does not
    // add 10 % a second time.
    QVERIFY(editor.open(&facts, &in).ok());
    QCOMPARE(in.percentage, ChargeRow()); // every opening disarms the rows
    in.discount = {true, "5"};
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    const InvoiceRecord stored = f.stored();
    QCOMPARE(stored.percentageCharges, pounds(12));
    QCOMPARE(stored.discountTotal, pounds(-5));
    QVERIFY(stored.discounted);
    // 20 % of 100 + 20 + 12 − 5 = 127 gives 25.40.
    QCOMPARE(stored.vatTotal, pounds(25.4));

    // A further discount adds to the one held.
    QVERIFY(editor.open(&facts, &in).ok());
    // The −5 held plus a new 5 − 3 discount becomes −8.
    in.discount = {true, "3"};
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    QCOMPARE(f.stored().discountTotal, pounds(-8));
}

// Every status line is written to its own fields, and then each NO line resets them.
void TestInvoiceEditing::statusLinesWriteTheirFields()
{
    EditFixture f;
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    in.delivery = {true, QDate(2024, 3, 3), 2};
    in.paid = {true, QDate(2024, 4, 8), 1};
    in.warning = {true, QDate(2024, 3, 24), 1};
    // The reminder lines carry method −1, and only their flags and dates are checked in the
    // record.
    in.reminder = {true, QDate(2024, 4, 1), -1};
    in.finalReminder = {true, QDate(2024, 4, 9), -1};
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    InvoiceRecord stored = f.stored();
    QCOMPARE(stored.delivered, true);
    QCOMPARE(stored.deliveryDate, QDate(2024, 3, 3));
    QCOMPARE(stored.deliveryMethod, 2);
    QCOMPARE(stored.paid, true);
    QCOMPARE(stored.paidDate, QDate(2024, 4, 8));
    QCOMPARE(stored.paidMethod, 1);
    QCOMPARE(stored.warned, true);
    QCOMPARE(stored.warningDate, QDate(2024, 3, 24));
    QCOMPARE(stored.warningMethod, 1);
    QCOMPARE(stored.reminded, true);
    QCOMPARE(stored.reminderDate, QDate(2024, 4, 1));
    QCOMPARE(stored.finalReminded, true);
    QCOMPARE(stored.finalReminderDate, QDate(2024, 4, 9));
    // Reopening loads the final reminder line back as stored, method −1 included.
    QCOMPARE(editor.open(&facts, &in).ok(), true);
    QCOMPARE(in.finalReminder, (StatusLine{true, QDate(2024, 4, 9), -1}));

    // Each NO writes No, the unset date and no method.
    in.delivery.yes = in.paid.yes = in.warning.yes = in.reminder.yes = in.finalReminder.yes = false;
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    stored = f.stored();
    // A NO line writes 2000-01-01 as its date, not today.
    const QDate unset(2000, 1, 1);
    QVERIFY(!stored.delivered && !stored.paid && !stored.warned && !stored.reminded &&
            !stored.finalReminded);
    for (const QDate &date : {stored.deliveryDate, stored.paidDate, stored.warningDate,
                              stored.reminderDate, stored.finalReminderDate})
        QCOMPARE(date, unset);
    for (int method : {stored.deliveryMethod, stored.paidMethod, stored.warningMethod})
        QCOMPARE(method, -1);
    // Fields the window does not own stay as they were.
    QCOMPARE(stored.number, QStringLiteral("1001"));
    QCOMPARE(stored.date, QDate(2024, 3, 1));
    QCOMPARE(stored.overdueDate, QDate(2024, 3, 31));
    QCOMPARE(stored.costTotal, pounds(100));
}

// Each row lists words that the written PDF must contain and words it must not contain.
void TestInvoiceEditing::documentFollowsTheReminders_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("plain") << Edit() << QStringList{"INVOICE", "Pay Before:"}
                           << QStringList{"OVERDUE", "FINAL", "PAID WITH"};
    QTest::newRow("overdue") << Edit([](auto &in) { in.reminder.yes = true; })
                             << QStringList{"OVERDUE", "Pay Before:"}
                             << QStringList{"FINAL", "PAID"};
    // The final reminder replaces the overdue wording: OVERDUE is absent even though the reminder
    // is also set.
    QTest::newRow("final reminder over overdue") << Edit([](auto &in) {
        in.reminder.yes = true;
        in.finalReminder.yes = true;
    }) << QStringList{"FINAL", "REMINDER", "Pay NOW", "PLEASE NOTE:"}
                                                 << QStringList{"OVERDUE", "PAID"};
    // The stamp follows the window's paid choice.
    QTest::newRow("plain, paid") << Edit([](auto &in) {
        in.paid = {true, QDate(2024, 4, 9), 0};
    }) << QStringList{"PAID WITH", "THANKS"}
                                 << QStringList{"OVERDUE"};
    // Paid on a final reminder drops the PLEASE NOTE: block but keeps FINAL.
    QTest::newRow("final reminder, paid") << Edit([](auto &in) {
        in.finalReminder.yes = true;
        in.paid = {true, QDate(2024, 4, 9), 0};
    }) << QStringList{"FINAL", "PAID", "WITH", "THANKS"}
                                          << QStringList{"PLEASE NOTE:"};
}

void TestInvoiceEditing::documentFollowsTheReminders()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    EditFixture f;
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    // A default Edit holds no callable, so the plain row skips the call.
    if (edit)
        edit(in);
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);
    const QString text = pdfText(f.invoiceFile());
    // Every variant must still show the invoice number.
    QVERIFY(text.contains(QStringLiteral("1001")));
    for (const QString &word : present)
        QVERIFY2(text.contains(word), qPrintable(word));
    for (const QString &word : absent)
        QVERIFY2(!text.contains(word), qPrintable(word));
}

// Each text is a VAT rate that the update cannot read as a number.
void TestInvoiceEditing::unreadableRateStoresNothing_data()
{
    QTest::addColumn<QString>("rate");
    QTest::newRow("letters") << "abc";
    QTest::newRow("decimal comma") << "17,5";
    QTest::newRow("blank") << "";
}

void TestInvoiceEditing::unreadableRateStoresNothing()
{
    QFETCH(QString, rate);
    // The fixture's second argument is the VAT rate text.
    EditFixture f(true, rate);
    f.store("InvAdditionalCharges1 = 100000");
    const InvoiceRecord before = f.stored();
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    in.paid = {true, EditFixture::today(), 0};
    in.amount = {true, "5"};

    // With VAT on, the rate is read before anything is stored, so update stops at RateUnreadable.
    const InvoiceEditor::UpdateResult result = editor.update(in);
    QVERIFY(result.step == InvoiceEditor::Update::RateUnreadable);
    QCOMPARE(result.message, unreadableRateMessage(rate));
    QVERIFY(result.message.contains(QStringLiteral("Rate:")));
    // clear reads the same rate and refuses with the same message.
    const Outcome clearedAmount = editor.clear(Clear::Amount);
    QCOMPARE(clearedAmount.message(), unreadableRateMessage(rate));
    // Neither call changed the record or wrote a document.
    QCOMPARE(f.stored(), before);
    QVERIFY(!QFile::exists(f.invoiceFile()));

    // Without VAT the rate is never read.
    EditFixture plain(false, rate);
    InvoiceEditor plainEditor(&plain.data(), &plain.session, plain.db.path());
    QVERIFY(plainEditor.open(&facts, &in).ok());
    in.amount = {true, "5"};
    // Without VAT the same bad rate lets the armed 5 be stored.
    QVERIFY(plainEditor.update(in).step == InvoiceEditor::Update::Stored);
    QCOMPARE(plain.stored().fixedCharges, pounds(5));
}

// When the database refuses writes, update, clear and startLatePayment each fail with their own
// message and change nothing.
void TestInvoiceEditing::storeFailuresLeaveTheRecord()
{
    EditFixture f;
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    const InvoiceRecord before = f.stored();
    // Writes are refused only after open, so the opening itself succeeds.
    f.refuseWrites();
    in.paid = {true, EditFixture::today(), 0};
    in.amount = {true, "5"};

    const InvoiceEditor::UpdateResult result = editor.update(in);
    QVERIFY(result.step == InvoiceEditor::Update::SaveFailed);
    QCOMPARE(result.message, SaveFailed);
    // After the failed write the table is back in Browse state, not left editing.
    QCOMPARE(f.data().invoices()->state(), Table::State::Browse);
    QCOMPARE(editor.clear(Clear::Discount).message(), SaveFailed);
    // The late-payment flag reports LateFlagFailed rather than SaveFailed.
    QCOMPARE(editor.startLatePayment().message(), LateFlagFailed);
    QCOMPARE(f.stored(), before);
    QVERIFY(!QFile::exists(f.invoiceFile()));
}

// The record is stored before the document is written, so a failing document still keeps the
// payment.
void TestInvoiceEditing::documentFailureKeepsTheRecord()
{
    EditFixture f;
    // A file where the documents' folder belongs: no document can be written.
    QFile blocker(QDir(f.db.path()).filePath(QStringLiteral("PDF")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    in.paid = {true, EditFixture::today(), 3};

    // update reports DocumentFailed, yet the check below finds paid with method 3 already in the
    // record.
    const InvoiceEditor::UpdateResult result = editor.update(in);
    QVERIFY(result.step == InvoiceEditor::Update::DocumentFailed);
    QCOMPARE(result.message, DocumentFailed);
    QVERIFY(f.stored().paid);
    QCOMPARE(f.stored().paidMethod, 3);
}

// A paid invoice drops out of an unpaid-only list during update; the record and the document must
// still be invoice 1001's.
void TestInvoiceEditing::paymentUnderTheUnpaidFilter()
{
    EditFixture f;
    Table *invoices = f.data().invoices();
    InvoiceRecord other = f.invoice;
    other.number = QStringLiteral("1000");
    QVERIFY(InvoiceStore::append(*invoices, other));
    // The filter keeps only unpaid rows, and locate makes 1001 the current row before the editor
    // opens.
    invoices->setFilterProvider([] { return SqlFilter{QStringLiteral("InvPaidYN = 0"), {}, {}}; });
    QVERIFY(invoices->setFiltered(true));
    QVERIFY(invoices->locate(QStringLiteral("InvNumber"), QStringLiteral("1001")));

    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    in.paid = {true, EditFixture::today(), 0};
    QVERIFY(editor.update(in).step == InvoiceEditor::Update::Stored);

    // Paid, the invoice leaves the list; its own document is the one written.
    QCOMPARE(invoices->recordCount(), 1);
    QCOMPARE(f.db.scalar("SELECT InvPaidYN FROM invoices WHERE InvNumber = '1001'").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT InvPaidYN FROM invoices WHERE InvNumber = '1000'").toInt(), 0);
    QVERIFY(!QFile::exists(QDir(f.db.path()).filePath(QStringLiteral("PDF/INVOICES/inv1000.pdf"))));
    const QString text = pdfText(f.invoiceFile());
    QVERIFY(text.contains(QStringLiteral("PAID WITH")));
}

// Held: cost 100, expenses 20, charges 10 + 5 + 2.50, discount −5 and a stored VAT of 99.99; each
// clear zeroes one sum and leaves the other charges as held.
void TestInvoiceEditing::clearsOneAmount_data()
{
    QTest::addColumn<bool>("vat");
    QTest::addColumn<Clear>("which");
    QTest::addColumn<Money>("fixed");
    QTest::addColumn<Money>("percentage");
    QTest::addColumn<Money>("other");
    QTest::addColumn<Money>("discount");
    QTest::addColumn<Money>("vatTotal");

    // Held: cost 100, expenses 20, charges 10 + 5 + 2.50, discount -5, and a
    // stored VAT of 99.99 that only a recomputation changes.
    QTest::newRow("amount") << true << Clear::Amount << Money() << pounds(5) << pounds(2.5)
                            << pounds(-5) << pounds(24.5);
    // VAT is 20 % of 120 + 10 + 2.50 − 5 = 127.50, which is 25.50.
    QTest::newRow("percentage") << true << Clear::Percentage << pounds(10) << Money() << pounds(2.5)
                                << pounds(-5) << pounds(25.5);
    // VAT is 20 % of 120 + 10 + 5 − 5 = 130, which is 26.
    QTest::newRow("other") << true << Clear::Other << pounds(10) << pounds(5) << Money()
                           << pounds(-5) << pounds(26);
    // VAT is 20 % of 120 + 17.50 = 137.50, which is 27.50.
    QTest::newRow("discount") << true << Clear::Discount << pounds(10) << pounds(5) << pounds(2.5)
                              << Money() << pounds(27.5);
    // Without VAT the held 99.99 is left exactly as it was.
    QTest::newRow("discount without VAT") << false << Clear::Discount << pounds(10) << pounds(5)
                                          << pounds(2.5) << Money() << pounds(99.99);
}

void TestInvoiceEditing::clearsOneAmount()
{
    QFETCH(bool, vat);
    QFETCH(Clear, which);
    EditFixture f(vat);
    // In counts these are 10, 5 and 2.50, a discount of −5, and VAT 99.99.
    f.store("InvAdditionalCharges1 = 100000, InvAdditionalCharges2 = 50000, "
            "InvAdditionalCharges3 = 25000, InvDiscountTotal = -50000, InvDiscountedYN = 1, "
            "InvVATTotal = 999900");
    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    const Outcome cleared = editor.clear(which);
    QVERIFY2(cleared.ok(), qPrintable(cleared.message()));
    const InvoiceRecord stored = f.stored();
    QTEST(stored.fixedCharges, "fixed");
    QTEST(stored.percentageCharges, "percentage");
    QTEST(stored.otherCharges, "other");
    QTEST(stored.discountTotal, "discount");
    QTEST(stored.vatTotal, "vatTotal");
    // Only clearing the discount turns off the discounted flag.
    QCOMPARE(stored.discounted, which != Clear::Discount);
    // Only UPDATE PDF renews the document.
    QVERIFY(!QFile::exists(f.invoiceFile()));
}

// Each row sets the switch that the row names call UNPAID and gives the invoice number expected to
// be current once the flag is written.
void TestInvoiceEditing::latePaymentFlag_data()
{
    QTest::addColumn<bool>("unpaidFilter");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("list unfiltered: first invoice current") << false << "1001";
    QTest::newRow("UNPAID on: stays") << true << "1000";
}

void TestInvoiceEditing::latePaymentFlag()
{
    QFETCH(bool, unpaidFilter);
    EditFixture f;
    Table *invoices = f.data().invoices();
    InvoiceRecord second = f.invoice;
    second.number = QStringLiteral("1000");
    QVERIFY(InvoiceStore::append(*invoices, second));
    // The append leaves the new invoice 1000 as the current row, after 1001.
    QVERIFY(invoices->recNo() > 0); // not the list's first invoice
    // The session's second status switch is the one the row names call UNPAID.
    f.session.invoiceStatusSwitches[1] = unpaidFilter;

    InvoiceEditor editor(&f.data(), &f.session, f.db.path());
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    QVERIFY(editor.open(&facts, &in).ok());
    // The flag is written on 1000, the row current at the call; afterwards the table is on its
    // first invoice, 1001, or stays on 1000 when the switch is on.
    QVERIFY(editor.startLatePayment().ok());
    QTEST(invoices->field(QStringLiteral("InvNumber")).toString(), "currentAfter");
    QCOMPARE(f.db.scalar("SELECT InvLatePaidYN FROM invoices WHERE InvNumber = '1000'").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT InvLatePaidYN FROM invoices WHERE InvNumber = '1001'").toInt(), 0);
}

QTEST_MAIN(TestInvoiceEditing)
#include "tst_invoiceediting.moc"
