/*
 * Runs LabelPrinting::printCurrentInvoiceLabel end to end. It uses a DocumentFixture database, a
 * layout file copied into the session's start directory, and a PrinterLabelBackend writing PDF.
 * The tests then check the prompts shown, the texts sent to the back end, and the word positions
 * read back from the PDF. RecordingBackend wraps the real back end and logs each open, set and
 * print call as text, so tests can compare the exact call sequence or count the set calls. The
 * prompt from PromptTest answers the confirmation, and its modal handler plays the print dialog.
 * LabelLayout's parser and loader are also called directly, to check each layout-file fault and
 * its message.
 */
#include "../invoices/documentfixture.h"
#include "data/sessionstate.h"
#include "documents/labels/labellayout.h"
#include "documents/labels/printerlabelbackend.h"
#include "invoicing/labelprinting.h"
#include "pdfreadback.h"
#include "prompttest.h"
#include "testsupport.h"
#include "ui/scriptedprompt.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

#include <sys/stat.h>

// "&LABEL PRINT" with the program's own label back end: the shipped label
// layout, the seven texts from a real store, the label painted into a PDF and
// read back with poppler.
class TestLabelPrint : public PromptTest
{
    Q_OBJECT
private slots:
    void printsTheSevenTexts();
    void textsAreSetInOrderAsStored();
    void customerPageStaysWhereItWas_data();
    void customerPageStaysWhereItWas();
    void blankAddressLinesCloseUp_data();
    void blankAddressLinesCloseUp();
    void eachFaultHasItsMessage_data();
    void eachFaultHasItsMessage();
    void layoutFileFaults_data();
    void layoutFileFaults();
    void outsideLayoutFiles_data();
    void outsideLayoutFiles();
    void printJobCarriesTheLabelSize();
};

namespace {

// The real back end, with every call it gets recorded; it can be told to
// fail the print call itself.
class RecordingBackend : public LabelBackend
{
public:
    // The wrapped back end is built exactly as the other tests build theirs: PDF output through
    // LabelPrinting's print dialog, written to pdf.
    explicit RecordingBackend(const QString &pdf)
        : inner(QStringLiteral("PDF"), &LabelPrinting::printDialog)
    {
        inner.setPdfOutput(pdf);
    }
    // Only the file name is logged, so the log does not depend on the temporary directory.
    bool openLabel(const QString &file) override
    {
        calls << "open " + QFileInfo(file).fileName();
        return inner.openLabel(file);
    }
    bool setObjectText(const QString &name, const QString &text) override
    {
        // Logged as name=text; that '=' is what eachFaultHasItsMessage counts as a set call. The
        // call is logged before the inner back end can fail, so failed sets are counted too.
        calls << name + "=" + text;
        return inner.setObjectText(name, text);
    }
    bool print(int copies, bool showDialog) override
    {
        // The attempt is logged before the throw, so a print that fails still appears in calls.
        calls << QStringLiteral("print %1 %2").arg(copies).arg(showDialog);
        if (throwOnPrint)
            throw std::runtime_error("label printer gone");
        return inner.print(copies, showDialog);
    }

    PrinterLabelBackend inner;
    QStringList calls;
    bool throwOnPrint = false;
};

QString sampleLabel()
{
    // The label layout shipped with the sources; every test copies it or parses it.
    return TestSupport::sourceDir() + QStringLiteral("/resources/workspace/customerlbl.lwl");
}

// Writes the sample as customerlbl.lwl in startDirectory. With dropObject set, the regex also
// takes the newline before the "text <dropObject>" line, so the layout loses that object and no
// blank line is left behind.
void installLabel(const QString &startDirectory, const QString &dropObject = QString())
{
    QFile sample(sampleLabel());
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(sample.readAll());
    if (!dropObject.isEmpty())
        text.replace(QRegularExpression("\\ntext " + dropObject + "[^\\n]*"), QString());
    QFile copy(startDirectory + "/customerlbl.lwl");
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(text.toUtf8());
}

// Opens the customer and settings tables, which the tests open before printing.
void openTables(DocumentFixture &f)
{
    QVERIFY(f.db.module().customers()->open());
    QVERIFY(f.db.module().settings()->open());
}

} // namespace

