/*
 * Tests Workspace::choose and Workspace::prepare against a fake installation built inside a
 * temporary folder. init rebuilds that tree before every test, so each test starts from the same
 * four shipped files and no workspace. installedInputs gives the inputs of an installed program,
 * and each test changes the fields it needs. The data-driven test checks which kind and folder
 * choose picks. The other tests check what prepare writes on a first start and on later starts,
 * and what it reports for a folder it cannot use.
 */
#include "app/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A fake installation in a temporary folder: <root>/prefix/bin for the
// program, <root>/prefix/share/quillory for the shipped files.
class WorkspaceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir root;

    // Every path in the expectations is built here, so it can be compared with the absolute paths
    // that Workspace returns.
    QString path(const QString &relative) const { return root.filePath(relative); }

    // Makes the parent folders first, because QFile::open does not create them. A failed QVERIFY
    // returns only from this helper, and the calling test goes on with the failure recorded.
    static void write(const QString &file, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // A missing or unreadable file gives an empty array, so a QCOMPARE against the expected
    // content fails instead of the test stopping.
    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The program sits in prefix/bin, beside the prefix/share/quillory folder that init fills. The
    // named and alias folders are left empty.
    Workspace::Inputs installedInputs() const
    {
        Workspace::Inputs inputs;
        inputs.programDirectory = path("prefix/bin");
        inputs.currentDirectory = path("cwd");
        inputs.userDataDirectory = path("home/.local/share/quillory");
        return inputs;
    }

private slots:
    // Runs before each test function and before each data row. removeRecursively deletes the root
    // folder itself, so it is made again before the fake installation is rewritten.
    void init()
    {
        QVERIFY(root.isValid());
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        QDir().mkpath(path("prefix/bin"));
        QDir().mkpath(path("cwd"));
        // The version text lets laterStartsKeepTheUsersFiles see whether prepare replaced this
        // file after an update.
        write(path("prefix/share/quillory/progconf.db"), "version 2");
        write(path("prefix/share/quillory/text files/email_invoice_standard_message.txt"),
              "shipped text");
        write(path("prefix/share/quillory/pictures/splash.png"), "picture");
        write(path("prefix/share/quillory/quillory.ini"), "[Colours]");
    }

    // The kind is stored as an int, so that the column and the QCOMPARE need no metatype for the
    // enum. All folders except named are relative to the temporary root.
    void choosesWhereToWork_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("programDirectory");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("directory");

        const int named = int(Workspace::Kind::Named);
        const int portable = int(Workspace::Kind::Portable);
        const int installed = int(Workspace::Kind::Installed);
        const int current = int(Workspace::Kind::Current);
        // The rows expect the following: a named folder is resolved against the current directory,
        // for example "elsewhere" becomes cwd/elsewhere. An alias at prefix/data beside prefix/bin
        // makes the folder portable at prefix. An alias anywhere else keeps the installed choice.
        QTest::newRow("installed: user's data folder")
            << ""
            << "prefix/bin"
            << "" << installed << "home/.local/share/quillory";
        QTest::newRow("named wins over the installation") << "elsewhere"
                                                          << "prefix/bin"
                                                          << "" << named << "cwd/elsewhere";
        QTest::newRow("named wins over a portable alias")
            << "elsewhere"
            << "prefix/bin"
            << "prefix/data" << named << "cwd/elsewhere";
        QTest::newRow("portable: alias names the folder beside the program")
            << ""
            << "prefix/bin"
            << "prefix/data/" << portable << "prefix";
        QTest::newRow("alias elsewhere keeps the user's data folder")
            << ""
            << "prefix/bin"
            << "shared/data" << installed << "home/.local/share/quillory";
        // build/src/app has no shipped folder beside it, so the workspace falls back to the
        // current directory.
        QTest::newRow("build tree: current directory") << ""
                                                       << "build/src/app"
                                                       << "" << current << "cwd";
        QTest::newRow("build tree ignores a portable-looking alias")
            << ""
            << "build/src/app"
            << "build/src/data" << current << "cwd";
    }
    void choosesWhereToWork()
    {
        QFETCH(QString, named);
        QFETCH(QString, programDirectory);
        QFETCH(QString, alias);
        QFETCH(int, kind);
        QFETCH(QString, directory);

        Workspace::Inputs inputs = installedInputs();
        inputs.namedDirectory = named;
        inputs.programDirectory = path(programDirectory);
        // An empty alias stays an empty string, so no alias is passed rather than one that names
        // the root.
        inputs.aliasDataDirectory = alias.isEmpty() ? QString() : path(alias);
        const Workspace::Choice choice = Workspace::choose(inputs);
        QCOMPARE(int(choice.kind), kind);
        // choose must return a cleaned path. In the portable row, the alias is given with a
        // trailing slash.
        QCOMPARE(choice.directory, QDir::cleanPath(path(directory)));
        // Only a program inside the fake installation has a shipped folder to copy from.
        QCOMPARE(choice.shippedDirectory.isEmpty(), programDirectory != "prefix/bin");
    }

    void firstStartCreatesTheWorkspace()
    {
        const Workspace::Choice choice = Workspace::choose(installedInputs());
        QString error;
        QVERIFY2(Workspace::prepare(choice, &error), qPrintable(error));
        const QDir ws(choice.directory);
        for (const char *folder : {"data", "PDF/INVOICES", "PDF/CREDITNOTES"})
            QVERIFY2(ws.exists(folder), folder);
        QCOMPARE(read(ws.filePath("text files/email_invoice_standard_message.txt")),
                 QByteArray("shipped text"));
        QCOMPARE(read(ws.filePath("pictures/splash.png")), QByteArray("picture"));
        QCOMPARE(read(ws.filePath("quillory.ini")), QByteArray("[Colours]"));
        QCOMPARE(read(ws.filePath("progconf.db")), QByteArray("version 2"));
    }

    // On a second prepare, a text the user edited and the user's own database are kept, and a
    // deleted picture is copied again. progconf.db is replaced by the newly shipped version.
    void laterStartsKeepTheUsersFiles()
    {
        const Workspace::Choice choice = Workspace::choose(installedInputs());
        QString error;
        QVERIFY(Workspace::prepare(choice, &error));
        const QDir ws(choice.directory);
        write(ws.filePath("text files/email_invoice_standard_message.txt"), "my own words");
        QVERIFY(QFile::remove(ws.filePath("pictures/splash.png")));
        write(ws.filePath("data/quillory.db"), "tables");
        // An update of the installation ships a new version file.
        write(path("prefix/share/quillory/progconf.db"), "version 3");

        QVERIFY2(Workspace::prepare(choice, &error), qPrintable(error));
        QCOMPARE(read(ws.filePath("text files/email_invoice_standard_message.txt")),
                 QByteArray("my own words"));
        QCOMPARE(read(ws.filePath("data/quillory.db")), QByteArray("tables"));
        QCOMPARE(read(ws.filePath("pictures/splash.png")), QByteArray("picture"));
        QCOMPARE(read(ws.filePath("progconf.db")), QByteArray("version 3"));
    }

    // The shipped ini is made read-only for its owner, yet the copy in the workspace must still be
    // writable by its owner.
    void copiesAreTheUsersToChange()
    {
        QFile::setPermissions(path("prefix/share/quillory/quillory.ini"), QFile::ReadOwner);
        const Workspace::Choice choice = Workspace::choose(installedInputs());
        QString error;
        QVERIFY(Workspace::prepare(choice, &error));
        QVERIFY(QFile::permissions(QDir(choice.directory).filePath("quillory.ini")) &
                QFileDevice::WriteOwner);
    }

    // A named workspace gets the same contents. The user's data folder is not even created.
    void namedWorkspaceIsFilledToo()
    {
        Workspace::Inputs inputs = installedInputs();
        inputs.namedDirectory = path("chosen");
        const Workspace::Choice choice = Workspace::choose(inputs);
        QString error;
        QVERIFY(Workspace::prepare(choice, &error));
        QVERIFY(QFileInfo::exists(path("chosen/progconf.db")));
        QVERIFY(QFileInfo::exists(path("chosen/data")));
        QVERIFY(!QFileInfo::exists(path("home/.local/share/quillory")));
    }

    // A file standing where the named folder should be makes prepare fail, and the error message
    // must name that path.
    void unusableFolderIsReported()
    {
        write(path("blocked"), "a file, not a folder");
        Workspace::Inputs inputs = installedInputs();
        inputs.namedDirectory = path("blocked");
        QString error;
        QVERIFY(!Workspace::prepare(Workspace::choose(inputs), &error));
        QVERIFY2(error.contains(path("blocked")), qPrintable(error));
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(WorkspaceTest)
#include "tst_workspace.moc"
