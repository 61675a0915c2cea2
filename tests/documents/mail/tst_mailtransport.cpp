/*
 * Checks MailSend::run against a local SmtpTestServer on loopback, and MailComposer::dateHeader
 * against several time zones. Most tests start from the baseline built by request(), change a few
 * fields, and send through run(), which records every progress line. They then compare that log
 * with the fixed blocks from opening(), connectedLines() and closing(), and inspect what the
 * server kept through messages(). Server options add faults such as a refused recipient, silence,
 * a delay on every answer or a dropped connection. The temporary directory and the random
 * attachment made in initTestCase are shared by every send test, which compares the delivered
 * attachment byte for byte.
 */
#include "documents/mail/mailmessage.h"
#include "documents/mail/mailsend.h"
#include "smtptestserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <thread>

// The send steps and the transport against a real SMTP server on loopback with
// STARTTLS and a login; each received message is read back whole.
class TestMailTransport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sendsOneMessagePerRecipient_data();
    void sendsOneMessagePerRecipient();
    void faultsAreLoggedAndNothingIsDelivered_data();
    void faultsAreLoggedAndNothingIsDelivered();
    void textSurvivesTheTrip_data();
    void textSurvivesTheTrip();
    void checksBeforeConnecting_data();
    void checksBeforeConnecting();
    void cancelEndsTheSendAtOnce_data();
    void cancelEndsTheSendAtOnce();
    void eachMessageHasATimeLimit();
    void addressesTravelInAscii_data();
    void addressesTravelInAscii();
    void dateHeaderInEveryZone_data();
    void dateHeaderInEveryZone();

private:
    // Holds the attachment files for the whole run; QTemporaryDir deletes it when the test object
    // is destroyed.
    QTemporaryDir dir;
    // Path of the attachment written in initTestCase; textSurvivesTheTrip copies it under other
    // names.
    QString pdf;
    // The exact bytes written to the attachment, which each test compares with what the server
    // decoded.
    QByteArray pdfBytes;
};

namespace {

// Shared by the server and the client login; sendsOneMessagePerRecipient also checks that it never
// appears in the log.
const QString Password = QStringLiteral("s3cret-Pa55");

// Server options that demand this login; the tests set fault and TLS flags on top of these.
SmtpTestServer::Options loginServer()
{
    SmtpTestServer::Options o;
    o.user = QStringLiteral("quillory");
    o.password = Password;
    return o;
}

// Baseline request for every send test. The connect limit is 3000 ms and the answer limit is 1000
// ms, so the fault rows end quickly. The date is fixed so that the log's date line and the Date
// header are predictable.
MailSendRequest request(int port, const QStringList &recipients, const QString &attachment)
{
    MailSendRequest r;
    r.server.host = QStringLiteral("127.0.0.1");
    r.server.port = port;
    r.server.user = QStringLiteral("quillory");
    r.server.password = Password;
    r.server.extraCaFile = SmtpTestServer::certificateFile();
    r.server.connectTimeoutMs = 3000;
    r.server.responseTimeoutMs = 1000;
    r.fromAddress = QStringLiteral("office@harbour.test");
    r.replyTo = QStringLiteral("accounts@harbour.test");
    r.subject = QStringLiteral("Invoice 1043");
    r.body = QStringLiteral("Dear customer,\nplease find your invoice attached.\n");
    // Matches the two lines of body; checksBeforeConnecting sets it to 0 to get the "no message"
    // refusal.
    r.bodyLines = 2;
    r.attachment = attachment;
    r.recipients = recipients;
    r.today = QDate(2026, 12, 14);
    r.todayText = QStringLiteral("14/12/2026");
    return r;
}

// Collects every line the send reports through its callback, in order, and writes the outcome
// through result, which must not be null.
QStringList run(const MailSendRequest &r, MailSendResult *result)
{
    QStringList log;
    *result = MailSend::run(r, [&log](const QString &line) { log << line; });
    return log;
}

// The six lines logged before any connection succeeds. The fault tests slice log.mid(0, 6) against
// this, so the count must stay six.
QStringList opening(int port)
{
    return {"------------ 14/12/2026 ------------",
            "setting mail host to: 127.0.0.1",
            "setting UserID to: quillory",
            "setting (hidden) password",
            QStringLiteral("setting port to: %1").arg(port),
            "trying to connect..."};
}

// Lines logged after a successful connect and before the per-recipient lines.
QStringList connectedLines()
{
    return {"connected to mail server...", "setting date to: 14/12/2026",
            "setting from address: office@harbour.test"};
}

// The two lines that end a send that got as far as the server.
QStringList closing()
{
    return {"disconnected from mail server", "------------ end of send ------------"};
}

} // namespace

