#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Import of the outgoing mail account from the user's Thunderbird profile:
// $HOME/.thunderbird/profiles.ini names the default profile, whose prefs.js
// holds the default account's first identity (address, full name, reply-to)
// and the outgoing server it sends through (its smtpServer, or the global
// mail.smtp.defaultserver when it names none; mail.smtpserver.<id>.*).
// Nothing is stored here; the caller fills the e-mail box with the result.
namespace MailImport {

enum class Status
{
    Ok,
    NoProfile,       // no profiles.ini, no default profile, or no readable prefs.js
    NoDefaultAccount // no default outgoing server in the profile
};

struct Account
{
    QString host;
    QString port; // as the box shows it
    QString userId;
    QString fromName;
    QString fromAddress;
    QString replyTo;
};

struct Result
{
    Status status = Status::NoProfile;
    Account account;
};

// The folder holding profiles.ini for the current user.
QString thunderbirdFolder();

Result importDefaultAccount(const QString &thunderbirdFolder = QString());

// The two messages (error, OK) for the failures.
QString noProfileMessage();
QString noDefaultAccountMessage();

// Reads the user_pref(...) lines of a prefs.js text: strings unescaped,
// integers as qint64, true/false as bool. Other lines are ignored.
QHash<QString, QVariant> parsePrefs(const QString &text);

} // namespace MailImport
