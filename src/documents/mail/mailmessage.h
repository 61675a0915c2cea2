#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// One outgoing e-mail as the e-mailing window fills it: the same message goes
// to each recipient in turn, with only the To address changed.
struct MailMessage
{
    QString from;                // From and Sender, address only
    QString cc;                  // empty: no copy
    QString dispositionNotifyTo; // read receipt to; empty: none asked for
    QDate date;                  // the Date header carries the day at midnight
    QString subject;             // line breaks become spaces
    QString body;                // plain text, any line ends
    QString attachmentPath;      // empty: nothing attached
};

// Turns a message into the bytes sent after DATA: CRLF line ends throughout,
// every header 7-bit (RFC 2047 words for non-ASCII subjects, RFC 2231 for file
// names), the body as UTF-8 quoted-printable, the attachment as base64.
namespace MailComposer {

// What stays the same for every recipient of one send: the headers but To
// and Message-ID, and the encoded body with its attachment.
struct Prepared
{
    QByteArray before; // Date, From, Sender
    QByteArray after;  // Cc, Subject (Message-ID goes first), the rest
    QString from;
};

// Reads the attachment and encodes everything once; false with a reason when
// the attachment cannot be read.
bool prepare(const MailMessage &message, Prepared *out, QString *error);
// The full message for one recipient, with a Message-ID of its own.
QByteArray forRecipient(const Prepared &prepared, const QString &to);

// The pieces, for the transport's tests and for reuse.
QByteArray encodedHeaderText(const QString &text, int firstLineUsed);
QByteArray fileNameParameters(const QString &fileName);
QByteArray quotedPrintable(const QString &text);
// The day's first moment in local time: midnight, or the first hour after
// it on a day whose midnight the clocks skip.
QByteArray dateHeader(const QDate &day);
QByteArray messageId(const QString &fromAddress);
// The address as headers and the envelope carry it: a domain in another
// script in its IDNA (punycode) form. False, with the reason, when the name
// before the @ holds anything but ASCII, or the domain is no valid name.
bool asciiAddress(const QString &address, QString *ascii, QString *error);
// Every line end (CR, LF or CRLF) as CRLF.
QByteArray crlfLines(const QByteArray &text);

} // namespace MailComposer
