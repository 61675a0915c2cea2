/*
 * Runs the loopback SMTP test server as a child Python process and reads back what it accepted.
 * start() turns the Options into command-line switches and adds the shared openssl-made
 * certificate only when TLS is asked for. It then blocks until the script prints a PORT line on
 * standard output. The script writes accepted messages into the temporary folder out as msg-*.json
 * files, with optional .att and .eml files beside them, and messages() parses these into Received
 * records in file-name order. The certificate is made on first use and shared by every server in
 * the process, and the destructor kills a script that is still running.
 */
#include "smtptestserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A self-signed key pair made by the openssl command-line tool inside a temporary folder. error is
// filled from openssl's standard error when the tool fails or does not finish within 30 seconds,
// and stays empty on success.
struct Certificate
{
    // Owns the folder that cert and key point into, so both files last as long as this object;
    // certificate() keeps that object for the rest of the process.
    QTemporaryDir dir;
    QString cert, key, error;

    Certificate()
    {
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                       "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        // The subject alternative names cover both the loopback address and localhost, so a client
        // trusting this file as an authority accepts the server under either host name.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            error = QString::fromLocal8Bit(openssl.readAllStandardError());
    }
};

Certificate &certificate()
{
    // Function-local static: only the first caller runs openssl, and later callers get the same
    // paths and the same error text.
    static Certificate once;
    return once;
}

} // namespace

// Case-insensitive linear search in received order; returns the first match's value, or a null
// QString when no header has that name.
QString SmtpTestServer::Received::header(const QString &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

// Counts case-insensitively, so headers "Received" and "received" together give 2.
int SmtpTestServer::Received::headerCount(const QString &name) const
{
    int n = 0;
    for (const auto &h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0;
    return n;
}

SmtpTestServer::SmtpTestServer(const Options &o) : options(o)
{}

SmtpTestServer::~SmtpTestServer()
{
    // Waits up to 5 s after the kill so the script has ended before the members are destroyed, the
    // folder in out among them.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString SmtpTestServer::certificateFile()
{
    return certificate().cert;
}

bool SmtpTestServer::start(QString *error)
{
    // --out names the folder the script writes messages into, which is the same folder messages()
    // reads back.
    QStringList args{QStringLiteral(QUILLORY_SMTP_SERVER_SCRIPT), "--out", out.path()};
    if (options.tls || options.implicitTls) {
        // A TLS server cannot run without the certificate, so an openssl failure is reported here
        // as the reason instead of as a failed start.
        if (!certificate().error.isEmpty()) {
            if (error)
                *error = QStringLiteral("openssl: ") + certificate().error;
            return false;
        }
        args << "--cert" << certificate().cert << "--key" << certificate().key;
    }
    if (!options.user.isEmpty())
        args << "--user" << options.user << "--password" << options.password;
    for (const QString &r : options.reject)
        args << "--reject" << r;
    if (options.dropAt > 0)
        args << "--drop-at" << QString::number(options.dropAt);
    if (options.silent)
        args << "--silent";
    if (options.implicitTls)
        args << "--implicit-tls";
    if (!options.keep)
        args << "--discard";
    if (options.delaySeconds > 0)
        args << "--delay" << QString::number(options.delaySeconds);
    // Debian's Python, which sees Debian's aiosmtpd.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral("/usr/bin/python3"), args);
    const QDeadlineTimer deadline(20000);
    QByteArray seen;
    // Polls for at most 20 s in total. Each wait gets the time that is left, but at least 1 ms, so
    // an expired deadline never passes 0 or a negative value.
    while (!deadline.hasExpired()) {
        // False when the process has exited or this wait timed out, and either case ends the
        // search.
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        // Output is accumulated because the PORT line may arrive split across several reads.
        seen += process.readAllStandardOutput();
        const qsizetype at = seen.indexOf("PORT ");
        const qsizetype end = seen.indexOf('\n', at);
        // The line counts only once its newline has arrived. For example, "PORT 40123\n" gives at
        // 0 and end 10, and mid(5, 5) yields 40123.
        if (at >= 0 && end > at) {
            listening = seen.mid(at + 5, end - at - 5).trimmed().toInt();
            // Text that does not parse, or a port of 0, fails the start with error left untouched.
            return listening > 0;
        }
    }
    // Reached on timeout, or when the script ended before printing a port.
    if (error)
        *error = QStringLiteral("the test mail server did not start: ") +
                 QString::fromLocal8Bit(process.readAllStandardError());
    return false;
}

// Reads the folder again on each call; a JSON file that cannot be opened is skipped.
QList<SmtpTestServer::Received> SmtpTestServer::messages() const
{
    QList<Received> list;
    const QDir dir(out.path());
    const QStringList files =
        dir.entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile json(dir.filePath(name));
        if (!json.open(QIODevice::ReadOnly))
            continue;
        // Malformed JSON gives an empty object, so such a file still adds a Received with empty
        // fields.
        const QJsonObject o = QJsonDocument::fromJson(json.readAll()).object();
        Received r;
        r.mailFrom = o.value("mail_from").toString();
        for (const QJsonValue &v : o.value("rcpt_tos").toArray())
            r.recipients << v.toString();
        r.tls = o.value("tls").toBool();
        r.authenticated = o.value("authenticated").toBool();
        for (const QJsonValue &h : o.value("headers").toArray())
            r.headers.append({h.toArray().at(0).toString(), h.toArray().at(1).toString()});
        r.subject = o.value("subject").toString();
        r.body = o.value("body").toString();
        r.attachmentName = o.value("attachment").toString();
        // chopped(5) drops ".json": msg-1.json gives the base msg-1, so the attachment is read
        // from msg-1.att and the raw message from msg-1.eml. A missing file leaves that field
        // empty.
        const QString base = dir.filePath(name.chopped(5));
        QFile att(base + QStringLiteral(".att"));
        if (att.open(QIODevice::ReadOnly))
            r.attachment = att.readAll();
        QFile raw(base + QStringLiteral(".eml"));
        if (raw.open(QIODevice::ReadOnly))
            r.raw = raw.readAll();
        list << r;
    }
    return list;
}
