// The program as a user starts it: the real executable in a workspace of its
// own, with a private home and session folder. It ends by itself once its
// main window is up (--quit-after-start) and writes every message it would
// show to standard error. Without a printer it stops after creating every
// window, with its message; either way start-up must run to its end.
#include "app/workspacelock.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestProgramStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void outsideFileOfAnyKind_data();
    void outsideFileOfAnyKind();
    void dataInUseUnderAnotherSession();

private:
    struct Run
    {
        bool finished = false;
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Starts the program on the workspace with the session folder given (the
    // test's own when empty) and waits for it to end.
    Run start(const QString &runtime = QString());
    // The program reached its main window, or stopped only for want of a printer.
    static bool ranToTheEnd(const Run &run, const QString &workspace);
    bool makeFolder(const QString &path, QFile::Permissions permissions = {});

    std::unique_ptr<QTemporaryDir> tmp;
    QString workspace;
};

void TestProgramStart::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    workspace = tmp->filePath(QStringLiteral("workspace"));
    QVERIFY(makeFolder(workspace));
    for (const char *folder : {"home", "config", "xdg", "share"})
        QVERIFY(makeFolder(tmp->filePath(QLatin1String(folder))));
    QVERIFY(makeFolder(tmp->filePath(QStringLiteral("runtime")),
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestProgramStart::cleanup()
{
    tmp.reset();
}

bool TestProgramStart::makeFolder(const QString &path, QFile::Permissions permissions)
{
    if (!QDir().mkpath(path))
        return false;
    return !permissions || QFile::setPermissions(path, permissions);
}

TestProgramStart::Run TestProgramStart::start(const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), tmp->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), tmp->filePath(QStringLiteral("xdg")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), tmp->filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
               runtime.isEmpty() ? tmp->filePath(QStringLiteral("runtime")) : runtime);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(tmp->filePath(QStringLiteral("home")));
    program.start(TestSupport::binaryDir() + QStringLiteral("/src/app/quillory"),
                  {QStringLiteral("--workspace"), workspace, QStringLiteral("--quit-after-start")});
    Run run;
    // A start-up that waits on a file never ends by itself.
    run.finished = program.waitForStarted(10000) && program.waitForFinished(60000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished(5000);
    }
    run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

bool TestProgramStart::ranToTheEnd(const Run &run, const QString &workspace)
{
    if (!run.finished)
        return false;
    if (run.exitCode == 0)
        return run.out.contains(QStringLiteral("Quillory started in ") + workspace);
    return run.exitCode == 1 && run.err.contains(QStringLiteral(
                                    "Unable to continue because there are no printers installed"));
}

void TestProgramStart::outsideFileOfAnyKind_data()
{
    QTest::addColumn<QString>("file"); // below the workspace; "~" the user's configuration
    QTest::addColumn<QString>("kind");
    const QStringList files{"progconf.db", "quillory.ini", "pictures/splash.png",
                            "~/quillory/engine.cfg"};
    for (const QString &file : files) {
        for (const char *kind : {"a named pipe", "a folder", "garbage"})
            QTest::addRow("%s as %s", qPrintable(file), kind) << file << QString::fromLatin1(kind);
    }
}

// Every file the program reads while it starts may be a pipe, a folder or
// garbage: it is never waited on, and start-up runs to its end.
void TestProgramStart::outsideFileOfAnyKind()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    const QString path = file.startsWith(QLatin1Char('~'))
                             ? tmp->filePath(QStringLiteral("config") + file.mid(1))
                             : QDir(workspace).filePath(file);
    QVERIFY(makeFolder(QFileInfo(path).path()));
    if (kind == QLatin1String("a named pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("a folder")) {
        QVERIFY(makeFolder(path));
    } else {
        static const char garbage[] = "\x89PNG\r\n\x1a\n\0\xff[Quillory\nPATH=\x01\x02";
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(garbage, sizeof garbage - 1).repeated(40));
    }

    const Run run = start();
    QVERIFY2(run.finished, qPrintable(QStringLiteral("start-up waited on %1").arg(file)));
    QVERIFY2(ranToTheEnd(run, workspace), qPrintable(run.out + run.err));
    QVERIFY(QFile::exists(QDir(workspace).filePath(QStringLiteral("data/quillory.db"))));
}

// Two copies that do not share a session folder (two logins, or one session
// without a runtime folder) still do not both work on one database: the
// second is told who has it and ends before the table check.
void TestProgramStart::dataInUseUnderAnotherSession()
{
    const QString data = QDir(workspace).filePath(QStringLiteral("data"));
    QProcess other;
    other.start(TestSupport::binaryDir() + QStringLiteral("/tests/app/lockhelper"),
                {QStringLiteral("workspace"), data});
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));

    const QString elsewhere = tmp->filePath(QStringLiteral("other-runtime"));
    QVERIFY(makeFolder(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const Run refused = start(elsewhere);
    QVERIFY(refused.finished);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("Quillory: The data in %1 is in use by another "
                                                 "copy of Quillory")
                                      .arg(data)),
             qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral("process %1").arg(other.processId())),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("quillory.db"))));

    // Once that copy has gone, even killed, the data is free again.
    other.kill();
    QVERIFY(other.waitForFinished(5000));
    QVERIFY(QFile::exists(workspaceLockFile(data)));
    const Run next = start(elsewhere);
    QVERIFY2(ranToTheEnd(next, workspace), qPrintable(next.out + next.err));
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
