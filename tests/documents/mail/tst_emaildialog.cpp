/*
 * Drives EmailDialog::emailCurrentInvoice end to end against a DocumentFixture database, PDFs
 * written by DocumentBuilder and, where sending is involved, an SmtpTestServer on loopback. Each
 * test fills the fixture and sets the SessionState switches with filter(). It then registers
 * handleModal callbacks on the scripted prompt, which receive the windows that would be shown
 * modally and play the user: they fill fields, press buttons (often through pressSend) and copy
 * the log and widget state into captured variables. After emailCurrentInvoice returns, the test
 * checks the returned dialog code, the prompt's recorded messages, what the server received and
 * the invoice's delivery columns.
 */
#include "../invoices/documentfixture.h"
#include "customers/customerstore.h"
#include "data/clock.h"
#include "data/sessionstate.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/emaildialog.h"
#include "invoicing/invoicestore.h"
#include "prompttest.h"
#include "smtptestserver.h"
#include "ui/scriptedprompt.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Switches = std::array<bool, 8>;

// "&EMAIL" and the e-mailing window on a real store, with real PDF files and a
// real SMTP server on loopback; message boxes, file dialogs and the modal
// window go through the scripted prompt.
class TestEmailDialog : public PromptTest
{
    Q_OBJECT
private slots:
    void refusesToOpen_data();
    void refusesToOpen();
    void opensPrefilledForTheFilter_data();
    void opensPrefilledForTheFilter();
    void sendReachesEveryAddressAndMarksDelivered_data();
    void sendReachesEveryAddressAndMarksDelivered();
    void marksTheInvoiceItSent();
    void customerPageStaysWhereItWas_data();
    void customerPageStaysWhereItWas();
    void rejectedRecipientKeepsTheWindowOpen();
    void unreadablePasswordIsLogged();
    void loadSaveAndClear();
    void cancelEndsTheSendAndKeepsTheWindow();
    void cancelWhileThePasswordIsAwaited();
    void messageTextsInEitherEncoding_data();
    void messageTextsInEitherEncoding();
    void outsideTextFiles_data();
    void outsideTextFiles();
};

