#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The workspace's own lock: a lock file beside the database, held for the
// whole run by the copy that works on it. The lock of one running copy per
// user lives in the user's session folder, so two logins, two users sharing a
// workspace, or a session without a runtime folder would each find their own
// free; this one is found by every copy that opens the same database.
//
// A lock whose process is gone is taken over: its pid names no running copy
// on this host, or the file is empty or garbled and nobody holds it open. A
// lock from another host is kept: that copy may be running.
class WorkspaceLock
{
public:
    explicit WorkspaceLock(const QString &dataDirectory);
    ~WorkspaceLock();
    WorkspaceLock(const WorkspaceLock &) = delete;
    WorkspaceLock &operator=(const WorkspaceLock &) = delete;

    enum class State
    {
        Held,       // this copy holds the lock
        InUse,      // another copy holds it
        NotRegular, // something other than a lock file stands in its place
        Unavailable // no lock file can be made here (no folder, read-only)
    };
    State tryLock();

    QString filePath() const { return path; }
    // Who holds the lock when InUse: their user, host and process, as far
    // as the lock file tells.
    QString holderUser() const { return user; }
    QString holderHost() const { return host; }
    qint64 holderProcess() const { return pid; }
    bool heldOnAnotherHost() const;

private:
    QString path;
    std::unique_ptr<QLockFile> lock;
    QString user;
    QString host;
    qint64 pid = 0;
};

// The lock file of a data directory: beside the database, named after it.
QString workspaceLockFile(const QString &dataDirectory);
