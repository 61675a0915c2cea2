/*
 * Runs one whole send over a single SMTP connection. It checks the addresses and turns them to
 * ASCII, connects, and encodes the message once with MailComposer::prepare. It then sends one copy
 * per recipient, with that recipient's To line, and closes. Progress reaches the caller only
 * through the log callback. The MailSendResult flags record how far the send got, so delivered()
 * holds only after a connection, no rejected recipient and a successful close. The cancel flag is
 * polled between steps, and a cancel is reported in place of any failure it caused.
 */
#include "documents/mail/mailsend.h"

#include "common/textroutines.h"
#include "documents/mail/mailmessage.h"

namespace MailSend {

namespace {

bool isCancelled(const std::atomic<bool> *cancel)
{
    // A null flag means the send cannot be cancelled.
    return cancel && cancel->load();
}

MailSendResult cancelled(MailSendResult result, SmtpTransport *transport, const MailSend::Log &log)
{
    // abandon drops the connection without the goodbye; before connecting there is no transport,
    // so null is passed.
    if (transport)
        transport->abandon();
    result.cancelled = true;
    result.failure = QStringLiteral("The send was cancelled");
    log(QStringLiteral("** SEND CANCELLED **"));
    log(QStringLiteral("aborted sending"));
    return result;
}

} // namespace

MailSendResult run(const MailSendRequest &request, const Log &log, const std::atomic<bool> *cancel)
{
    MailSendResult result;
    // An empty list or an invalid address ends the send with a default result: not connected, no
    // failure text, not delivered.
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
    // Headers and the envelope carry addresses in ASCII: a domain in another
    // script goes in its IDNA form; a name before the @ in another script is
    // refused here, before anything is sent.
    QStringList to;
    QString from, replyTo, error;
    bool ascii = true;
    for (const QString &address : request.recipients) {
        QString converted;
        // The && stops the conversions at the first refused address, so error keeps that address's
        // reason and the send returns before the empty entries are used.
        ascii = ascii && MailComposer::asciiAddress(address, &converted, &error);
        to << converted;
    }
    ascii = ascii && MailComposer::asciiAddress(request.fromAddress, &from, &error);
    // The reply-to address is checked only when it is used, as Cc or as read-receipt address.
    if (ascii && (request.copyToSelf || request.readReceipt))
        ascii = MailComposer::asciiAddress(request.replyTo, &replyTo, &error);
    if (!ascii) {
        result.failure = error;
        log(error);
        return result;
    }
    if (isCancelled(cancel))
        return cancelled(result, nullptr, log);
    log(QStringLiteral("------------ ") + request.todayText + QStringLiteral(" ------------"));

    log(QStringLiteral("setting mail host to: ") + request.server.host);
    log(QStringLiteral("setting UserID to: ") + request.server.user);
    log(QStringLiteral("setting (hidden) password"));
    log(QStringLiteral("setting port to: ") + QString::number(request.server.port));

    log(QStringLiteral("trying to connect..."));
    SmtpTransport transport(request.server, cancel);
    const Outcome connected = transport.connect();
    // Cancel is checked before the outcome, so a connect broken off by the cancel is reported as
    // cancelled, not as a failure.
    if (isCancelled(cancel))
        return cancelled(result, &transport, log);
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
    // An empty message box stops the send after connecting: connected is true but allAccepted
    // stays false, so the send is not delivered.
    if (request.bodyLines == 0) {
        log(QStringLiteral("** NO MESSAGE DETAILS **"));
        log(QStringLiteral("aborted sending"));
        (void)transport.disconnect();
        return result;
    }
    message.body = request.body;
    log(QStringLiteral("setting from address: ") + request.fromAddress);
    message.from = from;
    if (request.copyToSelf)
        message.cc = replyTo;
    if (request.readReceipt)
        message.dispositionNotifyTo = replyTo;
    // "n/a" is the request's marker for no attachment.
    if (request.attachment != QLatin1String("n/a"))
        message.attachmentPath = request.attachment;

    MailComposer::Prepared prepared;
    if (!MailComposer::prepare(message, &prepared, &error)) {
        // A failure of its own: the send ends with its message.
        result.failure = error;
        log(error);
        (void)transport.disconnect();
        return result;
    }

    bool anyRejected = false;
    // to keeps the order of request.recipients, so index i names the same recipient in both, and
    // the log shows the address as typed.
    for (int i = 0; i < to.size(); ++i) {
        if (isCancelled(cancel))
            return cancelled(result, &transport, log);
        QStringList envelope{to.at(i)};
        // The Cc address is in every envelope, so it receives one copy per recipient, each with a
        // different To line.
        if (!message.cc.isEmpty())
            envelope << message.cc;
        const SmtpTransport::Result sent = transport.send(
            message.from, envelope, MailComposer::forRecipient(prepared, to.at(i)), &error);
        if (sent == SmtpTransport::Result::Sent) {
            ++result.sent;
            log(QStringLiteral("email %1 sent to %2").arg(i + 1).arg(request.recipients.at(i)));
        } else if (isCancelled(cancel)) {
            return cancelled(result, &transport, log);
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

    if (isCancelled(cancel)) {
        // Every message was answered already: only the goodbye is skipped.
        transport.abandon();
    } else if (!transport.disconnect()) {
        log(QStringLiteral("ERROR while disconnecting"));
        return result;
    }
    result.closedCleanly = true;
    log(QStringLiteral("disconnected from mail server"));
    log(QStringLiteral("------------ end of send ------------"));
    return result;
}

} // namespace MailSend