namespace {

// Sets exactly one switch: filter(2) gives {false, false, true, false, false, false, false,
// false}. The index must be in 0..7, because operator[] on std::array does no bounds check.
Switches filter(int index)
{
    Switches s{};
    s[index] = true;
    return s;
}

// The fixture's customer with an address and two extra addresses.
void addAddresses(DocumentFixture &f, const QString &email = QStringLiteral("jane@acme.test"))
{
    // BusinessUnique 1 is the fixture customer. The padded extra must appear trimmed and the
    // unit-2 row must not appear, which the tests expect as the main address first, then unit 1's
    // extras in insertion order.
    f.db.exec("UPDATE customer SET Email = ? WHERE BusinessUnique = 1", {email});
    f.db.insert("emailextras", {"BusinessUnique", "Email"}, {1, "  bookings@acme.test "});
    f.db.insert("emailextras", {"BusinessUnique", "Email"}, {2, "other@elsewhere.test"});
    f.db.insert("emailextras", {"BusinessUnique", "Email"}, {1, "accounts@acme.test"});
    // Reopens the customers table so the dialog sees the rows written through SQL. A failed
    // QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(f.db.module().customers()->open());
}

void writeDocuments(DocumentFixture &f)
{
    // Writes both PDFs, the invoice and the credit note, because the tests switch between the two
    // documents.
    const DocumentBuilder builder(&f.db.module(), f.db.path());
    QVERIFY(builder.writeInvoice(InvoiceDocument::Kind::Plain, f.invoice, false).ok());
    QVERIFY(builder.writeCreditNote(f.invoice).ok());
}

void writeText(const QString &path, const QByteArray &text)
{
    // Creates the missing parent folders first, so a path under a new "text files" folder can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void useServer(DocumentFixture &f, int port)
{
    f.db.exec("UPDATE settings SET Host = ' 127.0.0.1 ', PortNumber = ?, UserID = 'quillory', "
              "FromAddress = 'office@harbour.test', ReplyTo = 'accounts@harbour.test'",
              {port});
    Table *settings = f.db.module().settings();
    // Refreshes the table when it is already open and opens it otherwise, so the dialog reads the
    // new row either way.
    QVERIFY(settings->isOpen() ? settings->refresh() : settings->open());
    // Points the mail client at the test certificate as an extra authority, which the STARTTLS
    // handshake with the server needs.
    writeText(f.db.path() + "/mail.ini",
              "[Mail]\nExtra CA File=" + SmtpTestServer::certificateFile().toUtf8() + "\n");
}

SmtpTestServer::Options loginServer()
{
    // tls keeps its default of true, so these servers offer STARTTLS and require this user and
    // password, the same ones givePassword and useServer supply.
    SmtpTestServer::Options o;
    o.user = QStringLiteral("quillory");
    o.password = QStringLiteral("s3cret");
    return o;
}

void givePassword(EmailDialog &dialog)
{
    // Hands the password back at once through done; cancelWhileThePasswordIsAwaited instead keeps
    // done and calls it later.
    dialog.setPasswordSource([](QObject *, std::function<void(const QString &)> done) {
        done(QStringLiteral("s3cret"));
    });
    // This string appears in the log as "connection is: LAN".
    dialog.setConnectionKindSource([] { return QStringLiteral("LAN"); });
}

QStringList logLines(QDialog *d)
{
    // Splitting on '\n' means an empty log gives one empty string, not an empty list.
    return d->findChild<QPlainTextEdit *>("mLog")->toPlainText().split('\n');
}

QStringList recipientsOf(QDialog *d)
{
    QStringList list;
    auto *box = d->findChild<QListWidget *>("lbRecipients");
    for (int i = 0; i < box->count(); ++i)
        list << box->item(i)->text();
    return list;
}

// Presses SEND EMAIL on the shown window and waits for the send to end.
bool pressSend(QDialog *d)
{
    // The spy exists before the click, so a sendFinished that is emitted during the click is
    // recorded too.
    QSignalSpy finished(d, SIGNAL(sendFinished(bool)));
    auto *send = d->findChild<QPushButton *>("btnSendEmail");
    QTest::mouseClick(send, Qt::LeftButton);
    // Checked straight after the click, so the send must disable both buttons before it returns to
    // the event loop.
    if (send->isEnabled() || d->findChild<QPushButton *>("btnClose")->isEnabled())
        return false; // both stay disabled while sending
    // Escape would normally reject a QDialog; while sending, the window has to stay visible.
    QTest::keyClick(d, Qt::Key_Escape);
    if (!d->isVisible())
        return false; // nor does Escape close the window
    // Success means sendFinished arrived within 30 s and SEND EMAIL is enabled again, whatever
    // flag the signal carried.
    return finished.wait(30000) && send->isEnabled();
}

} // namespace

void TestEmailDialog::refusesToOpen_data()
{
    // Each row names the fault the test injects, the switch to turn on and the single error text
    // expected; "\r" is the line break inside those texts.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("switchOn");
    QTest::addColumn<QString>("message");

    QTest::newRow("no invoices") << "empty" << 1 << "No Invoice files to email";
    QTest::newRow("invoice file missing")
        << "nofile" << 1
        << "PDF File Not Found.\r\rTo recreate the PDF file, UPDATE\rthe invoice and save it "
           "again.";
    // The same missing-file fault as the row before, but switch 7 reads the credit note, so the
    // text names the credit note instead.
    QTest::newRow("credit note file missing")
        << "nofile" << 7
        << "PDF File Not Found.\r\rTo recreate the PDF file, UPDATE\rthe credit note and save it "
           "again.";
    QTest::newRow("no such customer") << "nocustomer" << 1 << "Customer Email not found";
    QTest::newRow("customer without an address")
        << "noemail" << 1
        << "Customer Email not found. Please go to the\rcustomer details section and add an "
           "email\raddress to continue.";
}

void TestEmailDialog::refusesToOpen()
{
    QFETCH(QString, fault);
    QFETCH(int, switchOn);
    QFETCH(QString, message);

    DocumentFixture f;
    // An address of only spaces has to count as missing, which is what the noemail row relies on.
    addAddresses(f, fault == "noemail" ? QStringLiteral("   ") : QStringLiteral("jane@acme.test"));
    // nofile writes no PDFs, so whichever document the switch picks is missing.
    if (fault != "nofile")
        writeDocuments(f);
    if (fault == "empty")
        f.db.exec("DELETE FROM invoices");
    if (fault == "nocustomer")
        f.db.exec("UPDATE invoices SET InvCustomerUnique = 99");
    // The table is refreshed so it sees the rows changed through SQL.
    QVERIFY(f.db.module().invoices()->refresh());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(switchOn);
    EmailDialog dialog;
    // Refused before the window is shown: the loop below checks that no modal call was recorded.
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Rejected));
    QCOMPARE(prompt.messages(), QStringList{message});
    QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Error);
    for (const auto &call : prompt.calls)
        QVERIFY(call.what != "modal");
}

void TestEmailDialog::opensPrefilledForTheFilter_data()
{
    QTest::addColumn<int>("switchOn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");       // the text file the filter reads; empty: none
    QTest::addColumn<QString>("attachment"); // below the start directory

    // Paths relative to the start directory; the expected attachment is its absolute path followed
    // by this suffix.
    const QString inv = "/PDF/INVOICES/inv1043.pdf";
    QTest::newRow("unpaid") << 1 << "EMAIL INVOICE"
                            << "email_invoice_standard_message.txt" << inv;
    QTest::newRow("overdue") << 2 << "EMAIL OVERDUE"
                             << "email_invoice_overdue_message.txt" << inv;
    QTest::newRow("final") << 3 << "EMAIL FINAL O/D"
                           << "email_invoice_overdue_final_reminder_message.txt" << inv;
    // Switches 1 and 4 share the standard text and the same title.
    QTest::newRow("undelivered") << 4 << "EMAIL INVOICE"
                                 << "email_invoice_standard_message.txt" << inv;
    QTest::newRow("7 days") << 5 << "EMAIL REMINDER"
                            << "email_invoice_warning_message.txt" << inv;
    QTest::newRow("late") << 6 << "EMAIL INTEREST INVOICE"
                          << "email_invoice_interest_message.txt" << inv;
    QTest::newRow("credit") << 7 << "EMAIL CREDIT NOTE"
                            << "email_credit_note_message.txt"
                            << "/PDF/CREDITNOTES/cred1043.pdf";
    // Switch 0 brings up an options window first, which the test answers by choosing the credit
    // note; no text file is read in this case.
    QTest::newRow("no filter: asks, credit note chosen") << 0 << "EMAIL CREDIT NOTE"
                                                         << ""
                                                         << "/PDF/CREDITNOTES/cred1043.pdf";
}

