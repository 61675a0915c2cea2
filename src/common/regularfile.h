#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files the program reads from the workspace, the user's folders or a file
// dialog may be anything the file system allows under that name: a folder, a
// named pipe, a device. Opening a pipe for reading waits for a writer that may
// never come, so such files are opened only when they are regular files (or
// links to one); anything else is refused at once, with a message.
namespace RegularFile {

// Opens file (its name already set) read-only. False with a message when the
// name is missing, is not a regular file, or cannot be opened.
bool openForReading(QFile &file, QString *error = nullptr);

// What readAtMost() found.
enum class Read
{
    Ok,
    Missing,
    NotRegular,
    TooLarge,
    Failed
};

// Reads a whole regular file of at most maxBytes into bytes, reading no
// further than the limit whatever size the file claims. On Failed, error
// holds the system's reason; the other outcomes carry no message, so each
// caller words them for its own file.
Read readAtMost(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error = nullptr);

// True when path names a regular file or a link to one.
bool isRegular(const QString &path);

} // namespace RegularFile
