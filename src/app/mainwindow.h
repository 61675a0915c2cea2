#pragma once

#include "app/labelbackend.h"
#include "app/maintables.h"
#include "appointments/planner/timescale.h"
#include "data/sessionstate.h"
#include "ui/appwindows.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ScrollingText;
class DataModule;

// The five pages of the main window, in tab order.
enum class MainPage
{
    MainMenu = 0,
    Appointments,
    Customers,
    Invoices,
    Settings
};

// What the main window asks of the system when it is created; tests replace it.
struct MainWindowEnvironment
{
    std::function<QStringList()> printerNames; // installed printers, platform order
    std::function<QString()> currentDirectory; // the start directory
    std::function<QString()> operatingSystemName;
    LabelBackendFactory labelBackends;

    static MainWindowEnvironment system();
};

// The main window: a hub of five pages of which one is usable at a time, the
// menu, the run-time flags and the tables it opens and closes.
//
// Working pages are built by their own subsystems and installed into the
// page's panel with setPagePanel(); they follow the main window's navigation
// through the signals below, connected with the page as context so that a
// deleted page is disconnected. Windows created once at start-up are held in
// windows(); the pages open and wire them. The pages go first when the main
// window goes, while the windows they wired still exist.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(DataModule *data,
                        MainWindowEnvironment environment = MainWindowEnvironment::system(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    // The creation steps: printers, start directory, label printer,
    // tables, staging table, planner hours, "IMPORT". Run once, after the pages
    // are installed.
    void formCreate();

    SessionState *session() { return &state; }
    DataModule *data() const { return cm; }
    AppWindows &windows() { return heldWindows; }
    const AppWindows &windows() const { return heldWindows; }

    // Installs a page's content into its panel (above its EXIT button).
    void setPagePanel(MainPage page, QWidget *content);
    QWidget *pagePanel(MainPage page) const;
    MainPage activePage() const;
    bool isTabEnabled(MainPage page) const;

    // A working page's EXIT button (nullptr for the main menu).
    QAbstractButton *exitButton(MainPage page) const;

    // The splash window the first paint removes.
    void setSplash(QWidget *splash, std::function<void(int)> setProgress);

    // State set at creation that later windows read.
    bool terminationRequested() const { return terminate; }
    bool splashRemoved() const { return splashIsRemoved; }
    bool labelPrintEnabled() const { return labelPrint; }
    bool importEnabled() const { return import; }
    TimeScale plannerHours() const { return hours; }
    LabelBackend *labelBackend() const { return label.get(); }
    const CustomerPickList &customerPickList() const { return pickList; }
    bool saveEventsEnabled() const { return pickList.saveEventsEnabled; }

    // The shared routines of the main window.
    void RefreshCustomerPickList(bool startupForm);
    void refreshVat();
    // Recomputes the planner hours from the settings with the given unit.
    TimeScale refreshPlannerHours(int unitMinutes = 30);

    // Navigation handlers (the four buttons and the four EXIT buttons).
    void btnAppointmentsClick();
    void btnCustomersClick();
    void btnInvoicesClick();
    void btnSettingsClick();
    void btnAppointmentsExitClick();
    void btnCustomersExitClick();
    void btnInvoicesExitClick();
    void btnSettingsExitClick();

    // Menu handlers.
    void PrinterSetupClick();
    void ExitClick();
    void WebsiteClick();
    void PublisherClick();
    void AboutClick();

    static QString websiteAddress();
    static QString publisherAddress();

signals:
    // At creation, after plandb is open and filtered: the day source and the
    // calendar picker to today, the planner header rebuilt.
    void plannerOpened();
    // At creation, and whenever the hours are recomputed.
    void plannerHoursChanged(const TimeScale &hours);
    // A working page was entered (after its own steps), or left.
    void pageEntered(MainPage page);
    void pageLeft(MainPage page);
    // The appointment entry window's customer picker and "SAVE EVENTS".
    void customerPickListChanged(const CustomerPickList &list);
    // "&INVOICES EDITOR", before the page opens: the invoice lists and
    // filters prepared, the "  NON INVOICED EVENTS  " sub-page made active.
    void invoicesPageOpening();
    // The invoices page's "&LABEL PRINT" state, at creation.
    void labelPrintAvailable(bool enabled);
    // The label back end made at creation (nullptr when none could be), kept
    // by the main window for the whole run.
    void labelBackendReady(LabelBackend *backend);
    // "&SETTINGS": the cost label's caption.
    void costCaptionChanged(const QString &caption);
    // The e-mail settings box's "IMPORT" state, at creation.
    void importAvailable(bool enabled);

    void firstPainted();
    // The user confirmed the end of the program; the tables are closed.
    void applicationEnding();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct WorkingPage
    {
        QWidget *tab = nullptr;
        QWidget *panel = nullptr;
        QVBoxLayout *host = nullptr;
        QPointer<QWidget> content;
        QPushButton *exit = nullptr;
    };

    void buildMenu();
    void buildPages();
    QWidget *buildMainMenuPage();
    void buildWorkingPage(MainPage page, const QString &caption, const QString &panelName,
                          const QString &exitName, const QString &exitHint,
                          void (MainWindow::*handler)());
    void enterPage(MainPage page);
    void leavePage(MainPage page);
    bool confirmClose();
    bool chooseLocation();
    void endApplication();
    // Tells the user once of each table that could not be read, so a table
    // the store cannot read is never taken for an empty one.
    void showReadFailure(const QString &message);

    DataModule *cm;
    MainWindowEnvironment env;
    SessionState state;
    QTabWidget *pages = nullptr;
    QWidget *navigation = nullptr;
    ScrollingText *info = nullptr;
    std::array<WorkingPage, 5> working{};
    AppWindows heldWindows;
    QPointer<QWidget> splash;
    bool splashIsRemoved = false;
    std::function<void(int)> splashProgress;
    QStringList printers;
    std::unique_ptr<LabelBackend> label;
    CustomerPickList pickList;
    QSet<QString> readFailuresShown;
    TimeScale hours;
    bool terminate = false;
    bool labelPrint = false;
    bool import = true;
    bool closing = false;
};