void TestEmailDialog::opensPrefilledForTheFilter()
{
    QFETCH(int, switchOn);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(QString, attachment);

    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    // Every message file exists; only the filter's one may be read.
    const char *names[] = {"email_invoice_standard_message.txt",
                           "email_invoice_overdue_message.txt",
                           "email_invoice_overdue_final_reminder_message.txt",
                           "email_invoice_warning_message.txt",
                           "email_invoice_interest_message.txt",
                           "email_credit_note_message.txt"};
    // Each file holds a subject line, then the body, then a marker line "#$%>" padded with spaces,
    // then more text. Opening is expected to cut the body at the marker, turn CRLF into "\n" and
    // keep leading spaces, for example "Dear customer,\n\n  line of
    // email_invoice_standard_message.txt".
    for (const char *name : names)
        writeText(f.db.path() + "/text files/" + name,
                  QByteArray("Subject of ") + name + "\r\nDear customer,\r\n\r\n  line of " + name +
                      "\r\n  #$%>  \r\nnot part of the message\r\n");

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(switchOn);
    EmailDialog dialog;
    // A subject left over from before: it has to survive when no text file is read (switch 0) and
    // be replaced otherwise.
    dialog.findChild<QLineEdit *>("eSubject")->setText("left from before");
    QString heading, okHint, shownTitle, subject, message, shownAttachment, log = "x";
    QStringList recipients;
    bool ticks = false;
    if (switchOn == 0) {
        // Registered first because the options window appears before the e-mail window; it records
        // the heading and the OK tooltip, then picks the credit note.
        prompt.handleModal([&](QDialog *d) {
            heading = d->windowTitle();
            okHint = d->findChild<QPushButton *>("btnOK")->toolTip();
            d->findChild<QRadioButton *>("rbCreditNote")->setChecked(true);
            return int(QDialog::Accepted);
        });
    }
    prompt.handleModal([&](QDialog *d) {
        shownTitle = d->windowTitle();
        subject = d->findChild<QLineEdit *>("eSubject")->text();
        message = d->findChild<QPlainTextEdit *>("mMessage")->toPlainText();
        shownAttachment = d->findChild<QLineEdit *>("eAttachment")->text();
        recipients = recipientsOf(d);
        log = d->findChild<QPlainTextEdit *>("mLog")->toPlainText();
        ticks = d->findChild<QCheckBox *>("cbCopyToSelf")->isChecked() &&
                d->findChild<QCheckBox *>("cbReadReceipt")->isChecked();
        return int(QDialog::Rejected);
    });
    // Unticked before opening, while the test expects both boxes ticked once the window shows
    // (ticks), so opening ticks them again.
    dialog.findChild<QCheckBox *>("cbCopyToSelf")->setChecked(false);
    dialog.emailCurrentInvoice(&f.db.module(), session);

    QVERIFY(prompt.messages().isEmpty());
    if (switchOn == 0) {
        QCOMPARE(heading, QStringLiteral("EMAILING OPTIONS"));
        QCOMPARE(okHint, QStringLiteral("selects the invoice or the credit note\r\nto email to "
                                        "the customer"));
    }
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownAttachment, QDir(f.db.path()).absolutePath() + attachment);
    QCOMPARE(recipients,
             QStringList({"jane@acme.test", "bookings@acme.test", "accounts@acme.test"}));
    QVERIFY(ticks);
    // log starts as "x" so that a handler which never ran fails this check too.
    QVERIFY(log.isEmpty());
    if (file.isEmpty()) {
        QCOMPARE(subject, QStringLiteral("left from before"));
        QCOMPARE(message, QString());
    } else {
        QCOMPARE(subject, "Subject of " + file);
        QCOMPARE(message, "Dear customer,\n\n  line of " + file);
    }
}

void TestEmailDialog::sendReachesEveryAddressAndMarksDelivered_data()
{
    QTest::addColumn<int>("switchOn");
    QTest::addColumn<bool>("deliveredBefore");
    QTest::addColumn<QString>("attachment");
    // The already-delivered row keeps its earlier delivery date and method id 2; the other rows
    // get today's date and method 1.
    QTest::newRow("invoice") << 1 << false << "inv1043.pdf";
    QTest::newRow("credit note") << 7 << false << "cred1043.pdf";
    QTest::newRow("already delivered") << 2 << true << "inv1043.pdf";
}

