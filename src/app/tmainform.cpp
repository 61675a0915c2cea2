/*
 * Builds the program's main window: a menu bar and a tab widget whose first tab is the main menu,
 * followed by four working tabs. Each working tab holds a hidden panel with a host layout for
 * content that setPagePanel installs, plus an EXIT button. formCreate runs the creation steps
 * (printer check, start directory, label printer, opening tables, planner hours, import flag) and
 * reports its results through the optional hook callbacks. Entering a page enables only that tab
 * and locks the main menu until EXIT. The first paint after each show removes the splash, and
 * closing always passes through endApplication, once.
 */
#include "tmainform.h"

#include "appresources.h"
#include "operatingsystem.h"
#include "printercheck.h"
#include "prompt.h"
#include "scrollingtext.h"
#include "tcmdata.h"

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

int index(MainPage page)
{
    // The enum value doubles as the tab position and as the slot in working, so MainPage's order
    // must match the order in which buildPages adds the tabs.
    return int(page);
}

QPushButton *makeButton(const QString &caption, const QString &name, const QString &hint,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Screen readers get the caption without its mnemonic marker: "&SETTINGS" becomes "SETTINGS".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

} // namespace

// The real system behind the window; formCreate falls back to an empty printer list,
// QDir::currentPath or an empty OS name when one of these functions is left empty.
MainFormEnvironment MainFormEnvironment::system()
{
    MainFormEnvironment env;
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

TMainForm::TMainForm(TCMData *data, MainFormEnvironment environment, QWidget *parent)
    : QMainWindow(parent), cm(data), env(std::move(environment)), runtime(this)
{
    // The icon here and the logo on the main menu page come from ":/" resource paths, so the
    // resources are initialised before either is loaded.
    initAppResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Quillory"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quillory.png")));
    buildMenu();
    buildPages();
    resize(1024, 720);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *printer = file->addAction(QStringLiteral("&Printer Setup"));
    printer->setObjectName(QStringLiteral("PrinterSetup1"));
    connect(printer, &QAction::triggered, this, &TMainForm::PrinterSetupClick);
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &TMainForm::ExitClick);

    QMenu *help = menuBar()->addMenu(QStringLiteral("H&elp"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction *website = help->addAction(QStringLiteral("QUILLORY &Website"));
    website->setObjectName(QStringLiteral("Website1"));
    connect(website, &QAction::triggered, this, &TMainForm::WebsiteClick);
    QAction *publisher = help->addAction(QStringLiteral("&Publisher Website"));
    publisher->setObjectName(QStringLiteral("Publisher1"));
    connect(publisher, &QAction::triggered, this, &TMainForm::PublisherClick);
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("&About QUILLORY"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, &TMainForm::AboutClick);
}

void TMainForm::buildPages()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl"));
    pages->setAccessibleName(QStringLiteral("Pages"));
    setCentralWidget(pages);
    // The main menu must be tab 0: the loop below and enterPage/leavePage rely on that position.
    pages->addTab(buildMainMenuPage(), QStringLiteral("  Main Menu  "));

    buildWorkingPage(MainPage::Appointments, QStringLiteral("  Appointments Editor  "),
                     QStringLiteral("pnlAppointments"), QStringLiteral("btnAppointmentsExit"),
                     QStringLiteral("exit from appointment editor"),
                     &TMainForm::btnAppointmentsExitClick);
    buildWorkingPage(MainPage::Customers, QStringLiteral("  Customer Details  "),
                     QStringLiteral("pnlCustomers"), QStringLiteral("btnCustomersExit"),
                     QStringLiteral("exit from customer editor"),
                     &TMainForm::btnCustomersExitClick);
    buildWorkingPage(MainPage::Invoices, QStringLiteral("  Invoices Editor  "),
                     QStringLiteral("pnlInvoices"), QStringLiteral("btnInvoicesExit"),
                     QStringLiteral("exit from invoices editor"), &TMainForm::btnInvoicesExitClick);
    buildWorkingPage(MainPage::Settings, QStringLiteral("  Application Settings  "),
                     QStringLiteral("pnlSettings"), QStringLiteral("btnSettingsExit"),
                     QStringLiteral("exit from Application Settings"),
                     &TMainForm::btnSettingsExitClick);

    // Working tabs start disabled; only enterPage enables one, so the user cannot reach a page
    // without its entry steps.
    for (int i = 1; i < pages->count(); ++i)
        pages->setTabEnabled(i, false);
    pages->setCurrentIndex(index(MainPage::MainMenu));
}

