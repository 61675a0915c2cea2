/*
 * Exercises MailPassword against a real secret store, run by a private keyring daemon that
 * KeyringSession starts, and the settings page that saves the mail password through it. The fetch
 * and store helpers turn each asynchronous request into a blocking call. Each one spies on the
 * fetched or stored signal, waits up to 20 seconds and unpacks the signal's arguments, so every
 * test reads as straight-line code. All tests share the one keyring started in initTestCase, and
 * passwords are kept per key string, so tests using different keys do not see each other's
 * entries. The frozen-daemon test is declared last because it leaves the store silent until its
 * scope guard thaws it.
 */
#include "keyringsession.h"
#include "settings/mailpassword.h"
#include "settingspagefixture.h"

#include <QSignalSpy>
#include <QTest>

// The mail password in a real secret store (a private keyring daemon).
class TestMailPassword : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storesReadsAndRemoves();
    void accountsAreKeptApart();
    void settingsPageKeepsOnlyAMarker();
    void clearTextPasswordMovesToTheSecretStore();
    void silentStoreIsToldWithinSeconds();

private:
    // Mirrors the three arguments of the fetched signal: whether a password was found, the
    // password itself, and a message explaining a miss. The default found=false also stands for a
    // timeout.
    struct Fetched
    {
        bool found = false;
        QString password;
        QString message;
    };
    Fetched fetch(MailPassword &store);
    // Returns the stored signal's message, which is empty on success, or "timed out". The flag is
    // written only when the signal arrives, so callers initialise it first.
    QString store(MailPassword &store, const QString &password, bool *inSecretStore);

    KeyringSession keyring;
};

void TestMailPassword::initTestCase()
{
    // If no daemon can be started, QSKIP skips every test in the class instead of failing them,
    // and keyring.why() supplies the reason printed with the skip.
    if (!keyring.start())
        QSKIP(qPrintable(QStringLiteral("no secret store could be started: ") + keyring.why()));
}

TestMailPassword::Fetched TestMailPassword::fetch(MailPassword &store)
{
    // The spy exists before the request is made, so the answer cannot arrive unobserved.
    QSignalSpy spy(&store, &MailPassword::fetched);
    store.fetch();
    // Twenty seconds bounds a slow daemon. A timeout is returned as not found with the message
    // "timed out", which QVERIFY2 callers print.
    if (!spy.wait(20000))
        return {false, QString(), QStringLiteral("timed out")};
    // spy[0] is the first emission, and its arguments are found, password and message, in that
    // order.
    return {spy[0][0].toBool(), spy[0][1].toString(), spy[0][2].toString()};
}

QString TestMailPassword::store(MailPassword &store, const QString &password, bool *inSecretStore)
{
    QSignalSpy spy(&store, &MailPassword::stored);
    store.store(password);
    if (!spy.wait(20000))
        return QStringLiteral("timed out");
    *inSecretStore = spy[0][0].toBool();
    return spy[0][1].toString();
}

// Round trip of store, fetch, overwrite and removal on one key. The password contains a non-ASCII
// character to show that the text comes back unchanged.
void TestMailPassword::storesReadsAndRemoves()
{
    MailPassword password(QStringLiteral("workspace-one"));
    bool inStore = false;
    QCOMPARE(store(password, QStringLiteral("s3cr\u00E9t pass"), &inStore), QString());
    QVERIFY(inStore);
    // A password that reached the secret store is not also kept as a session copy.
    QVERIFY(!password.hasSessionPassword());
    Fetched f = fetch(password);
    QVERIFY2(f.found, qPrintable(f.message));
    QCOMPARE(f.password, QStringLiteral("s3cr\u00E9t pass"));

    // Storing again under the same key replaces the value, as the following fetch returns only the
    // new one.
    QCOMPARE(store(password, QStringLiteral("second"), &inStore), QString());
    QCOMPARE(fetch(password).password, QStringLiteral("second"));

    // An empty password removes the stored one.
    QCOMPARE(store(password, QString(), &inStore), QString());
    // Removal reports false for inSecretStore, since nothing is held there any more.
    QVERIFY(!inStore);
    f = fetch(password);
    QVERIFY(!f.found);
    // The failure message for a missing entry must not echo the removed password.
    QVERIFY(!f.message.contains(QStringLiteral("second")));
}