void TestEmailDialog::sendReachesEveryAddressAndMarksDelivered()
{
    QFETCH(int, switchOn);
    QFETCH(bool, deliveredBefore);
    QFETCH(QString, attachment);

    // Fixes "today" for both the log's date lines and the delivery date written to the invoice.
    ClockOverride clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    if (deliveredBefore)
        f.db.exec("UPDATE invoices SET InvDeliveredYN = 1, InvDeliveryDate = '2026-01-05', "
                  "InvDeliveryMethodID = 2");
    QVERIFY(f.db.module().invoices()->refresh());
    SmtpTestServer server(loginServer());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(switchOn);
    EmailDialog dialog;
    givePassword(dialog);
    QStringList log;
    bool sent = false;
    // The handler shows the window itself, because pressSend checks that Escape leaves it visible.
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QLineEdit *>("eSubject")->setText("Invoice 1043");
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Dear Jane,\nthank you.");
        sent = pressSend(d);
        log = logLines(d);
        d->hide();
        // d->result() is whatever the window set for itself; a complete send must leave it
        // Accepted.
        return d->result();
    });
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Accepted));
    QVERIFY(sent);

    // The log writes dates in the system locale's short format, so the expected text is built the
    // same way.
    const QString today = QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat);
    // The expected log shows the host trimmed, the password never written out, and one numbered
    // line per recipient in list order.
    const QStringList expected = {"------------ " + today + " ------------",
                                  "setting mail host to: 127.0.0.1",
                                  "setting UserID to: quillory",
                                  "setting (hidden) password",
                                  QStringLiteral("setting port to: %1").arg(server.port()),
                                  "trying to connect...",
                                  "connected to mail server...",
                                  "connection is: LAN",
                                  "setting date to: " + today,
                                  "setting from address: office@harbour.test",
                                  "email 1 sent to jane@acme.test",
                                  "email 2 sent to bookings@acme.test",
                                  "email 3 sent to accounts@acme.test",
                                  "disconnected from mail server",
                                  "------------ end of send ------------"};
    QCOMPARE(log, expected);
    // After a complete send the recipients, subject and message are all cleared.
    QVERIFY(recipientsOf(&dialog).isEmpty());
    QVERIFY(dialog.findChild<QLineEdit *>("eSubject")->text().isEmpty());
    QVERIFY(dialog.findChild<QPlainTextEdit *>("mMessage")->toPlainText().isEmpty());

    const auto received = server.messages();
    QCOMPARE(received.size(), 3);
    // Every received attachment must match the builder's PDF byte for byte, taken from the folder
    // of the document type that was sent.
    QFile pdf(f.db.path() + (switchOn == 7 ? "/PDF/CREDITNOTES/" : "/PDF/INVOICES/") + attachment);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    for (const auto &m : received) {
        QCOMPARE(m.subject, QStringLiteral("Invoice 1043"));
        // The received body ends in a newline that was not typed in the message field.
        QCOMPARE(m.body, QStringLiteral("Dear Jane,\nthank you.\n"));
        // Cc and read-receipt headers carry the ReplyTo address from useServer, because both boxes
        // are ticked when the window opens.
        QCOMPARE(m.header("Cc"), QStringLiteral("accounts@harbour.test"));
        QCOMPARE(m.header("Disposition-Notification-To"), QStringLiteral("accounts@harbour.test"));
        QCOMPARE(m.attachmentName, attachment);
        QCOMPARE(m.attachment, bytes);
    }

    // Delivered becomes 1 in every row, but the date and method change only when the invoice was
    // not delivered before.
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT InvDeliveryDate FROM invoices").toString(),
             deliveredBefore ? QStringLiteral("2026-01-05") : QStringLiteral("2026-12-14"));
    QCOMPARE(f.db.scalar("SELECT InvDeliveryMethodID FROM invoices").toInt(),
             deliveredBefore ? 2 : 1);
}

// The send marks the invoice it e-mailed, found by its record number: the
// list may have moved to another invoice while the window was open.
void TestEmailDialog::marksTheInvoiceItSent()
{
    ClockOverride clock(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    // A second invoice, 1044, with its own barcode, so the list holds two records the current row
    // can move between.
    InvoiceRecord other = f.invoice;
    other.number = QStringLiteral("1044");
    other.barcode = QStringLiteral("87654321");
    Table *invoices = f.db.module().invoices();
    QVERIFY(InvoiceStore::append(*invoices, other));
    QVERIFY(invoices->refresh());
    QVERIFY(invoices->locate(QStringLiteral("InvNumber"), QStringLiteral("1043")));
    // The record id of 1043, taken before the send; the checks below find the invoice by this id,
    // not by the current row.
    const qint64 sentId = invoices->field(QStringLiteral("InvID")).toLongLong();
    SmtpTestServer server(loginServer());
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(2); // NOT DELIVERED: the sent invoice leaves the list
    EmailDialog dialog;
    givePassword(dialog);
    bool sent = false;
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QLineEdit *>("eSubject")->setText("Invoice 1043");
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Dear Jane,\nthank you.");
        // Something moves the list on while the window is open.
        invoices->locate(QStringLiteral("InvNumber"), QStringLiteral("1044"));
        sent = pressSend(d);
        d->hide();
        return d->result();
    });
    const int shown = dialog.emailCurrentInvoice(&f.db.module(), session);
    QVERIFY2(prompt.messages().isEmpty(), qPrintable(prompt.messages().join('|')));
    QCOMPARE(shown, int(QDialog::Accepted));
    QVERIFY(sent);
    // All three recipients still receive the message although the table's current row moved to
    // 1044.
    QCOMPARE(server.messages().size(), 3);
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices WHERE InvID = ?", {sentId}).toInt(),
             1);
    QCOMPARE(
        f.db.scalar("SELECT InvDeliveryMethodID FROM invoices WHERE InvID = ?", {sentId}).toInt(),
        1);
    // The invoice that was current when the send ended must stay unmarked.
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices WHERE InvNumber = '1044'").toInt(),
             0);
}