QWidget *TMainForm::buildMainMenuPage()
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
        void (TMainForm::*handler)();
    } navs[] = {
        {"&APPOINTMENTS EDITOR", "btnAppointments", "display appointment editor",
         &TMainForm::btnAppointmentsClick},
        {"&CUSTOMER DETAILS", "btnCustomers", "display customers editor",
         &TMainForm::btnCustomersClick},
        {"&INVOICES EDITOR", "btnInvoices", "display invoices editor",
         &TMainForm::btnInvoicesClick},
        {"&SETTINGS", "btnSettings", "display application settings", &TMainForm::btnSettingsClick},
    };
    for (const auto &n : navs) {
        QPushButton *button =
            makeButton(QString::fromLatin1(n.caption), QString::fromLatin1(n.name),
                       QString::fromLatin1(n.hint), navigation);
        // Each button calls its own member handler; the table above pairs them, so a new page
        // needs a row here and a matching buildWorkingPage call.
        connect(button, &QPushButton::clicked, this, n.handler);
        buttons->addWidget(button);
    }
    layout->addWidget(navigation);
    layout->addStretch();
    return page;
}

void TMainForm::buildWorkingPage(MainPage page, const QString &caption, const QString &panelName,
                                 const QString &exitName, const QString &exitHint,
                                 void (TMainForm::*handler)())
{
    // The slot is reused as the page's record: tab, panel, host layout, EXIT button and later its
    // content.
    WorkingPage &w = working[index(page)];
    w.tab = new QWidget;
    // The tab's name is derived from the panel's by dropping its first three characters:
    // "pnlAppointments" gives "tsAppointments".
    w.tab->setObjectName(QStringLiteral("ts") + panelName.mid(3));
    auto *tabLayout = new QVBoxLayout(w.tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    w.panel = new QWidget(w.tab);
    w.panel->setObjectName(panelName);
    // The panel stays hidden until enterPage, so an inactive tab shows nothing even if it is
    // selected.
    w.panel->setVisible(false);
    auto *panelLayout = new QVBoxLayout(w.panel);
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

// Replaces the content of a working page: the previous widget is taken out of the host layout and
// deleted later, the new one is reparented to the panel and shown. Passing nullptr only clears the
// page; the main menu has no slot and is ignored.
void TMainForm::setPagePanel(MainPage page, QWidget *content)
{
    if (page == MainPage::MainMenu)
        return;
    WorkingPage &w = working[index(page)];
    if (w.content) {
        w.host->removeWidget(w.content);
        w.content->deleteLater();
    }
    w.content = content;
    if (content) {
        content->setParent(w.panel);
        w.host->addWidget(content);
        content->show();
    }
}

// Returns nullptr for the main menu and for a page whose content was never set or was cleared.
QWidget *TMainForm::pagePanel(MainPage page) const
{
    return page == MainPage::MainMenu ? nullptr : working[index(page)].content;
}

MainPage TMainForm::activePage() const
{
    // Relies on tab positions matching MainPage values, as index() does.
    return MainPage(pages->currentIndex());
}

bool TMainForm::isTabEnabled(MainPage page) const
{
    return pages->isTabEnabled(index(page));
}

void TMainForm::registerWindow(const QString &name, QWidget *w)
{
    windows.insert(name, w);
}

// The splash and its progress callback are kept until the first paint, which drives progress to
// 100 and deletes the splash.
void TMainForm::setSplash(QWidget *s, std::function<void(int)> setProgress)
{
    splash = s;
    splashProgress = std::move(setProgress);
}

// Runs the creation steps once the window exists. A missing printer shows an error and sets
// terminate, but the remaining steps still run so the window is complete.
void TMainForm::formCreate()
{
    // Printers: without one the program cannot work; creation still completes.
    printers = env.printerNames ? env.printerNames() : QStringList();
    // runtime.dymo is first taken from the printer check and then overwritten by the label setup's
    // own result below.
    const PrinterCheck check = checkPrinters(printers);
    runtime.dymo = check.dymo;
    if (!check.anyPrinter) {
        Prompts::error(QString::fromLatin1(NoPrintersMessage));
        terminate = true;
    }

    // Trailing separators are trimmed but a one-character path is kept: "/home/u//" becomes
    // "/home/u", while "/" stays "/".
    QString dir = env.currentDirectory ? env.currentDirectory() : QDir::currentPath();
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator())))
        dir.chop(1);
    runtime.defaultdirectory = QDir::toNativeSeparators(dir);

    // Every setup error is shown in turn; label printing then follows setup.labelPrintEnabled, and
    // the backend is owned by the window from here on.
    LabelSetup setup = setUpLabelPrinter(check, runtime.defaultdirectory, env.labelBackends);
    for (const QString &message : std::as_const(setup.errors))
        Prompts::error(message);
    runtime.dymo = setup.dymo;
    labelPrint = setup.labelPrintEnabled;
    label = std::move(setup.backend);
    if (hook.labelPrintEnabled)
        hook.labelPrintEnabled(labelPrint);

    if (cm) {
        cm->setRunTimeFlags(&runtime);
        // The planner table is opened and filtered first so plannerStart sees it ready; every
        // other table in the list except the first is opened after that hook.
        const QList<Table *> tables = tablesOpenedAtCreation(*cm);
        cm->PlannerTable->open();
        cm->PlannerTable->setFiltered(true);
        if (hook.plannerStart)
            hook.plannerStart();
        for (Table *table : tables.mid(1))
            table->open();
        if (!EmptyStagingTable(*cm))
            Prompts::error(QString::fromLatin1(EmptyStagingMessage));
    }
    // Without a data module the settings lookup is skipped, so the hours are computed from start 0
    // and end 0.
    refreshPlannerHours(30);

    import = !isVistaName(env.operatingSystemName ? env.operatingSystemName() : QString());
    // Import is disabled when isVistaName accepts the reported OS name, and also follows an empty
    // name when no OS function is set.
    if (hook.importEnabled)
        hook.importEnabled(import);
}

