/*
 * Tests SingleInstance, which lets one copy per name run in a folder through a "<name>.lock" file
 * and a "<name>.socket" file used for requests between copies. Rival copies are lockhelper
 * processes: in "hold" mode one takes the lock and prints "locked", and in "notify" mode one asks
 * the running copy to come forward and exits. The tests cover refusal while the lock is held,
 * take-over of locks left by dead copies or holding unreadable or foreign-host content, keeping a
 * lock that a running copy still holds despite garbled content, and refusing a lock path that is
 * not a file. Requests arrive either as the activationRequested signal or, until someone listens,
 * as a pending request taken later.
 */
#include "app/singleinstance.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void lockNameIsTheProgramNameInCapitals();
    void secondCopyIsRefused();
    void staleLockOfAKilledCopyIsTakenOver();
    void leftoverLockFileIsTakenOver_data();
    void leftoverLockFileIsTakenOver();
    void garbledLockOfARunningCopyIsKept();
    void lockThatIsNotAFile_data();
    void lockThatIsNotAFile();
    void secondCopyBringsTheFirstForward();
    void requestDuringStartUpIsKept();
    void staleSocketFileDoesNotStopListening();

private:
    // The lockhelper executable in the build tree.
    static QString helper()
    {
        return TestSupport::binaryDir() + QStringLiteral("/tests/app/lockhelper");
    }
    static bool startHolder(QProcess &process, const QString &dir, const QString &name);
};

// Starts the helper in hold mode and waits up to 5 seconds for its first line. It is true only
// when that line is "locked", so a test goes on with a lock known to be held. The helper keeps
// running, so the caller must kill it.
bool TestSingleInstance::startHolder(QProcess &process, const QString &dir, const QString &name)
{
    process.start(helper(), {QStringLiteral("hold"), dir, name});
    if (!process.waitForReadyRead(5000))
        return false;
    return process.readLine().trimmed() == "locked";
}

void TestSingleInstance::lockNameIsTheProgramNameInCapitals()
{
    // The name is the executable's name in capitals, so this test program gives
    // "TST_SINGLEINSTANCE".
    QCOMPARE(SingleInstance::lockName(), QStringLiteral("TST_SINGLEINSTANCE"));
}

void TestSingleInstance::secondCopyIsRefused()
{
    QTemporaryDir dir;
    QProcess holder;
    QVERIFY(startHolder(holder, dir.path(), QStringLiteral("QUILLORY")));
    SingleInstance second(QStringLiteral("QUILLORY"), dir.path());
    // A refused copy is not primary either.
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
    // After a take-over no error text is left.
    QVERIFY2(next.tryLock(), qPrintable(next.errorText()));
    QVERIFY(next.errorText().isEmpty());
}

void TestSingleInstance::leftoverLockFileIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    // The length is given explicitly because the bytes hold a zero byte, which would otherwise end
    // the literal.
    QTest::newRow("garbage") << QByteArray("\x01\xff\x00zz\n\n", 7);
    // A process id with no further lines. The next row names this test's own live process but
    // another host, so the lock must still be taken over.
    QTest::newRow("pid only") << QByteArray("12");
    // A live process of this host, but the lock says another host.
    QTest::newRow("another host") << QByteArray::number(QCoreApplication::applicationPid()) +
                                         "\nQUILLORY\nsomewhere-else\n";
}

void TestSingleInstance::leftoverLockFileIsTakenOver()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    {
        QFile left(dir.filePath(QStringLiteral("QUILLORY.lock")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        // The block closes the file before SingleInstance opens it.
        left.write(contents);
    }
    SingleInstance next(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY2(next.tryLock(), qPrintable(next.errorText()));
    QVERIFY(next.isPrimary());
    // The lock now names this copy, and a further copy is refused.
    SingleInstance third(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(!third.tryLock());
    // The exact refusal text once a lock names a live copy.
    QCOMPARE(third.errorText(), QStringLiteral("Another copy is running"));
}

void TestSingleInstance::garbledLockOfARunningCopyIsKept()
{
    QTemporaryDir dir;
    QProcess holder;
    QVERIFY(startHolder(holder, dir.path(), QStringLiteral("QUILLORY")));
    {
        QFile lock(dir.filePath(QStringLiteral("QUILLORY.lock")));
        // Truncating and overwriting the content leaves the helper's hold in place.
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write("garbled");
    }
    // The running copy still holds the file: it is not taken from it.
    SingleInstance second(QStringLiteral("QUILLORY"), dir.path());
    // The refusal rests on the hold, not on what the file says, and the file is not removed.
    QVERIFY(!second.tryLock());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QUILLORY.lock"))));
    holder.kill();
    holder.waitForFinished();
}

void TestSingleInstance::lockThatIsNotAFile_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe") << true;
    QTest::newRow("folder") << false;
}

// A pipe or a folder under the lock's name is not read as a lock: the copy
// runs without one (it cannot refuse a second copy) instead of waiting.
void TestSingleInstance::lockThatIsNotAFile()
{
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QUILLORY.lock"));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    SingleInstance copy(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(!copy.tryLock());
    // The copy neither waits nor takes a lock: tryLock returns at once with an error naming the
    // full path.
    QCOMPARE(copy.errorText(), QStringLiteral("Cannot create the lock file %1").arg(path));
}

void TestSingleInstance::secondCopyBringsTheFirstForward()
{
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(first.tryLock());
    // The spy is attached before the second copy starts, so the request cannot be missed.
    QSignalSpy forward(&first, &SingleInstance::activationRequested);

    QProcess second;
    second.start(helper(), {QStringLiteral("notify"), dir.path(), QStringLiteral("QUILLORY")});
    // QTRY_COMPARE turns the event loop while waiting, which lets the first copy answer the
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    // Exactly one signal for one request.
    QTRY_COMPARE(forward.count(), 1);
    // A request delivered through the signal is not also kept as pending.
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
    // waitForFinished blocks without turning this thread's event loop, so the first copy handles
    // nothing while the second runs; the second must still end with 0.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);

    // With no slot connected, the event loop turned here keeps the request as pending instead of
    // losing it.
    QTRY_VERIFY(first.hasPendingActivation());
    // Once the main window listens, the kept request is taken.
    first.takePendingActivation();
    // Taking the request clears it.
    QVERIFY(!first.hasPendingActivation());
}

void TestSingleInstance::staleSocketFileDoesNotStopListening()
{
    QTemporaryDir dir;
    {
        // An empty file under the socket's name, as a crashed copy could leave behind.
        QFile junk(dir.filePath(QStringLiteral("QUILLORY.socket")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
    }
    SingleInstance first(QStringLiteral("QUILLORY"), dir.path());
    QVERIFY(first.tryLock());
    // The leftover file causes no error text.
    QVERIFY2(first.errorText().isEmpty(), qPrintable(first.errorText()));
    QSignalSpy forward(&first, &SingleInstance::activationRequested);
    QProcess second;
    second.start(helper(), {QStringLiteral("notify"), dir.path(), QStringLiteral("QUILLORY")});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    // The request still arrives, so listening works despite the leftover file.
    QTRY_COMPARE(forward.count(), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
