/*
 * Runs a throwaway secret store for tests. start() launches a private session bus in a temporary
 * folder and waits until it accepts connections. It then launches the keyring daemon against that
 * bus with a private HOME and runtime folder, unlocks it through standard input and polls until
 * the secret service is registered. freeze() and thaw() pause and resume the daemon with signals,
 * and the destructor resumes it before ending both processes. Every check reconnects under one
 * connection name, which the destructor removes.
 */
#include "keyringsession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>

void KeyringSession::freeze()
{
    // SIGSTOP cannot be caught, so the daemon halts while its bus name stays registered.
    if (keyring.state() == QProcess::Running)
        ::kill(pid_t(keyring.processId()), SIGSTOP);
}

void KeyringSession::thaw()
{
    if (keyring.state() == QProcess::Running)
        ::kill(pid_t(keyring.processId()), SIGCONT);
}

KeyringSession::~KeyringSession()
{
    // A stopped process would not act on the termination request, so terminate would wait out its
    // 3 s and fall back to kill; resuming first avoids that.
    thaw();
    // The keyring ends first, then the bus it is connected to.
    for (QProcess *p : {&keyring, &bus}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe"));
}

bool KeyringSession::fail(const QString &message)
{
    reason = message;
    return false;
}

bool KeyringSession::start()
{
    const QString dbusDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString keyringDaemon =
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (dbusDaemon.isEmpty() || keyringDaemon.isEmpty())
        return fail(QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed"));
    if (!dir.isValid())
        return fail(QStringLiteral("no temporary folder"));

    const QString home = dir.filePath(QStringLiteral("home"));
    const QString session = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(home);
    QDir().mkpath(session);
    // The runtime folder is made owner-only.
    QFile::setPermissions(session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus"));
    bus.setProgram(dbusDaemon);
    bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--address=") + address});
    bus.start();
    if (!bus.waitForStarted(5000))
        return fail(QStringLiteral("dbus-daemon did not start"));

    // The keyring daemon needs the bus socket in place when it starts.
    const QDeadlineTimer busDeadline(10000);
    bool busUp = false;
    // Each try drops the probe connection first, because connectToBus under an existing name
    // returns that same connection. At 20 ms per try, about 500 tries fit in the 10 s.
    while (!busUp && !busDeadline.hasExpired()) {
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe"));
        busUp =
            QDBusConnection::connectToBus(address, QStringLiteral("keyring-probe")).isConnected();
        if (!busUp)
            QThread::msleep(20);
    }
    if (!busUp)
        return fail(QStringLiteral("the private session bus did not come up"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_RUNTIME_DIR point into the temporary folder, and the XDG overrides are removed,
    // so the daemon derives its folders from the private HOME.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    keyring.setProcessEnvironment(env);
    keyring.setProgram(keyringDaemon);
    keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                          QStringLiteral("--components=secrets")});
    keyring.start();
    if (!keyring.waitForStarted(5000))
        return fail(QStringLiteral("gnome-keyring-daemon did not start"));
    // With --unlock the daemon reads the password from standard input; closing the channel marks
    // its end.
    keyring.write("test-keyring-password\n");
    keyring.waitForBytesWritten(5000); // no event loop runs here to send it
    keyring.closeWriteChannel();

    // Wait until the secret service is on the bus.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // A daemon that has exited will never register, so its error output is returned at once
        // rather than after the full 15 s.
        if (keyring.state() == QProcess::NotRunning)
            return fail(QStringLiteral("gnome-keyring-daemon ended: ") +
                        QString::fromLocal8Bit(keyring.readAllStandardError()).trimmed());
        // The bus socket may not exist yet: connect afresh each round.
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe"));
        QDBusConnection probe =
            QDBusConnection::connectToBus(address, QStringLiteral("keyring-probe"));
        if (probe.isConnected() &&
            probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            break;
        QThread::msleep(50);
    }
    if (deadline.hasExpired())
        return fail(QStringLiteral("the secret service did not appear on the bus: ") +
                    QString::fromLocal8Bit(keyring.readAllStandardError()).trimmed() +
                    QString::fromLocal8Bit(keyring.readAllStandardOutput()).trimmed());
    // Set only after success, so later bus connections in this process reach the private bus; a
    // failed start leaves the environment unchanged.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    return true;
}
