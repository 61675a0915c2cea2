/*
 * Builds the raw bytes of an outgoing message for SMTP. prepare reads the attachment once and
 * encodes two blocks that every recipient shares: the headers and body before the To line, and
 * those after it. forRecipient then puts those blocks around a To line and a fresh Message-ID for
 * each recipient. The helpers keep each header single-line and 7-bit, either folded plain text or
 * RFC 2047 words. The body is quoted-printable and the attachment base64, all with CRLF line ends.
 * asciiAddress is a separate step that gives an address its ASCII form before a message is built.
 */
#include "documents/mail/mailmessage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

namespace MailComposer {

namespace {

// Header values never carry line breaks or other control characters: a
// subject or address holding them would start a header of its own.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
        line += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    return line;
}

QByteArray address(const QString &text)
{
    return oneLine(text).trimmed().toUtf8();
}

bool plainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    // A literal "=?" could be read as the start of an RFC 2047 word, so such text is sent encoded
    // instead.
    return !text.contains(QLatin1String("=?"));
}

bool ascii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    // Unlike plainAscii, control characters pass; only code points above 0x7e fail.
    return true;
}

// Folding happens only between words: a word too long for a line of 78
// characters (the first line already holding firstLineUsed) needs encoding.
bool wordsFit(const QString &text, int firstLineUsed)
{
    int limit = 78 - firstLineUsed;
    for (const QStringView word : QStringView(text).split(QLatin1Char(' '))) {
        if (word.size() > limit)
            return false;
        // A later line starts with the one space of the fold, which leaves 77 characters for a
        // word; after "Subject: " (9 used) the first word may have 69.
        limit = 77;
    }
    return true;
}

// Folds a plain header value before spaces so lines stay within 78
// characters where the words allow it.
QByteArray folded(const QByteArray &value, int firstLineUsed)
{
    QByteArray out;
    int used = firstLineUsed;
    const QList<QByteArray> words = value.split(' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray &word = words.at(i);
        if (i > 0) {
            // Empty words from runs of spaces never force a break, and no break comes before the
            // first word.
            if (used + 1 + word.size() > 78 && !word.isEmpty()) {
                out += "\r\n";
                used = 0;
            }
            // The space goes after the CRLF, where it marks the continuation line and counts as
            // that line's first character.
            out += ' ';
            ++used;
        }
        out += word;
        used += int(word.size());
    }
    return out;
}

QByteArray boundary()
{
    // "=_" cannot occur in the quoted-printable part, where '=' is always followed by hex digits
    // or a line end, nor in base64, which has no '_'; the 32 hex digits of the UUID make each call
    // differ.
    return "=_quillory_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Empty data gives an empty result, because the loop never runs.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out += encoded.mid(at, 76);
        out += "\r\n";
    }
    return out;
}

QByteArray fileNameParameter(const char *name, const QString &fileName)
{
    bool plain = true;
    // A quote or backslash would need escaping inside a quoted string, so it sends the name the
    // RFC 2231 way, as non-ASCII and control characters do.
    for (const QChar c : fileName)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"') ||
            c == QLatin1Char('\\'))
            plain = false;
    if (plain)
        return QByteArray(name) + "=\"" + fileName.toLatin1() + '"';
    // RFC 2231: charset, empty language, percent-encoded UTF-8.
    return QByteArray(name) + "*=UTF-8''" +
           fileName.toUtf8().toPercentEncoding(QByteArray(), QByteArray("!#$&+^`{}|~"));
}

} // namespace

