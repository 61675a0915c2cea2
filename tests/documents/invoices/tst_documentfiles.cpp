/*
 * Tests where invoice and credit-note PDFs are written and how their writes fail. Numbers are
 * turned into paths, and any number that could leave the PDF folders is refused before a file is
 * touched. A later invoice form replaces the earlier file in place, and a failed write or rewrite
 * leaves neither a partial file nor a temporary beside it. DocumentFixture supplies the database,
 * DocumentBuilder writes, PdfReadback reads page text back, and FileSizeLimit caps how much a
 * write may put on disk. Code 39 encoding is checked by bar counts and bounds.
 */
#include "documentfixture.h"
#include "documents/code39.h"
#include "documents/documentfiles.h"
#include "filesizelimit.h"
#include "invoicing/documentbuilder.h"
#include "pdfreadback.h"

#include <QDirIterator>
#include <QtTest>

class TestDocumentFiles : public QObject
{
    Q_OBJECT
private slots:
    void paths_data();
    void paths();
    void unsafeNumberWritesNothing();
    void laterFormReplacesTheInvoiceFile();
    void failedWriteLeavesNoFile();
    void failedRewriteKeepsTheOldFile_data();
    void failedRewriteKeepsTheOldFile();
    void code39_data();
    void code39();
};

void TestDocumentFiles::paths_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("invoice"); // empty: refused
    QTest::addColumn<QString>("credit");
    // The number is trimmed before use, and a dot inside it is accepted.
    QTest::newRow("plain") << "1043"
                           << "PDF/INVOICES/inv1043.pdf"
                           << "PDF/CREDITNOTES/cred1043.pdf";
    QTest::newRow("trimmed") << "  A-17 "
                             << "PDF/INVOICES/invA-17.pdf"
                             << "PDF/CREDITNOTES/credA-17.pdf";
    QTest::newRow("a dot is fine") << "2024.1"
                                   << "PDF/INVOICES/inv2024.1.pdf"
                                   << "PDF/CREDITNOTES/cred2024.1.pdf";
    // Refused rows hold a path separator, "..", a drive colon, a control character or nothing but
    // blanks.
    QTest::newRow("parent folder") << "../../etc/x"
                                   << ""
                                   << "";
    QTest::newRow("dots alone") << ".."
                                << ""
                                << "";
    QTest::newRow("slash") << "12/3"
                           << ""
                           << "";
    QTest::newRow("backslash") << "12\\3"
                               << ""
                               << "";
    QTest::newRow("drive") << "C:1"
                           << ""
                           << "";
    QTest::newRow("control character") << QString("12\n3") << ""
                                       << "";
    QTest::newRow("blank") << "   "
                           << ""
                           << "";
}

void TestDocumentFiles::paths()
{
    QFETCH(QString, number);
    QFETCH(QString, invoice);
    QFETCH(QString, credit);
    const QString start = QStringLiteral("/start");
    // path starts as "stale" to show that a refusal sets it to a null QString instead of leaving
    // the old value.
    QString path = QStringLiteral("stale");
    const Outcome a = DocumentFiles::invoicePath(start, number, &path);
    QCOMPARE(a.ok(), !invoice.isEmpty());
    QCOMPARE(path, invoice.isEmpty() ? QString() : start + '/' + invoice);
    if (!a.ok())
        QVERIFY(a.message().contains("cannot be used in a file name"));
    // Credit-note paths follow the same rules, reusing path so it also catches a value left over
    // from the invoice call.
    const Outcome b = DocumentFiles::creditNotePath(start, number, &path);
    QCOMPARE(b.ok(), !credit.isEmpty());
    QCOMPARE(path, credit.isEmpty() ? QString() : start + '/' + credit);
}

void TestDocumentFiles::unsafeNumberWritesNothing()
{
    DocumentFixture f;
    f.invoice.number = QStringLiteral("../../escaped");
    QTemporaryDir outer;
    // The iterator searches all of outer and its subfolders, so a file written anywhere under it,
    // the start folder included, fails the test.
    const QString start = outer.filePath("a/b/start");
    const DocumentBuilder builder(&f.db.module(), start);
    const Outcome o = builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false);
    QVERIFY(!o.ok());
    QVERIFY(!builder.writeCreditNote(f.invoice).ok());
    QDirIterator it(outer.path(), QDir::Files, QDirIterator::Subdirectories);
    // On failure the message names the first file found.
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
}

void TestDocumentFiles::laterFormReplacesTheInvoiceFile()
{
    DocumentFixture f;
    QVERIFY(!QDir(f.db.path() + "/PDF").exists()); // folders are made on the first write
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    const QString file = f.db.path() + "/PDF/INVOICES/inv1043.pdf";
    QVERIFY(builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false).ok());
    // value(0) gives an empty string when no page is read back, so a missing file shows up as a
    // failed check, not a crash.
    QVERIFY(!PdfReadback::pagesText(file).value(0).contains("OVERDUE"));
    QVERIFY(builder.writeInvoice(InvoiceDocument::Kind::Overdue, f.invoice, false).ok());
    QVERIFY(PdfReadback::pagesText(file).value(0).contains("OVERDUE"));
    // The overdue form replaced inv1043.pdf in place, and no other file is left beside it.
    QCOMPARE(QDir(f.db.path() + "/PDF/INVOICES").entryList(QDir::Files),
             QStringList{"inv1043.pdf"});
}

