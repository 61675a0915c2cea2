// Sending mail to a loopback SMTP server with STARTTLS and a login (the test
// server of the mail tests, keeping nothing): the cost of each further
// recipient on an open connection, and a whole send to 100 recipients
// including the connection and its TLS handshake.
#include "documents/mail/mailmessage.h"
#include "documents/mail/mailsend.h"
#include "documents/mail/smtptransport.h"
#include "smtptestserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Shared by both benchmarks: one test server, one attachment file, and the error from starting the
// server. Each benchmark skips when error is non-empty.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<SmtpTestServer> server;
    QString pdf;
    QString error;

    Fixture()
    {
        SmtpTestServer::Options o;
        o.user = QStringLiteral("quillory");
        o.password = QStringLiteral("s3cret");
        o.keep = false;
        // The server gets the same user and password that smtp() hands to the client, so the login
        // succeeds.
        server = std::make_unique<SmtpTestServer>(o);
        // When the server fails to start, error is set and the attachment is never made, so pdf
        // stays empty.
        if (!server->start(&error))
            return;
        // An invoice-sized attachment: 60 KB.
        QByteArray bytes("%PDF-1.4\n");
        // The 60,000 random bytes after the header give a file of 60,009 bytes, about 60 KB.
        for (int i = 0; i < 60000; ++i)
            bytes += char(QRandomGenerator::global()->bounded(256));
        pdf = dir.filePath(QStringLiteral("inv1043.pdf"));
        QFile f(pdf);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    SmtpServer smtp() const
    {
        SmtpServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server->port();
        s.user = QStringLiteral("quillory");
        s.password = QStringLiteral("s3cret");
        s.extraCaFile = SmtpTestServer::certificateFile();
        return s;
    }
};

// fixture() dereferences this without a check, so benchmarks may run only after main has set it.
Fixture *current = nullptr; // made in main, while the application lives

Fixture &fixture()
{
    return *current;
}

// Every field but the recipient is fixed. The To address is filled in for each recipient later.
MailMessage message()
{
    MailMessage m;
    m.from = QStringLiteral("office@harbour.test");
    m.cc = QStringLiteral("accounts@harbour.test");
    m.dispositionNotifyTo = m.cc;
    m.date = QDate(2026, 12, 14);
    m.subject = QStringLiteral("Invoice 1043");
    m.body = QStringLiteral("Dear customer,\nplease find your invoice attached.\n");
    m.attachmentPath = fixture().pdf;
    return m;
}

void BM_Mail_FurtherRecipient(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    // The message is prepared and the connection opened once, outside the loop. The timed part is
    // only forRecipient and one send on the open connection.
    MailComposer::Prepared prepared;
    QString error;
    MailComposer::prepare(message(), &prepared, &error);
    SmtpTransport transport(f.smtp());
    if (!transport.connect()) {
        state.SkipWithError("cannot connect");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString to = QStringLiteral("customer%1@acme.test").arg(++n);
        // The envelope carries two recipients, the customer and the copy address.
        const auto sent = transport.send(QStringLiteral("office@harbour.test"),
                                         {to, QStringLiteral("accounts@harbour.test")},
                                         MailComposer::forRecipient(prepared, to), &error);
        if (sent != SmtpTransport::Result::Sent) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    // Each iteration is one recipient, so the items rate reads as recipients per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Mail_FurtherRecipient)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mail_HundredRecipients(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    MailSendRequest r;
    r.server = f.smtp();
    r.fromAddress = QStringLiteral("office@harbour.test");
    r.replyTo = QStringLiteral("accounts@harbour.test");
    r.subject = QStringLiteral("Invoice 1043");
    r.body = QStringLiteral("Dear customer,\nplease find your invoice attached.\n");
    r.bodyLines = 2;
    r.attachment = f.pdf;
    for (int i = 1; i <= 100; ++i)
        r.recipients << QStringLiteral("customer%1@acme.test").arg(i);
    r.today = QDate(2026, 12, 14);
    r.todayText = QStringLiteral("14/12/2026");
    // Each iteration is a whole MailSend::run to all 100 recipients, connection and handshake
    // included.
    for (auto _ : state) {
        const MailSendResult result = MailSend::run(r, [](const QString &) {});
        if (!result.delivered()) {
            state.SkipWithError(qPrintable(result.failure));
            break;
        }
    }
    // Seconds per recipient ("m" is milliseconds), the connection included.
    state.counters["per_recipient"] =
        benchmark::Counter(100.0 * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Fixed at three iterations, as each one sends 100 mails.
BENCHMARK(BM_Mail_HundredRecipients)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared after app, so it is destroyed first, along with its server and temporary folder.
    Fixture fixture;
    current = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
