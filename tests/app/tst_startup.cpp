/*
 * Tests the program's start-up, run by Startup from a StartupEnvironment that gives the start
 * directory, the table-check callback and a main-window environment with a chosen printer list. A
 * ScriptedPrompt records every message box, so tests compare texts and kinds; each test gets a
 * fresh prompt and temporary folder, and the application title is cleared. run is expected to
 * check the tables with the splash shown, set the title, create the data module, then the main
 * form, then every other window hidden and owned by it, and report progress in fixed steps. It
 * returns false on a failed check, unusable data, data held by another copy, or no printers, the
 * last only after all windows exist. Further tests cover enterWorkspace's error box and the splash
 * window's picture fallback and one-time show action.
 */
#include "app/aboutdialog.h"
#include "app/appresources.h"
#include "app/progconf.h"
#include "app/splashwindow.h"
#include "app/startup.h"
#include "app/workspaceentry.h"
#include "app/workspacelock.h"
#include "appfixture.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/booking/eventtypedialog.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutdialog.h"
#include "common/applicationtitle.h"
#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customersearchdialog.h"
#include "customers/extraemailsdialog.h"
#include "data/checktables.h"
#include "data/datacheckdialog.h"
#include "invoicing/createinvoicedialog.h"
#include "invoicing/creditnotedialogs.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emaildialog.h"
#include "invoicing/invoicedeletedialog.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/invoicesearchdialog.h"
#include "invoicing/invoicesettingsdialog.h"
#include "invoicing/latepaymentdialog.h"
#include "palette/palettedialog.h"
#include "testsupport.h"
#include "ui/scriptedprompt.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsOnAFreshWorkspace();
    void titleIsSetAfterTheCheck();
    void everyWindowCarriesTheApplicationIcon();
    void failedCheckEndsBeforeAnyWindow();
    void rowsSetAsideAreToldOnceReady();
    void unusableDataDirectory_data();
    void unusableDataDirectory();
    void noPrinterEndsAfterAllWindows();
    void dataHeldByAnotherCopy_data();
    void dataHeldByAnotherCopy();
    void unusableWorkspaceIsToldInAWindow_data();
    void unusableWorkspaceIsToldInAWindow();
    void splashPicture_data();
    void splashPicture();
    void splashRunsItsActionOnce();

private:
    // Made anew before each test and destroyed after it, so its messages belong to one test only.
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> tmp;
    QTemporaryDir &dir() { return *tmp; }
    // By default one printer that is not a label printer, so start-up does not stop for want of
    // printers.
    StartupEnvironment environment(const QStringList &printers = {QStringLiteral("PDF")});
    static bool realCheck(const QString &dataDirectory, TableCheckReport *report);
};

void TestStartup::init()
{
    prompt = std::make_unique<ScriptedPrompt>();
    tmp = std::make_unique<QTemporaryDir>();
    // Cleared so a test sees only the title its own run sets.
    ApplicationTitle::set(QString());
}

void TestStartup::cleanup()
{
    prompt.reset();
    tmp.reset();
}

// Matches the table-check callback of StartupEnvironment. The real CheckTables runs with the Data
// Check window's progress callback and writes its notice into the report; a CheckTablesError
// becomes the report's problem text and a false result.
bool TestStartup::realCheck(const QString &dataDirectory, TableCheckReport *report)
{
    try {
        CheckTables(checkOptions(dataDirectory, &DataCheckDialog::progressCallback),
                    &report->notice);
        return true;
    } catch (const CheckTablesError &e) {
        report->problem = e.message();
        return false;
    }
}

StartupEnvironment TestStartup::environment(const QStringList &printers)
{
    StartupEnvironment env;
    env.startDirectory = dir().path();
    // The real check is used, so the database file is really created in the data folder.
    env.tableCheck = &TestStartup::realCheck;
    env.mainWindow = testEnvironment(dir().path(), printers);
    return env;
}