void TestMailTransport::initTestCase()
{
    QVERIFY(dir.isValid());
    // A binary "PDF" with every byte value, so any damage on the way shows.
    pdfBytes = "%PDF-1.4\n";
    for (int i = 0; i < 40000; ++i)
        pdfBytes += char(QRandomGenerator::global()->bounded(256));
    pdf = dir.filePath(QStringLiteral("inv1043.pdf"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pdfBytes);
}

void TestMailTransport::sendsOneMessagePerRecipient_data()
{
    // Each row sets the copy-to-self flag, the read-receipt flag, and whether TLS starts with the
    // first byte or through STARTTLS.
    QTest::addColumn<bool>("copyToSelf");
    QTest::addColumn<bool>("readReceipt");
    QTest::addColumn<bool>("implicitTls");
    QTest::newRow("copy and receipt") << true << true << false;
    QTest::newRow("neither") << false << false << false;
    QTest::newRow("receipt only") << false << true << false;
    QTest::newRow("TLS from the first byte") << true << true << true;
}

void TestMailTransport::sendsOneMessagePerRecipient()
{
    QFETCH(bool, copyToSelf);
    QFETCH(bool, readReceipt);
    QFETCH(bool, implicitTls);
    SmtpTestServer::Options o = loginServer();
    // The server speaks only one TLS mode, so tls is off when implicitTls is on; the request must
    // set the same mode.
    o.implicitTls = implicitTls;
    o.tls = !implicitTls;
    SmtpTestServer server(o);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));

    const QStringList to{"jane@acme.test", "bookings@acme.test"};
    MailSendRequest r = request(server.port(), to, pdf);
    r.copyToSelf = copyToSelf;
    r.readReceipt = readReceipt;
    r.server.implicitTls = implicitTls;
    MailSendResult result;
    const QStringList log = run(r, &result);

    // One "email N sent" line per recipient, numbered from 1 in the order of the recipient list.
    const QStringList expected =
        opening(server.port()) + connectedLines() +
        QStringList({"email 1 sent to jane@acme.test", "email 2 sent to bookings@acme.test"}) +
        closing();
    QCOMPARE(log, expected);
    QVERIFY(result.delivered());
    for (const QString &line : log)
        QVERIFY(!line.contains(Password));

    const auto received = server.messages();
    // Two separate messages arrive, one per recipient, rather than one message addressed to both.
    QCOMPARE(received.size(), 2);
    QSet<QString> ids;
    for (int i = 0; i < 2; ++i) {
        const SmtpTestServer::Received &m = received.at(i);
        QVERIFY(m.tls);
        QVERIFY(m.authenticated);
        const QString expectedCc = copyToSelf ? QStringLiteral("accounts@harbour.test") : QString();
        const QString expectedReceipt =
            readReceipt ? QStringLiteral("accounts@harbour.test") : QString();
        QCOMPARE(m.mailFrom, QStringLiteral("office@harbour.test"));
        // The envelope holds the recipient and, with copyToSelf, the reply-to address as well. The
        // To header still names only that one recipient, and the copy shows in Cc.
        QStringList envelope = {to.at(i)};
        if (copyToSelf)
            envelope << "accounts@harbour.test";
        QCOMPARE(m.recipients, envelope);
        QCOMPARE(m.headerCount("To"), 1);
        QCOMPARE(m.header("To"), to.at(i));
        QCOMPARE(m.header("From"), QStringLiteral("office@harbour.test"));
        QCOMPARE(m.header("Sender"), QStringLiteral("office@harbour.test"));
        QCOMPARE(m.header("Cc"), expectedCc);
        QCOMPARE(m.header("Disposition-Notification-To"), expectedReceipt);
        // The Date header is midnight of r.today in the zone the test runs in, so only the part
        // before the offset is fixed here; dateHeaderInEveryZone covers the offset.
        QVERIFY2(m.header("Date").startsWith("Mon, 14 Dec 2026 00:00:00 "),
                 qPrintable(m.header("Date")));
        QCOMPARE(m.header("X-Priority"), QStringLiteral("1 (Highest)"));
        QCOMPARE(m.header("Importance"), QStringLiteral("High"));
        // The Message-ID ends in the sender's domain, and the set below requires the two messages
        // to have different ids.
        QVERIFY(m.header("Message-ID").endsWith("@harbour.test>"));
        ids.insert(m.header("Message-ID"));
        QCOMPARE(m.subject, QStringLiteral("Invoice 1043"));
        QCOMPARE(m.body, QStringLiteral("Dear customer,\nplease find your invoice attached.\n"));
        QCOMPARE(m.attachmentName, QStringLiteral("inv1043.pdf"));
        QCOMPARE(m.attachment, pdfBytes);
    }
    // Two distinct ids means no Message-ID was reused between the per-recipient messages.
    QCOMPARE(ids.size(), 2);
}

