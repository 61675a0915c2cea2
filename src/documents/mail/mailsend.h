#pragma once

#include "documents/mail/smtptransport.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Everything one press of "SEND EMAIL" needs, copied out of the window and the
// settings record so the send can run away from the window's thread.
struct MailSendRequest
{
    SmtpServer server;      // host, user, password and port as the settings hold them
    QString fromAddress;    // trimmed
    QString replyTo;        // trimmed; the copy and read-receipt address
    bool copyToSelf = true; // Cc to replyTo
    bool readReceipt = true;
    QString subject;
    QString body;
    int bodyLines = 0;      // the message box's line count
    QString attachment;     // a path, or "n/a" for none
    QStringList recipients; // in list order
    QString connectionKind; // "LAN", "Modem" ...; empty: nothing to say
    QDate today;
    QString todayText; // today in the system's short date format
};

struct MailSendResult
{
    bool connected = false;   // the connection was made
    bool allAccepted = false; // every recipient was sent to
    bool closedCleanly = false;
    bool cancelled = false; // the user stopped the send
    int sent = 0;
    QString failure; // the reason of a connection failure (not logged as such)

    // The send succeeded: the invoice may be marked delivered.
    bool delivered() const { return connected && allAccepted && closedCleanly; }
};

// The send: checks the recipients, connects, sends one message per recipient
// and closes, telling each step as a log line. Runs on any thread; the log
// function is called on that thread. Setting cancel (from any thread) ends
// the send within about a second; a message the server had not accepted by
// then is not sent, and the send does not count as delivered.
namespace MailSend {
using Log = std::function<void(const QString &line)>;
MailSendResult run(const MailSendRequest &request, const Log &log,
                   const std::atomic<bool> *cancel = nullptr);
} // namespace MailSend
