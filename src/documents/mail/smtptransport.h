#pragma once

#include "common/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where and how to reach the mail server. Port 465 means TLS from the first
// byte; on any other port the connection is upgraded with STARTTLS when the
// server offers it, and must be when a user name or password is sent. The
// server's certificate is always verified, against the system's authorities
// and, when named, one extra authority file.
struct SmtpServer
{
    QString host;
    int port = 0;             // 0: the standard port 25
    bool implicitTls = false; // TLS from the first byte on any port (always on 465)
    QString user;
    QString password; // never logged nor shown
    QString extraCaFile;
    QString greetingName;          // the EHLO name; empty: this computer's name
    int connectTimeoutMs = 15000;  // reaching the server
    int responseTimeoutMs = 30000; // each answer, and a stalled upload
};

// An SMTP client over libcurl: one connection held from connect() to
// disconnect(), one transfer per message. After a refused message the
// connection is opened again for the next one without being asked.
class SmtpTransport
{
public:
    enum class Result
    {
        Sent,
        Rejected, // the server refused this message (sender, recipient or content)
        Failed    // the connection failed: nothing more can be sent
    };

    explicit SmtpTransport(const SmtpServer &server);
    ~SmtpTransport();
    SmtpTransport(const SmtpTransport &) = delete;
    SmtpTransport &operator=(const SmtpTransport &) = delete;

    // Opens the connection (greeting, STARTTLS, login) and checks it with a
    // NOOP. The failure says why (server down, login refused, TLS refused ...).
    Outcome connect();
    bool isConnected() const { return connected; }

    // Sends one message to the envelope recipients. error: the reason when
    // not Sent.
    Result send(const QString &from, const QStringList &recipients, const QByteArray &message,
                QString *error);

    // Says goodbye and closes the connection.
    Outcome disconnect();

    // The URL the transport talks to ("smtp://host:25/greeting").
    QString url() const;

private:
    void applyServer();
    QString reason(int code) const;

    SmtpServer server;
    void *curl = nullptr;
    char errorText[256] = {};
    bool connected = false;
};
