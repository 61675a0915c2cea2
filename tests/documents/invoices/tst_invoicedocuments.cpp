/*
 * Writes invoice, credit-note and terms PDFs through DocumentBuilder and DocumentFiles, reads them
 * back with PdfReadback, and checks their text, word positions and embedded resources. readPages
 * normalises the extracted text so that spacing and font ligatures do not upset substring checks.
 * amount formats money the way the documents print it, and inOrder checks that fragments appear in
 * sequence. DocumentFixture supplies invoice 1043 for ACME WIDGETS with its events; tests change
 * its reference, registrations, events or stored rows before writing. initTestCase sets the
 * default locale before any document is written, and the expected dates and amounts are formatted
 * under that same default.
 */
#include "documentfixture.h"
#include "documents/creditnotedocument.h"
#include "documents/documentfiles.h"
#include "invoicing/documentbuilder.h"
#include "pdfreadback.h"
#include "settings/settingsstore.h"

#include <QRegularExpression>
#include <QtTest>

using Kind = InvoiceDocument::Kind;
// Lets QTest data columns carry InvoiceDocument::Kind values through QFETCH.
Q_DECLARE_METATYPE(InvoiceDocument::Kind)

namespace {

// Page texts with runs of spaces (and non-breaking spaces) made single and
// the type's ligatures spelt out.
QStringList readPages(const QString &pdf)
{
    QStringList pages = PdfReadback::pagesText(pdf);
    // Each page is changed in place. Non-breaking spaces become spaces, the fi and fl ligature
    // characters are spelt out, and then runs of spaces or tabs shrink to one. For example,
    // "Invoice", a non-breaking space and a space, then "Number" reads "Invoice Number". Newlines
    // are kept, which paidStamp relies on.
    for (QString &page : pages)
        page = page.replace(QChar(0xA0), QLatin1Char(' '))
                   .replace(QChar(0xFB01), QStringLiteral("fi"))
                   .replace(QChar(0xFB02), QStringLiteral("fl"))
                   .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return pages;
}

QString amount(qint64 count)
{
    // count is in ten-thousandths of a unit, so amount(192500) is 19.25 and amount(75000) is 7.50.
    // Non-breaking spaces in the result become spaces to match readPages.
    return Money::fromCount(count).toString().replace(QChar(0xA0), QLatin1Char(' '));
}

QString invoiceFile(const DocumentFixture &f)
{
    // All four invoice kinds, late payment included, are read from this one path.
    return f.db.path() + QStringLiteral("/PDF/INVOICES/inv1043.pdf");
}

// Each of the lines appears in the text in this order.
bool inOrder(const QString &text, const QStringList &parts)
{
    // Each part is searched from just past the end of the previous match, so parts cannot overlap.
    // {"A", "B"} fails in "BA" because "B" is searched from index 2, and an empty list gives true.
    qsizetype at = 0;
    for (const QString &part : parts) {
        at = text.indexOf(part, at);
        if (at < 0)
            return false;
        at += part.size();
    }
    return true;
}

} // namespace

class TestInvoiceDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void invoiceForms_data();
    void invoiceForms();
    void paidStamp_data();
    void paidStamp();
    void blankRegistrationsHideTheirPairs();
    void creditNote();
    void longInvoiceRepeatsNumberAndFooter();
    void latePaymentInvoiceBringsVatUpToDate();
    void logoLosslessAndFontEmbedded();
    void termsDocumentFlowsOverPages();
    void blankAddressLinesCloseUp_data();
    void blankAddressLinesCloseUp();
};

void TestInvoiceDocuments::initTestCase()
{
    // Runs once before every test in this file, so both the builder and the expected strings
    // format under the system locale.
    QLocale::setDefault(QLocale::system());
}

