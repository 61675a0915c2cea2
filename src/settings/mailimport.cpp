/*
 * Finds the user's default Thunderbird profile and takes the outgoing mail account out of its
 * prefs.js. defaultProfileFolder reads profiles.ini. parsePrefs turns the user_pref lines into a
 * hash from name to value, using unescape for string escapes. importDefaultAccount then walks that
 * hash from the default account to its first identity and on to an SMTP server entry. The status
 * starts at NoProfile and can only become NoDefaultAccount once prefs.js has been read.
 */
#include "settings/mailimport.h"

#include "common/inifile.h"
#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace MailImport {

namespace {

QString unescape(const QString &body)
{
    QString out;
    out.reserve(body.size());
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c != QLatin1Char('\\') || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const QChar n = body[++i];
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('u') && i + 4 < body.size()) {
            // i points at the u, so the four digits sit at i+1 to i+4; after i += 4 the loop's ++i
            // lands on the next character.
            bool ok = false;
            const ushort code = body.mid(i + 1, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 4;
            } else {
                out += n;
            }
        } else {
            out += n; // \" \\ and anything else: the character itself
        }
    }
    return out;
}

// The default profile's folder: the install's default profile when
// profiles.ini names one, else the profile marked Default=1, else the only one.
QString defaultProfileFolder(const QString &folder)
{
    // A missing or unreadable profiles.ini gives an empty folder, which importDefaultAccount
    // treats as no profile.
    IniFile ini;
    const QString iniPath = QDir(folder).filePath(QStringLiteral("profiles.ini"));
    if (!QFileInfo::exists(iniPath) || !ini.load(iniPath))
        return QString();
    const QStringList sections = ini.sectionNames();
    auto resolve = [&](const QString &path, bool relative) {
        return relative ? QDir(folder).filePath(path) : path;
    };
    // Only the first Install section with a non-empty Default decides; later Install sections are
    // never read.
    for (const QString &s : sections) {
        if (s.startsWith(QLatin1String("Install"), Qt::CaseInsensitive)) {
            const QString path = ini.value(s, QStringLiteral("Default"));
            if (!path.isEmpty()) {
                // Install entries hold the Path of a profile; look it up for
                // IsRelative, relative when no profile names it.
                for (const QString &p : sections) {
                    if (p.startsWith(QLatin1String("Profile"), Qt::CaseInsensitive) &&
                        ini.value(p, QStringLiteral("Path")) == path)
                        return resolve(path, ini.value(p, QStringLiteral("IsRelative"),
                                                       QStringLiteral("1")) == QLatin1String("1"));
                }
                return resolve(path, !QDir::isAbsolutePath(path));
            }
        }
    }
    // Profile sections without a Path are dropped, so they count neither as the Default=1 profile
    // nor towards the single-profile case.
    QStringList profiles;
    for (const QString &s : sections) {
        if (s.startsWith(QLatin1String("Profile"), Qt::CaseInsensitive) &&
            !ini.value(s, QStringLiteral("Path")).isEmpty())
            profiles << s;
    }
    for (const QString &p : profiles) {
        if (ini.value(p, QStringLiteral("Default")) == QLatin1String("1"))
            return resolve(ini.value(p, QStringLiteral("Path")),
                           ini.value(p, QStringLiteral("IsRelative"), QStringLiteral("1")) ==
                               QLatin1String("1"));
    }
    // Two or more profiles with none marked Default=1 give no folder.
    if (profiles.size() == 1)
        return resolve(ini.value(profiles[0], QStringLiteral("Path")),
                       ini.value(profiles[0], QStringLiteral("IsRelative"), QStringLiteral("1")) ==
                           QLatin1String("1"));
    return QString();
}

// A missing name gives an empty string. Integers and bools come back as their text, e.g. "true".
QString prefText(const QHash<QString, QVariant> &prefs, const QString &name)
{
    const QVariant v = prefs.value(name);
    return v.isValid() ? v.toString() : QString();
}

} // namespace

QString thunderbirdFolder()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral(".thunderbird"));
}