void TestStartup::startsOnAFreshWorkspace()
{
    Startup startup(environment());
    // run is true only when start-up went all the way to the main window.
    QVERIFY(startup.run());
    // The check made the tables, the data module opened them.
    QVERIFY(QFile::exists(dir().filePath(QStringLiteral("data/quillory.db"))));
    QVERIFY(startup.data());
    QVERIFY(startup.data()->settings()->isOpen());
    // Steps of 5 from 10 to 90, then 100: eighteen values. A step added or removed anywhere in
    // start-up changes this list.
    QCOMPARE(startup.progressSteps(),
             (QList<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100}));
    // The data module comes first and the main form second.
    QCOMPARE(startup.createdWindows().mid(0, 2), (QStringList{"TCMData", "TMainForm"}));
    QVERIFY(startup.createdWindows().contains(QStringLiteral("TAboutBox")));

    // Without progconf.db: the About window's message, once, during start-up.
    QCOMPARE(prompt->messages(),
             QStringList{"Configuration file cannot be found in current directory!"});
    // The About window holds the slot that shows the missing-configuration message.
    MainWindow *mainWindow = startup.mainWindow();
    AboutDialog *about = mainWindow->windows().about;
    QVERIFY(about);
    // Every window the list created is held in its slot of the main window's
    // set, owned by the main window.
    const AppWindows &held = mainWindow->windows();
    // Each pair is a window's slot and the key it carries in createdWindows.
    QList<QPair<QWidget *, QString>> windows{
        {held.extraEmails, "TFormEmailExtras"},       {held.printOut, "TFormPrintOut"},
        {held.bookingHistory, "TFormBookingHistory"}, {held.customerSearch, "TformCustSearch"},
        {held.bookingDefaults, "TformCustExtras"},    {held.palette, "TFormColorCombo"},
        {held.locationChooser, "TFormResource"},      {held.customer, "TformCustomer"},
        {held.eventsListing, "TFormQRprinting"},      {held.about, "TAboutBox"}};
    // The booking windows.
    windows +=
        {{held.nonInvoiceEvent, "TFormAppointment2"}, {held.eventType, "TFormSelectEvent"},
         {held.eventEdit, "TFormEventEdit"},          {held.groupDelete, "TFormDeleteEvent"},
         {held.eventLink, "TformEventLink"},          {held.invoicedEvent, "TformAppointment"}};
    // The invoice windows.
    windows += {{held.invoiceEdit, "TformEditInvoice"}};
    // The late-payment and credit-note windows.
    windows += {{held.latePayment, "TformEditLateInvoice"},
                {held.creditNote, "TformCredit"},
                {held.creditNoteAmend, "TFormCreditEdit"}};
    // The invoice creation and deletion windows.
    windows +=
        {{held.createInvoice, "TFormEventInvoice"}, {held.invoiceDelete, "TFormDeleteInvoice"}};
    // The windows the invoices page opens.
    windows += {{held.documentChoice, "TFormEmailOptions"},
                {held.invoiceSearch, "TFormSearchInvoice"},
                {held.emailing, "TFormEmailing"},
                {held.invoiceSettings, "TformInvoiceSettings"}};
    // Ten plus six plus one plus three plus two plus four gives 26 slots; the two left out are the
    // data module and the main form, so createdWindows must hold 28 keys, and any new window needs
    // a slot here.
    QCOMPARE(windows.size(), startup.createdWindows().size() - 2);
    for (const auto &[window, key] : windows) {
        QVERIFY2(window, qPrintable(key));
        QVERIFY2(startup.createdWindows().contains(key), qPrintable(key));
        // Each window's parent is the main window.
        QCOMPARE(window->parent(), mainWindow);
    }
    // With no progconf.db the version is "1.01.01", the same default readVersion gives for a
    // missing file.
    QCOMPARE(about->versionText(), QStringLiteral("1.01.01"));
    // Every window is created hidden.
    QVERIFY(!mainWindow->isVisible());
    QVERIFY(!about->isVisible());

    QPointer<SplashWindow> splash = startup.splash();
    // The splash is still up when run returns.
    QVERIFY(splash && splash->isVisible());
    mainWindow->show();
    // The QPointer turns null once the splash has been deleted; QTRY_VERIFY turns the event loop
    // until that deferred deletion happens.
    QTRY_VERIFY(splash.isNull());
    QVERIFY(mainWindow->splashRemoved());
    QCOMPARE(mainWindow->activePage(), MainPage::MainMenu);
    // A fresh database has no customers, so the pick list holds only the placeholder.
    QCOMPARE(mainWindow->customerPickList().names, QStringList{"No Customers Defined"});
}