void TestMailTransport::faultsAreLoggedAndNothingIsDelivered_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("after");  // the log after the opening lines
    QTest::addColumn<int>("received");       // messages the server kept
    QTest::addColumn<QString>("reasonPart"); // in the failure reason; empty: none

    // The single line logged when connecting fails at any stage: refused socket, TLS, certificate,
    // login or timeout.
    const QStringList abort{"abort connecting"};
    // The server refuses the second recipient. The send logs an error for it, goes on with the
    // third still numbered 3, and the server keeps two messages. The result still counts as not
    // delivered, and an empty reason means the failure text is not checked.
    QTest::newRow("one recipient rejected")
        << "reject"
        << connectedLines() +
               QStringList({"email 1 sent to jane@acme.test", "ERROR sending mail",
                            "email 3 sent to accounts@acme.test"}) +
               closing()
        << 2 << "";
    QTest::newRow("wrong password") << "password" << abort << 0 << "Login denied";
    QTest::newRow("server down") << "down" << abort << 0 << "connect";
    QTest::newRow("silent server") << "silent" << abort << 0 << "Timeout";
    QTest::newRow("TLS refused") << "notls" << abort << 0 << "SSL";
    QTest::newRow("untrusted certificate") << "untrusted" << abort << 0 << "certificate";
    // A "*" marks a line that may hold any text and must equal result.failure. As the reason, "*"
    // means the reason is not checked. With dropAt 2 the first message is kept and the second one
    // fails.
    QTest::newRow("connection dropped mid-message")
        << "drop" << connectedLines() + QStringList({"email 1 sent to jane@acme.test", "*"}) << 1
        << "*";
    // The attachment is missing, so the send fails after connecting and before any message goes.
    // The failure must name the file.
    QTest::newRow("attachment vanished")
        << "vanished" << connectedLines() + QStringList({"*"}) << 0 << "vanished.pdf";
}

void TestMailTransport::faultsAreLoggedAndNothingIsDelivered()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, after);
    QFETCH(int, received);
    QFETCH(QString, reasonPart);

    SmtpTestServer::Options o = loginServer();
    if (fault == "reject")
        o.reject << "bookings@acme.test";
    o.silent = fault == "silent";
    o.tls = fault != "notls";
    // Only the drop row sets dropAt; every other row leaves it at 0.
    o.dropAt = fault == "drop" ? 2 : 0;
    SmtpTestServer server(o);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    int port = server.port();
    // The second server is started only to get a port number and is destroyed at the closing
    // brace. The first server stays up so the count of kept messages can still be read at the end.
    if (fault == "down") {
        SmtpTestServer gone;
        QVERIFY(gone.start());
        port = gone.port();
    } // the server is stopped: nothing listens on its port

    MailSendRequest r =
        request(port, {"jane@acme.test", "bookings@acme.test", "accounts@acme.test"},
                fault == "vanished" ? dir.filePath("vanished.pdf") : pdf);
    if (fault == "password")
        r.server.password = QStringLiteral("wrong");
    if (fault == "untrusted")
        r.server.extraCaFile.clear();
    MailSendResult result;
    const QStringList log = run(r, &result);

    // Every fault row logs the full opening, so each fault happens after "trying to connect..."
    // has been logged.
    QCOMPARE(log.mid(0, 6), opening(port));
    const QStringList rest = log.mid(6);
    // A fault must end the log at the expected length: nothing is logged after the failure line,
    // or after "abort connecting".
    QCOMPARE(rest.size(), after.size());
    for (int i = 0; i < after.size(); ++i)
        if (after.at(i) != "*")
            QCOMPARE(rest.at(i), after.at(i));
    if (after.last() == "*") // the failure's own message ends the log
        QCOMPARE(rest.last(), result.failure);
    QVERIFY(!result.delivered());
    // An empty or "*" reason means the failure text is not checked.
    if (!reasonPart.isEmpty() && reasonPart != "*")
        QVERIFY2(result.failure.contains(reasonPart, Qt::CaseInsensitive),
                 qPrintable(result.failure));
    QCOMPARE(server.messages().size(), received);
}

