#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on loopback for the mail tests: the aiosmtpd script
// beside this file, run with Debian's Python. It offers STARTTLS with a
// certificate made by openssl for this test process, asks for a login when a
// user is given, and writes every accepted message to a folder read back here.
class SmtpTestServer
{
public:
    struct Options
    {
        bool tls = true;          // offer STARTTLS
        bool implicitTls = false; // TLS from the first byte instead
        QString user;             // non-empty: a login is required
        QString password;
        QStringList reject;      // recipients refused with 550
        int dropAt = 0;          // the n-th message loses its connection at the end of DATA
        bool silent = false;     // accepts connections and never answers
        bool keep = true;        // false: messages are accepted and thrown away (benchmarks)
        double delaySeconds = 0; // waited before every answer, the greeting included
    };

    struct Received
    {
        QString mailFrom;
        QStringList recipients; // the envelope
        bool tls = false;
        bool authenticated = false;
        QList<QPair<QString, QString>> headers; // raw, in order
        QString subject;                        // decoded
        QString body;                           // decoded
        QString attachmentName;                 // decoded
        QByteArray attachment;                  // decoded bytes
        QByteArray raw;                         // as received

        QString header(const QString &name) const; // the first of that name, raw
        int headerCount(const QString &name) const;
    };

    explicit SmtpTestServer(const Options &options);
    SmtpTestServer() : SmtpTestServer(Options()) {}
    ~SmtpTestServer();

    // Starts the server and waits until it listens; false with a reason.
    bool start(QString *error = nullptr);
    int port() const { return listening; }
    // The certificate the server presents, to be trusted as an extra authority.
    static QString certificateFile();

    QList<Received> messages() const;

private:
    Options options;
    QTemporaryDir out;
    QProcess process;
    int listening = 0;
};
