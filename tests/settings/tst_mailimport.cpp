/*
 * Tests MailImport against mail client profile folders, both fixtures from the source tree and
 * folders written into temporary directories. The profile list picks a profile, and that profile's
 * prefs.js is parsed into name and value pairs. From those the import takes the default account's
 * outgoing server, port, user name and first identity. The failure cases check the status
 * returned, with an empty host, when there is no profile, no usable default server, or a file that
 * is a pipe or folder. parsePrefs and the four-line messages are tested on their own.
 */
#include "settings/mailimport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using MailImport::Status;

namespace {
// The hidden profile folder inside a named fixture; followsHome expects importDefaultAccount to
// find the same folder under HOME.
QString fixture(const QString &name)
{
    return TestSupport::sourceDir() + QStringLiteral("/tests/settings/fixtures/") + name +
           QStringLiteral("/.thunderbird");
}

void writeFile(const QString &path, const QByteArray &text)
{
    // Creates missing parent folders first, so a test can write a nested prefs.js into an empty
    // directory.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

class TestMailImport : public QObject
{
    Q_OBJECT
private slots:
    void importsTheDefaultOutgoingAccount();
    void failures_data();
    void failures();
    void profileMarkedDefaultWithAbsolutePath();
    void filesThatAreNotFiles_data();
    void filesThatAreNotFiles();
    void missingPortMeans25();
    void theIdentitysOwnServer_data();
    void theIdentitysOwnServer();
    void followsHome();
    void parsePrefs();
    void messagesHaveFourLines();
};

void TestMailImport::importsTheDefaultOutgoingAccount()
{
    const MailImport::Result r =
        MailImport::importDefaultAccount(fixture(QStringLiteral("thunderbird")));
    QCOMPARE(r.status, Status::Ok);
    // The install's default profile wins over the one marked Default=1, and
    // the default server over the first one listed.
    QCOMPARE(r.account.host, QStringLiteral("mail.bronte-studio.example"));
    QCOMPARE(r.account.port, QStringLiteral("587"));
    QCOMPARE(r.account.userId, QStringLiteral("zoe\\studio"));
    // The first identity of the default account.
    QCOMPARE(r.account.fromName, QStringLiteral("Zo\u00EB \"Zed\" Bront\u00EB"));
    QCOMPARE(r.account.fromAddress, QStringLiteral("zoe@bronte-studio.example"));
    QCOMPARE(r.account.replyTo, QStringLiteral("office@bront\u00EB-studio.example"));
}

void TestMailImport::failures_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Status>("status");
    QTest::newRow("no Thunderbird folder")
        << QStringLiteral("/nonexistent/.thunderbird") << Status::NoProfile;
    QTest::newRow("no default outgoing server")
        << fixture(QStringLiteral("thunderbird-noserver")) << Status::NoDefaultAccount;
}

void TestMailImport::failures()
{
    QFETCH(QString, folder);
    QFETCH(Status, status);
    const MailImport::Result r = MailImport::importDefaultAccount(folder);
    QCOMPARE(r.status, status);
    // A failed import must leave the host empty.
    QVERIFY(r.account.host.isEmpty());
}

void TestMailImport::filesThatAreNotFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"named pipe", "folder"}) {
        // Each file is tried both as a pipe and as a folder, giving four rows.
        QTest::addRow("profiles.ini as a %s", kind) << "profiles.ini" << kind;
        QTest::addRow("prefs.js as a %s", kind) << "Profiles/abc.default/prefs.js" << kind;
    }
}

// The profile list or the preferences as a pipe or a folder: the import finds
// no profile to read, at once.
void TestMailImport::filesThatAreNotFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral(".thunderbird"));
    writeFile(folder + QStringLiteral("/profiles.ini"),
              "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/abc.default\nDefault=1\n");
    writeFile(folder + QStringLiteral("/Profiles/abc.default/prefs.js"),
              "user_pref(\"mail.smtpserver.smtp1.hostname\", \"mail.example\");\n");
    const QString path = QDir(folder).filePath(file);
    // The valid file is replaced, so the only fault left is the kind of file at that path.
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("named pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    const MailImport::Result r = MailImport::importDefaultAccount(folder);
    QCOMPARE(r.status, Status::NoProfile);
    QVERIFY(r.account.host.isEmpty());
}

