#include "documents/mail/mailtexts.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace MailTexts {

Choice forSwitches(const std::array<bool, 8> &s, bool creditNote)
{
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

bool read(const QString &path, MessageText *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // UTF-8 when the file is valid UTF-8, else the older single-byte form.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    MessageText result;
    if (!lines.isEmpty())
        result.subject = lines.takeFirst();
    for (const QString &line : std::as_const(lines)) {
        if (line.trimmed() == QLatin1String(EndMarker))
            break;
        result.lines << line;
    }
    *out = result;
    return true;
}

} // namespace MailTexts