void TestMailTransport::textSurvivesTheTrip_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expectedSubject");
    QTest::addColumn<QString>("expectedBody");

    // Each of the CR and LF becomes a space, which gives the two spaces in the expected subject.
    // The Bcc count check below shows no header was injected.
    QTest::newRow("line breaks in the subject") << "Invoice 1043\r\nBcc: victim@elsewhere.test"
                                                << "Hello\n"
                                                << "inv1043.pdf"
                                                << "Invoice 1043  Bcc: victim@elsewhere.test"
                                                << "Hello\n";
    // The subject, body and file name must all come back unchanged after the non-ASCII text is
    // encoded for the trip.
    QTest::newRow("non-ASCII text")
        << QString::fromUtf8("Facture n\xc2\xb0 1043 \xe2\x80\x93 r\xc3\xa9glement d\xc3\xbb "
                             "\xe2\x82\xac 120,00 \xf0\x9f\x8e\xb9 avec un sujet assez long pour "
                             "\xc3\xaatre pli\xc3\xa9")
        << QString::fromUtf8("Ch\xc3\xa8re cliente,\nle montant est de 120,00 \xe2\x82\xac.\n")
        << QString::fromUtf8("facture-\xc3\xa9t\xc3\xa9.pdf")
        << QString::fromUtf8("Facture n\xc2\xb0 1043 \xe2\x80\x93 r\xc3\xa9glement d\xc3\xbb "
                             "\xe2\x82\xac 120,00 \xf0\x9f\x8e\xb9 avec un sujet assez long pour "
                             "\xc3\xaatre pli\xc3\xa9")
        << QString::fromUtf8("Ch\xc3\xa8re cliente,\nle montant est de 120,00 \xe2\x82\xac.\n");
    // A 2000-character word must arrive intact, even though no line on the wire may pass 78
    // characters.
    const QString longWord =
        QStringLiteral("Invoice ") + QString(2000, QLatin1Char('x')) + QStringLiteral(" end");
    QTest::newRow("a word longer than a line") << longWord << "Hello\n"
                                               << "inv.pdf" << longWord << "Hello\n";
    // Bare CR and CRLF both arrive as LF, and lines that start with dots keep every dot. The
    // trailing space stays, and a body without a final line end gets one.
    QTest::newRow("dots, bare line ends and long lines")
        << "Dots"
        << ".\n..leading\r.\r\nend = done \n" + QString(300, QLatin1Char('x')) << "inv.pdf"
        << "Dots"
        << ".\n..leading\n.\nend = done \n" + QString(300, QLatin1Char('x')) + "\n";
}

void TestMailTransport::textSurvivesTheTrip()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, fileName);
    QFETCH(QString, expectedSubject);
    QFETCH(QString, expectedBody);

    // The copy gives the attachment the row's file name. Two rows use inv.pdf, and QFile::copy
    // does not overwrite, so an existing file is accepted as well.
    const QString path = dir.filePath(fileName);
    QVERIFY(QFile::copy(pdf, path) || QFile::exists(path));
    SmtpTestServer server(loginServer());
    QVERIFY(server.start());
    MailSendRequest r = request(server.port(), {"jane@acme.test"}, path);
    r.subject = subject;
    r.body = body;
    MailSendResult result;
    run(r, &result);
    QVERIFY2(result.delivered(), qPrintable(result.failure));

    const auto received = server.messages();
    QCOMPARE(received.size(), 1);
    const SmtpTestServer::Received &m = received.first();
    QCOMPARE(m.headerCount("Subject"), 1);
    QCOMPARE(m.headerCount("Bcc"), 0);
    QCOMPARE(m.subject, expectedSubject);
    QCOMPARE(m.body, expectedBody);
    QCOMPARE(m.attachmentName, fileName);
    QCOMPARE(m.attachment, pdfBytes);
    // What went over the wire: 7-bit, CRLF lines only, none too long.
    const QList<QByteArray> lines = m.raw.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines.at(i).endsWith('\r'), lines.at(i).constData());
        // The size includes the trailing CR, so at most 77 characters of content fit before it.
        QVERIFY(lines.at(i).size() <= 78);
        // A CR may appear only as the last byte of a line, never inside it.
        QVERIFY(!lines.at(i).chopped(1).contains('\r'));
        for (const char c : lines.at(i))
            QVERIFY(static_cast<unsigned char>(c) < 128);
    }
}