// Reads the working start and end hours from the settings table, turns them into planner hours at
// the given unit length, stores them and passes them to the hook.
PlannerHours TMainForm::refreshPlannerHours(int unitMinutes)
{
    int start = 0;
    int end = 0;
    if (cm)
        settingsHours(*cm->TableSettings, &start, &end);
    hours = ::plannerHours(start, end, unitMinutes);
    if (hook.plannerHoursSet)
        hook.plannerHoursSet(hours);
    return hours;
}

void TMainForm::RefreshCustomerPickList(bool startupForm)
{
    if (!cm)
        return;
    // The previous list's saveEventsEnabled is carried into the new one, so a refresh keeps that
    // flag.
    pickList = ::RefreshCustomerPickList(*cm, startupForm, pickList.saveEventsEnabled);
    if (hook.customerPickListChanged)
        hook.customerPickListChanged(pickList);
}

void TMainForm::refreshVat()
{
    // False whenever there is no data module.
    runtime.cbVAT = cm && vatRegistered(*cm->TableSettings);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shows from the window system (restoring a minimised window, for example) change nothing;
    // only a show requested by the program resets the window to the main menu and rearms the
    // first-paint step.
    if (event->spontaneous())
        return;
    pages->setCurrentIndex(index(MainPage::MainMenu));
    RefreshCustomerPickList(true);
    // Clearing the flag makes the next paintEvent run its once-only branch.
    runtime.repaintyn = false;
    refreshVat();
    info->start();
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // repaintyn marks the first paint as done, so the splash is removed and firstPainted is
    // emitted once per program-requested show.
    if (runtime.repaintyn)
        return;
    runtime.repaintyn = true;
    if (splashProgress)
        splashProgress(100);
    if (splash) {
        splash->hide();
        splash->deleteLater();
        // Nulling the pointer keeps a later rearmed paint from touching the deleted splash.
        splash = nullptr;
    }
    emit firstPainted();
}

// Navigation -----------------------------------------------------------------

void TMainForm::enterPage(MainPage page)
{
    // Shows the page's panel, enables its tab and hides the navigation buttons while disabling the
    // main menu tab, so the page is left only through its EXIT button.
    WorkingPage &w = working[index(page)];
    pages->setTabEnabled(index(page), true);
    w.panel->setVisible(true);
    navigation->setVisible(false);
    pages->setTabEnabled(index(MainPage::MainMenu), false);
    pages->setCurrentIndex(index(page));
}

// Reverses enterPage: hides and disables the page and gives back the main menu tab and its
// buttons.
void TMainForm::leavePage(MainPage page)
{
    WorkingPage &w = working[index(page)];
    w.panel->setVisible(false);
    pages->setTabEnabled(index(page), false);
    pages->setTabEnabled(index(MainPage::MainMenu), true);
    navigation->setVisible(true);
    pages->setCurrentIndex(index(MainPage::MainMenu));
}

