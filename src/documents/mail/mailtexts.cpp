#include "documents/mail/mailtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace {

// Code page 1252 differs from Latin-1 only in 0x80-0x9F. The five bytes it
// leaves undefined keep their Latin-1 meaning, as Windows itself reads them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

namespace {

QString tooLarge()
{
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
    const QFileInfo info(path);
    // Opening a pipe would wait for a writer; a folder holds no text.
    if (!info.isFile())
        return fail(info.exists()
                        ? QStringLiteral("It is a folder, a pipe or a device, not a text file.")
                        : QStringLiteral("It does not exist."));
    if (info.size() > MaxFileBytes)
        return fail(tooLarge());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Read no further than the limit, whatever size the file claimed.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > MaxFileBytes)
        return fail(tooLarge());
    *text = decode(bytes);
    return true;
}

bool read(const QString &path, MessageText *out, QString *reason)
{
    QString text;
    if (!readText(path, &text, reason))
        return false;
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