// Two keys in the same store: a password saved under one must not be found under the other, while
// the first key still reads it.
void TestMailPassword::accountsAreKeptApart()
{
    MailPassword one(QStringLiteral("workspace-a"));
    MailPassword two(QStringLiteral("workspace-b"));
    bool inStore = false;
    QCOMPARE(store(one, QStringLiteral("alpha"), &inStore), QString());
    QVERIFY(!fetch(two).found);
    QCOMPARE(fetch(one).password, QStringLiteral("alpha"));
}

// The settings column keeps only StoredMarker while the real password goes to the secret store
// under the workspace's data directory.
void TestMailPassword::settingsPageKeepsOnlyAMarker()
{
    SettingsPageFixture f;
    QVERIFY(f.setUp());
    // passwordSaveFinished fires once the asynchronous store has answered, after the box itself
    // has already been saved.
    QSignalSpy done(f.page.get(), &SettingsPage::passwordSaveFinished);
    f.click(QStringLiteral("imgEmail"));
    f.type(QStringLiteral("eHost"), QStringLiteral("smtp.studio.example"));
    f.type(QStringLiteral("ePortNumber"), QStringLiteral("465"));
    f.type(QStringLiteral("ePassword"), QStringLiteral("c0rrect-h0rse"));
    f.type(QStringLiteral("eFromAddress"), QStringLiteral("zoe@studio.example"));
    f.type(QStringLiteral("eReplyTo"), QStringLiteral("zoe@studio.example"));
    f.click(QStringLiteral("btnSaveEmail"));
    QVERIFY(done.wait(20000));
    // An empty prompt list means the store accepted the password without any warning being shown.
    QVERIFY(f.prompt.messages().isEmpty());
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant(MailPassword::StoredMarker));
    // A separate MailPassword on the same data directory reads the password back, as another
    // window of the same workspace would.
    MailPassword reader(f.data->dataDirectory());
    QCOMPARE(fetch(reader).password, QStringLiteral("c0rrect-h0rse"));

    // Reopened: the edit is empty and says a password is kept; saving
    // without touching it keeps the password.
    f.click(QStringLiteral("imgEmail"));
    // The edit never shows the stored password; only the placeholder tells the user that one is
    // kept.
    QCOMPARE(f.edit(QStringLiteral("ePassword"))->text(), QString());
    QCOMPARE(f.edit(QStringLiteral("ePassword"))->placeholderText(),
             QStringLiteral("(saved in the desktop's secret store)"));
    f.type(QStringLiteral("eUserID"), QStringLiteral("zoe"));
    f.click(QStringLiteral("btnSaveEmail"));
    // An untouched password edit causes no secret-store write, so passwordSaveFinished must stay
    // silent for the whole 300 ms.
    QVERIFY(!done.wait(300));
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant(MailPassword::StoredMarker));
    QCOMPARE(fetch(reader).password, QStringLiteral("c0rrect-h0rse"));

    // Emptying the edit removes it.
    f.click(QStringLiteral("imgEmail"));
    f.type(QStringLiteral("ePassword"), QStringLiteral("x"));
    // Typing a character and deleting it leaves the edit empty but touched. That is what separates
    // a removal from the untouched save above.
    QTest::keyClick(f.edit(QStringLiteral("ePassword")), Qt::Key_Backspace);
    f.click(QStringLiteral("btnSaveEmail"));
    QVERIFY(done.wait(20000));
    // The column becomes null rather than keeping the marker, and the store entry is gone.
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant());
    QVERIFY(!fetch(reader).found);
}