void TestEmailDialog::customerPageStaysWhereItWas_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown"); // the page's current customer; empty: none
    // The customers AARDVARK and ZEBRA are added around the fixture's ACME WIDGETS, so the page
    // can stand on a customer other than the invoice's.
    QTest::newRow("on the customer before") << "first"
                                            << "AARDVARK LTD";
    QTest::newRow("on the customer after") << "last"
                                           << "ZEBRA LTD";
    QTest::newRow("found by a name search") << "search"
                                            << "ZEBRA LTD";
    QTest::newRow("narrowed to another customer") << "narrowed"
                                                  << "AARDVARK LTD";
    QTest::newRow("not open") << "closed"
                              << "";
}

// Opening the e-mail window reads the invoice's customer by its key; the
// customer page shows what the user left it on.
void TestEmailDialog::customerPageStaysWhereItWas()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);

    DocumentFixture f;
    f.db.insert("customer", {"BusinessName", "Email"}, {"AARDVARK LTD", "a@aardvark.test"});
    f.db.insert("customer", {"BusinessName", "Email"}, {"ZEBRA LTD", "z@zebra.test"});
    addAddresses(f);
    writeDocuments(f);
    Table *customers = f.db.module().customers();
    if (page == "first")
        customers->first();
    else if (page == "last")
        customers->last();
    else if (page == "search")
        QVERIFY(CustomerStore::locateByNamePrefix(*customers, QStringLiteral("ZE")));
    else if (page == "narrowed")
        QVERIFY(customers->setRange({QStringLiteral("BusinessName <> 'ACME WIDGETS'"), {}, {}}));
    else
        customers->close();
    // Recorded so the test can check that the page comes back on the same record number.
    const int row = customers->recNo();
    QCOMPARE(customers->isOpen() ? customers->field("BusinessName").toString() : QString(), shown);
    // Any scroll of the customer table counts, even one that later moves back to the same row.
    QSignalSpy moved(customers, &Table::afterScroll);

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    QStringList recipients;
    QString shownWhileOpen;
    prompt.handleModal([&](QDialog *d) {
        recipients = recipientsOf(d);
        // Read while the window is open: the page must not have moved to the invoice's customer
        // even then.
        shownWhileOpen =
            customers->isOpen() ? customers->field("BusinessName").toString() : QString();
        return int(QDialog::Rejected);
    });
    dialog.emailCurrentInvoice(&f.db.module(), session);

    QVERIFY2(prompt.messages().isEmpty(), qPrintable(prompt.messages().join('|')));
    QCOMPARE(recipients,
             QStringList({"jane@acme.test", "bookings@acme.test", "accounts@acme.test"}));
    QCOMPARE(shownWhileOpen, shown);
    // A closed customer table stays closed after the invoice's customer has been read.
    QCOMPARE(customers->isOpen(), page != "closed");
    if (customers->isOpen()) {
        QCOMPARE(customers->field("BusinessName").toString(), shown);
        QCOMPARE(customers->recNo(), row);
    }
    QCOMPARE(moved.count(), 0);
}

void TestEmailDialog::rejectedRecipientKeepsTheWindowOpen()
{
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    SmtpTestServer::Options o = loginServer();
    // The server refuses this one address; the other two must still be delivered.
    o.reject << "bookings@acme.test";
    SmtpTestServer server(o);
    QVERIFY(server.start());
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    givePassword(dialog);
    // An empty connection-kind source: compared with the full send's log, the "connection is" line
    // is missing from this log.
    dialog.setConnectionKindSource({});
    QStringList log, recipients;
    bool sent = false, closeEnabled = false;
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Hello");
        sent = pressSend(d);
        log = logLines(d);
        recipients = recipientsOf(d);
        closeEnabled = d->findChild<QPushButton *>("btnClose")->isEnabled();
        d->hide();
        return d->result();
    });
    // Rejected because the send did not fully succeed and the window was closed without accepting.
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Rejected));
    QVERIFY(sent);
    QVERIFY(closeEnabled);
    // mid(9) skips the nine opening lines, so the refused address shows as "ERROR sending mail"
    // between the two successful ones.
    QCOMPARE(log.mid(9),
             QStringList({"email 1 sent to jane@acme.test", "ERROR sending mail",
                          "email 3 sent to accounts@acme.test", "disconnected from mail server",
                          "------------ end of send ------------"}));
    // Recipients and the message stay in the window, so the send can be tried again.
    QCOMPARE(recipients.size(), 3);
    QCOMPARE(dialog.findChild<QPlainTextEdit *>("mMessage")->toPlainText(),
             QStringLiteral("Hello"));
    // Two messages delivered, and because one failed the invoice is not marked.
    QCOMPARE(server.messages().size(), 2);
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices").toInt(), 0);
}