void TestLabelPrint::printsTheSevenTexts()
{
    DocumentFixture f;
    openTables(f);
    installLabel(f.db.path());
    const QString pdf = f.db.path() + "/label.pdf";
    PrinterLabelBackend backend(QStringLiteral("PDF"), &LabelPrinting::printDialog);
    backend.setPdfOutput(pdf);
    SessionState session;
    session.startDirectory = f.db.path();

    // Yes confirms the print. The handler then plays the print dialog, recording the copy count it
    // offers and accepting.
    prompt.answer(Answer::Yes);
    int copies = 0;
    prompt.handleModal([&](QDialog *d) {
        copies = static_cast<QPrintDialog *>(d)->printer()->copyCount();
        return int(QDialog::Accepted);
    });
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);

    QCOMPARE(prompt.messages(), QStringList{"Print Customer Address Label: Are you sure?"});
    QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Confirmation);
    QCOMPARE(prompt.messageCalls().first().request.buttons, MessageButtons::YesNo);
    QCOMPARE(prompt.calls.last().what, QStringLiteral("modal"));
    QCOMPARE(prompt.calls.last().window, QStringLiteral("PrintDialog"));
    QCOMPARE(copies, 1);

    const QStringList pages = PdfReadback::pagesText(pdf);
    QCOMPARE(pages.size(), 1);
    QString text = pages.first();
    text.replace(QRegularExpression("\\s+"), " ");
    // Whitespace, line breaks included, becomes single spaces, so the business's address lines
    // read as one run.
    for (const char *expected : {"HARBOUR TUTORS", "1 QUAY ROAD OLD TOWN PORTSEA PO1 2AB",
                                 "ACME WIDGETS", "5 MILL LANE", "NEWTOWN", "SOUTHSEA", "PO4 9ZZ"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(expected + (" in " + text)));
    // The page is the label: 89 x 36 mm.
    const QString size = PdfReadback::info(pdf, "Page size");
    // 89 mm is about 252.3 pt and 36 mm about 102.0 pt, hence the prefixes checked here.
    QVERIFY2(size.startsWith("252") && size.contains("x 102"), qPrintable(size));
}

void TestLabelPrint::textsAreSetInOrderAsStored()
{
    DocumentFixture f;
    // Padded and blank business lines show what the back end receives when stored values carry
    // stray spaces.
    f.db.exec("UPDATE settings SET Address1 = ' 1 QUAY ROAD ', Address3 = '  '");
    f.db.exec("UPDATE customer SET Address1 = ' 5 MILL LANE ', Postcode = 'PO4 9ZZ '");
    openTables(f);
    installLabel(f.db.path());
    RecordingBackend backend(f.db.path() + "/label.pdf");
    SessionState session;
    session.startDirectory = f.db.path();
    // No at the confirmation stops before printing: every text is still set, but no PDF is
    // written.
    prompt.answer(Answer::No);
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);

    // The business lines are trimmed and joined with single spaces, and the blank third line
    // leaves a double space. The customer's fields reach their boxes untrimmed. Calls follow the
    // layout's object order.
    QCOMPARE(backend.calls,
             QStringList({"open customerlbl.lwl", "titlebox=HARBOUR TUTORS",
                          "titleaddress=1 QUAY ROAD OLD TOWN  PO1 2AB",
                          "companynamebox=ACME WIDGETS", "address1box= 5 MILL LANE ",
                          "address2box=NEWTOWN", "address3box=SOUTHSEA", "postcodebox=PO4 9ZZ "}));
    QCOMPARE(prompt.messages(), QStringList{"Print Customer Address Label: Are you sure?"});
    QVERIFY(!QFile::exists(f.db.path() + "/label.pdf"));
}

