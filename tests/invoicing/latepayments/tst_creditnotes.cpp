// Crediting, re-issuing and reversing on a real store, with the credit-note
// files read back by poppler.
#include "invoicing/creditnotes.h"
#include "latefixture.h"
#include "pdfreadback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

// QTest::addColumn and QFETCH need CreditRoute registered as a metatype.
Q_DECLARE_METATYPE(CreditRoute)

namespace {

QString creditFile(LateFixture &f)
{
    // The credit note of invoice 1043 under the fixture's store folder.
    return f.db.path() + QStringLiteral("/PDF/CREDITNOTES/cred1043.pdf");
}

// The file's text with runs of spaces (and non-breaking spaces) made single.
QString pdfText(const QString &pdf)
{
    return PdfReadback::pagesText(pdf)
        .join(QLatin1Char('\n'))
        .replace(QChar(0xA0), QLatin1Char(' '))
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

QString amount(qint64 count)
{
    // Non-breaking spaces become plain ones to match pdfText(). Unlike the range message in
    // badPartPayment_data, the result is not trimmed.
    return Money::fromCount(count).toString().replace(QChar(0xA0), QLatin1Char(' '));
}

QVariantList creditFields(LateFixture &f)
{
    QVariantList values;
    // The order here is the order of the expected lists: cancelled, paid, paid date, paid method,
    // part payment, VAT. Each query reads the fixture's only invoice.
    for (const char *field : {"InvCancelledYN", "InvPaidYN", "InvPaidDate", "InvPaidMethodID",
                              "InvPartPayValue", "InvVATTotal"})
        values << f.db.scalar(QStringLiteral("SELECT %1 FROM invoices").arg(field));
    return values;
}

// Puts a folder where the credit-note file goes, so it can be neither
// replaced nor deleted, whoever runs the test.
void blockCreditFile(LateFixture &f)
{
    QFile::remove(creditFile(f));
    // The "inside" folder keeps the blocking folder non-empty, so it cannot be removed as an empty
    // directory either.
    QVERIFY(QDir().mkpath(creditFile(f) + QStringLiteral("/inside")));
}

} // namespace

class TestCreditNotes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void route_data();
    void route();
    void create_data();
    void create();
    void vatToFourDecimals_data();
    void vatToFourDecimals();
    void badPartPayment_data();
    void badPartPayment();
    void unreplaceableFile_data();
    void unreplaceableFile();
    void reissueKeepsTheInvoice();
    void reverseRestoresUnpaid();
    void reverseWithUndeletableFile();
};

void TestCreditNotes::initTestCase()
{
    // Set before any row runs, so the expected amounts and the credit-note text are formatted
    // under the same default locale.
    QLocale::setDefault(QLocale::system());
}

void TestCreditNotes::route_data()
{
    // An unpaid invoice routes to Create whatever the filter. A paid one routes to Amend only
    // under the credit filter; without the filter it routes to AlreadyPaid.
    QTest::addColumn<QString>("invoice"); // "none", "unpaid", "paid"
    QTest::addColumn<bool>("creditFilter");
    QTest::addColumn<CreditRoute>("route");
    QTest::newRow("no invoices") << "none" << false << CreditRoute::NoInvoices;
    QTest::newRow("unpaid") << "unpaid" << false << CreditRoute::Create;
    QTest::newRow("unpaid, credit filter") << "unpaid" << true << CreditRoute::Create;
    QTest::newRow("paid, credit filter") << "paid" << true << CreditRoute::Amend;
    QTest::newRow("paid") << "paid" << false << CreditRoute::AlreadyPaid;
}

void TestCreditNotes::route()
{
    QFETCH(QString, invoice);
    QFETCH(bool, creditFilter);
    QFETCH(CreditRoute, route);
    LateFixture f;
    // The SQL changes the table behind the model, so the refresh below is needed before route()
    // reads it.
    if (invoice == "none")
        f.db.exec("DELETE FROM invoices");
    if (invoice == "paid")
        f.db.exec("UPDATE invoices SET InvPaidYN = 1");
    QVERIFY(f.cm().invoices()->refresh());
    QCOMPARE(CreditNotes::route(*f.cm().invoices(), creditFilter), route);
}

