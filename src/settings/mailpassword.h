#pragma once

#include <QObject>
#include <QString>

// The outgoing-mail password, kept in the desktop's secret store and never in
// the settings record. The record's Password field holds only StoredMarker
// when the secret store has the password, or nothing.
//
// Every operation is asynchronous and reports through a signal; nothing here
// waits. When the desktop has no secret store (or it refuses, or does not
// answer within a few seconds, as a locked one waiting for its unlock prompt
// does), the password is kept in memory for the running session only and the
// caller is told so. Messages never contain the password.
class MailPassword : public QObject
{
    Q_OBJECT
public:
    // What Password holds when the password is in the secret store.
    static const QString StoredMarker;

    // account: tells apart the passwords of different workspaces of one user
    // (the data directory serves).
    explicit MailPassword(const QString &account, QObject *parent = nullptr);

    QString account() const { return key; }

    // How long the secret store may take to answer before the caller is told.
    static constexpr int DefaultAnswerTimeoutMs = 5000;
    void setAnswerTimeout(int milliseconds) { answerTimeoutMs = milliseconds; }

    // Saves the password (an empty one removes it). Reports stored().
    void store(const QString &password);
    // Reads the password for sending mail. Reports fetched().
    void fetch();

    // The password kept for this session because the secret store failed.
    bool hasSessionPassword() const;

    // The message telling the user the password is kept for this session only.
    static QString sessionOnlyMessage(bool noSecretStore, const QString &detail);
    // The same, for a secret store that did not answer in time.
    static QString noAnswerMessage(int seconds);

signals:
    // inSecretStore: the secret store holds the password now (false for an
    // empty password and when it is kept for this session). message: empty
    // on success, else the text to show (the password is then session-only).
    void stored(bool inSecretStore, const QString &message);
    // found: a password is available (from the secret store or this session).
    void fetched(bool found, const QString &password, const QString &message);

private:
    QString key;
    int answerTimeoutMs = DefaultAnswerTimeoutMs;
};