void TestMailImport::profileMarkedDefaultWithAbsolutePath()
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("elsewhere/prof"));
    writeFile(profile + QStringLiteral("/prefs.js"),
              "user_pref(\"mail.smtp.defaultserver\", \"smtp9\");\n"
              "user_pref(\"mail.smtpserver.smtp9.hostname\", \"smtp.abs.example\");\n");
    // Profile0 is relative and points at a folder that does not exist; Profile1 is absolute and
    // marked Default=1, so the import must take the absolute path as it stands.
    writeFile(dir.filePath(QStringLiteral("tb/profiles.ini")),
              "[Profile0]\nName=a\nIsRelative=1\nPath=missing.default\n\n"
              "[Profile1]\nName=b\nIsRelative=0\nPath=" +
                  profile.toUtf8() + "\nDefault=1\n");
    MailImport::Result r = MailImport::importDefaultAccount(dir.filePath(QStringLiteral("tb")));
    QCOMPARE(r.status, Status::Ok);
    QCOMPARE(r.account.host, QStringLiteral("smtp.abs.example"));

    // A named default server without a host is no usable account.
    writeFile(profile + QStringLiteral("/prefs.js"),
              "user_pref(\"mail.smtp.defaultserver\", \"smtp9\");\n");
    r = MailImport::importDefaultAccount(dir.filePath(QStringLiteral("tb")));
    QCOMPARE(r.status, Status::NoDefaultAccount);

    // Two profiles, none marked default: no profile to read.
    writeFile(dir.filePath(QStringLiteral("tb/profiles.ini")),
              "[Profile0]\nPath=a\n\n[Profile1]\nPath=b\n");
    // With neither of two profiles marked Default=1, none is chosen; the single-profile files in
    // the tests below are read without the mark.
    QCOMPARE(MailImport::importDefaultAccount(dir.filePath(QStringLiteral("tb"))).status,
             Status::NoProfile);
}

void TestMailImport::missingPortMeans25()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("tb/profiles.ini")), "[Profile0]\nPath=p\n");
    // Lines end in CR LF, which the parser must accept.
    writeFile(dir.filePath(QStringLiteral("tb/p/prefs.js")),
              "user_pref(\"mail.smtp.defaultserver\", \"smtp1\");\r\n"
              "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.example\");\r\n");
    const MailImport::Result r =
        MailImport::importDefaultAccount(dir.filePath(QStringLiteral("tb")));
    QCOMPARE(r.status, Status::Ok);
    // With no port pref the port is "25", as text; with no identity the sender address stays
    // empty.
    QCOMPARE(r.account.port, QStringLiteral("25"));
    QCOMPARE(r.account.fromAddress, QString());
}

// The default account's identity sends through smtp2 unless said otherwise;
// the global default server is smtp1.
void TestMailImport::theIdentitysOwnServer_data()
{
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<QString>("host");
    const QByteArray servers =
        "user_pref(\"mail.smtpserver.smtp1.hostname\", \"global.example\");\n"
        "user_pref(\"mail.smtpserver.smtp2.hostname\", \"own.example\");\n"
        "user_pref(\"mail.smtpserver.smtp2.port\", 465);\n"
        "user_pref(\"mail.smtpserver.smtp2.username\", \"own-user\");\n";
    // account1 is the default account and id1 its one identity; the rows vary whether id1 names
    // its own server and whether a global default exists.
    const QByteArray identity = "user_pref(\"mail.accountmanager.defaultaccount\", \"account1\");\n"
                                "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
                                "user_pref(\"mail.identity.id1.useremail\", \"me@own.example\");\n";
    const QByteArray global = "user_pref(\"mail.smtp.defaultserver\", \"smtp1\");\n";
    const QByteArray own = "user_pref(\"mail.identity.id1.smtpServer\", \"smtp2\");\n";
    QTest::newRow("the identity's server") << servers + identity + global + own << "own.example";
    QTest::newRow("no global default") << servers + identity + own << "own.example";
    QTest::newRow("the identity names none") << servers + identity + global << "global.example";
    // The identity names smtp7, which has no hostname, so the global default smtp1 is used.
    QTest::newRow("the identity's server is gone")
        << servers + identity + global + "user_pref(\"mail.identity.id1.smtpServer\", \"smtp7\");\n"
        << "global.example";
}

