#include "settings/mailpassword.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The mail password on a desktop without a secret store: kept for the running
// session only, and the user told so.
class TestMailPasswordNoStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keptForThisSessionOnly();

private:
    QTemporaryDir dir;
};

void TestMailPasswordNoStore::initTestCase()
{
    // A session bus address where nothing listens.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            (QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"))).toUtf8());
}

void TestMailPasswordNoStore::keptForThisSessionOnly()
{
    MailPassword password(QStringLiteral("workspace"));
    QSignalSpy stored(&password, &MailPassword::stored);
    password.store(QStringLiteral("hunter2"));
    QVERIFY(stored.wait(20000));
    QCOMPARE(stored[0][0].toBool(), false);
    QCOMPARE(stored[0][1].toString(),
             QStringLiteral("No secret store is available on this desktop, so the mail password "
                            "cannot be saved.\rThe password is kept for this session only and "
                            "must be typed again after Quillory is restarted."));
    QVERIFY(password.hasSessionPassword());

    // Another object of the same workspace (the mail window) finds it.
    MailPassword sender(QStringLiteral("workspace"));
    QSignalSpy fetched(&sender, &MailPassword::fetched);
    sender.fetch();
    QVERIFY(fetched.wait(5000));
    QCOMPARE(fetched[0][0].toBool(), true);
    QCOMPARE(fetched[0][1].toString(), QStringLiteral("hunter2"));

    // Another workspace has none, and is told why.
    MailPassword other(QStringLiteral("other"));
    QSignalSpy none(&other, &MailPassword::fetched);
    other.fetch();
    QVERIFY(none.wait(20000));
    QCOMPARE(none[0][0].toBool(), false);
    QVERIFY(none[0][2].toString().startsWith(QStringLiteral("No secret store is available")));

    // Clearing the password forgets the session copy too.
    QSignalSpy cleared(&password, &MailPassword::stored);
    password.store(QString());
    QVERIFY(cleared.wait(20000));
    QVERIFY(!password.hasSessionPassword());
}

QTEST_GUILESS_MAIN(TestMailPasswordNoStore)
#include "tst_mailpassword_nostore.moc"