void TMainForm::btnAppointmentsClick()
{
    // The planner table is unfiltered while chooseLocation runs; if the hook declines, the method
    // returns before the filter is restored and the page is not entered.
    if (cm)
        cm->PlannerTable->setFiltered(false);
    if (hook.chooseLocation && !hook.chooseLocation())
        return;
    if (cm)
        cm->PlannerTable->setFiltered(true);
    enterPage(MainPage::Appointments);
    if (hook.appointmentsEntered)
        hook.appointmentsEntered();
}

void TMainForm::btnAppointmentsExitClick()
{
    if (cm)
        cm->PlannerTable->setFiltered(false);
    leavePage(MainPage::Appointments);
}

void TMainForm::btnCustomersClick()
{
    enterPage(MainPage::Customers);
    // Moves to the first customer only when the table is open and has rows; an empty or closed
    // table is left untouched.
    if (cm && cm->TableCustomer->isOpen() && !cm->TableCustomer->isEmpty())
        cm->TableCustomer->first();
    if (hook.customersEntered)
        hook.customersEntered();
}

void TMainForm::btnCustomersExitClick()
{
    RefreshCustomerPickList(false);
    leavePage(MainPage::Customers);
}

void TMainForm::btnInvoicesClick()
{
    // prepareInvoices runs before the invoices table is opened, and cbinvedit stays true until the
    // page's EXIT.
    if (hook.prepareInvoices)
        hook.prepareInvoices();
    if (cm && !cm->TableInvoices->isOpen())
        cm->TableInvoices->open();
    runtime.cbinvedit = true;
    enterPage(MainPage::Invoices);
}

void TMainForm::btnInvoicesExitClick()
{
    // Closing the invoice queries and the table on exit means btnInvoicesClick opens the table
    // again on the next entry.
    if (cm) {
        cm->QueryInvoice5->close();
        cm->QueryInvoice5->unprepare();
        cm->QueryInvoice1->close();
        cm->QueryInvoice1->unprepare();
        cm->TableInvoices->close();
    }
    runtime.cbinvedit = false;
    leavePage(MainPage::Invoices);
}

void TMainForm::btnSettingsClick()
{
    // The settings page's cost caption is filled from the settings table before the page is shown;
    // without a data module it is left as it is.
    if (cm && hook.setCostCaption)
        hook.setCostCaption(costCaption(*cm->TableSettings));
    enterPage(MainPage::Settings);
}

void TMainForm::btnSettingsExitClick()
{
    // runtime.cbVAT is read again from the settings table when the settings page closes.
    refreshVat();
    leavePage(MainPage::Settings);
}

// Menu -----------------------------------------------------------------------

QString TMainForm::websiteAddress()
{
    return QStringLiteral("https://quillory.example.org/");
}

QString TMainForm::publisherAddress()
{
    return QStringLiteral("https://quillory.example.org/publisher/");
}

void TMainForm::PrinterSetupClick()
{
    Prompts::current().printerSetup();
}

void TMainForm::WebsiteClick()
{
    Prompts::current().openUrl(QUrl(websiteAddress()));
}

void TMainForm::PublisherClick()
{
    Prompts::current().openUrl(QUrl(publisherAddress()));
}

void TMainForm::AboutClick()
{
    // Nothing is shown when no QDialog is registered under "TAboutBox".
    if (auto *about = registeredWindow<QDialog>(QStringLiteral("TAboutBox")))
        Prompts::showModal(about);
}

bool TMainForm::confirmClose()
{
    return Prompts::confirm(QStringLiteral("Close Quillory?"));
}

void TMainForm::ExitClick()
{
    if (!confirmClose())
        return;
    endApplication();
}

// Once endApplication has started, later close events are accepted without asking again; otherwise
// the user must confirm, and refusing keeps the window open.
void TMainForm::closeEvent(QCloseEvent *event)
{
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

void TMainForm::endApplication()
{
    // The closing flag makes shutdown run once even when both Exit and a close event reach it.
    if (closing)
        return;
    closing = true;
    info->stop();
    if (cm)
        CloseTables(*cm);
    // Steps run in order: stop the scrolling text, close the tables, notify listeners, hide, then
    // ask the event loop to quit.
    emit applicationEnding();
    hide();
    QCoreApplication::quit();
}