void TestMailImport::theIdentitysOwnServer()
{
    QFETCH(QByteArray, prefs);
    QFETCH(QString, host);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("tb/profiles.ini")), "[Profile0]\nPath=p\n");
    writeFile(dir.filePath(QStringLiteral("tb/p/prefs.js")), prefs);
    const MailImport::Result r =
        MailImport::importDefaultAccount(dir.filePath(QStringLiteral("tb")));
    QCOMPARE(r.status, Status::Ok);
    QCOMPARE(r.account.host, host);
    // Port and user name come with the server.
    const bool own = host == QLatin1String("own.example");
    // Port and user come from whichever server was chosen; smtp1 has neither, so "25" and an empty
    // user follow.
    QCOMPARE(r.account.port, own ? QStringLiteral("465") : QStringLiteral("25"));
    QCOMPARE(r.account.userId, own ? QStringLiteral("own-user") : QString());
    QCOMPARE(r.account.fromAddress, QStringLiteral("me@own.example"));
}

void TestMailImport::followsHome()
{
    const QByteArray home = qgetenv("HOME");
    // HOME is pointed at the fixture, so the call with no argument must find the profile folder
    // under it.
    qputenv("HOME",
            (TestSupport::sourceDir() + QStringLiteral("/tests/settings/fixtures/thunderbird"))
                .toUtf8());
    const MailImport::Result r = MailImport::importDefaultAccount();
    // Restored before any check, because a failing QCOMPARE returns from the function and would
    // leave HOME changed for later tests.
    qputenv("HOME", home);
    QCOMPARE(r.status, Status::Ok);
    QCOMPARE(r.account.host, QStringLiteral("mail.bronte-studio.example"));
}

void TestMailImport::parsePrefs()
{
    // Eight lines, of which only four are well-formed user_pref calls. The comment, the plain pref
    // call, the unterminated call and the unquoted word must all be skipped.
    const QHash<QString, QVariant> prefs = MailImport::parsePrefs(
        QStringLiteral("// comment\n"
                       "user_pref(\"a.text\", \"quote \\\" back \\\\ u \\u00E9\");\n"
                       "user_pref(\"a.number\", -42);\n"
                       "user_pref(\"a.flag\", true);\n"
                       "  user_pref( \"a.spaced\" ,  \"x\" ) ;\n"
                       "pref(\"not.user\", 1);\n"
                       "user_pref(\"broken\", \n"
                       "user_pref(\"a.unquoted\", word);\n"));
    QCOMPARE(prefs.size(), 4);
    QCOMPARE(prefs.value(QStringLiteral("a.text")).toString(),
             QStringLiteral("quote \" back \\ u \u00E9"));
    // Numbers come back as integers, negative ones included, and true as a bool; spaces around the
    // arguments and before the semicolon are allowed.
    QCOMPARE(prefs.value(QStringLiteral("a.number")).toLongLong(), -42LL);
    QCOMPARE(prefs.value(QStringLiteral("a.flag")).toBool(), true);
    QCOMPARE(prefs.value(QStringLiteral("a.spaced")).toString(), QStringLiteral("x"));
}

void TestMailImport::messagesHaveFourLines()
{
    // Lines are separated by carriage returns alone, so four parts means three CR characters.
    QCOMPARE(MailImport::noProfileMessage().split(QLatin1Char('\r')).size(), 4);
    QCOMPARE(MailImport::noDefaultAccountMessage().split(QLatin1Char('\r')).size(), 4);
    QVERIFY(MailImport::noDefaultAccountMessage().startsWith(
        QStringLiteral("There was a problem reading the Thunderbird settings:-\r"
                       "A default mail account could not be found.")));
}

QTEST_GUILESS_MAIN(TestMailImport)
#include "tst_mailimport.moc"
