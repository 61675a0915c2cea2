/*
 * Tests the invoice settings dialog against a test database that holds one settings row. Window
 * builds that database, installs a scripted prompt that answers file choosers, messages and modal
 * dialogs, and finds controls by object name. run() registers a modal handler and then calls
 * showSettings, so each test's steps run while the dialog is modal, and the dialog's result comes
 * back to the test. The tests check captions and hints, what UPDATE writes and CANCEL leaves
 * alone, number checks on focus-out, terms files of many kinds, save and load round trips, and the
 * print preview.
 */
#include "data/table.h"
#include "invoicing/invoicesettings.h"
#include "invoicing/invoicesettingsdialog.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Members are built in declaration order, so db and prompt exist before form, whose initializer
// reads db.module() and db.path(); moving form above db would hand it an unbuilt database.
struct Window
{
    TestDatabase db;
    ScriptedPrompt prompt;
    InvoiceSettingsDialog form{&db.module(), db.path()};

    Window()
    {
        // The prompt is installed before any step can raise a message or file dialog. The
        // destructor body runs before the members are destroyed, so nullptr replaces this prompt
        // while it still exists.
        Prompts::install(&prompt);
        // The seeded values, number 120 and '<p>Stored terms</p>', are what the tests compare
        // against to tell whether UPDATE wrote or CANCEL discarded.
        db.exec("INSERT INTO settings (CompanyName, InvoiceNumberSaved, PayeeName, "
                "TermsandConditions) VALUES ('A', 120, 'PAYEE', '<p>Stored terms</p>')");
    }
    ~Window() { Prompts::install(nullptr); }

    // Looks up a child by object name and type. qFatal aborts the whole run rather than failing
    // one case, so a renamed or retyped control stops every test.
    template <class T> T *control(const char *name)
    {
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void press(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Sends a synthetic tab FocusOut straight to the widget. Focus does not really move, so the
    // dialog's leave-time check runs and the test can then see where focus ends up.
    void leave(const char *name)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control<QWidget>(name), &out);
    }
    // Opens the window and runs the steps while it is shown.
    int run(const std::function<void()> &steps)
    {
        // The scripted prompt calls this when the form goes modal: show the dialog, run the steps,
        // hide it and return the result set by UPDATE or CANCEL. The steps capture by reference,
        // which holds because showSettings runs inside this call.
        prompt.handleModal([&](QDialog *dialog) {
            dialog->show();
            steps();
            dialog->hide();
            return dialog->result();
        });
        return form.showSettings();
    }
};

} // namespace

class TestInvoiceSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void namesCaptionAndHints();
    void updateStoresEveryField();
    void cancelDiscardsLoadedAndClearedTerms();
    void invalidNumberOnLeavingEitherBox();
    void termsFileRoundTripAndMessages();
    void termsFileKinds_data();
    void termsFileKinds();
    void savedTermsLoadBackTheSame_data();
    void savedTermsLoadBackTheSame();
    void printShowsTheTermsPreview();
};

void TestInvoiceSettingsDialog::namesCaptionAndHints()
{
    Window w;
    // Object name, caption and hints are matched character for character, including the \r\n line
    // breaks inside the tooltips.
    QCOMPARE(w.form.objectName(), QStringLiteral("TformInvoiceSettings"));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("INVOICE SETTINGS"));
    QCOMPARE(w.control<QSpinBox>("dbeInvoiceTerms")->toolTip(),
             QStringLiteral("enter the number of days\r\nfor the customer to pay"));
    QCOMPARE(w.control<QLineEdit>("dbeInvoiceSaved")->toolTip(),
             QStringLiteral("enter the invoice number\r\nto start invoicing from"));
    QCOMPARE(w.control<QPushButton>("btnprintterms")->toolTip(),
             QStringLiteral("click to print tc's"));
    // CANCEL, not UPDATE, is the default button, so a QDialog's Enter key closes the dialog
    // without storing.
    QVERIFY(w.control<QPushButton>("btnCancel")->isDefault());
    QCOMPARE(
        w.control<QLabel>("lblTermsNote")->text(),
        QStringLiteral("By Law this has a 30 day minimum if it is not\r\nset by the seller. It "
                       "is recommended that the \r\nlowest number of days is restricted to 10."));
}

