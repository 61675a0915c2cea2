#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace {
const QByteArray ActivateMessage = QByteArrayLiteral("activate\n");
}

SingleInstance::SingleInstance(const QString &lockName, const QString &directory, QObject *parent)
    : QObject(parent), name(lockName), dir(directory)
{
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
}

SingleInstance::~SingleInstance()
{
    if (server)
        server->close();
    if (lock)
        lock->unlock();
}

QString SingleInstance::lockName()
{
    QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (file.isEmpty())
        file = QStringLiteral("quillory");
    return file.toUpper();
}

QString SingleInstance::lockFilePath() const
{
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

QString SingleInstance::serverName() const
{
    return QDir(dir).filePath(name + QStringLiteral(".socket"));
}

bool SingleInstance::tryLock()
{
    if (primary)
        return true;
    QDir().mkpath(dir);
    // A pipe or a folder in its place would stall or mislead the look at
    // who holds the lock.
    const QFileInfo existing(lockFilePath());
    if ((existing.exists() || existing.isSymLink()) && !existing.isFile()) {
        error = QStringLiteral("Cannot create the lock file %1").arg(lockFilePath());
        return false;
    }
    lock = std::make_unique<QLockFile>(lockFilePath());
    // Age alone never makes the lock stale: only a lock whose process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError && !namesLiveCopy())
        lock->tryLock(0);
    if (!lock->isLocked()) {
        error = lock->error() == QLockFile::LockFailedError
                    ? QStringLiteral("Another copy is running")
                    : QStringLiteral("Cannot create the lock file %1").arg(lockFilePath());
        lock.reset();
        return false;
    }
    primary = true;
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed copy would stop listen(); we hold the lock.
    QLocalServer::removeServer(serverName());
    if (!server->listen(serverName()))
        error = server->errorString();
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::namesLiveCopy()
{
    // QLockFile already takes over a lock whose process is gone. A lock that
    // names no process (empty or garbled by a crash while it was written) or
    // another host can never be released by anyone here: it goes too. The
    // removal itself is refused while a running copy holds the file open.
    qint64 pid = 0;
    QString host, app;
    if (lock->getLockInfo(&pid, &host, &app) && pid > 0 && host == QSysInfo::machineHostName())
        return true;
    return !lock->removeStaleLockFile();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        // The request may arrive after the other copy has already gone.
        auto handle = [this, socket] {
            if (!socket->readAll().contains(ActivateMessage.trimmed()))
                return;
            static const QMetaMethod signal =
                QMetaMethod::fromSignal(&SingleInstance::activationRequested);
            if (isSignalConnected(signal))
                emit activationRequested();
            else
                pending = true;
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        connect(socket, &QLocalSocket::disconnected, this, [socket, handle] {
            handle();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            handle();
    }
}

bool SingleInstance::notifyPrimary(int timeoutMs)
{
    // The running copy may be busy starting up and not read at once: a request
    // written to its socket is read when its event loop turns.
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(200)) {
            socket.write(ActivateMessage);
            if (socket.waitForBytesWritten(1000)) {
                socket.disconnectFromServer();
                return true;
            }
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    error = QStringLiteral("The running copy did not answer");
    return false;
}