void TestStartup::titleIsSetAfterTheCheck()
{
    StartupEnvironment env = environment();
    // The sentinel shows whether the check ran at all.
    QString titleDuringCheck = QStringLiteral("not called");
    bool splashShownDuringCheck = false;
    // Set just before run, so by the time the check runs the lambda, capturing by reference, sees
    // the running start-up.
    Startup *running = nullptr;
    env.tableCheck = [&](const QString &data, TableCheckReport *report) {
        titleDuringCheck = ApplicationTitle::current();
        splashShownDuringCheck = running && running->splash() && running->splash()->isVisible();
        return realCheck(data, report);
    };
    Startup startup(env);
    running = &startup;
    QVERIFY(startup.run());
    // During the check the title must not yet be the final one.
    QVERIFY(titleDuringCheck != QStringLiteral("QUILLORY"));
    QVERIFY(splashShownDuringCheck);
    QCOMPARE(ApplicationTitle::current(), QStringLiteral("QUILLORY"));
    // No display name is set: platforms append one to every window title
    // ("Quillory — QUILLORY"), and captions must stay exactly as they are.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // The data folder is "data" below the start directory.
    QCOMPARE(startup.dataDirectory(), dir().filePath(QStringLiteral("data")));
}

void TestStartup::everyWindowCarriesTheApplicationIcon()
{
    // Icons are compared as 32 by 32 images.
    const QImage icon = applicationIcon().pixmap(32, 32).toImage();
    QVERIFY(!icon.isNull());
    StartupEnvironment env = environment();
    QImage dataCheckIcon;
    QImage dataCheckPicture;
    env.tableCheck = [&](const QString &data, TableCheckReport *report) {
        // The Data Check window as the check shows it.
        DataCheckDialog dataCheck;
        // The Data Check window is created inside the check, as start-up shows it there.
        dataCheckIcon = dataCheck.windowIcon().pixmap(32, 32).toImage();
        // Converted to the icon's format so the comparison concerns pixels, not storage format.
        dataCheckPicture = dataCheck.findChild<QLabel *>(QStringLiteral("imgIcon"))
                               ->pixmap()
                               .toImage()
                               .convertToFormat(icon.format());
        return realCheck(data, report);
    };
    Startup startup(env);
    QVERIFY(startup.run());
    QCOMPARE(dataCheckIcon, icon);
    QCOMPARE(dataCheckPicture, icon);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // More than ten top-level windows, so the loop below covers the created windows and not only a
    // few.
    QVERIFY(windows.size() > 10);
    for (QWidget *window : windows)
        QVERIFY2(window->windowIcon().pixmap(32, 32).toImage() == icon,
                 qPrintable(window->objectName()));
}

void TestStartup::failedCheckEndsBeforeAnyWindow()
{
    StartupEnvironment env = environment();
    // A failing check with no problem text, so the message is the fixed text alone.
    env.tableCheck = [](const QString &, TableCheckReport *) {
        return false;
    };
    Startup startup(env);
    QVERIFY(!startup.run());
    QVERIFY(startup.tableCheckFailed());
    QCOMPARE(prompt->messages(),
             QStringList{"There was a problem checking tables [QUILLORY:SPLASH]"});
    // The failure is shown as an error box.
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
    // No window is created once the check fails.
    QVERIFY(startup.createdWindows().isEmpty());
    QVERIFY(!startup.mainWindow());
}