QHash<QString, QVariant> parsePrefs(const QString &text)
{
    // Anchored at the line start: the name is a quoted string that may hold escapes, and the value
    // is a quoted string, an integer with an optional minus, true, or false. A line whose value is
    // anything else, such as 1.5, does not match and is skipped.
    static const QRegularExpression line(QStringLiteral(
        R"re(^\s*user_pref\(\s*"((?:[^"\\]|\\.)*)"\s*,\s*("(?:[^"\\]|\\.)*"|-?\d+|true|false)\s*\)\s*;)re"));
    QHash<QString, QVariant> prefs;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        // A name that appears twice keeps the later value, since insert replaces it.
        const QString name = unescape(m.captured(1));
        const QString raw = m.captured(2);
        if (raw.startsWith(QLatin1Char('"')))
            prefs.insert(name, unescape(raw.mid(1, raw.size() - 2)));
        else if (raw == QLatin1String("true") || raw == QLatin1String("false"))
            prefs.insert(name, raw == QLatin1String("true"));
        else
            prefs.insert(name, raw.toLongLong());
    }
    return prefs;
}

Result importDefaultAccount(const QString &folder)
{
    Result result;
    // An empty argument means .thunderbird in the current user's home directory.
    const QString profile = defaultProfileFolder(folder.isEmpty() ? thunderbirdFolder() : folder);
    if (profile.isEmpty())
        return result;
    QFile prefsFile(QDir(profile).filePath(QStringLiteral("prefs.js")));
    // An unreadable prefs.js leaves the status at NoProfile.
    if (!RegularFile::openForReading(prefsFile))
        return result;
    const QHash<QString, QVariant> prefs = parsePrefs(QString::fromUtf8(prefsFile.readAll()));

    // The first identity of the default account, and the server it sends
    // through; the global default server when it names none that exists.
    const QString account = prefText(prefs, QStringLiteral("mail.accountmanager.defaultaccount"));
    const QString identities =
        prefText(prefs, QStringLiteral("mail.account.%1.identities").arg(account));
    // Only the first entry of the comma-separated list is used; "id2, id5" gives id2.
    const QString identity = identities.section(QLatin1Char(','), 0, 0).trimmed();
    const QString id = QStringLiteral("mail.identity.%1.").arg(identity);
    // A server counts only when it has a hostname pref; an empty server id gives an empty host
    // without any lookup.
    auto hostOf = [&prefs](const QString &server) {
        return server.isEmpty()
                   ? QString()
                   : prefText(prefs, QStringLiteral("mail.smtpserver.%1.hostname").arg(server));
    };
    QString server =
        identity.isEmpty() ? QString() : prefText(prefs, id + QStringLiteral("smtpServer"));
    if (hostOf(server).isEmpty())
        server = prefText(prefs, QStringLiteral("mail.smtp.defaultserver"));

    // From here on, a failure means prefs.js was read but no outgoing server with a host was
    // found.
    result.status = Status::NoDefaultAccount;
    const QString host = hostOf(server);
    if (host.isEmpty())
        return result;
    const QString prefix = QStringLiteral("mail.smtpserver.%1.").arg(server);

    Account &a = result.account;
    a.host = host;
    // A missing, zero or negative port falls back to 25. A port stored as a string converts
    // through toLongLong, and a non-numeric one gives 0 and so 25.
    const qint64 port = prefs.value(prefix + QStringLiteral("port")).toLongLong();
    a.port = QString::number(port > 0 ? port : 25);
    a.userId = prefText(prefs, prefix + QStringLiteral("username"));
    // Without an identity only the server fields are filled, and the sender fields stay empty.
    if (!identity.isEmpty()) {
        a.fromAddress = prefText(prefs, id + QStringLiteral("useremail"));
        a.fromName = prefText(prefs, id + QStringLiteral("fullName"));
        a.replyTo = prefText(prefs, id + QStringLiteral("reply_to"));
    }
    result.status = Status::Ok;
    return result;
}

QString noProfileMessage()
{
    return QStringLiteral("There was a problem opening the Thunderbird profile:-\r"
                          "~/.thunderbird/profiles.ini\r"
                          "does not name a readable profile, which could be due to having no\r"
                          "default mail account or Thunderbird not being set up for this user.");
}

QString noDefaultAccountMessage()
{
    return QStringLiteral("There was a problem reading the Thunderbird settings:-\r"
                          "A default mail account could not be found. This\r"
                          "could be due to having no default mail account or\r"
                          "Thunderbird not being set up for this user.");
}

} // namespace MailImport