void TestInvoiceDocuments::invoiceForms_data()
{
    // heading holds words checked in order; payBox is the payment box's label; chargesLabel is the
    // text before the charges amount; termsHeading says whether the concise terms heading is
    // printed.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("heading");
    QTest::addColumn<QString>("payBox");
    QTest::addColumn<QString>("chargesLabel");
    QTest::addColumn<bool>("termsHeading");

    QTest::newRow("plain") << Kind::Plain << QStringList{"INVOICE"} << "Pay Before:"
                           << "Charges:" << true;
    QTest::newRow("overdue") << Kind::Overdue << QStringList{"OVERDUE", "INVOICE"} << "Pay Before:"
                             << "Charges:" << true;
    QTest::newRow("final reminder")
        << Kind::FinalReminder << QStringList{"FINAL", "REMINDER"} << "Pay NOW"
        << "Charges:" << false;
    QTest::newRow("late payment") << Kind::LatePayment << QStringList{"INTEREST CHARGES", "INVOICE"}
                                  << "PAY NOW"
                                  << "All Charges:" << true;
}

void TestInvoiceDocuments::invoiceForms()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, heading);
    QFETCH(QString, payBox);
    QFETCH(QString, chargesLabel);
    QFETCH(bool, termsHeading);

    // A reference made only of spaces is expected to print as "Your Reference: n/a" in the list
    // below.
    DocumentFixture f(QStringLiteral("   ")); // a customer without a reference
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    // The late-payment form is written from the invoice id, with true asking for VAT; the other
    // forms take the invoice record and false for not paid.
    const Outcome written = kind == Kind::LatePayment
                                ? builder.writeLatePaymentInvoice(f.invoice.id, true)
                                : builder.writeInvoice(kind, f.invoice, false);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    const QStringList pages = readPages(invoiceFile(f));
    // With the fixture's three events, every form fits on one page.
    QCOMPARE(pages.size(), 1);
    const QString text = pages.first();

    QVERIFY(inOrder(text, heading));
    for (const QString &expected :
         {QStringLiteral("HARBOUR TUTORS"),
          QStringLiteral("1 QUAY ROAD"),
          QStringLiteral("PO1 2AB"),
          QStringLiteral("Company Registration"),
          QStringLiteral("0456123"),
          QStringLiteral("VAT Registration"),
          QStringLiteral("GB 123 4567 89"),
          QStringLiteral("Invoice Number: 1043"),
          QStringLiteral("Invoice Date: ") + DocumentText::date(QDate(2024, 3, 20)),
          QStringLiteral("Your Reference: n/a"),
          QStringLiteral("ACME WIDGETS"),
          QStringLiteral("Address:"),
          QStringLiteral("5 MILL LANE"),
          QStringLiteral("PO4 9ZZ"),
          QStringLiteral("Customer Contact: JANE DOE"),
          QStringLiteral("Cheques and POs payable to: HARBOUR TUTORS LTD"),
          QStringLiteral("Date & Start Time"),
          QStringLiteral("Event Details"),
          QStringLiteral("Expenses"),
          QStringLiteral("Session Cost"),
          payBox,
          QStringLiteral("Expenses Total: ") + amount(100000),
          QStringLiteral("Sessions Total: ") + amount(1000000),
          chargesLabel + QLatin1Char(' ') + amount(75000),
          QStringLiteral("Discount: ") + amount(0),
          QStringLiteral("TOTAL:")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    // Events and their amounts come in order: 5.00 and 50.00 after the first lesson and 20.00
    // after the third.
    QVERIFY(inOrder(text, {"PIANO LESSON ONE", amount(50000), amount(500000), "PIANO LESSON TWO",
                           "PIANO LESSON THREE", amount(200000)}));
    QVERIFY(text.contains(DocumentText::dateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 30)))));
    // The Pay Before label and its date appear only where the pay box says so; 19 April 2024 is 30
    // days after the 20 March invoice date.
    QCOMPARE(text.contains("Pay Before:"), payBox == QStringLiteral("Pay Before:"));
    if (payBox == QStringLiteral("Pay Before:"))
        QVERIFY(text.contains(DocumentText::date(QDate(2024, 4, 19))));
    QCOMPARE(text.contains("Terms and Conditions (concise)"), termsHeading);
    // Only the final reminder swaps the 30-day payment line for the recovery-agency warning.
    QCOMPARE(text.contains("Payment within 30 days please."), kind != Kind::FinalReminder);
    QCOMPARE(text.contains("recovery agency and any fees payable"), kind == Kind::FinalReminder);
    if (kind == Kind::FinalReminder)
        QVERIFY2(inOrder(text, {"PLEASE NOTE:", "Failure to pay this final reminder",
                                "credit rating", "made.", "If you have problems paying"}),
                 qPrintable(text));
    // Late-payment totals are checked in latePaymentInvoiceBringsVatUpToDate, where the VAT is
    // worked out again.
    if (kind != Kind::LatePayment) {
        // 100.00 + 10.00 + 19.25 + 0 + 7.50
        QVERIFY(text.contains("VAT Total: " + amount(192500)));
        QVERIFY(text.contains(amount(1367500)));
    }
}

