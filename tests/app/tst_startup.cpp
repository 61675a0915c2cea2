#include "app/aboutdialog.h"
#include "app/progconf.h"
#include "app/splashwindow.h"
#include "app/startup.h"
#include "appfixture.h"
#include "appointments/colours/palettedialog.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutdialog.h"
#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customersearchdialog.h"
#include "customers/extraemailsdialog.h"
#include "data/datacheckdialog.h"
#include "ui/scriptedprompt.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsOnAFreshWorkspace();
    void titleIsSetAfterTheCheck();
    void failedCheckEndsBeforeAnyWindow();
    void unusableDataDirectory_data();
    void unusableDataDirectory();
    void noPrinterEndsAfterAllWindows();
    void splashPicture_data();
    void splashPicture();
    void splashRunsItsActionOnce();

private:
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<QTemporaryDir> tmp;
    QTemporaryDir &dir() { return *tmp; }
    StartupEnvironment environment(const QStringList &printers = {QStringLiteral("PDF")});
    static bool realCheck(const QString &dataDirectory);
};

void TestStartup::init()
{
    prompt = std::make_unique<ScriptedPrompt>();
    tmp = std::make_unique<QTemporaryDir>();
    QGuiApplication::setApplicationDisplayName(QString());
}

void TestStartup::cleanup()
{
    prompt.reset();
    tmp.reset();
}

bool TestStartup::realCheck(const QString &dataDirectory)
{
    try {
        CheckTables(checkOptions(dataDirectory, &DataCheckDialog::progressCallback));
        return true;
    } catch (...) {
        return false;
    }
}

StartupEnvironment TestStartup::environment(const QStringList &printers)
{
    StartupEnvironment env;
    env.startDirectory = dir().path();
    env.tableCheck = &TestStartup::realCheck;
    MainWindowEnvironment m;
    m.printerNames = [printers] {
        return printers;
    };
    const QString start = dir().path();
    m.currentDirectory = [start] {
        return start;
    };
    m.operatingSystemName = [] {
        return QStringLiteral("Debian GNU/Linux 12");
    };
    m.labelBackends = [](const QString &, const QString &) {
        return std::unique_ptr<LabelBackend>();
    };
    env.mainWindow = m;
    return env;
}

void TestStartup::startsOnAFreshWorkspace()
{
    Startup startup(environment());
    QVERIFY(startup.run());
    // The check made the tables, the data module opened them.
    QVERIFY(QFile::exists(dir().filePath(QStringLiteral("data/quillory.db"))));
    QVERIFY(startup.data());
    QVERIFY(startup.data()->settings()->isOpen());
    QCOMPARE(startup.progressSteps(),
             (QList<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 100}));
    QCOMPARE(startup.createdWindows().mid(0, 2), (QStringList{"TCMData", "TMainForm"}));
    QVERIFY(startup.createdWindows().contains(QStringLiteral("TAboutBox")));

    // Without progconf.db: the About window's message, once, during start-up.
    QCOMPARE(prompt->messages(),
             QStringList{"Configuration file cannot be found in current directory!"});
    MainWindow *mainWindow = startup.mainWindow();
    AboutDialog *about = mainWindow->windows().about;
    QVERIFY(about);
    // Every window the list created is held in its slot of the main window's
    // set, owned by the main window.
    const AppWindows &held = mainWindow->windows();
    const QList<QPair<QWidget *, QString>> windows{
        {held.extraEmails, "TFormEmailExtras"},       {held.printOut, "TFormPrintOut"},
        {held.bookingHistory, "TFormBookingHistory"}, {held.customerSearch, "TformCustSearch"},
        {held.bookingDefaults, "TformCustExtras"},    {held.palette, "TFormColorCombo"},
        {held.locationChooser, "TFormResource"},      {held.customer, "TformCustomer"},
        {held.eventsListing, "TFormQRprinting"},      {held.about, "TAboutBox"}};
    QCOMPARE(windows.size(), startup.createdWindows().size() - 2);
    for (const auto &[window, key] : windows) {
        QVERIFY2(window, qPrintable(key));
        QVERIFY2(startup.createdWindows().contains(key), qPrintable(key));
        QCOMPARE(window->parent(), mainWindow);
    }
    QCOMPARE(about->versionText(), QStringLiteral("1.01.01"));
    // Every window is created hidden.
    QVERIFY(!mainWindow->isVisible());
    QVERIFY(!about->isVisible());

    QPointer<SplashWindow> splash = startup.splash();
    QVERIFY(splash && splash->isVisible());
    mainWindow->show();
    QTRY_VERIFY(splash.isNull());
    QVERIFY(mainWindow->splashRemoved());
    QCOMPARE(mainWindow->activePage(), MainPage::MainMenu);
    QCOMPARE(mainWindow->customerPickList().names, QStringList{"No Customers Defined"});
}