QByteArray crlfLines(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out += "\r\n";
            // A CR directly followed by LF is a single line end, so "a\r\nb\rc\n" gives
            // "a\r\nb\r\nc\r\n" with no doubled break.
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray encodedHeaderText(const QString &text, int firstLineUsed)
{
    const QString line = oneLine(text);
    // Plain text whose words also fit is sent as is; anything else, even a single word that is too
    // long, is encoded.
    if (plainAscii(line) && wordsFit(line, firstLineUsed))
        return folded(line.toLatin1(), firstLineUsed);
    // RFC 2047 "B" words of at most 75 characters, split between whole
    // characters, one per folded line.
    QByteArray out;
    QByteArray chunk;
    const int budget = 45; // 60 characters of base64 in a word of 72
    int used = firstLineUsed;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
        // Each later word sits on its own continuation line after one space: 1 + 10 + 60 + 2 = 73
        // characters at most.
        used = 1;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        QString character(line.at(i));
        // A surrogate pair is taken whole, so its 4 UTF-8 bytes never straddle two words, which
        // would leave both invalid.
        if (line.at(i).isHighSurrogate() && i + 1 < line.size())
            character += line.at(++i);
        const QByteArray bytes = character.toUtf8();
        // The first word shares its line with the header name: with firstLineUsed 9 the room is
        // (76 - 9 - 12) * 3 / 4 = 41 bytes, which is 56 base64 characters, ending at column 77.
        const int room = out.isEmpty() ? qMin(budget, (76 - used - 12) * 3 / 4) : budget;
        // A tiny or negative room still admits one character, because flush returns at once on an
        // empty chunk; the character that overflows begins the next word.
        if (chunk.size() + bytes.size() > qMax(room, 3))
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray fileNameParameters(const QString &fileName)
{
    return fileNameParameter("filename", fileName);
}

QByteArray quotedPrintable(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    // After crlfLines every piece but possibly the last ends in CR, which is chopped; a last piece
    // without CR is text that had no final line end, and it still gets one.
    const QList<QByteArray> lines = crlfLines(text.toUtf8()).split('\n');
    QByteArray out;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        else if (n == lines.size() - 1 && line.isEmpty())
            break; // the text ended with a line end
        int width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            // Encoded: '=', bytes outside printable ASCII, a space or tab that
            // ends the line, and a dot that starts one (kept apart from the
            // end-of-data line in any relay).
            const bool encode = c == '=' || c > 126 || (c < 32 && c != '\t') ||
                                ((c == ' ' || c == '\t') && last) || (c == '.' && width == 0);
            const int size = encode ? 3 : 1;
            // A soft break keeps each line at 75 characters plus its '=', within
            // quoted-printable's 76; the full 3-character width is checked, so an escape is never
            // split.
            if (width + size > 75) {
                out += "=\r\n";
                width = 0;
            }
            if (encode) {
                // For example 'é' is UTF-8 C3 A9 and comes out as =C3=A9.
                out += '=';
                out += hex[c >> 4];
                out += hex[c & 15];
                width += 3;
            } else {
                out += static_cast<char>(c);
                width += 1;
            }
        }
        // Empty text gives no output; otherwise the result always ends with CRLF.
        out += "\r\n";
    }
    return out;
}