namespace {

// Makes a file or folder unwritable, for the super-user too where the file
// system allows (the immutable attribute); false when it stays writable.
bool makeUnwritable(const QString &path, bool folder)
{
    // The owner keeps read access, and execute for a folder so it can still be listed.
    QFile::setPermissions(path, folder ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    // The super-user ignores permission bits, so only the immutable attribute can make the path
    // unwritable for it.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    if (folder) {
        // A folder is probed by creating a file in it; the probe is removed whether or not it was
        // made.
        QFile probe(QDir(path).filePath(QStringLiteral("probe")));
        const bool writable = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return !writable;
    }
    QFile probe(path);
    // Append keeps the probe from truncating the database, which WriteOnly alone would do.
    return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Undoes makeUnwritable; the immutable attribute is dropped first because permissions cannot
// change while it is set.
void makeWritable(const QString &path)
{
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void TestStartup::rowsSetAsideAreToldOnceReady()
{
    StartupEnvironment env = environment();
    // Replaces whatever notice the real check left, so the test knows the exact text to find.
    const QString notice = QStringLiteral("plandb: 2 rows set aside in table plandb_rejected_x");
    env.tableCheck = [notice](const QString &data, TableCheckReport *report) {
        const bool ok = realCheck(data, report);
        report->notice = notice;
        return ok;
    };
    Startup startup(env);
    QVERIFY(startup.run());
    // Once, after every window's own start-up messages.
    QCOMPARE(prompt->messages().count(notice), 1);
    QCOMPARE(prompt->messages().last(), notice);
    // Shown as information, not as an error.
    QCOMPARE(prompt->messageCalls().last().request.kind, MessageKind::Information);
    QVERIFY(startup.mainWindow());
}

void TestStartup::unusableDataDirectory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("data is a file") << "file"
                                    << "is not a folder";
    QTest::newRow("database is a folder") << "database folder"
                                          << "quillory.db is a folder, not a file";
    QTest::newRow("read-only data folder") << "readonly folder"
                                           << "is not writable";
    QTest::newRow("read-only database") << "readonly database"
                                        << "cannot be written to";
    QTest::newRow("database locked") << "locked"
                                     << "locked by another program";
}

// Each way the data cannot be used is refused at start-up, and the message
// says which it was below the fixed text.
void TestStartup::unusableDataDirectory()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString data = dir().filePath(QStringLiteral("data"));
    const QString database = QDir(data).filePath(QStringLiteral("quillory.db"));
    // Every case except "file" starts from a prepared data folder holding a database.
    if (kind != QLatin1String("file"))
        QVERIFY(prepareDatabase(data));
    QString unwritable;
    // Restores write access on every way out, including a failed check or a skip, so the temporary
    // folder can be deleted.
    auto restore = qScopeGuard([&] {
        if (!unwritable.isEmpty())
            makeWritable(unwritable);
    });
    // Declared outside the branches so its connection stays open while start-up runs.
    QSqlDatabase locker;
    if (kind == QLatin1String("file")) {
        // A file where the data folder must go.
        QFile blocker(data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("keep me");
    } else if (kind == QLatin1String("database folder")) {
        QVERIFY(QFile::remove(database));
        QVERIFY(QDir().mkpath(database));
    } else if (kind == QLatin1String("locked")) {
        // A connection name of its own, so it does not clash with the connections start-up opens.
        locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker.setDatabaseName(database);
        QVERIFY(locker.open());
        QSqlQuery q(locker);
        // In exclusive locking mode SQLite keeps the write lock after the first write until the
        // connection closes, so the insert leaves the database locked.
        QVERIFY(q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO customer (BusinessName) VALUES ('A')")));
    } else {
        // The folder case makes the data folder unwritable, every other case the database file.
        unwritable = kind == QLatin1String("readonly folder") ? data : database;
        // Skipped where neither the permissions nor the immutable attribute keep this user from
        // writing.
        if (!makeUnwritable(unwritable, unwritable == data))
            QSKIP("this file system cannot make a file read-only for this user");
    }
    {
        // The inner scope destroys the start-up and its connections before the locker is closed.
        Startup startup(environment());
        QVERIFY(!startup.run());
        QVERIFY(!startup.mainWindow());
    }
    if (locker.isOpen())
        locker.close();
    // removeDatabase needs every QSqlDatabase copy of the connection gone, so the handle is reset
    // first.
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));

    // Exactly one message: the fixed text, a blank line, then the reason.
    QCOMPARE(prompt->messages().size(), 1);
    const QString message = prompt->messages().first();
    QVERIFY2(message.startsWith(
                 QStringLiteral("There was a problem checking tables [QUILLORY:SPLASH]\n\n")),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The blocking file is left with its contents, not replaced by a folder.
    if (kind == QLatin1String("file")) {
        QFile blocker(data);
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("keep me"));
    }
}

void TestStartup::noPrinterEndsAfterAllWindows()
{
    // A valid progconf.db, so the missing-configuration message does not appear and the printer
    // message is the only one.
    QFile conf(dir().filePath(QStringLiteral("progconf.db")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(ProgConf::encode({"Q", "1.1.0", "release"}, {1, 2, 3}, nullptr));
    conf.close();
    // No printers at all.
    Startup startup(environment({}));
    QVERIFY(!startup.run());
    QCOMPARE(prompt->messages(),
             QStringList{"Unable to continue because there are no printers installed"});
    // Creation went on to its end before the program ends.
    QVERIFY(startup.createdWindows().contains(QStringLiteral("TAboutBox")));
    // Progress still reached 100, so the stop came only after creation ended.
    QCOMPARE(startup.progressSteps().last(), 100);
}

void TestStartup::dataHeldByAnotherCopy_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("refused");
    // A lock held by a live copy, or naming another host, refuses start-up; a lock left by a
    // killed copy or an empty one is taken over; a pipe or folder in its place refuses start-up.
    QTest::newRow("running copy on this host") << "running" << true;
    QTest::newRow("copy on another host") << "another host" << true;
    QTest::newRow("killed copy") << "killed" << false;
    QTest::newRow("lock file cut short by a crash") << "empty" << false;
    QTest::newRow("a named pipe where the lock file goes") << "pipe" << true;
    QTest::newRow("a folder where the lock file goes") << "folder" << true;
}

// The data folder has a lock of its own, whatever session folder each copy
// has: a copy that finds it held says who holds it and ends before the table
// check touches the database; a lock whose copy is gone is taken over.
void TestStartup::dataHeldByAnotherCopy()
{
    QFETCH(QString, holder);
    QFETCH(bool, refused);
    const QString data = dir().filePath(QStringLiteral("data"));
    // The data folder's own lock file, separate from the session lock.
    const QString lockFile = workspaceLockFile(data);
    QVERIFY(QDir().mkpath(data));
    QProcess other;
    // Kills the helper on every way out of the test.
    auto stopOther = qScopeGuard([&other] {
        other.kill();
        other.waitForFinished();
    });
    if (holder == QLatin1String("running") || holder == QLatin1String("killed")) {
        other.start(TestSupport::binaryDir() + QStringLiteral("/tests/app/lockhelper"),
                    {QStringLiteral("workspace"), data});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));
        // Killed after it took the lock, so its lock file stays behind.
        if (holder == QLatin1String("killed")) {
            other.kill();
            QVERIFY(other.waitForFinished());
            QVERIFY(QFile::exists(lockFile));
        }
    } else if (holder == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    } else if (holder == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(lockFile));
    } else {
        QFile lock(lockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Process id, name and host, one per line; in the "empty" row nothing is written.
        if (holder == QLatin1String("another host"))
            lock.write("4242\nquillory\nbranch-office\n");
    }
    // The owner is read before the run, for the expected message.
    const QString owner = QFileInfo(lockFile).owner();

    {
        Startup startup(environment());
        QCOMPARE(startup.run(), !refused);
        // A refused start-up creates no window at all.
        QCOMPARE(startup.createdWindows().isEmpty(), refused);
    }
    // A refused start-up never reaches the table check, so the database is never created.
    QCOMPARE(QFile::exists(QDir(data).filePath(QStringLiteral("quillory.db"))), !refused);
    if (!refused) {
        // A taken-over lock gives no "in use" message.
        QVERIFY(!prompt->messages().join(QLatin1Char('\n')).contains(QLatin1String("in use")));
        return;
    }
    if (holder == QLatin1String("pipe") || holder == QLatin1String("folder")) {
        QCOMPARE(prompt->messages(),
                 QStringList{lockFile +
                             QStringLiteral(" is not a lock file. Quillory keeps a lock file "
                                            "there so that no second copy works on the same data: "
                                            "remove what is in its place, then start Quillory "
                                            "again.")});
        // The pipe or folder is left in place for the user to remove.
        QVERIFY(QFileInfo::exists(lockFile));
        return;
    }
    // The running helper reports this host and its real process id; the other-host row uses the
    // values written into the lock file.
    const QString host = holder == QLatin1String("running") ? QSysInfo::machineHostName()
                                                            : QStringLiteral("branch-office");
    const qint64 pid = holder == QLatin1String("running") ? other.processId() : 4242;
    // The first arg call fills %1 to %3 with data, owner and host, the second fills %4 with the
    // process id.
    QString expected = QStringLiteral("The data in %1 is in use by another copy of Quillory (user "
                                      "%2, host %3, process %4).\n\nOnly one copy can work on it "
                                      "at a time: close the other copy, then start Quillory again.")
                           .arg(data, owner, host)
                           .arg(pid);
    // Only a lock from another host adds the hint to remove the file, because its process cannot
    // be checked from here.
    if (holder == QLatin1String("another host"))
        expected += QStringLiteral(" If Quillory no longer runs on branch-office, remove the file "
                                   "%1 first.")
                        .arg(lockFile);
    QCOMPARE(prompt->messages(), QStringList{expected});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
    // What holds the data is left as it was.
    QVERIFY(QFile::exists(lockFile));
}