void TestInvoiceSettingsDialog::updateStoresEveryField()
{
    Window w;
    const int result = w.run([&] {
        QCOMPARE(w.control<QLineEdit>("dbeInvoiceSaved")->text(), QStringLiteral("120"));
        // The seeded row sets no InvoiceTerms, yet the box shows 30.
        QCOMPARE(w.control<QSpinBox>("dbeInvoiceTerms")->value(), 30);
        w.control<QSpinBox>("dbeInvoiceTerms")->setValue(14);
        // Zero is set on purpose, to check that it is stored as 0 and not lost as an empty value.
        w.control<QSpinBox>("dbeInvoiceTerms2")->setValue(0);
        w.control<QTextEdit>("dbreTermsShort")->setHtml("<b>Short</b> terms");
        // Below numbers already used: allowed here without a question.
        w.control<QLineEdit>("dbeInvoiceSaved")->setText("50");
        w.control<QLineEdit>("dbePayee")->setText("NEW PAYEE");
        w.press("btnUpdate");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // No message or question appears on this path, including for the lower invoice number.
    QVERIFY(w.prompt.messages().isEmpty());
    QCOMPARE(w.db.scalar("SELECT InvoiceTerms FROM settings").toInt(), 14);
    QCOMPARE(w.db.scalar("SELECT InvoiceTerms2 FROM settings").toInt(), 0);
    QCOMPARE(w.db.scalar("SELECT InvoiceNumberSaved FROM settings").toInt(), 50);
    QCOMPARE(w.db.scalar("SELECT PayeeName FROM settings").toString(), QStringLiteral("NEW PAYEE"));
    // Only the word is checked, because the stored HTML wraps it in markup.
    QVERIFY(w.db.scalar("SELECT TermsandCondShort FROM settings").toString().contains("Short"));
}

void TestInvoiceSettingsDialog::cancelDiscardsLoadedAndClearedTerms()
{
    Window w;
    QTemporaryDir dir;
    QFile file(dir.filePath("terms.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Plain loaded terms");
    file.close();
    // Queues the path that the next file chooser returns.
    w.prompt.chooseFile(file.fileName());
    const int result = w.run([&] {
        w.press("btnloadbody");
        QCOMPARE(w.control<QTextEdit>("dbreTermsLong")->toPlainText(),
                 QStringLiteral("Plain loaded terms"));
        // CLEAR empties the long terms box; CANCEL must then discard both the loaded text and the
        // clearing.
        w.press("btnclear");
        QVERIFY(w.control<QTextEdit>("dbreTermsLong")->toPlainText().isEmpty());
        w.control<QLineEdit>("dbeInvoiceSaved")->setText("999");
        w.press("btnCancel");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(w.db.scalar("SELECT TermsandConditions FROM settings").toString(),
             QStringLiteral("<p>Stored terms</p>"));
    // The edited number 999 is discarded as well: the seeded 120 stays.
    QCOMPARE(w.db.scalar("SELECT InvoiceNumberSaved FROM settings").toInt(), 120);
}

void TestInvoiceSettingsDialog::invalidNumberOnLeavingEitherBox()
{
    Window w;
    w.run([&] {
        // "12a" is not a whole number. Leaving the box must report it and put focus back.
        w.control<QLineEdit>("dbeInvoiceSaved")->setText("12a");
        w.leave("dbeInvoiceSaved");
        QCOMPARE(w.prompt.messages(), QStringList{"Invalid invoice number entry"});
        QCOMPARE(w.form.focusWidget(), w.control<QWidget>("dbeInvoiceSaved"));
        // Leaving the payee box checks the invoice number again, so a second message follows.
        w.leave("dbePayee");
        QCOMPARE(w.prompt.messages().size(), 2);
        // UPDATE refuses the bad number with a third message and keeps the dialog open.
        w.press("btnUpdate");
        QCOMPARE(w.prompt.messages().size(), 3);
        QVERIFY(w.form.isVisible());
        w.control<QLineEdit>("dbeInvoiceSaved")->setText("121");
        w.leave("dbePayee");
        // Once the number is valid, leaving raises no new message.
        QCOMPARE(w.prompt.messages().size(), 3);
        w.press("btnCancel");
    });
    // The first message was an error, not a question or notice.
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    QCOMPARE(w.db.scalar("SELECT InvoiceNumberSaved FROM settings").toInt(), 120);
}

void TestInvoiceSettingsDialog::termsFileRoundTripAndMessages()
{
    Window w;
    QTemporaryDir dir;
    const QString saved = dir.filePath("out.txt");
    w.run([&] {
        w.control<QTextEdit>("dbreTermsLong")->setHtml("<p><b>Bold</b> clause</p>");
        w.prompt.chooseFile(saved);
        w.press("btnsavebody");
        w.press("btnclear");
        w.prompt.chooseFile(saved);
        w.press("btnloadbody");
        w.prompt.chooseFile(dir.filePath("missing.txt"));
        w.press("btnloadbody");
        w.prompt.chooseFile(dir.filePath("no/such/folder/x.txt"));
        w.press("btnsavebody");
        w.press("btnCancel");
    });
    // The prompt records every request in order; indices 1 and 3 are the save and open file
    // choosers.
    const auto calls = w.prompt.calls;
    QCOMPARE(calls.at(1).what, QStringLiteral("save"));
    QCOMPARE(calls.at(1).file.title, QStringLiteral("Save Text File"));
    QCOMPARE(calls.at(1).file.filter,
             QStringLiteral("Rich Text (HTML) Files (*.html *.htm);;Text Files (*.txt)"));
    QCOMPARE(calls.at(3).what, QStringLiteral("open"));
    QCOMPARE(calls.at(3).file.title, QStringLiteral("Select Text File"));
    QCOMPARE(calls.at(3).file.filter,
             QStringLiteral("Rich Text (HTML) or Text Files (*.html *.htm *.txt)"));
    // The missing file and the save into a folder that does not exist each give one message, in
    // that order, and nothing else is reported.
    QCOMPARE(w.prompt.messages(), QStringList({"Unable to locate the specified file",
                                               "There was a problem while saving the file"}));
    // The loaded rich text keeps its formatting.
    QVERIFY(w.form.input().termsLong.contains("font-weight"));
    QVERIFY(w.form.input().termsLong.contains("Bold"));
}

void TestInvoiceSettingsDialog::termsFileKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "<folder>", "<pipe>", "<missing>": no file
    QTest::addColumn<QString>("message");    // empty: loaded
    QTest::addColumn<QString>("loaded");     // the box's text after loading

    const QString unreadable = QStringLiteral("There was a problem while opening the file");
    const QString stored = QStringLiteral("Stored terms");
    // RTF is refused by its content even under a .txt name, and the box keeps the seeded terms.
    QTest::newRow("RTF") << "terms.txt"
                         << QByteArray("{\\rtf1\\ansi\\deff0 {\\b Bold} clause\\par}")
                         << InvoiceSettings::rtfRefusedMessage() << stored;
    // A byte-order mark and a line break before the RTF header do not hide it.
    QTest::newRow("RTF after a byte-order mark")
        << "terms.rtf" << QByteArray("\xef\xbb\xbf\r\n{\\rtf1 Terms\\par}")
        << InvoiceSettings::rtfRefusedMessage() << stored;
    QTest::newRow("folder") << "terms.txt" << QByteArray("<folder>") << unreadable << stored;
    // A named pipe with no writer would block a plain read-only open; the expected result is the
    // opening-problem message instead.
    QTest::newRow("pipe") << "terms.txt" << QByteArray("<pipe>") << unreadable << stored;
    // The explicit length of 20 keeps the bytes after the first embedded zero, which a C string
    // would cut off.
    QTest::newRow("garbage") << "terms.txt"
                             << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\0", 20)
                             << unreadable << stored;
    QTest::newRow("missing") << "terms.txt" << QByteArray("<missing>")
                             << "Unable to locate the specified file" << stored;
    QTest::newRow("UTF-8 text") << "terms.txt"
                                << QByteArray("Caf\xc3\xa9 terms \xe2\x82\xac"
                                              "5")
                                << QString()
                                << QString::fromUtf8("Caf\xc3\xa9 terms \xe2\x82\xac"
                                                     "5");
    // Bytes that are not valid UTF-8 are read as Windows-1252: the expected text shows 0x80 as the
    // euro sign and 0x93 and 0x94 as curly quotes.
    QTest::newRow("Windows-1252 text")
        << "terms.txt" << QByteArray("Caf\xe9 terms \x80\x35 \x93quoted\x94") << QString()
        << QString::fromUtf8("Caf\xc3\xa9 terms \xe2\x82\xac"
                             "5 \xe2\x80\x9cquoted\xe2\x80\x9d");
    // The .html name makes the content parse as HTML, so the tags disappear from the plain text
    // and the bold survives as formatting.
    QTest::newRow("HTML by its name") << "terms.html" << QByteArray("Terms: <b>Bold</b> clause")
                                      << QString() << "Terms: Bold clause";
}

// Whatever the chosen file is, the box holds text or keeps what it held, and
// UPDATE stores only what the box shows.
void TestInvoiceSettingsDialog::termsFileKinds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, loaded);
    Window w;
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (content == "<folder>") {
        QVERIFY(QDir().mkpath(path));
    } else if (content == "<pipe>") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content != "<missing>") {
        // The QFile destructor closes and flushes at the end of this block, before the dialog
        // reads the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    w.prompt.chooseFile(path);
    const int result = w.run([&] {
        w.press("btnloadbody");
        // For each refused or failed file, loaded is "Stored terms", the seeded text left in the
        // box.
        QCOMPARE(w.control<QTextEdit>("dbreTermsLong")->toPlainText(), loaded);
        w.press("btnUpdate");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    const QString storedTerms = w.db.scalar("SELECT TermsandConditions FROM settings").toString();
    // Even after a refusal the stored terms carry no RTF or binary content.
    QVERIFY2(!storedTerms.contains("rtf") && !storedTerms.contains("PNG"), qPrintable(storedTerms));
    if (name.endsWith(".html"))
        QVERIFY2(storedTerms.contains("font-weight"), qPrintable(storedTerms));
}

void TestInvoiceSettingsDialog::savedTermsLoadBackTheSame_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("rich");
    QTest::newRow("HTML") << "terms.html"
                          << "terms.html" << true;
    // A name without a suffix is saved as terms.html, with the formatting kept.
    QTest::newRow("no suffix") << "terms"
                               << "terms.html" << true;
    QTest::newRow("text") << "terms.txt"
                          << "terms.txt" << false;
}

// SAVE FILE writes what LOAD FILE reads back the same: HTML keeps the
// formatting, a text file holds the text alone, without any markup.
void TestInvoiceSettingsDialog::savedTermsLoadBackTheSame()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, rich);
    Window w;
    QTemporaryDir dir;
    QString before, after, plainBefore, plainAfter;
    w.run([&] {
        auto *box = w.control<QTextEdit>("dbreTermsLong");
        // The content mixes a heading, bold, italic, an entity, a euro sign and a list, so any
        // formatting lost on the way shows in the HTML comparison.
        box->setHtml("<h3>Terms</h3><p><b>Bold</b> clause, <i>italic</i> &amp; \u20ac5</p>"
                     "<ul><li>one</li><li>two</li></ul>");
        before = box->toHtml();
        plainBefore = box->toPlainText();
        w.prompt.chooseFile(dir.filePath(chosen));
        w.press("btnsavebody");
        w.press("btnclear");
        w.prompt.chooseFile(dir.filePath(written));
        w.press("btnloadbody");
        after = box->toHtml();
        plainAfter = box->toPlainText();
        w.press("btnCancel");
    });
    QCOMPARE(w.prompt.messages(), QStringList());
    // Exactly one file is written, under the written name, so for the no-suffix row no bare
    // "terms" file exists.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(plainAfter, plainBefore);
    if (rich) {
        QCOMPARE(after, before);
    } else {
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The text file holds exactly the plain text, with no markup at all.
        QCOMPARE(QString::fromUtf8(file.readAll()), plainBefore);
    }
}

void TestInvoiceSettingsDialog::printShowsTheTermsPreview()
{
    Window w;
    QString shown;
    w.run([&] {
        // Handles the next modal dialog, the print preview: records its class and rejects it
        // without showing it.
        w.prompt.handleModal([&](QDialog *preview) {
            shown = preview->metaObject()->className();
            return int(QDialog::Rejected);
        });
        w.press("btnprintterms");
        w.press("btnCancel");
    });
    QCOMPARE(shown, QStringLiteral("ReportPreviewDialog"));
}

// Generates main, which creates the application object that the widgets need and runs every
// private slot as a test.
QTEST_MAIN(TestInvoiceSettingsDialog)
#include "tst_invoicesettingsdialog.moc"
