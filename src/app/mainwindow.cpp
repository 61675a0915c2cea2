/*
 * Builds and drives the main window: a tab widget whose first page holds the logo, the scrolling
 * text and four navigation buttons, followed by four working pages. Each working page has a hidden
 * panel, a slot for content installed from outside, and an EXIT button. Entering a page enables
 * its tab and disables the main menu's; leaving reverses this and emits pageLeft. formCreate runs
 * the start-up steps against the injected environment and the data module and reports its results
 * through signals. The show, first-paint and close events handle the splash, the picker refresh
 * and a shutdown that closes the tables once.
 */
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/appresources.h"
#include "app/operatingsystem.h"
#include "app/printercheck.h"
#include "app/scrollingtext.h"
#include "appointments/planner/locationchooserdialog.h"
#include "data/datamodule.h"
#include "settings/settingsstore.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/sessionprinter.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Tab positions equal the enum values, so a MainPage also serves as an index into both pages and
// working.
int index(MainPage page)
{
    return int(page);
}

} // namespace

// Connects each environment query to the running system. The label factory is whatever was
// registered at the moment this runs.
MainWindowEnvironment MainWindowEnvironment::system()
{
    MainWindowEnvironment env;
    env.printerNames = [] {
        return QPrinterInfo::availablePrinterNames();
    };
    env.currentDirectory = [] {
        return QDir::currentPath();
    };
    env.operatingSystemName = [] {
        return OperatingSystemName();
    };
    env.labelBackends = LabelBackends::factory();
    return env;
}

MainWindow::MainWindow(DataModule *data, MainWindowEnvironment environment, QWidget *parent)
    : QMainWindow(parent), cm(data), env(std::move(environment)), state(this)
{
    // Resources are registered before the icon and the logo pixmap are loaded.
    initAppResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillory"));
    setWindowIcon(applicationIcon());
    buildMenu();
    buildPages();
    resize(1024, 720);
    // Queued: a read fails inside a move, a paint or a list's drawing, where
    // a message box must not open.
    if (cm)
        connect(cm, &DataModule::readFailed, this, &MainWindow::showReadFailure,
                Qt::QueuedConnection);
}

void MainWindow::showReadFailure(const QString &message)
{
    // Each distinct message is shown once per window; later failures with the same text are
    // dropped.
    if (readFailuresShown.contains(message))
        return;
    readFailuresShown.insert(message);
    Prompts::error(message);
}

MainWindow::~MainWindow()
{
    // Each page takes back what it handed to the windows it opened; the
    // windows and their set go afterwards.
    for (WorkingPage &w : working)
        delete w.content.data();
}

