/*
 * Picks the directory the program works in and fills it from the installation's shipped files.
 * choose decides the kind and path from the gathered inputs, and prepare then creates the fixed
 * folders and copies the shipped tree into the chosen directory. Files already present are kept,
 * except progconf.db, which is replaced whenever it differs from the shipped copy.
 */
#include "app/workspace.h"

#include "app/progconf.h"
#include "common/regularfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Workspace {

namespace {

// Folders every workspace has, filled or not.
const char *const folders[] = {"data", "PDF/INVOICES", "PDF/CREDITNOTES", "text files", "pictures"};

QString absoluteClean(const QString &path, const QString &base)
{
    // A relative path is resolved against base and an absolute one is kept, both cleaned: "ws"
    // with base "/home/u" gives "/home/u/ws".
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!RegularFile::openForReading(first) || !RegularFile::openForReading(second))
        return false;
    // A file that cannot be opened counts as different, which makes copyFile try to replace it.
    return first.size() == second.size() && first.readAll() == second.readAll();
}

bool copyFile(const QString &source, const QString &target, bool replace, QString *error)
{
    const bool exists = QFileInfo::exists(target);
    // An existing target is left alone when replacement is not asked for or its bytes already
    // match; otherwise it is removed before the copy.
    if (exists && (!replace || sameContent(source, target)))
        return true;
    if (exists && !QFile::remove(target)) {
        *error = QStringLiteral("%1 cannot be replaced").arg(target);
        return false;
    }
    if (!QFile::copy(source, target)) {
        *error = QStringLiteral("%1 cannot be copied to %2").arg(source, target);
        return false;
    }
    // Shipped files are read-only for users; the copy is the user's own.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    return true;
}

} // namespace

QString shippedDirectory(const QString &programDirectory)
{
    // For an executable in "/usr/bin" the candidate is "/usr/share/quillory"; it counts only if
    // the progconf file is there.
    const QString candidate =
        QDir::cleanPath(programDirectory + QStringLiteral("/../share/quillory"));
    return QFileInfo::exists(candidate + QLatin1Char('/') + QLatin1String(ProgConf::FileName))
               ? candidate
               : QString();
}

Choice choose(const Inputs &inputs)
{
    Choice choice;
    // The shipped directory is found for every kind, so a named workspace is filled from an
    // installation as well.
    choice.shippedDirectory = shippedDirectory(inputs.programDirectory);
    if (!inputs.namedDirectory.isEmpty()) {
        choice.kind = Kind::Named;
        choice.directory = absoluteClean(inputs.namedDirectory, inputs.currentDirectory);
        return choice;
    }
    if (!choice.shippedDirectory.isEmpty()) {
        const QString prefix = QDir::cleanPath(inputs.programDirectory + QStringLiteral("/.."));
        if (!inputs.aliasDataDirectory.isEmpty() &&
            QDir::cleanPath(inputs.aliasDataDirectory) == prefix + QStringLiteral("/data")) {
            choice.kind = Kind::Portable;
            choice.directory = prefix;
            return choice;
        }
        choice.kind = Kind::Installed;
        choice.directory = absoluteClean(inputs.userDataDirectory, inputs.currentDirectory);
        return choice;
    }
    choice.kind = Kind::Current;
    choice.directory = absoluteClean(inputs.currentDirectory, inputs.currentDirectory);
    return choice;
}

bool prepare(const Choice &choice, QString *error)
{
    const QDir root(choice.directory);
    for (const char *folder : folders) {
        if (!root.mkpath(QLatin1String(folder))) {
            *error =
                QStringLiteral("%1 cannot be created").arg(root.filePath(QLatin1String(folder)));
            return false;
        }
    }
    // A build tree ships nothing, so only the fixed folders are made.
    if (choice.shippedDirectory.isEmpty())
        return true;
    const QDir shipped(choice.shippedDirectory);
    QDirIterator files(choice.shippedDirectory, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = shipped.relativeFilePath(source);
        const QString target = root.filePath(relative);
        // Subfolders of the shipped tree are recreated before their files are copied; a top-level
        // file's folder is "." and already exists.
        if (!root.mkpath(QFileInfo(relative).path())) {
            *error = QStringLiteral("%1 cannot be created").arg(QFileInfo(target).path());
            return false;
        }
        const bool followsInstallation = relative == QLatin1String(ProgConf::FileName);
        if (!copyFile(source, target, followsInstallation, error))
            return false;
    }
    return true;
}

} // namespace Workspace