// A login server and a desktop whose secret store cannot give the password:
// the log says why before the server refuses the login, and nothing is
// marked delivered.
void TestEmailDialog::unreadablePasswordIsLogged()
{
    QTemporaryDir bus;
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points the session bus at a socket path that does not exist in an empty temporary folder, so
    // the dialog's own password lookup, used because no password source is set, cannot reach a
    // secret store.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            (QStringLiteral("unix:path=") + bus.filePath(QStringLiteral("no-bus"))).toUtf8());
    // Puts the saved value back when the test leaves, even through a failed check.
    auto restore = qScopeGuard([savedBus] { qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus); });
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    SmtpTestServer server(loginServer());
    QVERIFY(server.start());
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    dialog.setConnectionKindSource({});
    QStringList log;
    bool sent = false;
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Hello");
        sent = pressSend(d);
        log = logLines(d);
        d->hide();
        return d->result();
    });
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Rejected));
    QVERIFY(sent);
    // The reason is logged before the server turns down the login that has no password, and
    // nothing is sent.
    QVERIFY2(log.contains(QStringLiteral("mail password not read: No secret store is available on "
                                         "this desktop, so the mail password cannot be read.")),
             qPrintable(log.join('\n')));
    QVERIFY(server.messages().isEmpty());
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices").toInt(), 0);
}

void TestEmailDialog::loadSaveAndClear()
{
    QTemporaryDir dir;
    const QString start = dir.path();
    writeText(start + "/text files/mine.txt", "My subject\nLine one\n#$%>\nafter the marker\n");
    EmailDialog dialog;
    auto *message = dialog.findChild<QPlainTextEdit *>("mMessage");
    auto *subject = dialog.findChild<QLineEdit *>("eSubject");
    QDir::setCurrent(start);

    // Answers the next file dialog with this path.
    prompt.chooseFile(start + "/text files/mine.txt");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnLoadFile"), Qt::LeftButton);
    // LOAD FILE takes the first line as the subject but keeps the whole file in the message,
    // subject line and marker included, unlike the text read when the window opens.
    QCOMPARE(subject->text(), QStringLiteral("My subject"));
    QCOMPARE(message->toPlainText(),
             QStringLiteral("My subject\nLine one\n#$%>\nafter the marker\n"));
    QCOMPARE(prompt.calls.last().file.title, QStringLiteral("Select Email Text File"));
    QCOMPARE(prompt.calls.last().file.filter, QStringLiteral("Text Files (*.txt)"));
    // The file dialog starts in "text files" under the current folder set above.
    QCOMPARE(QDir(prompt.calls.last().file.directory).absolutePath(),
             QDir(start + "/text files").absolutePath());

    // A file that does not exist gives a message and loads nothing.
    prompt.chooseFile(start + "/text files/gone.txt");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnLoadFile"), Qt::LeftButton);
    QCOMPARE(prompt.messages(), QStringList{"Unable to locate the specified file"});

    message->setPlainText("Saved line 1\nSaved line 2");
    // No extension given: the file is saved as saved.txt, with a newline added after the last
    // line.
    prompt.chooseFile(start + "/text files/saved");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnSaveFile"), Qt::LeftButton);
    QCOMPARE(prompt.calls.last().file.title, QStringLiteral("Save Email Text File"));
    QFile saved(start + "/text files/saved.txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("Saved line 1\nSaved line 2\n"));

    // Saving into a folder that does not exist reports a problem instead of creating the folder.
    prompt.chooseFile(start + "/no such folder/x.txt");
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnSaveFile"), Qt::LeftButton);
    QCOMPARE(prompt.messages().last(),
             QStringLiteral("There was a problem while saving the email message"));

    // CLEAR empties only the message; the subject is left as it was.
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnClear"), Qt::LeftButton);
    QVERIFY(message->toPlainText().isEmpty());
    QCOMPARE(subject->text(), QStringLiteral("My subject"));
}

void TestEmailDialog::cancelEndsTheSendAndKeepsTheWindow()
{
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    SmtpTestServer::Options o = loginServer();
    o.delaySeconds = 0.6; // each answer slow: the three messages would take many seconds
    SmtpTestServer server(o);
    QVERIFY(server.start());
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    givePassword(dialog);
    dialog.setConnectionKindSource({});
    QStringList log;
    bool firstSent = false, ended = false, buttonsBack = false, cancelOff = false;
    qint64 afterCancel = -1;
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Hello");
        auto *cancel = d->findChild<QPushButton *>("btnCancelSend");
        if (cancel->isEnabled())
            return d->result(); // only a send can be cancelled
        // The spy is attached before the click, so the end of the send is not missed.
        QSignalSpy finished(d, SIGNAL(sendFinished(bool)));
        QTest::mouseClick(d->findChild<QPushButton *>("btnSendEmail"), Qt::LeftButton);
        // Waits until the first message is logged as sent, so the cancel falls in the middle of
        // the send.
        firstSent = QTest::qWaitFor(
            [&] { return logLines(d).contains("email 1 sent to jane@acme.test"); }, 20000);
        QElapsedTimer clock;
        clock.start();
        // Timed from the click: with each answer delayed 0.6 s, ending within 1 s shows the send
        // did not run on to the next recipients.
        QTest::mouseClick(cancel, Qt::LeftButton);
        ended = finished.wait(5000);
        afterCancel = clock.elapsed();
        log = logLines(d);
        buttonsBack = d->findChild<QPushButton *>("btnSendEmail")->isEnabled() &&
                      d->findChild<QPushButton *>("btnClose")->isEnabled();
        cancelOff = !cancel->isEnabled();
        d->hide();
        return d->result();
    });
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Rejected));
    QVERIFY(firstSent);
    QVERIFY(ended);
    QVERIFY2(afterCancel < 1000, qPrintable(QString::number(afterCancel)));
    QVERIFY(buttonsBack);
    QVERIFY(cancelOff);
    // The log ends with the two cancel lines, and the second recipient is never reached.
    QCOMPARE(log.mid(log.size() - 2), QStringList({"** SEND CANCELLED **", "aborted sending"}));
    QVERIFY(!log.contains("email 2 sent to bookings@acme.test"));
    // Recipients stay in the window, and the one delivered message does not mark the invoice.
    QCOMPARE(recipientsOf(&dialog).size(), 3);
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices").toInt(), 0);
}