// A row holding a clear-text Password is moved on the next save of the e-mail box. The value goes
// to the secret store and the column becomes the marker.
void TestMailPassword::clearTextPasswordMovesToTheSecretStore()
{
    SettingsPageFixture f;
    QVERIFY(f.setUp());
    // A record written before passwords went to the secret store.
    QSqlQuery q(f.data->database());
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO settings (CompanyName, Host, PortNumber, FromAddress, ReplyTo, Password) "
        "VALUES ('OLD', 'smtp.old.example', 25, 'a@old.example', 'a@old.example', 'plain-old')")));
    // refresh() makes the settings object reread the row that raw SQL inserted behind its back.
    QVERIFY(f.data->settings()->refresh());
    QSignalSpy done(f.page.get(), &SettingsPage::passwordSaveFinished);
    f.click(QStringLiteral("imgEmail"));
    // The clear-text value is not shown in the edit either, even though the box is saved
    // untouched.
    QCOMPARE(f.edit(QStringLiteral("ePassword"))->text(), QString());
    f.click(QStringLiteral("btnSaveEmail"));
    QVERIFY(done.wait(20000));
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant(MailPassword::StoredMarker));
    MailPassword reader(f.data->dataDirectory());
    QCOMPARE(fetch(reader).password, QStringLiteral("plain-old"));
}

// Last: the keyring daemon is stopped, so its secret store stays on the bus and
// never answers, as a locked one waiting for its unlock prompt.
void TestMailPassword::silentStoreIsToldWithinSeconds()
{
    keyring.freeze();
    // The scope guard thaws the daemon even when a QVERIFY returns early, so the keyring is not
    // left frozen.
    auto thaw = qScopeGuard([this] { keyring.thaw(); });
    SettingsPageFixture f;
    QVERIFY(f.setUp());
    QSignalSpy done(f.page.get(), &SettingsPage::passwordSaveFinished);
    f.click(QStringLiteral("imgEmail"));
    f.type(QStringLiteral("eHost"), QStringLiteral("smtp.studio.example"));
    f.type(QStringLiteral("ePortNumber"), QStringLiteral("587"));
    f.type(QStringLiteral("ePassword"), QStringLiteral("l0cked-0ut"));
    f.type(QStringLiteral("eFromAddress"), QStringLiteral("zoe@studio.example"));
    f.type(QStringLiteral("eReplyTo"), QStringLiteral("zoe@studio.example"));
    f.click(QStringLiteral("btnSaveEmail"));
    // The box is saved, but nothing claims the password is in the store.
    QCOMPARE(f.stored(QStringLiteral("Host")), QVariant(QStringLiteral("smtp.studio.example")));
    // Right after the click the other fields are saved, but Password stays null because the store
    // has not answered yet.
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant());

    // Waits the default answer timeout plus three seconds of slack. The page must give up on its
    // own within that time.
    QVERIFY(done.wait(MailPassword::DefaultAnswerTimeoutMs + 3000));
    // The warning quotes the timeout in whole seconds, obtained by integer division of the
    // millisecond constant by 1000.
    QCOMPARE(f.prompt.messages(), QStringList{MailPassword::noAnswerMessage(
                                      MailPassword::DefaultAnswerTimeoutMs / 1000)});
    // Even after the page gives up, the column holds no marker.
    QCOMPARE(f.stored(QStringLiteral("Password")), QVariant());

    // The mail window still has it for this session, without asking the store.
    MailPassword reader(f.data->dataDirectory());
    const Fetched fetched = fetch(reader);
    // Found comes from the session copy, as the comment above says, not from the frozen store.
    QVERIFY(fetched.found);
    QCOMPARE(fetched.password, QStringLiteral("l0cked-0ut"));
}

// QTEST_MAIN rather than the GUI-less variant, because the fixture builds the settings page's
// widgets.
QTEST_MAIN(TestMailPassword)
#include "tst_mailpassword.moc"