void TestLabelPrint::customerPageStaysWhereItWas_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown"); // the page's current customer; empty: none
    QTest::newRow("on the customer before") << "first"
                                            << "AARDVARK LTD";
    QTest::newRow("on the customer after") << "last"
                                           << "ZEBRA LTD";
    QTest::newRow("narrowed to another customer") << "narrowed"
                                                  << "ZEBRA LTD";
    QTest::newRow("not open") << "closed"
                              << "";
}

// The label reads the invoice's customer by its key; the customer page shows
// what the user left it on.
void TestLabelPrint::customerPageStaysWhereItWas()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);

    DocumentFixture f;
    // Two more customers give the page rows other than the invoice's customer to rest on.
    f.db.insert("customer", {"BusinessName", "Address1"}, {"AARDVARK LTD", "1 ARK ROW"});
    f.db.insert("customer", {"BusinessName", "Address1"}, {"ZEBRA LTD", "9 STRIPE WAY"});
    openTables(f);
    Table *customers = f.db.module().customers();
    if (page == "first")
        customers->first();
    else if (page == "last")
        customers->last();
    else if (page == "narrowed")
        QVERIFY(customers->setRange({QStringLiteral("BusinessName = 'ZEBRA LTD'"), {}, {}}));
    else
        customers->close();
    // Row number and name are taken before printing, to be compared afterwards.
    const int row = customers->recNo();
    QCOMPARE(customers->isOpen() ? customers->field("BusinessName").toString() : QString(), shown);
    // afterScroll must not fire at all, so the label may not even move the table and then move it
    // back.
    QSignalSpy moved(customers, &Table::afterScroll);
    installLabel(f.db.path());
    RecordingBackend backend(f.db.path() + "/label.pdf");
    SessionState session;
    session.startDirectory = f.db.path();
    prompt.answer(Answer::No);
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);

    QCOMPARE(prompt.messages(), QStringList{"Print Customer Address Label: Are you sure?"});
    // mid(3) skips the open call and the two business texts.
    QCOMPARE(backend.calls.mid(3),
             QStringList({"companynamebox=ACME WIDGETS", "address1box=5 MILL LANE",
                          "address2box=NEWTOWN", "address3box=SOUTHSEA", "postcodebox=PO4 9ZZ"}));
    // A closed customer table stays closed.
    QCOMPARE(customers->isOpen(), page != "closed");
    if (customers->isOpen()) {
        QCOMPARE(customers->field("BusinessName").toString(), shown);
        QCOMPARE(customers->recNo(), row);
    }
    QCOMPARE(moved.count(), 0);
}

void TestLabelPrint::blankAddressLinesCloseUp_data()
{
    QTest::addColumn<QStringList>("stored"); // Address1, Address2, Address3, Postcode
    QTest::addColumn<QStringList>("boxes");  // address1box ... postcodebox
    // The expected boxes hold the non-blank lines in stored order, moved up, with empty boxes left
    // at the end. A line of only spaces counts as blank, while kept lines keep their own spaces.
    QTest::newRow("second line blank") << QStringList{"5 MILL LANE", "", "SOUTHSEA", "PO4 9ZZ"}
                                       << QStringList{"5 MILL LANE", "SOUTHSEA", "PO4 9ZZ", ""};
    QTest::newRow("second and third lines blank")
        << QStringList{" 5 MILL LANE", "", "   ", "PO4 9ZZ "}
        << QStringList{" 5 MILL LANE", "PO4 9ZZ ", "", ""};
    QTest::newRow("first line blank") << QStringList{"", "NEWTOWN", "SOUTHSEA", "PO4 9ZZ"}
                                      << QStringList{"NEWTOWN", "SOUTHSEA", "PO4 9ZZ", ""};
    QTest::newRow("no post code") << QStringList{"5 MILL LANE", "NEWTOWN", "SOUTHSEA", ""}
                                  << QStringList{"5 MILL LANE", "NEWTOWN", "SOUTHSEA", ""};
    QTest::newRow("every line") << QStringList{"5 MILL LANE", "NEWTOWN", "SOUTHSEA", "PO4 9ZZ"}
                                << QStringList{"5 MILL LANE", "NEWTOWN", "SOUTHSEA", "PO4 9ZZ"};
}