// The secret store has not handed the password over yet: CANCEL SEND ends the
// send at once, and a password that comes later starts nothing.
void TestEmailDialog::cancelWhileThePasswordIsAwaited()
{
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    SmtpTestServer server(loginServer());
    QVERIFY(server.start());
    useServer(f, server.port());

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    std::function<void(const QString &)> later;
    // Keeps done instead of calling it, so the send stays waiting for the password.
    dialog.setPasswordSource(
        [&later](QObject *, std::function<void(const QString &)> done) { later = done; });
    dialog.setConnectionKindSource({});
    QStringList log;
    bool ended = false, buttonsBack = false;
    prompt.handleModal([&](QDialog *d) {
        d->show();
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("Hello");
        QSignalSpy finished(d, SIGNAL(sendFinished(bool)));
        QTest::mouseClick(d->findChild<QPushButton *>("btnSendEmail"), Qt::LeftButton);
        // CANCEL SEND is pressed straight after SEND EMAIL, while the password has not arrived
        // yet.
        QTest::mouseClick(d->findChild<QPushButton *>("btnCancelSend"), Qt::LeftButton);
        // Counted without waiting, so the send has to end within the cancel click itself.
        ended = finished.size() == 1;
        // The password that arrives late must start nothing.
        if (later)
            later(QStringLiteral("s3cret"));
        // Lets the event loop run for 300 ms, so any work started by the late password would show
        // in the log or on the server.
        QTest::qWait(300);
        log = logLines(d);
        buttonsBack = d->findChild<QPushButton *>("btnSendEmail")->isEnabled() &&
                      d->findChild<QPushButton *>("btnClose")->isEnabled();
        d->hide();
        return d->result();
    });
    QCOMPARE(dialog.emailCurrentInvoice(&f.db.module(), session), int(QDialog::Rejected));
    QVERIFY(ended);
    QVERIFY(buttonsBack);
    // The whole log is the two cancel lines; nothing about a connection was written.
    QCOMPARE(log, QStringList({"** SEND CANCELLED **", "aborted sending"}));
    QCOMPARE(server.messages().size(), 0);
    QCOMPARE(f.db.scalar("SELECT InvDeliveredYN FROM invoices").toInt(), 0);
}

void TestEmailDialog::messageTextsInEitherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "Invoice €" / "Dear “José”, it’s 20 € – thanks…"
    const QString subject = QString::fromUtf8("Invoice \xe2\x82\xac");
    const QString line = QString::fromUtf8("Dear \xe2\x80\x9cJos\xc3\xa9\xe2\x80\x9d, it"
                                           "\xe2\x80\x99s 20 \xe2\x82\xac \xe2\x80\x93 "
                                           "thanks\xe2\x80\xa6");
    // Three rows carry the same text: UTF-8 with CRLF, UTF-8 with a byte order mark and LF, and
    // single-byte Windows code page bytes with CRLF.
    QTest::newRow("UTF-8") << (subject + "\r\n" + line + "\r\n").toUtf8();
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xef\xbb\xbf" + (subject + "\n" + line + "\n").toUtf8();
    QTest::newRow("Windows code page")
        << QByteArray("Invoice \x80\r\nDear \x93Jos\xe9\x94, it\x92s 20 \x80 \x96 thanks\x85\r\n");
}

