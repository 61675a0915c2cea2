#include "documents/mail/mailsend.h"

#include "common/textroutines.h"
#include "documents/mail/mailmessage.h"

namespace MailSend {

MailSendResult run(const MailSendRequest &request, const Log &log)
{
    MailSendResult result;
    if (request.recipients.isEmpty()) {
        log(QStringLiteral("No email address to process"));
        return result;
    }
    for (const QString &address : request.recipients) {
        if (EmailAddressIsInvalid(address)) {
            log(QStringLiteral("Please add one email address"));
            return result;
        }
    }
    log(QStringLiteral("------------ ") + request.todayText + QStringLiteral(" ------------"));

    log(QStringLiteral("setting mail host to: ") + request.server.host);
    log(QStringLiteral("setting UserID to: ") + request.server.user);
    log(QStringLiteral("setting (hidden) password"));
    log(QStringLiteral("setting port to: ") + QString::number(request.server.port));

    log(QStringLiteral("trying to connect..."));
    SmtpTransport transport(request.server);
    const Outcome connected = transport.connect();
    if (!connected) {
        result.failure = connected.message();
        log(QStringLiteral("abort connecting"));
        return result;
    }
    result.connected = true;
    log(QStringLiteral("connected to mail server..."));
    if (!request.connectionKind.isEmpty())
        log(QStringLiteral("connection is: ") + request.connectionKind);

    log(QStringLiteral("setting date to: ") + request.todayText);
    MailMessage message;
    message.date = request.today;
    message.subject = request.subject;
    if (request.bodyLines == 0) {
        log(QStringLiteral("** NO MESSAGE DETAILS **"));
        log(QStringLiteral("aborted sending"));
        (void)transport.disconnect();
        return result;
    }
    message.body = request.body;
    log(QStringLiteral("setting from address: ") + request.fromAddress);
    message.from = request.fromAddress;
    if (request.copyToSelf)
        message.cc = request.replyTo;
    if (request.readReceipt)
        message.dispositionNotifyTo = request.replyTo;
    if (request.attachment != QLatin1String("n/a"))
        message.attachmentPath = request.attachment;

    MailComposer::Prepared prepared;
    QString error;
    if (!MailComposer::prepare(message, &prepared, &error)) {
        // A failure of its own: the send ends with its message.
        result.failure = error;
        log(error);
        (void)transport.disconnect();
        return result;
    }

    bool anyRejected = false;
    for (int i = 0; i < request.recipients.size(); ++i) {
        const QString &to = request.recipients.at(i);
        QStringList envelope{to};
        if (!message.cc.isEmpty())
            envelope << message.cc;
        const SmtpTransport::Result sent = transport.send(
            message.from, envelope, MailComposer::forRecipient(prepared, to), &error);
        if (sent == SmtpTransport::Result::Sent) {
            ++result.sent;
            log(QStringLiteral("email %1 sent to %2").arg(i + 1).arg(to));
        } else if (sent == SmtpTransport::Result::Rejected) {
            anyRejected = true;
            log(QStringLiteral("ERROR sending mail"));
        } else {
            // The connection is gone: the send ends with the failure's message.
            result.failure = error;
            log(error);
            (void)transport.disconnect();
            return result;
        }
    }
    result.allAccepted = !anyRejected;

    if (!transport.disconnect()) {
        log(QStringLiteral("ERROR while disconnecting"));
        return result;
    }
    result.closedCleanly = true;
    log(QStringLiteral("disconnected from mail server"));
    log(QStringLiteral("------------ end of send ------------"));
    return result;
}

} // namespace MailSend