void TestDocumentFiles::failedWriteLeavesNoFile()
{
    DocumentFixture f;
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false).ok());
    // A folder in the place of the file: the old file is gone and nothing is written.
    const QString credit = f.db.path() + "/PDF/CREDITNOTES/cred1043.pdf";
    // mkpath makes a directory at the credit note's own path, so the PDF cannot be written there.
    QVERIFY(QDir().mkpath(credit));
    const Outcome o = builder.writeCreditNote(f.invoice);
    QVERIFY(!o.ok());
    QVERIFY(!o.message().isEmpty());
    QVERIFY(!QFileInfo(credit).isFile());
}

// A test-local enum naming which document to write; declared as a metatype so it can be a QTest
// data column.
enum class Written
{
    Plain,
    Overdue,
    FinalReminder,
    LatePayment,
    CreditNote
};
Q_DECLARE_METATYPE(Written)

void TestDocumentFiles::failedRewriteKeepsTheOldFile_data()
{
    QTest::addColumn<Written>("document");
    QTest::addColumn<QString>("file");
    QTest::newRow("invoice") << Written::Plain << "PDF/INVOICES/inv1043.pdf";
    QTest::newRow("overdue invoice") << Written::Overdue << "PDF/INVOICES/inv1043.pdf";
    QTest::newRow("final reminder") << Written::FinalReminder << "PDF/INVOICES/inv1043.pdf";
    QTest::newRow("late payment") << Written::LatePayment << "PDF/INVOICES/inv1043.pdf";
    QTest::newRow("credit note") << Written::CreditNote << "PDF/CREDITNOTES/cred1043.pdf";
}

// A disk that fills up while the document is rewritten: the document written
// before stays whole, and nothing half-written is left beside it.
void TestDocumentFiles::failedRewriteKeepsTheOldFile()
{
    QFETCH(Written, document);
    QFETCH(QString, file);
    DocumentFixture f;
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    // paid is false for the first write and true for the rewrite that must fail.
    auto write = [&](bool paid) {
        switch (document) {
        case Written::Plain:
            return builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, paid);
        case Written::Overdue:
            return builder.writeInvoice(InvoiceDocument::Kind::Overdue, f.invoice, paid);
        case Written::FinalReminder:
            return builder.writeInvoice(InvoiceDocument::Kind::FinalReminder, f.invoice, paid);
        case Written::LatePayment:
            return builder.writeInvoice(InvoiceDocument::Kind::LatePayment, f.invoice, paid);
        case Written::CreditNote:
            return builder.writeCreditNote(f.invoice);
        }
        // Reached only for a value outside the enum, and it fails the test instead of writing
        // anything.
        return Outcome::failure(QStringLiteral("no such document"));
    };
    QVERIFY(write(false).ok());
    const QString path = f.db.path() + '/' + file;
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // The first file must exceed the 512-byte limit set below, so the rewrite cannot fit under it.
    QVERIFY(before.size() > 1024);

    Outcome rewritten = Outcome::success();
    {
        // The limit object is confined to this block, around the rewrite only.
        const FileSizeLimit full(512);
        QVERIFY(full.isActive());
        rewritten = write(true);
    }
    QVERIFY(!rewritten.ok());
    QVERIFY(!rewritten.message().isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    // Hidden files are listed too, so a leftover temporary from the failed rewrite would show up
    // here.
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(path).fileName()});
    // Joining all pages checks every page of the file, not just the first.
    QVERIFY(!PdfReadback::pagesText(path).join(QString()).contains("THANKS"));
}

void TestDocumentFiles::code39_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bars"); // 0: refused
    // Start, eight characters and stop, five bars each.
    QTest::newRow("barcode") << "12345678" << 50;
    // The start character, one character and the stop character, at five bars each, give 15 bars.
    QTest::newRow("one character") << "7" << 15;
    QTest::newRow("blank") << "" << 0;
    QTest::newRow("outside the set") << QString::fromUtf8("12\xc3\xa9") << 0;
    // '*' marks the start and stop, so text holding it is refused.
    QTest::newRow("asterisk is the start character") << "12*4" << 0;
}

void TestDocumentFiles::code39()
{
    QFETCH(QString, text);
    QFETCH(int, bars);
    const BarSymbol symbol = Code39::encode(text);
    QCOMPARE(symbol.bars.size(), bars);
    if (bars > 0) {
        // Each bar must lie in the rectangle from the origin to extent.
        QVERIFY(symbol.extent.width() > 0);
        // Every bar lies inside the symbol.
        for (const QRectF &bar : symbol.bars)
            QVERIFY(QRectF(QPointF(0, 0), symbol.extent).contains(bar));
    }
}

// QTEST_MAIN, not the GUI-less form, starts an application object with GUI support for the image
// and painting work the documents do.
QTEST_MAIN(TestDocumentFiles)
#include "tst_documentfiles.moc"
