#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy per user: a lock file in the user's session folder, and a
// local socket beside it through which a second copy asks the first one to
// come forward.
//
// The first copy holds the lock and listens from the moment it starts, so a
// second copy started while the first is still starting up is heard too; the
// request is kept until the first copy's main window exists. A lock that does
// not name a live copy on this host (its process is gone, or the file is
// empty, garbled or from another host) is stale and is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // name: the program file's name in capitals; directory: where the lock and
    // the socket live (the user's session folder when empty).
    explicit SingleInstance(const QString &name, const QString &directory = QString(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // The program file's name in capitals ("QUILLORY").
    static QString lockName();

    // True when this copy now holds the lock and listens for other copies.
    bool tryLock();
    bool isPrimary() const { return primary; }
    QString lockFilePath() const;
    QString serverName() const;
    QString errorText() const { return error; }

    // From a second copy: asks the running copy to come forward, retrying for
    // up to timeoutMs while it is still starting. True when it was told.
    bool notifyPrimary(int timeoutMs = 3000);

    // Requests that arrived before anyone listened are delivered on connect.
    bool hasPendingActivation() const { return pending; }
    void takePendingActivation() { pending = false; }

signals:
    void activationRequested();

private:
    // False when the lock file left in the way names no running copy here
    // and was removed.
    bool namesLiveCopy();
    void onNewConnection();

    QString name;
    QString dir;
    std::unique_ptr<QLockFile> lock;
    QLocalServer *server = nullptr;
    bool primary = false;
    bool pending = false;
    QString error;
};