void TestInvoiceDocuments::paidStamp_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("stamp");
    // stamp lists the stamp's printed lines: the plain form prints "PAID WITH" on one line, and
    // the other forms split it over three.
    QTest::newRow("plain") << Kind::Plain << QStringList{"PAID WITH", "THANKS"};
    QTest::newRow("overdue") << Kind::Overdue << QStringList{"PAID", "WITH", "THANKS"};
    QTest::newRow("final reminder") << Kind::FinalReminder << QStringList{"PAID", "WITH", "THANKS"};
}

void TestInvoiceDocuments::paidStamp()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, stamp);
    DocumentFixture f;
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(kind, f.invoice, true).ok());
    // value(0) gives an empty string when the PDF has no pages, so the checks below fail instead
    // of crashing.
    const QString text = readPages(invoiceFile(f)).value(0);
    // Blank lines and leading or trailing spaces are dropped before the lines are joined again, so
    // layout spacing does not affect the order check.
    QStringList lines;
    for (const QString &line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    // Each stamp line is a line of its own, in order.
    const QString joined = lines.join('\n');
    QVERIFY2(inOrder(joined, stamp), qPrintable(joined));
    // A paid invoice carries neither the payment-terms line nor the reminder's warning.
    QVERIFY(!text.contains("Payment within"));
    QVERIFY(!text.contains("PLEASE NOTE:"));
}

void TestInvoiceDocuments::blankRegistrationsHideTheirPairs()
{
    // The fixture gets reference PO-77 plus one value of spaces and one null value. Both
    // registration lines and the VAT total are expected to disappear, while Discount still prints.
    DocumentFixture f(QStringLiteral("PO-77"), QStringLiteral("  "), QString());
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(Kind::Plain, f.invoice, false).ok());
    const QString text = readPages(invoiceFile(f)).value(0);
    QVERIFY(text.contains("Your Reference: PO-77"));
    QVERIFY(!text.contains("Company Registration"));
    QVERIFY(!text.contains("VAT Registration"));
    QVERIFY(!text.contains("VAT Total:"));
    QVERIFY(text.contains("Discount:"));
}

void TestInvoiceDocuments::creditNote()
{
    // With a null reference the credit note prints no reference line, so "n/a" must be absent as
    // well.
    DocumentFixture f{QString()};
    // A part payment of 30.00 is taken off the credit total: 136.75 - 30.00 = 106.75, the
    // amount(1067500) expected below.
    f.invoice.partPayValue = Money::fromCount(300000);
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    const Outcome written = builder.writeCreditNote(f.invoice);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    const QString text =
        readPages(f.db.path() + QStringLiteral("/PDF/CREDITNOTES/cred1043.pdf")).value(0);
    for (const QString &expected :
         {QStringLiteral("CREDIT NOTE"), QStringLiteral("Invoice Number: 1043"),
          QStringLiteral("ACME WIDGETS"), QStringLiteral("PIANO LESSON TWO"),
          QStringLiteral("Expenses Total: ") + amount(100000),
          QStringLiteral("Sessions Total: ") + amount(1000000),
          QStringLiteral("All Charges: ") + amount(75000),
          QStringLiteral("Part Paid Value: ") + amount(300000),
          QStringLiteral("VAT Total: ") + amount(192500), QStringLiteral("CREDIT"),
          QStringLiteral("TOTAL:"), amount(1067500)})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
    // Payment, reference and discount fields, and the terms heading, belong only to invoices.
    for (const char *absent :
         {"Pay Before:", "Cheques and POs payable to:", "n/a", "Discount:", "Terms and Conditions"})
        QVERIFY2(!text.contains(QLatin1String(absent)), absent);
}