void TestMailTransport::checksBeforeConnecting_data()
{
    QTest::addColumn<QStringList>("recipients");
    QTest::addColumn<int>("bodyLines");
    QTest::addColumn<QStringList>("tail");

    // With no recipient, or an invalid one, the refusal is the only line logged, before any
    // connection attempt.
    QTest::newRow("no recipient") << QStringList() << 2
                                  << QStringList{"No email address to process"};
    QTest::newRow("an invalid recipient") << QStringList{"jane@acme.test", "not an address"} << 2
                                          << QStringList{"Please add one email address"};
    // A zero line count is caught only after connecting: the refusal comes after the date line,
    // and the from-address line is never logged.
    QTest::newRow("no message") << QStringList{"jane@acme.test"} << 0
                                << QStringList{"connected to mail server...",
                                               "setting date to: 14/12/2026",
                                               "** NO MESSAGE DETAILS **", "aborted sending"};
}

void TestMailTransport::checksBeforeConnecting()
{
    QFETCH(QStringList, recipients);
    QFETCH(int, bodyLines);
    QFETCH(QStringList, tail);

    SmtpTestServer server(loginServer());
    QVERIFY(server.start());
    MailSendRequest r = request(server.port(), recipients, pdf);
    r.bodyLines = bodyLines;
    MailSendResult result;
    QStringList log = run(r, &result);
    // A tail longer than one line marks the case that connected, so only that case starts with the
    // opening lines.
    if (tail.size() > 1)
        QCOMPARE(log.mid(0, 6), opening(server.port()));
    QCOMPARE(log.mid(tail.size() > 1 ? 6 : 0), tail);
    QVERIFY(!result.delivered());
    QCOMPARE(server.messages().size(), 0);

    // The next send on a fresh connection goes through.
    r.recipients = QStringList{"jane@acme.test"};
    r.bodyLines = 2;
    log = run(r, &result);
    QVERIFY2(result.delivered(), qPrintable(log.join('\n')));
    QCOMPARE(server.messages().size(), 1);
}

void TestMailTransport::cancelEndsTheSendAtOnce_data()
{
    QTest::addColumn<QString>("cancelAfter"); // the log line the cancel follows
    QTest::addColumn<int>("received");        // messages the server accepted first
    // The cancel follows this log line by 700 ms. After "email 1 sent" the first message has
    // already been kept, so exactly one arrives.
    QTest::newRow("while connecting") << "trying to connect..." << 0;
    QTest::newRow("while the second message goes") << "email 1 sent to jane@acme.test" << 1;
}

