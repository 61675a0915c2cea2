/*
 * Calls DocumentChoiceDialog::view against a test database and checks which PDF it opens or which
 * message it shows. A ScriptedPrompt stands in for the dialogs, message boxes and URL opening.
 * Each test builds its own database or DocumentFixture and may write invoice or credit-note PDFs
 * through DocumentBuilder. It then calls view with an eight-flag Switches array in which at most
 * one flag is set. The prompt is installed before every test and replaced by a default-constructed
 * one after it, so recorded calls and scripted answers do not carry from one test to the next.
 */
#include "documentfixture.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/documentchoicedialog.h"
#include "ui/scriptedprompt.h"

#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using Switches = std::array<bool, 8>;

class TestDocumentViewing : public QObject
{
    Q_OBJECT
private slots:
    // Sends every prompt to this test's ScriptedPrompt for the length of one test.
    void init() { Prompts::install(&prompt); }
    void cleanup()
    {
        // The prompt is uninstalled before it is replaced, so nothing is routed to it while it is
        // being reset.
        Prompts::install(nullptr);
        prompt = ScriptedPrompt();
    }
    void emptyTable();
    void creditFilterOpensTheCreditNote();
    void unfilteredAsks_data();
    void unfilteredAsks();
    void missingFileNamesTheDocument();
    void viewerFailure();

private:
    ScriptedPrompt prompt;
};

namespace {
// Returns a Switches array with only the flag at index set; filter(7) gives seven false flags
// followed by one true flag. The index must be in 0..7 for the eight-element std::array.
Switches filter(int index)
{
    Switches s{};
    s[index] = true;
    return s;
}
} // namespace

void TestDocumentViewing::emptyTable()
{
    // A fresh TestDatabase has no invoices, so view is expected to raise one error-kind message
    // and open nothing.
    TestDatabase db;
    QVERIFY(db.module().invoices()->open());
    DocumentChoiceDialog choice;
    choice.view(&db.module(), filter(0), db.path());
    QCOMPARE(prompt.messages(), QStringList{"No invoice files to view"});
    QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Error);
}

void TestDocumentViewing::creditFilterOpensTheCreditNote()
{
    DocumentFixture f;
    QVERIFY(DocumentBuilder(&f.db.module(), f.db.path()).writeCreditNote(f.invoice).ok());
    DocumentChoiceDialog choice;
    // With one filter flag set, no choice dialog is shown: the only prompt call is the URL open of
    // the credit-note PDF.
    choice.view(&f.db.module(), filter(7), f.db.path());
    QCOMPARE(prompt.calls.size(), 1); // no question
    QCOMPARE(prompt.calls.first().what, QStringLiteral("url"));
    QCOMPARE(prompt.calls.first().url.toLocalFile(),
             f.db.path() + QStringLiteral("/PDF/CREDITNOTES/cred1043.pdf"));
}

void TestDocumentViewing::unfilteredAsks_data()
{
    // pickCredit selects the radio button that the scripted dialog checks; opened is the path,
    // under the database folder, that is expected to be opened.
    QTest::addColumn<bool>("pickCredit");
    QTest::addColumn<QString>("opened"); // empty: cancelled
    QTest::newRow("invoice") << false << "/PDF/INVOICES/inv1043.pdf";
    QTest::newRow("credit note") << true << "/PDF/CREDITNOTES/cred1043.pdf";
    QTest::newRow("cancel") << false << "";
}

void TestDocumentViewing::unfilteredAsks()
{
    QFETCH(bool, pickCredit);
    QFETCH(QString, opened);
    DocumentFixture f;
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false).ok());
    QVERIFY(builder.writeCreditNote(f.invoice).ok());
    DocumentChoiceDialog choice;
    bool invoiceWasDefault = false;
    QString heading;
    // The handler plays the user. It records whether the invoice option was preselected and what
    // the heading says, checks one option, then accepts, or rejects for the cancel row. The
    // widgets are found by object name, so renaming them in the dialog makes findChild return null
    // here.
    prompt.handleModal([&](QDialog *d) {
        invoiceWasDefault = d->findChild<QRadioButton *>("rbInvoice")->isChecked();
        heading = d->findChild<QLabel *>("lblHeading")->text();
        d->findChild<QRadioButton *>(pickCredit ? "rbCreditNote" : "rbInvoice")->setChecked(true);
        return opened.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    // An all-false Switches means no filter, so view asks which document to open.
    choice.view(&f.db.module(), Switches{}, f.db.path());
    QVERIFY(invoiceWasDefault);
    QCOMPARE(heading, QStringLiteral("VIEWING OPTIONS"));
    QCOMPARE(prompt.calls.first().what, QStringLiteral("modal"));
    if (opened.isEmpty()) {
        // A rejected dialog must lead to no prompt call after the modal one, so no URL is opened.
        QCOMPARE(prompt.calls.size(), 1);
        return;
    }
    QCOMPARE(prompt.calls.last().url.toLocalFile(), f.db.path() + opened);
}

void TestDocumentViewing::missingFileNamesTheDocument()
{
    // The fixture writes no PDFs, so both views hit a missing file; the two messages differ only
    // in the document they name, with \r as the line break.
    DocumentFixture f;
    DocumentChoiceDialog choice;
    choice.view(&f.db.module(), filter(1), f.db.path());
    choice.view(&f.db.module(), filter(7), f.db.path());
    QCOMPARE(prompt.messages(),
             QStringList({"PDF File Not Found.\r\rTo recreate the PDF file, UPDATE\rthe invoice "
                          "and save it again.",
                          "PDF File Not Found.\r\rTo recreate the PDF file, UPDATE\rthe credit "
                          "note and save it again."}));
}

void TestDocumentViewing::viewerFailure()
{
    DocumentFixture f;
    QVERIFY(DocumentBuilder(&f.db.module(), f.db.path())
                .writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false)
                .ok());
    // Makes the scripted URL open report failure, so view has to show its display error.
    prompt.setOpenUrlResult(false);
    DocumentChoiceDialog choice;
    choice.view(&f.db.module(), filter(2), f.db.path());
    QCOMPARE(prompt.messages(), QStringList{"PDF display error [MAIN2615]"});
}

QTEST_MAIN(TestDocumentViewing)
#include "tst_documentviewing.moc"
