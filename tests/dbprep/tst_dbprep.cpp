// Drives the real dbprep library the way the installer does: it is loaded at
// run time and FinishDeployment is called on an installation folder holding
// a stand-in installer library.

#include "dbprep/engineconfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include <dlfcn.h>
#include <unistd.h>

namespace {

using FinishDeploymentFn = void (*)(const char *);
using FinishDeploymentErrorFn = const char *(*)();

// The exact text expected both from FinishDeploymentError and on standard error when the installer
// library loads but lacks DllRegisterServer.
const QString registerFailure = "Unable to load BDEInst.dll::DllRegisterServer";

// A missing or unreadable file gives an empty array, which never matches non-empty expected
// content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if every byte was written. Truncate replaces any earlier content.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Collects what the library writes to standard error while it lives.
class StderrCapture
{
public:
    // Redirects descriptor 2 itself, so output the loaded library writes through the C stream or
    // the raw descriptor lands in the file. stderr is flushed first so earlier buffered output
    // still goes to the original target.
    explicit StderrCapture(const QString &file) : path(file)
    {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        FILE *target = std::fopen(QFile::encodeName(file).constData(), "w");
        ::dup2(::fileno(target), STDERR_FILENO);
        // The FILE can be closed once dup2 has made descriptor 2 a copy; the file stays open
        // through it.
        std::fclose(target);
    }
    ~StderrCapture() { restore(); }
    QString text()
    {
        // Restoring first flushes stderr into the file before it is read.
        restore();
        return QString::fromUtf8(readFile(path));
    }

private:
    void restore()
    {
        // saved is -1 after the first restore, so the destructor after text does nothing more.
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }
    QString path;
    int saved = -1;
};

} // namespace

class TestDbprep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void writesAliasForInstallationDirectory_data();
    void writesAliasForInstallationDirectory();
    void relativePathIsTakenFromCurrentDirectory();
    void writesWhereTheProgramReadsIt();
    void replacesEarlierAliasAndKeepsOthers();
    void repeatedCallLeavesSameConfiguration();
    void withoutLoadableInstallerNothingIsDone_data();
    void withoutLoadableInstallerNothingIsDone();
    void installerWithoutExportFails();
    void missingPathFails();
    void unwritableConfigurationIsIgnored();
    void exportsOnlyTheEntryPoints();

private:
    // Ends in '/', so file names are appended directly.
    QString installDir() const { return root->filePath("inst") + '/'; }
    // This is where init's environment puts the alias file, whether or not the test runs as root.
    QString configFile() const { return root->filePath("config/quillory/engine.cfg"); }
    bool copyInstaller(const QString &library, const QString &dir);
    EngineConfig::Alias alias() const;
    // Paths reach the library in the local file-name encoding.
    void finish(const QString &path) { finishDeployment(QFile::encodeName(path).constData()); }
    QString failure() const { return QString::fromUtf8(finishDeploymentError()); }

    // Loaded once in initTestCase for all tests. State the library keeps between calls, such as
    // the last failure, carries over from test to test.
    void *dbprep = nullptr;
    FinishDeploymentFn finishDeployment = nullptr;
    FinishDeploymentErrorFn finishDeploymentError = nullptr;
    std::unique_ptr<QTemporaryDir> root;
};

void TestDbprep::initTestCase()
{
    // RTLD_NOW resolves every symbol at load, so a library with missing symbols fails here rather
    // than mid-test.
    dbprep = ::dlopen(DBPREP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(dbprep, ::dlerror());
    finishDeployment = reinterpret_cast<FinishDeploymentFn>(::dlsym(dbprep, "FinishDeployment"));
    finishDeploymentError =
        reinterpret_cast<FinishDeploymentErrorFn>(::dlsym(dbprep, "FinishDeploymentError"));
    QVERIFY(finishDeployment);
    QVERIFY(finishDeploymentError);
}

void TestDbprep::init()
{
    // A new root per test, so installation and configuration folders never carry over.
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QVERIFY(QDir(root->path()).mkpath("inst"));
    // "config" is where the alias is written: the user's configuration folder,
    // or for an installer run by root the installation-wide one.
    const bool asRoot = ::geteuid() == 0;
    // Either way the expected file is under root/config. The other folder, home or system, must
    // stay unused.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root->filePath(asRoot ? "home" : "config")));
    // /nonexistent adds a second search entry. Only the first is expected to receive the file.
    qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(root->filePath(asRoot ? "config" : "system") + ":/nonexistent"));
}

void TestDbprep::cleanupTestCase()
{
    if (dbprep)
        ::dlclose(dbprep);
}

bool TestDbprep::copyInstaller(const QString &library, const QString &dir)
{
    // Removed first because QFile::copy does not overwrite an existing file.
    const QString target = dir + "BDEInst.dll";
    QFile::remove(target);
    return QFile::copy(library, target);
}

EngineConfig::Alias TestDbprep::alias() const
{
    // A missing alias gives a default-constructed Alias, so the comparisons fail on its values
    // instead of on an empty optional.
    const auto found = EngineConfig::readAlias(configFile().toStdString(), "Quillory");
    return found.value_or(EngineConfig::Alias{});
}

