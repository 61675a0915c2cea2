#pragma once

#include "common/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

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
    int messageTimeoutMs = 60000;  // the whole of connecting, and of each message
};

// An SMTP client over libcurl: one connection held from connect() to
// disconnect(), one transfer per message. After a refused message the
// connection is opened again for the next one without being asked.
//
// A cancel flag, set from any thread, ends the step under way at once: the
// transfer is driven here in short steps that look at the flag, and a
// cancelled transfer has its socket shut first, so neither the transfer nor
// the goodbye that follows waits for a slow server.
class SmtpTransport
{
public:
    enum class Result
    {
        Sent,
        Rejected, // the server refused this message (sender, recipient or content)
        Failed    // the connection failed: nothing more can be sent
    };

    // cancel: when set, the transfer under way stops and nothing more is sent;
    // may be null. It must outlive the transport.
    explicit SmtpTransport(const SmtpServer &server, const std::atomic<bool> *cancel = nullptr);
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
    // Closes the connection without waiting for the server: after a cancel,
    // a slow server would otherwise hold the goodbye for its full time.
    void abandon();

    bool cancelled() const { return cancel && cancel->load(); }

    // The URL the transport talks to ("smtp://host:25/greeting").
    QString url() const;

private:
    friend struct SmtpTransportCallbacks;

    void applyServer();
    QString reason(int code) const;
    // Runs the transfer set up on the handle; a CURLcode.
    int perform();
    // Shuts every socket the client holds open: whatever waits on one ends.
    void shutSockets();
    void release();

    SmtpServer server;
    const std::atomic<bool> *cancel = nullptr;
    void *curl = nullptr;
    void *multi = nullptr;
    std::vector<qintptr> sockets; // open, as libcurl reports them
    char errorText[256] = {};
    bool connected = false;
};
