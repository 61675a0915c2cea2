/*
 * Builds the main window the way start-up does. It runs the factories from startupWindows() for
 * the data module, the main form and the colour-combo window, in that order, against a shared
 * StartupContext, then checks the settings page and the palette inside that window. init gives
 * every test a fresh database in a temporary directory. It also installs a ScriptedPrompt so that
 * message boxes and modal dialogs are answered by the test. cleanup deletes the window and the
 * data module and uninstalls the prompt. Controls are looked up by object name anywhere under the
 * main window.
 */
#include "app/mainwindow.h"
#include "app/startupwindows.h"
#include "data/checktables.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "palette/palettedialog.h"
#include "settings/settingspage.h"
#include "ui/colorcombo.h"
#include "ui/scriptedprompt.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The settings page and the palette window as the start-up list installs them
// into the main window.
class TestSettingsInMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageFollowsTheMainWindow();
    void paletteReachesEntryColourLists();

private:
    QObject *create(const QString &name);
    // Looks up a control by object name anywhere under the main window.
    template <typename T> T *find(const QString &name)
    {
        T *child = context.mainWindow->findChild<T *>(name);
        // A missing control aborts the whole run with qFatal instead of returning null, so callers
        // dereference the result without checking.
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    StartupContext context;
};

// Runs the factory of the start-up window with this name. Entries without a factory are skipped,
// and an unknown name gives null, which the QVERIFY calls in init turn into a failure.
QObject *TestSettingsInMainWindow::create(const QString &name)
{
    for (const StartupWindow &w : startupWindows()) {
        if (w.name == name && w.create) {
            // A window's factory puts it into the main window's set.
            return w.create(context);
        }
    }
    return nullptr;
}

void TestSettingsInMainWindow::init()
{
    QString error;
    // Reset first so that pointers left in the previous test's context do not survive into this
    // one.
    context = StartupContext();
    context.startDirectory = dir.path();
    context.dataDirectory = dir.filePath(QStringLiteral("data"));
    // prepareDatabase sets up the database under the data directory; on failure its error text
    // becomes the failure message.
    QVERIFY2(prepareDatabase(context.dataDirectory, &error), qPrintable(error));
    context.environment = testEnvironment(dir.path());
    // Installed before any window is created, so every prompt from here on goes to the scripted
    // one.
    Prompts::install(&prompt);
    QVERIFY(create(QStringLiteral("TCMData")));
    QVERIFY(create(QStringLiteral("TMainForm")));
    QVERIFY(create(QStringLiteral("TFormColorCombo")));
    context.mainWindow->show();
}

void TestSettingsInMainWindow::cleanup()
{
    // The main window is deleted before the data module, and the prompt is uninstalled last.
    delete context.mainWindow;
    delete context.data;
    Prompts::install(nullptr);
}

void TestSettingsInMainWindow::pageFollowsTheMainWindow()
{
    MainWindow *main = context.mainWindow;
    // The settings page is reached through the main window's page panel, not built by the test.
    auto *page = qobject_cast<SettingsPage *>(main->pagePanel(MainPage::Settings));
    QVERIFY(page);

    QTest::mouseClick(find<QPushButton>(QStringLiteral("btnSettings")), Qt::LeftButton);
    QCOMPARE(main->activePage(), MainPage::Settings);
    // Not a desktop where the import is switched off.
    QVERIFY(find<QPushButton>(QStringLiteral("btnImport"))->isEnabledTo(page));
    // An empty settings table reads as charging per session.
    QCOMPARE(find<QLabel>(QStringLiteral("lblCost"))->text(), QStringLiteral("Cost Per Session:"));

    auto *exit = find<QPushButton>(QStringLiteral("btnSettingsExit"));
    QTest::mouseClick(find<QToolButton>(QStringLiteral("imgName")), Qt::LeftButton);
    // While a box is being edited, the exit button is disabled and the page reports an open box.
    QVERIFY(!exit->isEnabled());
    QVERIFY(page->isEditingBox());
    find<QLineEdit>(QStringLiteral("eCompanyName"))->setText(QStringLiteral("ACME"));
    find<QLineEdit>(QStringLiteral("eVATregNumber"))->setText(QStringLiteral("GB1"));
    find<QLineEdit>(QStringLiteral("eVATRate"))->setText(QStringLiteral("20"));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("btnSaveName")), Qt::LeftButton);
    QVERIFY(prompt.messages().isEmpty());
    QVERIFY(exit->isEnabled());
    // Saving a VAT number sets the session's vatRegistered flag, and leaving the page for the main
    // menu keeps it set.
    QVERIFY(main->session()->vatRegistered());
    QCOMPARE(find<QLabel>(QStringLiteral("dbCompanyName"))->text(), QStringLiteral("ACME"));

    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(main->activePage(), MainPage::MainMenu);
    QVERIFY(main->session()->vatRegistered());
}

void TestSettingsInMainWindow::paletteReachesEntryColourLists()
{
    MainWindow *main = context.mainWindow;
    // The palette dialog is reached through the main window's window set.
    PaletteDialog *palette = main->windows().palette;
    QVERIFY(palette);
    // The palette file lies directly in the start directory.
    QCOMPARE(QFileInfo(palette->palettePath()).path(), dir.path());
    QTest::mouseClick(find<QPushButton>(QStringLiteral("btnSettings")), Qt::LeftButton);
    // The modal handler adds two custom colours and rejects the dialog. The later load shows that
    // both colours still reach the palette file.
    prompt.handleModal([](QDialog *d) {
        auto *colors = d->findChild<ColorCombo *>(QStringLiteral("cbColors"));
        colors->addNamedCustomColor(0x336699);
        colors->addNamedCustomColor(0x996633);
        d->reject();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(find<QPushButton>(QStringLiteral("btnColours")), Qt::LeftButton);
    // Exactly one modal call shows that the colours button opened the dialog once.
    QCOMPARE(prompt.calls.size(), 1);

    // The next colour list that loads the palette offers both.
    ColorCombo entry;
    // A colour chosen before the palette is loaded must survive the load.
    entry.setColor(Colors::Green);
    QVERIFY(entry.loadPalette(palette->palettePath()));
    QCOMPARE(entry.customColors(), (QList<ColorRef>{0x336699, 0x996633}));
    QCOMPARE(entry.color(), Colors::Green);
}

QTEST_MAIN(TestSettingsInMainWindow)
#include "tst_settingsinmainwindow.moc"