void TestDbprep::writesAliasForInstallationDirectory_data()
{
    QTest::addColumn<QString>("folder");    // the installation folder below the temporary root
    QTest::addColumn<QString>("argument");  // what the installer passes, below that folder
    QTest::addColumn<QString>("subfolder"); // a folder to create first, if any

    QTest::newRow("file in the folder") << "inst/"
                                        << "setup.exe"
                                        << "";
    // An empty argument passes dir itself, ending in '/', as the installation folder.
    QTest::newRow("folder with trailing separator") << "inst/"
                                                    << ""
                                                    << "";
    // The last component has no trailing '/', so it is taken as a file name even though "program"
    // exists as a folder. The installation folder is therefore still inst/.
    QTest::newRow("folder without trailing separator names its parent") << "inst/"
                                                                        << "program"
                                                                        << "program";
    // Characters that could split the PARAMS line. The expected file keeps them inside the quoted
    // PATH.
    QTest::newRow("blanks, semicolons and colons in the folder name") << "inst/my app; v1:2/"
                                                                      << "setup.exe"
                                                                      << "";
}

void TestDbprep::writesAliasForInstallationDirectory()
{
    QFETCH(QString, folder);
    QFETCH(QString, argument);
    QFETCH(QString, subfolder);
    const QString dir = root->filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    if (!subfolder.isEmpty())
        QVERIFY(QDir(dir).mkpath(subfolder));
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, dir));

    // For example root/inst/ plus setup.exe gives root/inst/setup.exe, whose folder root/inst/ is
    // the installation folder.
    finish(dir + argument);

    QCOMPARE(failure(), QString());
    // A single line shows DllRegisterServer ran exactly once.
    QCOMPARE(readFile(dir + "registered.txt"), QByteArray("registered\n"));
    // The installer library is expected to be deleted after it registers.
    QVERIFY(!QFile::exists(dir + "BDEInst.dll"));
    const QByteArray expectedPath = QFile::encodeName(dir + "data");
    // Compared byte for byte, so the section header, driver and every PARAMS entry must match
    // exactly, in order.
    QCOMPARE(readFile(configFile()), "[Quillory]\nDRIVER=QSQLITE\nPARAMS=PATH:\"" + expectedPath +
                                         "\";DEFAULT DRIVER:\"QSQLITE\";ENABLE BCD:\"FALSE\"\n");
    QCOMPARE(QByteArray::fromStdString(alias().path()), expectedPath);
}

void TestDbprep::relativePathIsTakenFromCurrentDirectory()
{
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root->path()));
    finish("inst/setup.exe");
    // Restored before any comparison, so a failure below cannot leave the process in the temporary
    // folder.
    QDir::setCurrent(previous);

    QCOMPARE(failure(), QString());
    QVERIFY(!QFile::exists(installDir() + "BDEInst.dll"));
    // The expected path is canonical, so symbolic links in the current directory must be resolved.
    QCOMPARE(QString::fromStdString(alias().path()),
             QDir(root->path()).canonicalPath() + "/inst/data");
}

void TestDbprep::writesWhereTheProgramReadsIt()
{
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));
    finish(installDir() + "setup.exe");
    const bool asRoot = ::geteuid() == 0;
    // Root installs for every user: the first installation-wide folder, never
    // root's own; any other account writes its own file.
    const QString system = root->filePath(asRoot ? "config" : "system") + "/quillory/engine.cfg";
    // systemFile is the installation-wide file under the first XDG_CONFIG_DIRS entry. As root it
    // is the same file as configFile.
    QCOMPARE(QString::fromStdString(EngineConfig::systemFile().string()), system);
    QCOMPARE(alias().path(), (installDir() + "data").toStdString());
    // The candidate that must not be written: root's own user file, or for other accounts the
    // installation-wide one.
    const QString other = asRoot ? root->filePath("home/quillory/engine.cfg") : system;
    QVERIFY(!QFile::exists(other));
    // The program finds it.
    QCOMPARE(EngineConfig::programDataDirectory().value_or(""), alias().path());
}

void TestDbprep::replacesEarlierAliasAndKeepsOthers()
{
    QVERIFY(QDir().mkpath(root->filePath("config/quillory")));
    // One other alias before an outdated Quillory one, to check that only the matching section is
    // replaced.
    QVERIFY(writeFile(configFile(), "[Other]\nDRIVER=QSQLITE\nPARAMS=PATH:\"/srv/other\"\n\n"
                                    "[Quillory]\nDRIVER=OLD\nPARAMS=PATH:\"/elsewhere/data\"\n"));
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));

    finish(installDir() + "setup.exe");

    const auto quillory = alias();
    QCOMPARE(QString::fromStdString(quillory.path()), installDir() + "data");
    QCOMPARE(quillory.driver, std::string("QSQLITE"));
    const auto other = EngineConfig::readAlias(configFile().toStdString(), "Other");
    QVERIFY(other);
    QCOMPARE(other->path(), std::string("/srv/other"));
}