// The customer's address fills the label's address boxes from the top with
// its lines as stored, blank ones left out: no empty line before the post
// code on the printed label.
void TestLabelPrint::blankAddressLinesCloseUp()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, boxes);
    DocumentFixture f;
    f.db.exec(QStringLiteral("UPDATE customer SET Address1 = '%1', Address2 = '%2', "
                             "Address3 = '%3', Postcode = '%4'")
                  .arg(stored.at(0), stored.at(1), stored.at(2), stored.at(3)));
    openTables(f);
    installLabel(f.db.path());
    const QString pdf = f.db.path() + "/label.pdf";
    RecordingBackend backend(pdf);
    SessionState session;
    session.startDirectory = f.db.path();
    prompt.answer(Answer::Yes);
    // The print dialog is accepted, so the label is printed to pdf for the position checks.
    prompt.handleModal([](QDialog *) { return int(QDialog::Accepted); });
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);

    // mid(4, 4) skips the open call and the three name texts, leaving the four address boxes.
    QCOMPARE(backend.calls.mid(4, 4),
             QStringList({"address1box=" + boxes.at(0), "address2box=" + boxes.at(1),
                          "address3box=" + boxes.at(2), "postcodebox=" + boxes.at(3)}));
    // On the label, each line of the address lies one line below the last.
    QList<qreal> tops;
    // Each non-empty box is found by its first word, "5" for " 5 MILL LANE" and "PO4" for "PO4 9ZZ
    // ", and the top of every match is collected.
    for (const QString &line : boxes) {
        const QString first = line.trimmed().section(' ', 0, 0);
        for (const PdfReadback::Word &w : PdfReadback::words(pdf))
            if (!first.isEmpty() && w.text == first)
                tops << w.box.top();
    }
    // There must be one top for each non-empty box, so a first word that matches twice or not at
    // all fails here.
    QCOMPARE(tops.size(), boxes.size() - boxes.count(QString()));
    // A line pitch of 4.5 mm is about 12.76 pt, with under 1 pt allowed.
    const qreal pitch = 4.5 * 72 / 25.4;
    for (qsizetype i = 1; i < tops.size(); ++i)
        QVERIFY2(qAbs(tops.at(i) - tops.at(i - 1) - pitch) < 1.0, qPrintable(boxes.at(i)));
}

void TestLabelPrint::eachFaultHasItsMessage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("setCalls"); // label objects the back end was asked to set

    // The confirmation appears only in the rows whose fault lies past the layout and text stage.
    const QString sure = "Print Customer Address Label: Are you sure?";
    QTest::newRow("no invoices") << "empty" << QStringList{"No Invoices to Print"} << 0;
    QTest::newRow("no such customer")
        << "nocustomer" << QStringList{"Unable to locate customer details"} << 0;
    QTest::newRow("label file missing")
        << "nofile" << QStringList{"Unable to open Label file"} << 0;
    // Seven set calls, although address2box is missing, means every text is attempted before the
    // failure is reported.
    QTest::newRow("label lacks an object")
        << "noobject" << QStringList{"Unable to set label details"} << 7;
    QTest::newRow("print dialog cancelled")
        << "cancel" << QStringList({sure, "Unable to print or print error"}) << 7;
    QTest::newRow("the print call fails")
        << "throw" << QStringList({sure, "Error with Labelling"}) << 7;
}