void TestCreditNotes::create_data()
{
    QTest::addColumn<QString>("vatNumber");
    QTest::addColumn<bool>("partlyPaid");
    QTest::addColumn<QString>("partPayment");
    QTest::addColumn<qint64>("vat");
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("total");
    // The part payment "99" is ignored because partlyPaid is false. The credit is then 100.00 +
    // 10.00 + 19.25 = 129.25.
    QTest::newRow("whole") << "GB 1" << false << "99" << qint64(192500) << qint64(0)
                           << qint64(1292500);
    // The spaces around 29.25 are ignored. The credit is 129.25 - 29.25 = 100.00.
    QTest::newRow("part paid 29.25")
        << "GB 1" << true << "  29.25 " << qint64(192500) << qint64(292500) << qint64(1000000);
    // A blank VAT number gives no VAT, so the credit is 110.00.
    QTest::newRow("not VAT registered")
        << "  " << false << "" << qint64(0) << qint64(0) << qint64(1100000);
}

// Cost 100.00 and expenses 10.00 at 17.5 % credit as 129.25, or 100.00 after
// a part payment of 29.25; the old file of the same name is replaced.
void TestCreditNotes::create()
{
    QFETCH(QString, vatNumber);
    QFETCH(bool, partlyPaid);
    QFETCH(QString, partPayment);
    QFETCH(qint64, vat);
    QFETCH(qint64, part);
    QFETCH(qint64, total);
    LateFixture f(QDate(2024, 4, 19), vatNumber);
    // The flag is seeded with the opposite of what the number implies. The comparison after
    // create() therefore shows that create() set it from the number.
    f.session.setVatRegistered(vatNumber.trimmed().isEmpty());
    // An old file of the same name is written first, so the text checks below show it was
    // replaced.
    QVERIFY(QDir().mkpath(f.db.path() + "/PDF/CREDITNOTES"));
    QFile old(creditFile(f));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("not a credit note");
    old.close();

    CreditNotes notes(&f.cm(), &f.session);
    QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), partlyPaid, partPayment}));
    // Crediting marks the invoice paid on the credit date with method 4. It also stores the part
    // payment and the VAT recomputed at the current rate.
    QCOMPARE(creditFields(f), (QVariantList{1, 1, "2024-05-09", 4, part, vat}));
    QCOMPARE(f.session.vatRegistered(), vat != 0);

    const QString text = pdfText(creditFile(f));
    QVERIFY2(text.contains("CREDIT NOTE"), qPrintable(text));
    // The part-paid line is printed even when the part payment is 0.
    QVERIFY(text.contains("Part Paid Value: " + amount(part)));
    QVERIFY2(
        text.contains(QRegularExpression("CREDIT\\s*" + QRegularExpression::escape(amount(total)))),
        qPrintable(text));
    // The VAT line appears only when there is VAT to show.
    QCOMPARE(text.contains("VAT Total:"), vat != 0);
    QCOMPARE(PdfReadback::info(creditFile(f), "Pages"), QStringLiteral("1"));
}

void TestCreditNotes::vatToFourDecimals_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qint64>("vat");
    // 10.03 at 15 % is 1.5045, which is exactly 15045 units.
    QTest::newRow("10.03 at 15") << "InvCostTotal = 100300, InvExpensesTotal = 0"
                                 << "15" << qint64(15045);
    // 100.00 + 10.00 + 5.00 + 2.50 - 10.00 = 107.50 at 17.5 % = 18.8125
    QTest::newRow("charges and discount")
        << "InvAdditionalCharges1 = 50000, InvAdditionalCharges3 = 25000, "
           "InvDiscountTotal = -100000"
        << "17.5" << qint64(188125);
    // 0.0001 at 50 % is half a unit: ties go to the even neighbour, 0.
    QTest::newRow("tie to even") << "InvCostTotal = 1, InvExpensesTotal = 0"
                                 << "50" << qint64(0);
    // 3 units at 50 % is 1.5 units, and a tie goes to the even neighbour, 2.
    QTest::newRow("tie to even, up") << "InvCostTotal = 3, InvExpensesTotal = 0"
                                     << "50" << qint64(2);
}