void TestStartup::unusableWorkspaceIsToldInAWindow_data()
{
    // A path ending in "/" gets a folder; any other path gets an empty file.
    QTest::addColumn<QString>("blocked"); // a file put where the folder must be
    QTest::addColumn<QString>("reason");
    QTest::newRow("the workspace is a file") << "workspace"
                                             << "workspace/data cannot be created";
    QTest::newRow("its data folder is a file") << "workspace/data"
                                               << "workspace/data cannot be created";
    QTest::newRow("its invoice folder is a file") << "workspace/PDF/INVOICES"
                                                  << "workspace/PDF/INVOICES cannot be created";
    // The folder stands where the workspace's copy of the installation's progconf.db would go.
    QTest::newRow("a folder stands where the installation's progconf.db goes")
        << "workspace/progconf.db/"
        << "workspace/progconf.db cannot be replaced";
}

// A workspace that cannot be made is told in an error box, as every other
// failure at start-up, and the program goes no further.
void TestStartup::unusableWorkspaceIsToldInAWindow()
{
    QFETCH(QString, blocked);
    QFETCH(QString, reason);
    const QString root = dir().path();
    // An installation beside the workspace, whose progconf.db the workspace follows.
    const QString prefix = dir().filePath(QStringLiteral("prefix"));
    // An installation layout with bin and share/quillory; programDirectory below points at its bin
    // folder.
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/share/quillory")));
    QFile shipped(prefix + QStringLiteral("/share/quillory/progconf.db"));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.write(ProgConf::encode({"Q", "1.1.0", "release"}, {1, 2, 3}, nullptr));
    shipped.close();

    const QString path = QDir(root).filePath(blocked);
    // A trailing slash makes a folder; otherwise the parent folders are made and an empty file is
    // put at the path.
    if (blocked.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile blocker(path);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    Workspace::Inputs inputs;
    inputs.namedDirectory = QDir(root).filePath(QStringLiteral("workspace"));
    inputs.programDirectory = prefix + QStringLiteral("/bin");
    inputs.currentDirectory = root;
    // The current directory is saved to show that a failed entry does not change it.
    const QString before = QDir::currentPath();

    QVERIFY(!enterWorkspace(inputs));
    QCOMPARE(QDir::currentPath(), before);
    // The reason is a path made absolute against the root, for example "<root>/workspace/data
    // cannot be created".
    QCOMPARE(prompt->messages(),
             QStringList{QStringLiteral("The workspace %1 cannot be used: %2")
                             .arg(inputs.namedDirectory, QDir(root).filePath(reason))});
    // Shown as an error box.
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
}

void TestStartup::splashPicture_data()
{
    QTest::addColumn<QByteArray>("contents"); // "-" for no file
    QTest::addColumn<QString>("source");
    // A valid 40 by 20 PNG, made in memory.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QTest::newRow("picture file") << png << "file";
    QTest::newRow("missing file") << QByteArray("-") << "built-in";
    // A valid PNG signature followed by garbage still falls back to the built-in picture.
    QTest::newRow("corrupt file") << QByteArray("\x89PNG\r\n\x1a\n garbage") << "built-in";
    // The first 30 bytes of the valid PNG are not enough and also fall back.
    QTest::newRow("truncated file") << png.left(30) << "built-in";
}

void TestStartup::splashPicture()
{
    QFETCH(QByteArray, contents);
    const QString path = dir().filePath(QStringLiteral("splash.png"));
    if (contents != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // pictureSource reports "file" when the picture loaded and "built-in" otherwise.
    SplashWindow splash(path);
    QTEST(splash.pictureSource(), "source");
    auto *caption = splash.findChild<QLabel *>(QStringLiteral("lblLoading"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("LOADING"));
    auto *bar = splash.findChild<QProgressBar *>();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // The splash has no window frame.
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    auto *picture = splash.findChild<QLabel *>(QStringLiteral("imgSplash"));
    // A picture is shown in every case, whether from the file or built in.
    QVERIFY(!picture->pixmap().isNull());
}

void TestStartup::splashRunsItsActionOnce()
{
    SplashWindow splash;
    int runs = 0;
    bool visibleWhenRun = false;
    // The action must run on the first show only and find the splash already visible.
    splash.setFirstShowAction([&] {
        ++runs;
        visibleWhenRun = splash.isVisible();
    });
    splash.show();
    splash.hide();
    // The second show must not run the action again.
    splash.show();
    QCOMPARE(runs, 1);
    QVERIFY(visibleWhenRun);
    // The bar's value is read back through progress.
    splash.setProgress(40);
    QCOMPARE(splash.progress(), 40);
}

// QTEST_MAIN creates a full QApplication, needed because these tests create widgets.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
