#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private desktop secret store for tests: its own session bus and a
// gnome-keyring daemon with a fresh, unlocked login keyring in a private
// HOME. start() points this process's DBUS_SESSION_BUS_ADDRESS at that bus,
// so it must run before anything talks to the bus. Both processes end with
// the object.
class KeyringSession
{
public:
    KeyringSession() = default;
    ~KeyringSession();

    // False (with why()) when no secret store could be started here.
    bool start();
    QString why() const { return reason; }
    QString busAddress() const { return address; }

    // Stops the keyring daemon without ending it, so the secret store stays on
    // the bus and never answers (as one locked behind an unlock prompt), and
    // lets it go on again.
    void freeze();
    void thaw();

private:
    bool fail(const QString &message);

    QTemporaryDir dir;
    QProcess bus;
    QProcess keyring;
    QString address;
    QString reason;
};