void TestDbprep::repeatedCallLeavesSameConfiguration()
{
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));
    finish(installDir() + "setup.exe");
    const QByteArray first = readFile(configFile());

    // The first call deleted the installer library, so it is copied again.
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));
    finish(installDir() + "setup.exe");

    QCOMPARE(readFile(configFile()), first);
    // Registration runs on each call while the configuration stays byte-identical.
    QCOMPARE(readFile(installDir() + "registered.txt"), QByteArray("registered\nregistered\n"));
    QVERIFY(!QFile::exists(installDir() + "BDEInst.dll"));
}

void TestDbprep::withoutLoadableInstallerNothingIsDone_data()
{
    QTest::addColumn<QByteArray>("content"); // of BDEInst.dll; null: no such file

    // A null array writes no file. The second row has content that dlopen rejects.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a library") << QByteArray("MZ this is not a shared library");
}

void TestDbprep::withoutLoadableInstallerNothingIsDone()
{
    QFETCH(QByteArray, content);
    if (!content.isNull())
        QVERIFY(writeFile(installDir() + "BDEInst.dll", content));

    finish(installDir() + "setup.exe");

    // Neither case counts as a failure: with no loadable installer the call does nothing.
    QCOMPARE(failure(), QString());
    QVERIFY(!QFile::exists(configFile()));
    // The folder is left as found: a missing file stays missing, an unloadable one stays in place.
    QCOMPARE(QFile::exists(installDir() + "BDEInst.dll"), !content.isNull());
}

void TestDbprep::installerWithoutExportFails()
{
    QVERIFY(copyInstaller(INSTALLER_WITHOUT_EXPORT, installDir()));
    // Started before the call, so what the library prints goes into stderr.txt.
    StderrCapture capture(root->filePath("stderr.txt"));
    finish(installDir() + "setup.exe");
    // text restores stderr before the comparisons, so their messages reach the terminal again.
    const QString errorOutput = capture.text();

    QCOMPARE(failure(), registerFailure);
    QVERIFY2(errorOutput.contains(registerFailure), qPrintable(errorOutput));
    QVERIFY(!QFile::exists(configFile()));
    // Unlike in the successful runs, the library file is kept when registration fails.
    QVERIFY(QFile::exists(installDir() + "BDEInst.dll"));

    // The next call that succeeds clears the failure.
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));
    // Still the same loaded library, so this shows a later success resets the stored failure text.
    finish(installDir() + "setup.exe");
    QCOMPARE(failure(), QString());
    QCOMPARE(QString::fromStdString(alias().path()), installDir() + "data");
}

void TestDbprep::missingPathFails()
{
    // A null pointer is reported as a missing path, and nothing is written.
    finishDeployment(nullptr);
    QCOMPARE(failure(), QString("No installation path given"));
    QVERIFY(!QFile::exists(configFile()));
}

void TestDbprep::unwritableConfigurationIsIgnored()
{
    // A plain file where the configuration folder should be.
    QVERIFY(QDir().mkpath(root->filePath("config")));
    // A plain file named quillory blocks the configuration folder, so writing the alias must fail.
    QVERIFY(writeFile(root->filePath("config/quillory"), "not a folder"));
    QVERIFY(copyInstaller(INSTALLER_LIBRARY, installDir()));

    StderrCapture capture(root->filePath("stderr.txt"));
    finish(installDir() + "setup.exe");
    const QString errorOutput = capture.text();

    // A failed alias write only produces a warning on standard error. It sets no failure text, and
    // registering and deleting the installer still happen.
    QCOMPARE(failure(), QString());
    QVERIFY2(errorOutput.contains("the database alias was not written"), qPrintable(errorOutput));
    QCOMPARE(readFile(installDir() + "registered.txt"), QByteArray("registered\n"));
    QVERIFY(!QFile::exists(installDir() + "BDEInst.dll"));
    // The blocking file is left as it was.
    QCOMPARE(readFile(root->filePath("config/quillory")), QByteArray("not a folder"));
}

void TestDbprep::exportsOnlyTheEntryPoints()
{
    const QString nm = QStandardPaths::findExecutable("nm");
    if (nm.isEmpty())
        QSKIP("nm is not installed");
    QProcess process;
    // -D lists the dynamic symbol table. In the posix format each line starts with the name and
    // then the type letter.
    process.start(nm, {"-D", "--defined-only", "--format=posix", DBPREP_LIBRARY});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QStringList functions;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split(' ');
        // T is a function defined in the text section and W a weak symbol. Data symbols are not
        // counted, and --defined-only leaves out undefined ones.
        if (fields.size() >= 2 && (fields[1] == "T" || fields[1] == "W"))
            functions << fields[0];
    }
    // Sorted so the comparison does not depend on nm's output order.
    functions.sort();
    QCOMPARE(functions, QStringList({"FinishDeployment", "FinishDeploymentError"}));
}

QTEST_GUILESS_MAIN(TestDbprep)
#include "tst_dbprep.moc"