QByteArray dateHeader(const QDate &day)
{
    // QDateTime(day, 00:00) is invalid where the clocks skip midnight.
    const QDateTime midnight = day.startOfDay();
    // offsetFromUtc is in seconds: 19800 becomes 330 minutes and "+0530", -18000 becomes "-0500".
    const int offset = midnight.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English whatever the user's language.
    return (QLocale::c().toString(midnight, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone)
        .toLatin1();
}

QByteArray messageId(const QString &fromAddress)
{
    QString domain = address(fromAddress).mid(fromAddress.lastIndexOf(QLatin1Char('@')) + 1);
    // With no '@', nothing after it, or a domain that is not plain ASCII, the reserved .invalid
    // domain is used, so the ID always has the form <uuid@domain>.
    if (!fromAddress.contains(QLatin1Char('@')) || domain.isEmpty() || !plainAscii(domain))
        domain = QStringLiteral("quillory.invalid");
    return '<' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
           domain.toLatin1() + '>';
}

bool asciiAddress(const QString &address, QString *out, QString *error)
{
    const QString text = address.trimmed();
    // The last '@' splits the address. Without an '@' the whole text is the local part, and the
    // empty domain passes unchanged.
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const QString local = at < 0 ? text : text.left(at);
    const QString domain = at < 0 ? QString() : text.mid(at + 1);
    if (!ascii(local)) {
        if (error)
            *error = QStringLiteral("The address %1 cannot be used: only the part after the @ may "
                                    "hold letters outside A-Z")
                         .arg(text);
        return false;
    }
    // out is written without a null check, unlike error, so callers must pass one.
    if (ascii(domain)) {
        *out = text;
        return true;
    }
    // toAce gives the IDNA form, for example "bücher.example" becomes "xn--bcher-kva.example", and
    // an empty result for a name it cannot convert.
    const QByteArray ace = QUrl::toAce(domain);
    if (ace.isEmpty()) {
        if (error)
            *error = QStringLiteral("The address %1 cannot be used: its part after the @ is no "
                                    "valid domain name")
                         .arg(text);
        return false;
    }
    *out = local + QLatin1Char('@') + QString::fromLatin1(ace);
    return true;
}

bool prepare(const MailMessage &message, Prepared *out, QString *error)
{
    // The attachment is read first, so a failure returns before out is touched.
    QByteArray attachment;
    QString fileName;
    if (!message.attachmentPath.isEmpty()) {
        QFile file(message.attachmentPath);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Unable to open the attached file %1: %2")
                             .arg(message.attachmentPath, file.errorString());
            return false;
        }
        attachment = file.readAll();
        fileName = QFileInfo(message.attachmentPath).fileName();
    }

    out->from = message.from;
    // before ends at Sender; forRecipient adds To and Message-ID right after it.
    out->before = "Date: " + dateHeader(message.date) + "\r\n";
    out->before += "From: " + address(message.from) + "\r\n";
    out->before += "Sender: " + address(message.from) + "\r\n";

    QByteArray &m = out->after;
    m.clear();
    // Base64 makes the attachment a third larger; the 2048 bytes cover the headers.
    m.reserve(attachment.size() * 4 / 3 + message.body.size() + 2048);
    if (!message.cc.trimmed().isEmpty())
        m += "Cc: " + address(message.cc) + "\r\n";
    // 9 is the width of "Subject: ", so the first line of the subject stays within 78 characters.
    m += "Subject: " + encodedHeaderText(message.subject, 9) + "\r\n";
    if (!message.dispositionNotifyTo.trimmed().isEmpty())
        m += "Disposition-Notification-To: " + address(message.dispositionNotifyTo) + "\r\n";
    // Highest priority, in the forms the common mail programs read.
    m += "X-Priority: 1 (Highest)\r\nX-MSMail-Priority: High\r\nImportance: High\r\n"
         "Priority: urgent\r\n";
    m += "MIME-Version: 1.0\r\n";

    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                quotedPrintable(message.body);
    // With no attachment, the text part's headers become the message's own, giving a single-part
    // message.
    if (message.attachmentPath.isEmpty()) {
        m += textPart;
        return true;
    }
    // Only a .pdf extension, in any letter case, gets its own type.
    const QByteArray type = fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                ? QByteArray("application/pdf")
                                : QByteArray("application/octet-stream");
    const QByteArray mark = boundary();
    m += "Content-Type: multipart/mixed;\r\n boundary=\"" + mark + "\"\r\n\r\n";
    m += "This is a multi-part message in MIME format.\r\n";
    // The line end before a boundary belongs to the boundary: one more keeps
    // the text's own last line end.
    m += "--" + mark + "\r\n" + textPart + "\r\n";
    m += "--" + mark + "\r\n";
    // The name is given twice, as Content-Type name and as Content-Disposition filename, encoded
    // the same way.
    m += "Content-Type: " + type + "; " + fileNameParameter("name", fileName) + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + fileNameParameters(fileName) + "\r\n\r\n";
    m += base64Lines(attachment);
    m += "--" + mark + "--\r\n";
    return true;
}

QByteArray forRecipient(const Prepared &prepared, const QString &to)
{
    // Header order: Date, From, Sender, To, Message-ID, then the shared block; every call makes a
    // new Message-ID.
    return prepared.before + "To: " + address(to) + "\r\nMessage-ID: " + messageId(prepared.from) +
           "\r\n" + prepared.after;
}

} // namespace MailComposer
