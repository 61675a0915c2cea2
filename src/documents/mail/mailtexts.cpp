/*
 * Picks and reads the text file behind an e-mail. forSwitches maps the window's switches to a
 * title and a file name, and folder gives the folder that holds the files. read loads one file
 * under a size limit and decodes it. It takes the first line as the subject and the lines up to an
 * end marker as the body.
 */
#include "documents/mail/mailtexts.h"

#include "common/regularfile.h"
#include "common/textdecoding.h"

#include <QDir>

namespace MailTexts {

Choice forSwitches(const std::array<bool, 8> &s, bool creditNote)
{
    // Switches are tested in a fixed order, so with s[2] and s[5] both set the overdue text wins;
    // s[0] is never read. With none set only the title is chosen and the file name is empty.
    if (s[2])
        return {QStringLiteral("EMAIL OVERDUE"),
                QStringLiteral("email_invoice_overdue_message.txt")};
    if (s[3])
        return {QStringLiteral("EMAIL FINAL O/D"),
                QStringLiteral("email_invoice_overdue_final_reminder_message.txt")};
    if (s[1] || s[4])
        return {QStringLiteral("EMAIL INVOICE"),
                QStringLiteral("email_invoice_standard_message.txt")};
    if (s[5])
        return {QStringLiteral("EMAIL REMINDER"),
                QStringLiteral("email_invoice_warning_message.txt")};
    if (s[6])
        return {QStringLiteral("EMAIL INTEREST INVOICE"),
                QStringLiteral("email_invoice_interest_message.txt")};
    if (s[7])
        return {QStringLiteral("EMAIL CREDIT NOTE"),
                QStringLiteral("email_credit_note_message.txt")};
    return {creditNote ? QStringLiteral("EMAIL CREDIT NOTE") : QStringLiteral("EMAIL INVOICE"),
            QString()};
}

QString folder(const QString &startDirectory)
{
    return QDir(startDirectory).filePath(QStringLiteral("text files"));
}

QString decode(const QByteArray &bytes)
{
    return decodeUtf8OrWindows1252(bytes);
}

namespace {

QString tooLarge()
{
    // The limit is shown in whole megabytes, rounded down.
    return QStringLiteral("It is larger than %1 MB, far more than a message text.")
        .arg(MaxFileBytes / (1024 * 1024));
}

} // namespace

bool readText(const QString &path, QString *text, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    QByteArray bytes;
    QString why;
    // Only Ok goes on to decoding; each other outcome returns its own reason, and reason may be
    // null.
    switch (RegularFile::readAtMost(path, MaxFileBytes, &bytes, &why)) {
    case RegularFile::Read::Ok:
        break;
    case RegularFile::Read::Missing:
        return fail(QStringLiteral("It does not exist."));
    case RegularFile::Read::NotRegular:
        // Opening a pipe would wait for a writer; a folder holds no text.
        return fail(QStringLiteral("It is a folder, a pipe or a device, not a text file."));
    case RegularFile::Read::TooLarge:
        return fail(tooLarge());
    case RegularFile::Read::Failed:
        return fail(why);
    }
    *text = decode(bytes);
    return true;
}

bool read(const QString &path, MessageText *out, QString *reason)
{
    QString text;
    if (!readText(path, &text, reason))
        return false;
    // CRLF is replaced first, then lone CR, so a Windows line end becomes one LF, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last entry, which is dropped; an empty file gives one empty
    // line, so an empty subject and no body.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    MessageText result;
    if (!lines.isEmpty())
        result.subject = lines.takeFirst();
    for (const QString &line : std::as_const(lines)) {
        // The marker is compared after trimming, so surrounding spaces still match; every line
        // after it is ignored.
        if (line.trimmed() == QLatin1String(EndMarker))
            break;
        result.lines << line;
    }
    *out = result;
    return true;
}

} // namespace MailTexts