void TestLabelPrint::eachFaultHasItsMessage()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(int, setCalls);

    DocumentFixture f;
    openTables(f);
    // Every fault but nofile installs the layout; noobject drops address2box from it.
    if (fault != "nofile")
        installLabel(f.db.path(), fault == "noobject" ? "address2box" : QString());
    if (fault == "empty")
        f.db.exec("DELETE FROM invoices");
    if (fault == "nocustomer")
        f.db.exec("UPDATE invoices SET InvCustomerUnique = 42");
    // refresh makes the open invoices table see rows changed behind it by SQL.
    QVERIFY(f.db.module().invoices()->refresh());
    RecordingBackend backend(f.db.path() + "/label.pdf");
    backend.throwOnPrint = fault == "throw";
    SessionState session;
    session.startDirectory = f.db.path();
    prompt.answer(Answer::Yes);
    // Rejecting the dialog is the cancel fault. In the throw row, the recording back end throws
    // before the real print runs, so the dialog never appears.
    prompt.handleModal([](QDialog *) { return int(QDialog::Rejected); });

    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);
    QCOMPARE(prompt.messages(), messages);
    // Every fault ends in an error-kind message.
    QCOMPARE(prompt.messageCalls().last().request.kind, MessageKind::Error);
    int sets = 0;
    for (const QString &call : backend.calls)
        sets += call.contains('=');
    QCOMPARE(sets, setCalls);
    // No fault leaves a PDF behind.
    QVERIFY(!QFile::exists(f.db.path() + "/label.pdf"));
}

void TestLabelPrint::layoutFileFaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: read
    const QString head = "QUILLORY LABEL 1\n";
    QTest::newRow("sample") << QString() << QString();
    QTest::newRow("not a layout") << "size 89 36\n"
                                  << "line 1: not a label layout";
    QTest::newRow("no size") << head + "text a 1 1 10 5 9\n"
                             << "line 3: no label size";
    QTest::newRow("unknown keyword") << head + "size 89 36\nbox a 1 1 1 1 9\n"
                                     << "line 3: unknown keyword box";
    QTest::newRow("bad number") << head + "size 89 36\ntext a 1 x 10 5 9\n"
                                << "line 3: text needs a name, x, y, width, height and a font size";
    QTest::newRow("name twice") << head + "size 89 36\ntext a 1 1 10 5 9\ntext a 1 6 10 5 9\n"
                                << "line 4: a is named twice";
    QTest::newRow("unknown option") << head + "size 89 36\ntext a 1 1 10 5 9 italic\n"
                                    << "line 3: unknown option italic";
    const QString sizeFault = "line 2: size needs a width and a height";
    const QString textFault = "line 3: text needs a name, x, y, width, height and a font size";
    // NaN, infinity and zero are refused with the same message as a missing size.
    QTest::newRow("size not a number") << head + "size nan nan\n" << sizeFault;
    QTest::newRow("size infinite") << head + "size 89 inf\n" << sizeFault;
    QTest::newRow("size too small") << head + "size 0 36\n" << sizeFault;
    QTest::newRow("position not a number") << head + "size 89 36\ntext a nan 1 10 5 9\n"
                                           << textFault;
    QTest::newRow("font size not a number") << head + "size 89 36\ntext a 1 1 10 5 NaN\n"
                                            << textFault;
    QString many = head + "size 89 36\n";
    for (int i = 0; i < 50000; ++i)
        many += QStringLiteral("text o%1 1 1 10 5 9\n").arg(i);
    QTest::newRow("50,000 objects")
        << many
        << QStringLiteral("line %1: a label holds at most %2 text objects")
               .arg(LabelLayout::MaxObjects + 3)
               .arg(LabelLayout::MaxObjects);
}

void TestLabelPrint::layoutFileFaults()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    LabelLayout layout;
    QString why;
    if (text.isEmpty()) {
        QVERIFY2(LabelLayout::load(sampleLabel(), &layout, &why), qPrintable(why));
        // The size is read in millimetres, and the seven object names come in file order: the same
        // seven texts printsTheSevenTexts checks.
        QCOMPARE(layout.size, QSizeF(89, 36));
        QStringList names;
        for (const auto &o : layout.objects)
            names << o.name;
        QCOMPARE(names, QStringList({"titlebox", "titleaddress", "companynamebox", "address1box",
                                     "address2box", "address3box", "postcodebox"}));
        return;
    }
    // parse works on text alone, with no file involved.
    QVERIFY(!LabelLayout::parse(text, &layout, &why));
    QCOMPARE(why, error);
}