void TestCreditNotes::vatToFourDecimals()
{
    QFETCH(QString, setting);
    QFETCH(QString, rate);
    QFETCH(qint64, vat);
    LateFixture f;
    // The setting is raw SQL assignment text. The two refreshes below make the models see it
    // before create() reads them.
    f.db.exec("UPDATE invoices SET " + setting);
    f.db.exec("UPDATE settings SET VATRate = ?", {rate});
    QVERIFY(f.cm().invoices()->refresh());
    QVERIFY(f.cm().settings()->refresh());
    QVERIFY(CreditNotes(&f.cm(), &f.session)
                .create(f.invoice.id, {QDate(2024, 5, 9), false, QString()}));
    // The stored VAT of 192500 is replaced by the one recomputed when crediting.
    QCOMPARE(f.db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), vat);
}

void TestCreditNotes::badPartPayment_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The range message names the total of 129.25, trimmed. Text that is no amount gets the
    // general error instead.
    const QString range = CreditNoteText::PartPaymentOutOfRange.arg(amount(1292500).trimmed());
    QTest::newRow("letters") << "29.2S"
                             << "Error creating or displaying CREDIT NOTE";
    QTest::newRow("blank") << ""
                           << "Error creating or displaying CREDIT NOTE";
    QTest::newRow("more than the total") << "129.26" << range;
    QTest::newRow("negative") << "-1.00" << range;
}

// A part payment that is no amount, or lies outside zero to the total, credits
// nothing and writes no file.
void TestCreditNotes::badPartPayment()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    LateFixture f;
    // The snapshot is taken before any call, so the comparison below shows that neither the check
    // nor the failed create() wrote anything.
    const QString before = f.snapshot();
    CreditNotes notes(&f.cm(), &f.session);
    const CreditInput in{QDate(2024, 5, 9), true, typed};
    // checkPartPayment() and create() must give the same message for the same input.
    QCOMPARE(notes.checkPartPayment(f.invoice.id, in).message(), message);
    QCOMPARE(notes.create(f.invoice.id, in).message(), message);
    QCOMPARE(f.snapshot(), before);
    QVERIFY(!QFile::exists(creditFile(f)));
    // The whole total is the largest part payment: the credit totals zero.
    QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), true, "129.25"}));
}

void TestCreditNotes::unreplaceableFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("folder in the file's place") << false;
}