// A server that takes its time over every answer: the send would run for many
// seconds, and cancelling ends it within about one.
void TestMailTransport::cancelEndsTheSendAtOnce()
{
    QFETCH(QString, cancelAfter);
    QFETCH(int, received);
    SmtpTestServer::Options o = loginServer();
    // Every server answer waits 0.6 s, so a send to three recipients spends many seconds just
    // waiting for answers.
    o.delaySeconds = 0.6;
    SmtpTestServer server(o);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    MailSendRequest r =
        request(server.port(), {"jane@acme.test", "bookings@acme.test", "accounts@acme.test"}, pdf);
    r.server.connectTimeoutMs = 30000; // the greeting, TLS and login included
    r.server.responseTimeoutMs = 30000;

    // Passed to the send by pointer and set from the canceller thread, so it is atomic;
    // cancelledAt is shared between the same two threads.
    std::atomic<bool> cancel = false;
    std::thread canceller;
    std::atomic<qint64> cancelledAt = -1;
    QElapsedTimer clock;
    clock.start();
    QStringList log;
    const MailSendResult result = MailSend::run(
        r,
        [&](const QString &line) {
            log << line;
            // The joinable check starts at most one canceller, even if the matching line were
            // logged again.
            if (line == cancelAfter && !canceller.joinable())
                canceller = std::thread([&] {
                    // 700 ms is longer than one delayed answer, so the cancel lands while the send
                    // is waiting on the server.
                    std::this_thread::sleep_for(std::chrono::milliseconds(700));
                    cancelledAt = clock.elapsed();
                    cancel = true;
                });
        },
        &cancel);
    // Taken before the join, so it is the moment the send returned, not the moment the canceller
    // finished.
    const qint64 ended = clock.elapsed();
    if (canceller.joinable())
        canceller.join();

    // A negative value means the send ended before the cancel fired; the log and the failure are
    // printed to show how.
    QVERIFY2(cancelledAt >= 0, qPrintable(log.join("\n") + "\n" + result.failure));
    // The send must return within 1000 ms of the flag being set, even with each answer delayed by
    // 600 ms.
    QVERIFY2(ended - cancelledAt < 1000,
             qPrintable(
                 QStringLiteral("the send ended %1 ms after the cancel").arg(ended - cancelledAt)));
    QVERIFY(result.cancelled);
    QVERIFY(!result.delivered());
    QCOMPARE(log.mid(log.size() - 2), QStringList({"** SEND CANCELLED **", "aborted sending"}));
    // The messages counted as sent before the cancel must match what the server actually kept.
    QCOMPARE(result.sent, received);
    QCOMPARE(server.messages().size(), received);
}

void TestMailTransport::eachMessageHasATimeLimit()
{
    // Every answer within its own limit, but connecting takes longer than
    // one message may.
    SmtpTestServer::Options o = loginServer();
    // Each answer takes 800 ms, well under the 5000 ms answer limit. Three such answers already
    // take 2400 ms, which is more than the 2000 ms allowed for one message.
    o.delaySeconds = 0.8;
    SmtpTestServer server(o);
    QVERIFY(server.start());
    MailSendRequest r = request(server.port(), {"jane@acme.test"}, pdf);
    r.server.connectTimeoutMs = 30000;
    r.server.responseTimeoutMs = 5000;
    r.server.messageTimeoutMs = 2000;
    MailSendResult result;
    const QStringList log = run(r, &result);
    // The time limit is reached while connecting, so the log stops at "abort connecting".
    QCOMPARE(log, opening(server.port()) + QStringList{"abort connecting"});
    QVERIFY2(result.failure.contains("Timeout", Qt::CaseInsensitive), qPrintable(result.failure));
    QVERIFY(!result.delivered());
    QCOMPARE(server.messages().size(), 0);
}

void TestMailTransport::addressesTravelInAscii_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("wireTo");   // the envelope and To; empty: refused
    QTest::addColumn<QString>("wireFrom"); // the envelope and From
    QTest::addColumn<QString>("refusal");  // the log's last line when refused

    QTest::newRow("plain") << "jane@acme.test"
                           << "office@harbour.test"
                           << "jane@acme.test"
                           << "office@harbour.test"
                           << "";
    // The domain goes on the wire as its xn-- ASCII form, in the envelope and in the To header
    // alike.
    QTest::newRow("domain in another script")
        << QString::fromUtf8("jane@caf\xc3\xa9.test") << "office@harbour.test"
        << "jane@xn--caf-dma.test"
        << "office@harbour.test"
        << "";
    QTest::newRow("sender's domain in another script")
        << "jane@acme.test" << QString::fromUtf8("office@h\xc3\xa1rbour.test") << "jane@acme.test"
        << "office@xn--hrbour-pta.test"
        << "";
    // A non-ASCII part before the @ is refused before anything else, so the log holds only the
    // refusal line.
    QTest::newRow("name in another script")
        << QString::fromUtf8("jos\xc3\xa9@acme.test") << "office@harbour.test"
        << ""
        << ""
        << QString::fromUtf8("The address jos\xc3\xa9@acme.test cannot be used: only the part "
                             "after the @ may hold letters outside A-Z");
    QTest::newRow("sender's name in another script")
        << "jane@acme.test" << QString::fromUtf8("b\xc3\xbcro@harbour.test") << ""
        << ""
        << QString::fromUtf8("The address b\xc3\xbcro@harbour.test cannot be used: only the part "
                             "after the @ may hold letters outside A-Z");
}