void MainWindow::buildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *printer = file->addAction(QStringLiteral("&Printer Setup"));
    printer->setObjectName(QStringLiteral("PrinterSetup1"));
    connect(printer, &QAction::triggered, this, &MainWindow::PrinterSetupClick);
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &MainWindow::ExitClick);

    QMenu *help = menuBar()->addMenu(QStringLiteral("H&elp"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction *website = help->addAction(QStringLiteral("QUILLORY &Website"));
    website->setObjectName(QStringLiteral("Website1"));
    connect(website, &QAction::triggered, this, &MainWindow::WebsiteClick);
    QAction *publisher = help->addAction(QStringLiteral("&Publisher Website"));
    publisher->setObjectName(QStringLiteral("Publisher1"));
    connect(publisher, &QAction::triggered, this, &MainWindow::PublisherClick);
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("&About QUILLORY"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &MainWindow::AboutClick);
}

void MainWindow::buildPages()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    pages->setAccessibleName(QStringLiteral("Pages"));
    setCentralWidget(pages);
    // The main menu must be added first, at index 0, and the working pages in enum order, because
    // every lookup treats the tab index as the MainPage value.
    pages->addTab(buildMainMenuPage(), QStringLiteral("  Main Menu  "));

    buildWorkingPage(MainPage::Appointments, QStringLiteral("  Appointments Editor  "),
                     QStringLiteral("pnlAppointments"), QStringLiteral("btnAppointmentsExit"),
                     QStringLiteral("exit from appointment editor"),
                     &MainWindow::btnAppointmentsExitClick);
    buildWorkingPage(MainPage::Customers, QStringLiteral("  Customer Details  "),
                     QStringLiteral("pnlCustomers"), QStringLiteral("btnCustomersExit"),
                     QStringLiteral("exit from customer editor"),
                     &MainWindow::btnCustomersExitClick);
    buildWorkingPage(MainPage::Invoices, QStringLiteral("  Invoices Editor  "),
                     QStringLiteral("pnlInvoices"), QStringLiteral("btnInvoicesExit"),
                     QStringLiteral("exit from invoices editor"),
                     &MainWindow::btnInvoicesExitClick);
    buildWorkingPage(MainPage::Settings, QStringLiteral("  Application Settings  "),
                     QStringLiteral("pnlSettings"), QStringLiteral("btnSettingsExit"),
                     QStringLiteral("exit from Application Settings"),
                     &MainWindow::btnSettingsExitClick);

    // Every tab except the main menu starts disabled, so the working pages can be reached only
    // through the navigation buttons.
    for (int i = 1; i < pages->count(); ++i)
        pages->setTabEnabled(i, false);
    pages->setCurrentIndex(index(MainPage::MainMenu));
}

QWidget *MainWindow::buildMainMenuPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsMainMenu"));
    auto *layout = new QVBoxLayout(page);

    auto *logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(QStringLiteral("Quillory"));
    layout->addWidget(logo);

    info = new ScrollingText(page);
    info->setObjectName(QStringLiteral("InfoText"));
    info->setAccessibleName(QStringLiteral("Information"));
    info->setLines({QStringLiteral("Quillory"), QStringLiteral(" "),
                    QStringLiteral("appointments, customers and invoices"),
                    QStringLiteral("for a business that sells its time")});
    layout->addWidget(info);

    navigation = new QWidget(page);
    navigation->setObjectName(QStringLiteral("pnlNavigation"));
    auto *buttons = new QHBoxLayout(navigation);
    const struct
    {
        const char *caption;
        const char *name;
        const char *hint;
        void (MainWindow::*handler)();
    } navs[] = {
        {"&APPOINTMENTS EDITOR", "btnAppointments", "display appointment editor",
         &MainWindow::btnAppointmentsClick},
        {"&CUSTOMER DETAILS", "btnCustomers", "display customers editor",
         &MainWindow::btnCustomersClick},
        {"&INVOICES EDITOR", "btnInvoices", "display invoices editor",
         &MainWindow::btnInvoicesClick},
        {"&SETTINGS", "btnSettings", "display application settings", &MainWindow::btnSettingsClick},
    };
    // Each entry becomes one button whose click calls its member handler. The order of the table
    // sets the left-to-right order of the buttons.
    for (const auto &n : navs) {
        QPushButton *button =
            makeButton(QString::fromLatin1(n.caption), QString::fromLatin1(n.name),
                       QString::fromLatin1(n.hint), navigation);
        connect(button, &QPushButton::clicked, this, n.handler);
        buttons->addWidget(button);
    }
    layout->addWidget(navigation);
    layout->addStretch();
    return page;
}