// A message text saved in UTF-8 or in the Windows code page reads the same,
// when the window opens and through LOAD FILE.
void TestEmailDialog::messageTextsInEitherEncoding()
{
    QFETCH(QByteArray, bytes);
    const QString subject = QString::fromUtf8("Invoice \xe2\x82\xac");
    const QString line = QString::fromUtf8("Dear \xe2\x80\x9cJos\xc3\xa9\xe2\x80\x9d, it"
                                           "\xe2\x80\x99s 20 \xe2\x82\xac \xe2\x80\x93 "
                                           "thanks\xe2\x80\xa6");
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    writeText(f.db.path() + "/text files/email_invoice_standard_message.txt", bytes);

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    QString openedSubject, openedMessage, loadedSubject, loadedMessage;
    prompt.handleModal([&](QDialog *d) {
        openedSubject = d->findChild<QLineEdit *>("eSubject")->text();
        openedMessage = d->findChild<QPlainTextEdit *>("mMessage")->toPlainText();
        d->findChild<QPlainTextEdit *>("mMessage")->clear();
        prompt.chooseFile(f.db.path() + "/text files/email_invoice_standard_message.txt");
        QTest::mouseClick(d->findChild<QPushButton *>("btnLoadFile"), Qt::LeftButton);
        loadedSubject = d->findChild<QLineEdit *>("eSubject")->text();
        loadedMessage = d->findChild<QPlainTextEdit *>("mMessage")->toPlainText();
        return int(QDialog::Rejected);
    });
    dialog.emailCurrentInvoice(&f.db.module(), session);
    QVERIFY(prompt.messages().isEmpty());
    // On opening, the first line becomes the subject and the message is the text after it, read
    // the same in all three encodings.
    QCOMPARE(openedSubject, subject);
    QCOMPARE(openedMessage, line);
    QCOMPARE(loadedSubject, subject);
    // LOAD FILE keeps the subject line and the final newline in the message, and a byte order mark
    // does not appear in the text.
    QCOMPARE(loadedMessage, subject + "\n" + line + "\n");
}

void TestEmailDialog::outsideTextFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("openingMessage"); // shown as the window opens; empty: none
    QTest::addColumn<QString>("loadMessage");    // shown by LOAD FILE; empty: none

    // Expected texts join the problem line and the reason with "\r"; "%1" in the opening text is
    // filled with the native path.
    const QString problem = "There was a problem while opening the email text file\r";
    const QString notText = "It is a folder, a pipe or a device, not a text file.";
    const QString tooLarge = "It is larger than 1 MB, far more than a message text.";
    QTest::newRow("folder") << "folder"
                            << "" << problem + notText;
    QTest::newRow("pipe") << "pipe"
                          << "" << problem + notText;
    // Random bytes raise no message on opening or on load; the load has to replace the typed text
    // with something.
    QTest::newRow("garbage") << "garbage"
                             << ""
                             << "";
    // An oversized file is reported both when the window opens and by LOAD FILE, and it is not
    // read either time.
    QTest::newRow("too large") << "large"
                               << "The message text file %1 was not loaded.\r" + tooLarge
                               << problem + tooLarge;
}

// Whatever stands at a message text's name, opening the window and LOAD FILE
// never wait on it, and a file too large to be a message is not read.
void TestEmailDialog::outsideTextFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, openingMessage);
    QFETCH(QString, loadMessage);
    DocumentFixture f;
    addAddresses(f);
    writeDocuments(f);
    const QString path = f.db.path() + "/text files/email_invoice_standard_message.txt";
    QDir().mkpath(f.db.path() + "/text files");
    if (kind == "folder") {
        // A folder stands where the text file should be.
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "pipe") {
        // A FIFO with no writer: a plain open for reading would block, and the test expects
        // neither opening nor LOAD FILE to hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "garbage") {
        QByteArray bytes;
        // 4096 random bytes, different on every run, so no fixed content can be relied on.
        for (int i = 0; i < 4096; ++i)
            bytes += char(QRandomGenerator::global()->bounded(256));
        writeText(path, bytes);
    } else {
        // Over 2 MB, well past the 1 MB limit named in the expected message.
        writeText(path, "Subject\n" + QByteArray(2 * 1024 * 1024, 'x') + "\n");
    }

    SessionState session;
    session.startDirectory = f.db.path();
    session.invoiceStatusSwitches = filter(1);
    EmailDialog dialog;
    QStringList atOpening;
    QString loadedMessage;
    prompt.handleModal([&](QDialog *d) {
        // Messages recorded before the handler ran were raised while the window was opening.
        atOpening = prompt.messages();
        // Typed text shows afterwards whether LOAD FILE replaced the message or left it.
        d->findChild<QPlainTextEdit *>("mMessage")->setPlainText("typed");
        prompt.chooseFile(path);
        QTest::mouseClick(d->findChild<QPushButton *>("btnLoadFile"), Qt::LeftButton);
        loadedMessage = d->findChild<QPlainTextEdit *>("mMessage")->toPlainText();
        return int(QDialog::Rejected);
    });
    dialog.emailCurrentInvoice(&f.db.module(), session);
    QCOMPARE(atOpening, openingMessage.isEmpty()
                            ? QStringList()
                            : QStringList{openingMessage.arg(QDir::toNativeSeparators(path))});
    // Only the messages added after opening belong to LOAD FILE.
    const QStringList afterLoad = prompt.messages().mid(atOpening.size());
    QCOMPARE(afterLoad, loadMessage.isEmpty() ? QStringList() : QStringList{loadMessage});
    // With no message expected, the load must have replaced the typed text; otherwise the typed
    // text must be untouched.
    if (loadMessage.isEmpty())
        QVERIFY(!loadedMessage.isEmpty() && loadedMessage != "typed");
    else
        QCOMPARE(loadedMessage, QStringLiteral("typed"));
}

QTEST_MAIN(TestEmailDialog)
#include "tst_emaildialog.moc"
