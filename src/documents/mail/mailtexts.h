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

// Reads a message text file; false when it cannot be read.
bool read(const QString &path, MessageText *out);

// The end marker line.
inline constexpr char EndMarker[] = "#$%>";

} // namespace MailTexts