void TestLabelPrint::outsideLayoutFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    // Folders and pipes are refused before any read. Opening a named pipe that has no writer for
    // reading would block.
    QTest::newRow("folder") << "folder"
                            << "the label file is not a regular file";
    QTest::newRow("pipe") << "pipe"
                          << "the label file is not a regular file";
    QTest::newRow("garbage") << "garbage"
                             << "line 1: not a label layout";
    // The limit is reported in whole KB by integer division, for example 65536 bytes reads 64.
    QTest::newRow("too large") << "large"
                               << QStringLiteral("the label file is larger than %1 KB")
                                      .arg(LabelLayout::MaxFileBytes / 1024);
}

// Whatever stands at the label file's name, opening it never waits on it,
// and "&LABEL PRINT" says why it cannot be used.
void TestLabelPrint::outsideLayoutFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    DocumentFixture f;
    openTables(f);
    const QString path = f.db.path() + "/customerlbl.lwl";
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "pipe") {
        // A named pipe, readable and writable only by its owner, that nothing ever writes to.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (kind == "garbage") {
            file.write("\x89garbage ");
            for (int i = 0; i < 4096; ++i)
                file.putChar(char(QRandomGenerator::global()->bounded(256)));
        } else {
            // A valid header and size followed by MaxFileBytes filler bytes, so the file is over
            // the limit by the length of those two lines.
            file.write("QUILLORY LABEL 1\nsize 89 36\n");
            file.write(QByteArray(LabelLayout::MaxFileBytes, '#'));
        }
    }
    LabelLayout layout;
    QString why;
    // load gives the bare reason. The print path must show the same reason after its own message,
    // joined by \r.
    QVERIFY(!LabelLayout::load(path, &layout, &why));
    QCOMPARE(why, error);

    PrinterLabelBackend backend(QStringLiteral("PDF"), &LabelPrinting::printDialog);
    backend.setPdfOutput(f.db.path() + "/label.pdf");
    SessionState session;
    session.startDirectory = f.db.path();
    // No answer or handler is scripted, because the fault is expected before the confirmation.
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);
    QCOMPARE(prompt.messages(), QStringList{"Unable to open Label file\r" + error});
    QVERIFY(!QFile::exists(f.db.path() + "/label.pdf"));
}

// The platform's print dialog hands back the printer's own default paper for
// a size the printer does not list; the label keeps its size all the same.
void TestLabelPrint::printJobCarriesTheLabelSize()
{
    DocumentFixture f;
    openTables(f);
    installLabel(f.db.path());
    const QString pdf = f.db.path() + "/label.pdf";
    PrinterLabelBackend backend(QStringLiteral("PDF"), &LabelPrinting::printDialog);
    backend.setPdfOutput(pdf);
    SessionState session;
    session.startDirectory = f.db.path();
    prompt.answer(Answer::Yes);
    QSizeF offered;
    prompt.handleModal([&](QDialog *d) {
        QPrinter *printer = static_cast<QPrintDialog *>(d)->printer();
        // Records the size the dialog was offered, then replaces it with A4 and 10 mm margins; the
        // PDF must still come out at the label size.
        offered = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        return int(QDialog::Accepted);
    });
    LabelPrinting::printCurrentInvoiceLabel(&f.db.module(), &backend, session);
    QCOMPARE(offered, QSizeF(89, 36));
    QCOMPARE(PdfReadback::pagesText(pdf).size(), 1);
    const QString size = PdfReadback::info(pdf, "Page size");
    QVERIFY2(size.startsWith("252") && size.contains("x 102"), qPrintable(size));
}

QTEST_MAIN(TestLabelPrint)
#include "tst_labelprint.moc"
