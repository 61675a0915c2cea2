/*
 * Tests the mail password against a secret store run by a private keyring session, started once
 * for the suite; the suite is skipped when no store can be started. Each test calls the store's
 * asynchronous store and fetch and waits for their signals through spies with a timeout. The
 * helpers turn the signal arguments into plain values: found, password and message for a fetch,
 * and the in-store flag and error text for a store.
 */
#include "keyringsession.h"
#include "mailpassword.h"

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

private:
    // The arguments of one fetched signal, in signal order; a fetch that times out gives not found
    // with the message "timed out".
    struct Fetched
    {
        bool found = false;
        QString password;
        QString message;
    };
    Fetched fetch(MailPassword &store);
    QString store(MailPassword &store, const QString &password, bool *inSecretStore);

    KeyringSession keyring;
};

void TestMailPassword::initTestCase()
{
    if (!keyring.start())
        QSKIP(qPrintable(QStringLiteral("no secret store could be started: ") + keyring.why()));
}

// The spy is made before fetch() is called, so a signal sent during the call is still caught; the
// wait allows up to 20 seconds.
TestMailPassword::Fetched TestMailPassword::fetch(MailPassword &store)
{
    QSignalSpy spy(&store, &MailPassword::fetched);
    store.fetch();
    if (!spy.wait(20000))
        return {false, QString(), QStringLiteral("timed out")};
    return {spy[0][0].toBool(), spy[0][1].toString(), spy[0][2].toString()};
}

// Returns the stored signal's message, which is empty on success; on a timeout the flag behind
// inSecretStore is left as it was.
QString TestMailPassword::store(MailPassword &store, const QString &password, bool *inSecretStore)
{
    QSignalSpy spy(&store, &MailPassword::stored);
    store.store(password);
    if (!spy.wait(20000))
        return QStringLiteral("timed out");
    *inSecretStore = spy[0][0].toBool();
    return spy[0][1].toString();
}

void TestMailPassword::storesReadsAndRemoves()
{
    MailPassword password(QStringLiteral("workspace-one"));
    bool inStore = false;
    // The password has an accented letter and a space, so the round trip must keep text beyond
    // plain ASCII.
    QCOMPARE(store(password, QStringLiteral("s3cr\u00E9t pass"), &inStore), QString());
    QVERIFY(inStore);
    // Once the password is in the secret store, the object holds no session copy of it.
    QVERIFY(!password.hasSessionPassword());
    Fetched f = fetch(password);
    QVERIFY2(f.found, qPrintable(f.message));
    QCOMPARE(f.password, QStringLiteral("s3cr\u00E9t pass"));

    // Storing again under the same account replaces the password rather than adding a second one.
    QCOMPARE(store(password, QStringLiteral("second"), &inStore), QString());
    QCOMPARE(fetch(password).password, QStringLiteral("second"));

    // An empty password removes the stored one.
    QCOMPARE(store(password, QString(), &inStore), QString());
    // After a removal the flag is false and no password can be fetched; the message must not echo
    // the password that was removed.
    QVERIFY(!inStore);
    f = fetch(password);
    QVERIFY(!f.found);
    QVERIFY(!f.message.contains(QStringLiteral("second")));
}

void TestMailPassword::accountsAreKeptApart()
{
    // Two stores with different account names: a password stored under one is not seen under the
    // other.
    MailPassword one(QStringLiteral("workspace-a"));
    MailPassword two(QStringLiteral("workspace-b"));
    bool inStore = false;
    QCOMPARE(store(one, QStringLiteral("alpha"), &inStore), QString());
    QVERIFY(!fetch(two).found);
    QCOMPARE(fetch(one).password, QStringLiteral("alpha"));
}

QTEST_GUILESS_MAIN(TestMailPassword)
#include "tst_mailpassword.moc"