// The credit is stored before its file is written: when the file cannot be
// written the invoice stays credited, the message says how to write the file,
// and re-issuing writes it once the folder takes it.
void TestCreditNotes::unreplaceableFile()
{
    QFETCH(bool, readOnlyFolder);
    // The superuser can write into a folder without write permission, so that row cannot fail the
    // write.
    if (readOnlyFolder && geteuid() == 0)
        QSKIP("permissions do not bind the superuser; the other row covers the case");
    LateFixture f;
    const QString folder = f.db.path() + "/PDF/CREDITNOTES";
    QVERIFY(QDir().mkpath(folder));
    if (readOnlyFolder) {
        QFile old(creditFile(f));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The folder is left readable and searchable but not writable, so the old file inside
        // cannot be replaced.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        blockCreditFile(f);
    }
    CreditNotes notes(&f.cm(), &f.session);
    const Outcome credited = notes.create(f.invoice.id, {QDate(2024, 5, 9), true, "29.25"});
    // Permissions are restored before any check, because a failing QCOMPARE returns at once and
    // would leave a folder that cannot be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(
        credited.message(),
        QStringLiteral("Error creating or displaying CREDIT NOTE\r\rThe invoice is credited, "
                       "but its credit note file was not written.\rTo write it, switch on "
                       "CREDIT, choose CREDIT NOTE\rand click UPDATE PDF in AMEND CREDIT NOTE."));
    // The invoice is credited with part payment 29.25 and VAT 19.25, even though the file was not
    // written.
    QCOMPARE(creditFields(f), (QVariantList{1, 1, "2024-05-09", 4, 292500, 192500}));
    QVERIFY(f.cm().invoices()->field("InvCancelledYN").toBool());
    // In the read-only row the old file stays but holds no PDF text. In the other row a folder
    // stands in the file's place.
    QVERIFY(!QFileInfo(creditFile(f)).isFile() || pdfText(creditFile(f)).isEmpty());

    // Only the blocking folder has to go; the read-only folder is already writable again.
    if (!readOnlyFolder)
        QVERIFY(QDir(creditFile(f)).removeRecursively());
    // Re-issuing writes the file from the stored credit: 129.25 less 29.25 gives 100.00.
    QVERIFY(notes.reissue(f.invoice.id));
    const QString text = pdfText(creditFile(f));
    QVERIFY2(text.contains(
                 QRegularExpression("CREDIT\\s*" + QRegularExpression::escape(amount(1000000)))),
             qPrintable(text));
}

void TestCreditNotes::reissueKeepsTheInvoice()
{
    LateFixture f;
    CreditNotes notes(&f.cm(), &f.session);
    QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), true, "29.25"}));
    // The file is removed, and the snapshot is taken only after crediting, so re-issuing is
    // measured against the credited store.
    QVERIFY(QFile::remove(creditFile(f)));
    const QString before = f.snapshot();
    QVERIFY(notes.reissue(f.invoice.id));
    QCOMPARE(f.snapshot(), before);
    QVERIFY(pdfText(creditFile(f)).contains(amount(1000000)));

    // With a folder in the file's place, re-issuing fails with its own message and still leaves
    // the store as it was.
    blockCreditFile(f);
    QCOMPARE(notes.reissue(f.invoice.id).message(),
             QStringLiteral("Error recreating the CREDIT NOTE"));
    QCOMPARE(f.snapshot(), before);
}

// Reversing returns the invoice to unpaid, keeps the recomputed VAT and
// deletes the credit-note file.
void TestCreditNotes::reverseRestoresUnpaid()
{
    LateFixture f;
    // At 20 % the VAT recomputed on crediting is 22.00 of 110.00 (220000). Reversing keeps it.
    f.db.exec("UPDATE settings SET VATRate = '20'");
    QVERIFY(f.cm().settings()->refresh());
    CreditNotes notes(&f.cm(), &f.session);
    QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), true, "29.25"}));
    QVERIFY(QFile::exists(creditFile(f)));
    QVERIFY(notes.reverse(f.invoice.id));
    // Unpaid is stored as paid date 2000-01-01, method -1 and part payment 0.
    QCOMPARE(creditFields(f), (QVariantList{0, 0, "2000-01-01", -1, 0, 220000}));
    QVERIFY(!QFile::exists(creditFile(f)));
    // Once reversed, the invoice can be credited again.
    QCOMPARE(CreditNotes::route(*f.cm().invoices(), false), CreditRoute::Create);
}

// A file that cannot be deleted is told, and the invoice stays reversed.
void TestCreditNotes::reverseWithUndeletableFile()
{
    LateFixture f;
    CreditNotes notes(&f.cm(), &f.session);
    QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), false, QString()}));
    blockCreditFile(f);
    QCOMPARE(notes.reverse(f.invoice.id).message(),
             QStringLiteral("Error deleting old credit note file"));
    // The reversal stands despite the error. The VAT is still 19.25 because the rate did not
    // change.
    QCOMPARE(creditFields(f), (QVariantList{0, 0, "2000-01-01", -1, 0, 192500}));
}

QTEST_MAIN(TestCreditNotes)
#include "tst_creditnotes.moc"