void TestMailTransport::addressesTravelInAscii()
{
    QFETCH(QString, to);
    QFETCH(QString, from);
    QFETCH(QString, wireTo);
    QFETCH(QString, wireFrom);
    QFETCH(QString, refusal);
    SmtpTestServer server(loginServer());
    QVERIFY(server.start());
    MailSendRequest r = request(server.port(), {to}, pdf);
    r.fromAddress = from;
    MailSendResult result;
    const QStringList log = run(r, &result);
    // An empty wireTo marks a row where the address is refused.
    if (wireTo.isEmpty()) {
        QCOMPARE(log, QStringList{refusal});
        QCOMPARE(result.failure, refusal);
        QVERIFY(!result.delivered());
        QCOMPARE(server.messages().size(), 0);
        return;
    }
    QVERIFY2(result.delivered(), qPrintable(log.join('\n')));
    // The log names the address as it was given, not in its converted form.
    QVERIFY(log.contains("email 1 sent to " + to));
    const auto received = server.messages();
    QCOMPARE(received.size(), 1);
    const SmtpTestServer::Received &m = received.first();
    // With request()'s defaults the reply-to address also appears in the envelope after the
    // converted recipient.
    QCOMPARE(m.recipients, QStringList({wireTo, "accounts@harbour.test"}));
    QCOMPARE(m.mailFrom, wireFrom);
    QCOMPARE(m.header("To"), wireTo);
    QCOMPARE(m.header("From"), wireFrom);
    // The Message-ID takes the converted sender domain, so it stays ASCII as well.
    QVERIFY(m.header("Message-ID").endsWith(wireFrom.section('@', 1) + '>'));
    // Every byte of the whole message, headers included, is 7-bit.
    for (const char c : m.raw)
        QVERIFY(static_cast<unsigned char>(c) < 128);
}

void TestMailTransport::dateHeaderInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QByteArray>("header");
    // Each row gives a zone, a day and the exact header that dateHeader must produce while TZ
    // names that zone.
    QTest::newRow("London") << QByteArray("Europe/London") << QDate(2026, 12, 14)
                            << QByteArray("Mon, 14 Dec 2026 00:00:00 +0000");
    QTest::newRow("London, summer") << QByteArray("Europe/London") << QDate(2026, 7, 1)
                                    << QByteArray("Wed, 01 Jul 2026 00:00:00 +0100");
    // Offsets that are not whole hours must print their minutes, as in +0530 and -0330.
    QTest::newRow("half hours") << QByteArray("Asia/Kolkata") << QDate(2026, 12, 14)
                                << QByteArray("Mon, 14 Dec 2026 00:00:00 +0530");
    QTest::newRow("west, half hours") << QByteArray("America/St_Johns") << QDate(2026, 12, 14)
                                      << QByteArray("Mon, 14 Dec 2026 00:00:00 -0330");
    // The clocks go from 23:59:59 straight to 01:00: the day starts at 01:00.
    QTest::newRow("no midnight, Santiago") << QByteArray("America/Santiago") << QDate(2026, 9, 6)
                                           << QByteArray("Sun, 06 Sep 2026 01:00:00 -0300");
    QTest::newRow("no midnight, Beirut") << QByteArray("Asia/Beirut") << QDate(2026, 3, 29)
                                         << QByteArray("Sun, 29 Mar 2026 01:00:00 +0300");
    QTest::newRow("no midnight, Havana") << QByteArray("America/Havana") << QDate(2026, 3, 8)
                                         << QByteArray("Sun, 08 Mar 2026 01:00:00 -0400");
}

void TestMailTransport::dateHeaderInEveryZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QByteArray, header);
    // TZ is saved here and restored by the guard, even when a comparison fails, so later tests see
    // the zone they started with. tzset makes the C library read TZ again.
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        tzset();
    });
    qputenv("TZ", zone);
    tzset();
    // dateHeader receives only the day, so its output depends on the process time zone set just
    // above.
    QCOMPARE(MailComposer::dateHeader(day), header);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestMailTransport)
#include "tst_mailtransport.moc"