void MainWindow::buildWorkingPage(MainPage page, const QString &caption, const QString &panelName,
                                  const QString &exitName, const QString &exitHint,
                                  void (MainWindow::*handler)())
{
    // Fills this page's slot in working. The tab lands at the right index only if the calls arrive
    // in MainPage order.
    WorkingPage &w = working[index(page)];
    w.tab = new QWidget;
    // The tab's name replaces the panel name's first three characters with ts; for example,
    // pnlAppointments gives tsAppointments.
    w.tab->setObjectName(QStringLiteral("ts") + panelName.mid(3));
    auto *tabLayout = new QVBoxLayout(w.tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    w.panel = new QWidget(w.tab);
    w.panel->setObjectName(panelName);
    // The panel stays hidden until enterPage shows it.
    w.panel->setVisible(false);
    auto *panelLayout = new QVBoxLayout(w.panel);
    // host sits above the EXIT row with stretch 1, so installed content takes the spare height.
    w.host = new QVBoxLayout;
    panelLayout->addLayout(w.host, 1);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch();
    w.exit = makeButton(QStringLiteral("EXIT"), exitName, exitHint, w.panel);
    connect(w.exit, &QPushButton::clicked, this, handler);
    exitRow->addWidget(w.exit);
    panelLayout->addLayout(exitRow);
    tabLayout->addWidget(w.panel);
    pages->addTab(w.tab, caption);
}

void MainWindow::setPagePanel(MainPage page, QWidget *content)
{
    // The main menu has no working slot, so content passed for it is ignored.
    if (page == MainPage::MainMenu)
        return;
    WorkingPage &w = working[index(page)];
    // Old content is removed from the layout and scheduled for deletion. Because content is a
    // QPointer, a widget already destroyed elsewhere reads as null here and is skipped.
    if (w.content) {
        w.host->removeWidget(w.content);
        w.content->deleteLater();
    }
    w.content = content;
    if (content) {
        // The panel becomes the parent of the new content; passing nullptr just leaves the slot
        // empty.
        content->setParent(w.panel);
        w.host->addWidget(content);
        content->show();
    }
}

QWidget *MainWindow::pagePanel(MainPage page) const
{
    return page == MainPage::MainMenu ? nullptr : working[index(page)].content;
}

MainPage MainWindow::activePage() const
{
    // Works because the tab index equals the enum value.
    return MainPage(pages->currentIndex());
}

bool MainWindow::isTabEnabled(MainPage page) const
{
    return pages->isTabEnabled(index(page));
}

QAbstractButton *MainWindow::exitButton(MainPage page) const
{
    return page == MainPage::MainMenu ? nullptr : working[index(page)].exit;
}

void MainWindow::setSplash(QWidget *s, std::function<void(int)> setProgress)
{
    // splash is a QPointer, so if the splash widget is destroyed elsewhere, paintEvent finds it
    // null and does nothing with it.
    splash = s;
    splashProgress = std::move(setProgress);
}

void MainWindow::formCreate()
{
    // Printers: without one the program cannot work; creation still completes.
    printers = env.printerNames ? env.printerNames() : QStringList();
    const PrinterCheck check = checkPrinters(printers);
    state.labelPrinterReady = check.labelPrinterFound;
    // With no printer at all, the user is told and terminationRequested becomes true, but the
    // remaining creation steps still run.
    if (!check.anyPrinter) {
        Prompts::error(QString::fromLatin1(NoPrintersMessage));
        terminate = true;
    }

    QString dir = env.currentDirectory ? env.currentDirectory() : QDir::currentPath();
    // Trailing separators are trimmed, but a one-character path is kept; for example, /home/user/
    // becomes /home/user and / stays as it is.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator())))
        dir.chop(1);
    state.startDirectory = QDir::toNativeSeparators(dir);

    // The label setup's result replaces the ready flag taken from the printer check. Each of its
    // errors is shown before its results are stored.
    LabelSetup setup = setUpLabelPrinter(check, state.startDirectory, env.labelBackends);
    for (const QString &message : std::as_const(setup.errors))
        Prompts::error(message);
    state.labelPrinterReady = setup.labelPrinterReady;
    labelPrint = setup.labelPrintEnabled;
    // The window owns the back end for its whole life; listeners receive only a raw pointer.
    label = std::move(setup.backend);
    emit labelBackendReady(label.get());
    emit labelPrintAvailable(labelPrint);

    if (cm) {
        // The session state is handed over before any table opens.
        cm->setSessionState(&state);
        const QList<Table *> tables = tablesOpenedAtCreation(*cm);
        // The events table is opened and filtered before plannerOpened fires. tables.mid(1) then
        // skips that first entry and opens the rest.
        cm->events()->open();
        cm->events()->setFiltered(true);
        emit plannerOpened();
        for (Table *table : tables.mid(1))
            table->open();
        // A staging table that cannot be emptied is reported, but creation carries on.
        if (!EmptyStagingTable(*cm))
            Prompts::error(QString::fromLatin1(EmptyStagingMessage));
    }
    refreshPlannerHours(30);

    import = !isVistaName(env.operatingSystemName ? env.operatingSystemName() : QString());
    emit importAvailable(import);
}

TimeScale MainWindow::refreshPlannerHours(int unitMinutes)
{
    // Without a data module, the scale comes from compute with zeros instead of from the stored
    // settings.
    hours = cm ? TimeScales::fromSettings(*cm->settings(), unitMinutes)
               : TimeScales::compute(0, 0, unitMinutes);
    emit plannerHoursChanged(hours);
    return hours;
}

void MainWindow::RefreshCustomerPickList(bool startupForm)
{
    if (!cm)
        return;
    // The previous saveEventsEnabled is passed in so a refresh outside start-up keeps the button
    // state. The :: selects the free function that this member shares its name with.
    pickList = ::RefreshCustomerPickList(*cm, startupForm, pickList.saveEventsEnabled);
    emit customerPickListChanged(pickList);
}

void MainWindow::refreshVat()
{
    // Without a data module, VAT registration is simply switched off.
    if (cm)
        SettingsStore(cm->settings()).updateVatRegistration(state);
    else
        state.setVatRegistered(false);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only shows the program itself causes, not those coming from the window system, return to the
    // main menu, rebuild the picker and restart the scrolling text.
    if (event->spontaneous())
        return;
    pages->setCurrentIndex(index(MainPage::MainMenu));
    RefreshCustomerPickList(true);
    // Clearing the flag lets the next paint remove the splash.
    splashIsRemoved = false;
    refreshVat();
    info->start();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The splash work happens once, on the first paint after a show started by the program.
    if (splashIsRemoved)
        return;
    splashIsRemoved = true;
    // Progress is pushed to 100 before the splash is hidden and scheduled for deletion, and
    // firstPainted follows.
    if (splashProgress)
        splashProgress(100);
    if (splash) {
        splash->hide();
        splash->deleteLater();
        splash = nullptr;
    }
    emit firstPainted();
}

// Navigation -----------------------------------------------------------------

void MainWindow::enterPage(MainPage page)
{
    // The page's tab is enabled and the main menu's tab disabled, so the working page is the only
    // usable tab until its EXIT button is pressed.
    WorkingPage &w = working[index(page)];
    pages->setTabEnabled(index(page), true);
    w.panel->setVisible(true);
    navigation->setVisible(false);
    pages->setTabEnabled(index(MainPage::MainMenu), false);
    pages->setCurrentIndex(index(page));
}

void MainWindow::leavePage(MainPage page)
{
    WorkingPage &w = working[index(page)];
    // Mirrors enterPage. pageLeft is emitted last, once the main menu is current again.
    w.panel->setVisible(false);
    pages->setTabEnabled(index(page), false);
    pages->setTabEnabled(index(MainPage::MainMenu), true);
    navigation->setVisible(true);
    pages->setCurrentIndex(index(MainPage::MainMenu));
    emit pageLeft(page);
}

// The location chooser shown modally; true on OK.
bool MainWindow::chooseLocation()
{
    auto *chooser = requiredWindow(&heldWindows, &AppWindows::locationChooser, "TFormResource");
    // A chooser that cannot be obtained counts the same as a cancelled one.
    return chooser && Prompts::showModal(chooser) == QDialog::Accepted;
}

void MainWindow::btnAppointmentsClick()
{
    // The planner filter is switched off while the location is chosen, and switched back on only
    // after the user accepts, before the page is entered.
    if (cm)
        cm->events()->setFiltered(false);
    if (!chooseLocation())
        return;
    if (cm)
        cm->events()->setFiltered(true);
    enterPage(MainPage::Appointments);
    emit pageEntered(MainPage::Appointments);
}

void MainWindow::btnAppointmentsExitClick()
{
    if (cm)
        cm->events()->setFiltered(false);
    leavePage(MainPage::Appointments);
}

void MainWindow::btnCustomersClick()
{
    enterPage(MainPage::Customers);
    // The customer table moves to its first record only when it is open and holds rows.
    if (cm && cm->customers()->isOpen() && !cm->customers()->isEmpty())
        cm->customers()->first();
    emit pageEntered(MainPage::Customers);
}

void MainWindow::btnCustomersExitClick()
{
    // The picker is rebuilt from the customer table before the page is left, keeping the current
    // SAVE EVENTS state.
    RefreshCustomerPickList(false);
    leavePage(MainPage::Customers);
}

void MainWindow::btnInvoicesClick()
{
    // Listeners prepare the invoice lists before the invoices table opens and the page is shown.
    emit invoicesPageOpening();
    if (cm && !cm->invoices()->isOpen())
        cm->invoices()->open();
    state.invoicesPageOpen = true;
    enterPage(MainPage::Invoices);
    emit pageEntered(MainPage::Invoices);
}

void MainWindow::btnInvoicesExitClick()
{
    // Both lists are closed and unprepared before the invoices table itself closes.
    if (cm) {
        cm->invoiceList()->close();
        cm->invoiceList()->unprepare();
        cm->uninvoicedEvents()->close();
        cm->uninvoicedEvents()->unprepare();
        cm->invoices()->close();
    }
    state.invoicesPageOpen = false;
    leavePage(MainPage::Invoices);
}

void MainWindow::btnSettingsClick()
{
    // The cost caption is read again from the stored settings each time the page is entered.
    if (cm)
        emit costCaptionChanged(SettingsStore(cm->settings()).storedCostCaption());
    enterPage(MainPage::Settings);
    emit pageEntered(MainPage::Settings);
}

void MainWindow::btnSettingsExitClick()
{
    // VAT registration is read again on leaving, so changes made on the settings page take effect.
    refreshVat();
    leavePage(MainPage::Settings);
}

// Menu -----------------------------------------------------------------------

QString MainWindow::websiteAddress()
{
    return QStringLiteral("https://quillory.example.org/");
}

QString MainWindow::publisherAddress()
{
    return QStringLiteral("https://quillory.example.org/publisher/");
}

void MainWindow::PrinterSetupClick()
{
    Prompts::current().printerSetup(SessionPrinter::printer());
}

void MainWindow::WebsiteClick()
{
    Prompts::current().openUrl(QUrl(websiteAddress()));
}

void MainWindow::PublisherClick()
{
    Prompts::current().openUrl(QUrl(publisherAddress()));
}

void MainWindow::AboutClick()
{
    if (auto *about = requiredWindow(&heldWindows, &AppWindows::about, "TAboutBox"))
        Prompts::showModal(about);
}

bool MainWindow::confirmClose()
{
    return Prompts::confirm(QStringLiteral("Close Quillory?"));
}

void MainWindow::ExitClick()
{
    // The menu's Exit and the window's close button both ask for confirmation first.
    if (!confirmClose())
        return;
    endApplication();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once closing has started, close events pass straight through, so the hide and quit in
    // endApplication do not ask again.
    if (closing) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    endApplication();
}

void MainWindow::endApplication()
{
    // The guard makes the scrolling text stop and the tables close only once, even if this is
    // reached twice.
    if (closing)
        return;
    closing = true;
    info->stop();
    if (cm)
        CloseTables(*cm);
    // applicationEnding fires after the tables are closed and before the window hides and the
    // event loop is asked to quit.
    emit applicationEnding();
    hide();
    QCoreApplication::quit();
}
