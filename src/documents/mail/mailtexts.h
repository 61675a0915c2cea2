#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The message texts the e-mail window starts from: files in the "text files"
// folder of the start directory, one per status filter of the invoice list.
// The first line of a file is the subject; the message runs from the second
// line to the end of the file or to a line that reads "#$%>" once trimmed.
namespace MailTexts {

struct Choice
{
    QString title;    // the e-mail window's title
    QString fileName; // empty: no message text is read
};

// By the invoice list's switches ([0] no filter, [1] unpaid, [2] overdue,
// [3] final, [4] undelivered, [5] 7 days, [6] late, [7] credit). With no
// filter on, the title follows the chosen document and no file is read.
Choice forSwitches(const std::array<bool, 8> &switches, bool creditNote);

QString folder(const QString &startDirectory);

struct MessageText
{
    QString subject;
    QStringList lines;
};

// The largest message text file read: far beyond any letter, and small
// enough to open at once.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;

// Reads the whole of a message text file: false, with the reason, when it is
// not a regular file (a folder or a pipe is never opened), is larger than
// MaxFileBytes or cannot be read.
bool readText(const QString &path, QString *text, QString *reason);

// A text file's bytes: UTF-8 when they are valid UTF-8, otherwise the
// Windows code page 1252 that older message texts were saved in.
QString decode(const QByteArray &bytes);

// Reads a message text file; false, with the reason, when it cannot be read.
bool read(const QString &path, MessageText *out, QString *reason = nullptr);

// The end marker line.
inline constexpr char EndMarker[] = "#$%>";

} // namespace MailTexts
