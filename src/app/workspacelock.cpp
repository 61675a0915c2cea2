#include "app/workspacelock.h"

#include "data/datalocation.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

QString workspaceLockFile(const QString &dataDirectory)
{
    return databaseFile(dataDirectory) + QStringLiteral(".lock");
}

WorkspaceLock::WorkspaceLock(const QString &dataDirectory) : path(workspaceLockFile(dataDirectory))
{}

WorkspaceLock::~WorkspaceLock()
{
    if (lock)
        lock->unlock();
}

bool WorkspaceLock::heldOnAnotherHost() const
{
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

WorkspaceLock::State WorkspaceLock::tryLock()
{
    if (lock && lock->isLocked())
        return State::Held;
    // Reading a pipe or a folder as the lock file's contents would stall or
    // mislead the check for a live copy.
    const QFileInfo existing(path);
    if ((existing.exists() || existing.isSymLink()) && !existing.isFile())
        return State::NotRegular;
    // The check makes the data folder when it is missing; the lock comes first.
    const QString folder = existing.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return State::Unavailable;

    lock = std::make_unique<QLockFile>(path);
    // Age alone never makes the lock stale: only a lock whose copy is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        qint64 heldBy = 0;
        QString heldOn, app;
        // A lock that names no process (cut short by a crash while it was
        // written) can never be released by anyone: it goes, unless a running
        // copy still holds it open, which refuses the removal.
        if ((!lock->getLockInfo(&heldBy, &heldOn, &app) || heldBy <= 0) &&
            lock->removeStaleLockFile())
            lock->tryLock(0);
    }
    if (lock->isLocked())
        return State::Held;
    const QLockFile::LockError error = lock->error();
    if (error == QLockFile::LockFailedError) {
        QString app;
        lock->getLockInfo(&pid, &host, &app);
        user = QFileInfo(path).owner();
    }
    lock.reset();
    return error == QLockFile::LockFailedError ? State::InUse : State::Unavailable;
}