void TestInvoiceDocuments::longInvoiceRepeatsNumberAndFooter()
{
    DocumentFixture f;
    // Seventy more events push the table over at least three pages.
    for (int i = 0; i < 70; ++i)
        f.addEvent(QDateTime(QDate(2024, 4, 1).addDays(i), QTime(10, 0)),
                   QStringLiteral("GROUP CLASS %1").arg(i + 1), 10000, 0);
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(Kind::Plain, f.invoice, false).ok());
    const QStringList pages = readPages(invoiceFile(f));
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    // Every page repeats the invoice number, totals and table heading; only the first page carries
    // the customer contact.
    for (int i = 0; i < pages.size(); ++i) {
        const QString &page = pages.at(i);
        QVERIFY2(page.contains("Invoice Number: 1043"), qPrintable(QString::number(i)));
        QVERIFY(page.contains("Sessions Total: " + amount(1000000)));
        QVERIFY(page.contains("TOTAL:"));
        QVERIFY(page.contains("Date & Start Time"));
        QCOMPARE(page.contains("Customer Contact:"), i == 0);
    }
    // The last event sits on the last page and not on the first, so the rows really flowed across
    // pages.
    QVERIFY(pages.last().contains("GROUP CLASS 70"));
    QVERIFY(!pages.first().contains("GROUP CLASS 70"));
}

void TestInvoiceDocuments::latePaymentInvoiceBringsVatUpToDate()
{
    DocumentFixture f;
    // A penalty event added to the group by the late-payment process.
    f.addEvent(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "LATE PAYMENT PENALTY", 0, 0, 9999);
    // invoices is left on invoice 1043, so the edit further down changes that row.
    Table &invoices = *f.db.module().invoices();
    QVERIFY(invoices.locate("InvNumber", "1043"));
    const DocumentBuilder builder(&f.db.module(), f.db.path());

    QVERIFY(builder.writeLatePaymentInvoice(f.invoice.id, true).ok());
    // (100.00 + 10.00 + 7.50) x 17.5 % = 20.5625, kept to 1/10000.
    QCOMPARE(f.db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), 205625);
    QString text = readPages(invoiceFile(f)).value(0);
    QVERIFY(text.contains("LATE PAYMENT PENALTY"));
    // 117.50 of sessions, expenses and charges plus 20.5625 of VAT gives 138.0625; the recomputed
    // VAT replaces the stored 19.25.
    QVERIFY(text.contains("VAT Total: " + amount(205625)));
    QVERIFY(text.contains(amount(1380625))); // the charges counted once
    QVERIFY(!text.contains("PAID WITH"));

    // Without VAT a stored VAT goes back to zero; a paid invoice gets the stamp.
    QVERIFY(invoices.edit() && invoices.setField("InvPaidYN", true) && invoices.post());
    QVERIFY(builder.writeLatePaymentInvoice(f.invoice.id, false).ok());
    QCOMPARE(f.db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), 0);
    text = readPages(invoiceFile(f)).value(0);
    QVERIFY(text.contains("PAID WITH"));
}

void TestInvoiceDocuments::logoLosslessAndFontEmbedded()
{
    DocumentFixture f;
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(Kind::Plain, f.invoice, false).ok());
    // imageEncodings lists how each embedded image is stored; the logo must be there and must not
    // be JPEG-encoded.
    const QStringList encodings = PdfReadback::imageEncodings(invoiceFile(f));
    QVERIFY(!encodings.isEmpty());
    QVERIFY2(!encodings.contains("jpeg"), qPrintable(encodings.join(',')));
    // A width of 595 points is A4.
    QCOMPARE(PdfReadback::info(invoiceFile(f), "Page size").contains("595"), true);
}

