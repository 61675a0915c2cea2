#include "app/singleinstance.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void lockNameIsTheProgramNameInCapitals();
    void secondCopyIsRefused();
    void staleLockOfAKilledCopyIsTakenOver();
    void secondCopyBringsTheFirstForward();
    void requestDuringStartUpIsKept();
    void staleSocketFileDoesNotStopListening();

private:
    static QString helper()
    {
        return TestSupport::binaryDir() + QStringLiteral("/tests/app/lockhelper");
    }
    static bool startHolder(QProcess &process, const QString &dir, const QString &name);
};

bool TestSingleInstance::startHolder(QProcess &process, const QString &dir, const QString &name)
{
    process.start(helper(), {QStringLiteral("hold"), dir, name});
    if (!process.waitForReadyRead(5000))
        return false;
    return process.readLine().trimmed() == "locked";
}

void TestSingleInstance::lockNameIsTheProgramNameInCapitals()
{
    QCOMPARE(SingleInstance::lockName(), QStringLiteral("TST_SINGLEINSTANCE"));
}

void TestSingleInstance::secondCopyIsRefused()
{
    QTemporaryDir dir;
    QProcess holder;
    QVERIFY(startHolder(holder, dir.path(), QStringLiteral("QUILLORY")));
    SingleInstance second(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(!second.tryLock());
    QVERIFY(!second.isPrimary());
    holder.kill();
    holder.waitForFinished();
}

void TestSingleInstance::staleLockOfAKilledCopyIsTakenOver()
{
    QTemporaryDir dir;
    QProcess holder;
    QVERIFY(startHolder(holder, dir.path(), QStringLiteral("QUILLORY")));
    ::kill(pid_t(holder.processId()), SIGKILL);
    QVERIFY(holder.waitForFinished());
    // The killed copy left its lock and socket files behind.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QUILLORY.lock"))));

    SingleInstance next(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY2(next.tryLock(), qPrintable(next.errorText()));
    QVERIFY(next.errorText().isEmpty());
}

void TestSingleInstance::secondCopyBringsTheFirstForward()
{
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(first.tryLock());
    QSignalSpy forward(&first, &SingleInstance::activationRequested);

    QProcess second;
    second.start(helper(), {QStringLiteral("notify"), dir.path(), QStringLiteral("QUILLORY")});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(forward.count(), 1);
    QVERIFY(!first.hasPendingActivation());
}

void TestSingleInstance::requestDuringStartUpIsKept()
{
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(first.tryLock());

    // The first copy is busy starting up: no event loop turns and nobody
    // listens for the request yet. The second copy still ends cleanly.
    QProcess second;
    second.start(helper(), {QStringLiteral("notify"), dir.path(), QStringLiteral("QUILLORY")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);

    QTRY_VERIFY(first.hasPendingActivation());
    // Once the main window listens, the kept request is taken.
    first.takePendingActivation();
    QVERIFY(!first.hasPendingActivation());
}

void TestSingleInstance::staleSocketFileDoesNotStopListening()
{
    QTemporaryDir dir;
    {
        QFile junk(dir.filePath(QStringLiteral("QUILLORY.socket")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
    }
    SingleInstance first(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(first.tryLock());
    QVERIFY2(first.errorText().isEmpty(), qPrintable(first.errorText()));
    QSignalSpy forward(&first, &SingleInstance::activationRequested);
    QProcess second;
    second.start(helper(), {QStringLiteral("notify"), dir.path(), QStringLiteral("QUILLORY")});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(forward.count(), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