void TestStartup::titleIsSetAfterTheCheck()
{
    StartupEnvironment env = environment();
    QString titleDuringCheck = QStringLiteral("not called");
    bool splashShownDuringCheck = false;
    Startup *running = nullptr;
    env.tableCheck = [&](const QString &data) {
        titleDuringCheck = QGuiApplication::applicationDisplayName();
        splashShownDuringCheck = running && running->splash() && running->splash()->isVisible();
        return realCheck(data);
    };
    Startup startup(env);
    running = &startup;
    QVERIFY(startup.run());
    QVERIFY(titleDuringCheck != QStringLiteral("QUILLORY"));
    QVERIFY(splashShownDuringCheck);
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("QUILLORY"));
    QCOMPARE(startup.dataDirectory(), dir().filePath(QStringLiteral("data")));
}

void TestStartup::failedCheckEndsBeforeAnyWindow()
{
    StartupEnvironment env = environment();
    env.tableCheck = [](const QString &) {
        return false;
    };
    Startup startup(env);
    QVERIFY(!startup.run());
    QVERIFY(startup.tableCheckFailed());
    QCOMPARE(prompt->messages(),
             QStringList{"There was a problem checking tables [QUILLORY:SPLASH]"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
    QVERIFY(startup.createdWindows().isEmpty());
    QVERIFY(!startup.mainWindow());
}

void TestStartup::unusableDataDirectory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("data is a file") << "file";
    QTest::newRow("read-only start directory") << "readonly";
}

void TestStartup::unusableDataDirectory()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("file")) {
        QFile blocker(dir().filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("keep me");
    } else {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the super-user");
        QVERIFY(QFile::setPermissions(dir().path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    Startup startup(environment());
    QVERIFY(!startup.run());
    QFile::setPermissions(dir().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(prompt->messages(),
             QStringList{"There was a problem checking tables [QUILLORY:SPLASH]"});
    QVERIFY(!startup.mainWindow());
    if (kind == QLatin1String("file")) {
        QFile blocker(dir().filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("keep me"));
    }
}

void TestStartup::noPrinterEndsAfterAllWindows()
{
    QFile conf(dir().filePath(QStringLiteral("progconf.db")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(ProgConf::encode({"Q", "1.1.0", "release"}, {1, 2, 3}, nullptr));
    conf.close();
    Startup startup(environment({}));
    QVERIFY(!startup.run());
    QCOMPARE(prompt->messages(),
             QStringList{"Unable to continue because there are no printers installed"});
    // Creation went on to its end before the program ends.
    QVERIFY(startup.createdWindows().contains(QStringLiteral("TAboutBox")));
    QCOMPARE(startup.progressSteps().last(), 100);
}

void TestStartup::splashPicture_data()
{
    QTest::addColumn<QByteArray>("contents"); // "-" for no file
    QTest::addColumn<QString>("source");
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
    QTest::newRow("corrupt file") << QByteArray("\x89PNG\r\n\x1a\n garbage") << "built-in";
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
    SplashWindow splash(path);
    QTEST(splash.pictureSource(), "source");
    auto *caption = splash.findChild<QLabel *>(QStringLiteral("lblLoading"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("LOADING"));
    auto *bar = splash.findChild<QProgressBar *>();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    auto *picture = splash.findChild<QLabel *>(QStringLiteral("imgSplash"));
    QVERIFY(!picture->pixmap().isNull());
}

void TestStartup::splashRunsItsActionOnce()
{
    SplashWindow splash;
    int runs = 0;
    bool visibleWhenRun = false;
    splash.setFirstShowAction([&] {
        ++runs;
        visibleWhenRun = splash.isVisible();
    });
    splash.show();
    splash.hide();
    splash.show();
    QCOMPARE(runs, 1);
    QVERIFY(visibleWhenRun);
    splash.setProgress(40);
    QCOMPARE(splash.progress(), 40);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