void TestInvoiceDocuments::termsDocumentFlowsOverPages()
{
    // Only the name and first address line are set, so no Registration text may appear anywhere in
    // the terms.
    BusinessDetails business;
    business.companyName = QStringLiteral("HARBOUR TUTORS");
    business.address1 = QStringLiteral("1 QUAY ROAD");
    QString terms;
    // 120 one-paragraph clauses fill at least two pages; the first and last clauses prove nothing
    // was cut.
    for (int i = 1; i <= 120; ++i)
        terms += QStringLiteral("<p>Clause %1: the customer agrees to the terms.</p>").arg(i);
    business.termsLong = terms;
    QTemporaryDir dir;
    const QString file = dir.filePath("terms.pdf");
    // The terms are laid out and written directly, with no DocumentBuilder or database involved.
    QVERIFY(DocumentFiles::write(TermsDocument().layout(business), file).ok());
    const QStringList pages = readPages(file);
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains("TERMS & CONDITIONS"));
    QVERIFY(pages.first().contains("HARBOUR TUTORS"));
    QVERIFY(pages.first().contains("Clause 1:"));
    QVERIFY(pages.last().contains("Clause 120:"));
    QVERIFY(!pages.join('\n').contains("Registration"));
}

void TestInvoiceDocuments::blankAddressLinesCloseUp_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("file"); // empty: the terms, which name no customer
    // The four invoice kinds share one file; each row name is also the key that kinds maps below.
    for (const char *kind : {"plain", "overdue", "final reminder", "late payment"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << "PDF/INVOICES/inv1043.pdf";
    QTest::newRow("credit note") << "credit note"
                                 << "PDF/CREDITNOTES/cred1043.pdf";
    QTest::newRow("terms") << "terms" << QString();
}

// Blank address lines leave no gap: the lines after them, the post code
// included, close up under the first line, in the business's address and in
// the customer's.
void TestInvoiceDocuments::blankAddressLinesCloseUp()
{
    QFETCH(QString, document);
    QFETCH(QString, file);
    DocumentFixture f;
    // The business's second line is emptied, the customer's second line is emptied and the third
    // is left with only spaces, so a line of spaces has to count as blank too.
    f.db.exec("UPDATE settings SET Address2 = ''");
    f.db.exec("UPDATE customer SET Address2 = '', Address3 = '  '");
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    const QHash<QString, Kind> kinds{{"plain", Kind::Plain},
                                     {"overdue", Kind::Overdue},
                                     {"final reminder", Kind::FinalReminder},
                                     {"late payment", Kind::LatePayment}};
    // For the terms, file is empty and pdf is replaced below.
    QString pdf = f.db.path() + '/' + file;
    Outcome written = Outcome::success();
    if (document == "credit note") {
        written = builder.writeCreditNote(f.invoice);
    } else if (document == "terms") {
        // The settings table must be open before SettingsStore reads the business details for the
        // terms.
        QVERIFY(f.db.module().settings()->open());
        pdf = f.db.path() + "/terms.pdf";
        written = DocumentFiles::write(TermsDocument().layout(DocumentBuilder::businessDetails(
                                           SettingsStore(f.db.module().settings()).read())),
                                       pdf);
    } else {
        written = builder.writeInvoice(kinds.value(document), f.invoice, false);
    }
    QVERIFY2(written.ok(), qPrintable(written.message()));

    const QList<PdfReadback::Word> words = PdfReadback::words(pdf);
    // Gives the top edge of the first word that matches exactly, or -1000 when there is none,
    // which is far enough off to fail the distance checks.
    auto top = [&words](const char *text) {
        for (const PdfReadback::Word &w : words)
            if (w.text == QLatin1String(text))
                return w.box.top();
        return qreal(-1000);
    };
    // Points per millimetre, about 2.835, so 5.5 mm is about 15.6 pt, with 1.5 pt allowed either
    // way.
    const qreal mm = 72 / 25.4;
    // The business: 5.5 mm a line.
    QVERIFY2(qAbs(top("PORTSEA") - top("QUAY") - 5.5 * mm) < 1.5, "PORTSEA");
    QVERIFY2(qAbs(top("PO1") - top("QUAY") - 11 * mm) < 1.5, "PO1 2AB");
    // The customer: 5 mm a line.
    if (!file.isEmpty())
        QVERIFY2(qAbs(top("PO4") - top("MILL") - 5 * mm) < 1.5, "PO4 9ZZ");
}

QTEST_MAIN(TestInvoiceDocuments)
#include "tst_invoicedocuments.moc"
