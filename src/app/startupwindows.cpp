#include "app/startupwindows.h"

#include "app/aboutdialog.h"
#include "appointments/colours/palettedialog.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutdialog.h"
#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customerpage.h"
#include "customers/customersearchdialog.h"
#include "customers/extraemailsdialog.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "settings/settingspage.h"
#include "ui/prompt.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

QObject *createDataModule(StartupContext &context)
{
    context.data = new DataModule(context.dataDirectory);
    return context.data;
}

QObject *createMainForm(StartupContext &context)
{
    context.mainWindow = new MainWindow(context.data, context.environment);
    installMainPages(*context.mainWindow, context);
    context.mainWindow->formCreate();
    return context.mainWindow;
}

QObject *createAboutBox(StartupContext &context)
{
    const QString system = context.environment.operatingSystemName
                               ? context.environment.operatingSystemName()
                               : QString();
    return new AboutDialog(context.mainWindow->session()->startDirectory, system,
                           context.mainWindow);
}

// A window of the data module, owned by the main window.
template <class Window> QObject *createWindow(StartupContext &context)
{
    return new Window(context.data, context.mainWindow);
}

QObject *createFormResource(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *chooser = new LocationChooserDialog(context.data->locations(), main->session(), main);
    if (auto *planner = qobject_cast<PlannerPage *>(main->pagePanel(MainPage::Appointments)))
        QObject::connect(chooser, &LocationChooserDialog::resourceSelected, planner,
                         [planner](int, const QString &name) {
                             planner->setTitle(PlannerView::resourceTitle(name));
                         });
    return chooser;
}

// The appointment print-out, opened by the planner's PRINT. It prints through
// the events listing, which is created later and found through the main window.
QObject *createFormPrintOut(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *printOut = new PrintOutDialog(
        context.data, main->session(),
        [main] {
            return main->registeredWindow<EventsListingPreview>(QStringLiteral("TFormQRprinting"));
        },
        main);
    if (auto *planner = qobject_cast<PlannerPage *>(main->pagePanel(MainPage::Appointments)))
        planner->hooks().printOut = [printOut](const QDate &from, const QDate &to) {
            printOut->showPrintOut(from, to);
        };
    return printOut;
}

QObject *createFormQRprinting(StartupContext &context)
{
    return new EventsListingPreview(context.mainWindow);
}

// The Appointments Editor page and the steps the main window runs for it.
void installAppointmentsPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *planner = new PlannerPage(context.data->events(), context.data->connectionName(),
                                    mainWindow.session());
    mainWindow.setPagePanel(MainPage::Appointments, planner);
    MainWindow::Hooks &hooks = mainWindow.hooks();
    hooks.plannerStart = [planner] {
        planner->showDay(Clock::today());
    };
    hooks.plannerHoursSet = [planner](const PlannerHours &hours) {
        planner->setWorkingHours(hours.startHour, hours.endHour);
    };
    hooks.chooseLocation = [&mainWindow] {
        auto *chooser =
            mainWindow.registeredWindow<LocationChooserDialog>(QStringLiteral("TFormResource"));
        return chooser && Prompts::showModal(chooser) == QDialog::Accepted;
    };
    hooks.appointmentsEntered = [planner] {
        planner->showDay(Clock::today());
    };
}

// The colour palette window, opened by the settings page's COLOURS; its files
// live in the start directory.
QObject *createColorCombo(StartupContext &context)
{
    auto *palette = new PaletteDialog(context.startDirectory, context.mainWindow);
    if (auto *page =
            qobject_cast<SettingsPage *>(context.mainWindow->pagePanel(MainPage::Settings)))
        page->setPaletteWindow(palette);
    return palette;
}

// The Application Settings page, with the main window's EXIT button it
// disables while a box is open.
void installSettingsPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *page = new SettingsPage(context.data, mainWindow.session());
    mainWindow.setPagePanel(MainPage::Settings, page);
    page->setExitButton(mainWindow.findChild<QAbstractButton *>(QStringLiteral("btnSettingsExit")));
    mainWindow.hooks().setCostCaption = [page](const QString &caption) {
        page->setCostCaption(caption);
    };
    mainWindow.hooks().importEnabled = [page](bool enabled) {
        page->setImportEnabled(enabled);
    };
}

} // namespace

QList<StartupWindow> startupWindows()
{
    // Slots with no factory belong to windows not built yet; each takes its
    // factory here when it is.
    return {
        {15, QStringLiteral("TCMData"), createDataModule},
        {15, QStringLiteral("TMainForm"), createMainForm},
        {15, QStringLiteral("TFormEmailExtras"), createWindow<ExtraEmailsDialog>},
        {15, QStringLiteral("TFormCreditEdit"), {}},
        {20, QStringLiteral("TformInvoiceReport"), {}},
        {20, QStringLiteral("TformInvoiceReport1"), {}},
        {20, QStringLiteral("TformInvoiceReport2"), {}},
        {20, QStringLiteral("TformInvoiceReport4"), {}},
        {25, QStringLiteral("TFormPrintOut"), createFormPrintOut},
        {25, QStringLiteral("TFormCreditNote"), {}},
        {25, QStringLiteral("TformCredit"), {}},
        {30, QStringLiteral("TFormTerms"), {}},
        {30, QStringLiteral("TFormEmailOptions"), {}},
        {30, QStringLiteral("TFormNonInvoiceEvent"), {}},
        {35, QStringLiteral("TFormSelectEvent"), {}},
        {35, QStringLiteral("TFormPdfDisplay"), {}},
        {40, QStringLiteral("TFormEventEdit"), {}},
        {40, QStringLiteral("TFormDeleteEvent"), {}},
        {45, QStringLiteral("TFormBookingHistory"), createWindow<BookingHistoryDialog>},
        {45, QStringLiteral("TformCustSearch"), createWindow<CustomerSearchDialog>},
        {50, QStringLiteral("TformCustExtras"), createWindow<BookingDefaultsDialog>},
        {50, QStringLiteral("TFormColorCombo"), createColorCombo},
        {55, QStringLiteral("TformEventLink"), {}},
        {55, QStringLiteral("TFormResource"), createFormResource},
        {60, QStringLiteral("TFormDeleteInvoice"), {}},
        {65, QStringLiteral("TformEditInvoice"), {}},
        {65, QStringLiteral("TFormSearchInvoice"), {}},
        {70, QStringLiteral("TFormEmailing"), {}},
        {70, QStringLiteral("TformCustomer"), createWindow<CustomerDialog>},
        {75, QStringLiteral("TFormEventInvoice"), {}},
        {75, QStringLiteral("TformEditLateInvoice"), {}},
        {80, QStringLiteral("TformInvoiceSettings"), {}},
        {80, QStringLiteral("TFormQRprinting"), createFormQRprinting},
        {85, QStringLiteral("TAboutBox"), createAboutBox},
        {90, QStringLiteral("TformAppointment"), {}},
        {100, QString(), {}},
    };
}

void installMainPages(MainWindow &mainWindow, StartupContext &context)
{
    installAppointmentsPage(mainWindow, context);

    auto *customers = new CustomerPage(context.data);
    customers->setWindowLookup(
        [&mainWindow](const QString &name) { return mainWindow.registeredWindow<QDialog>(name); });
    mainWindow.setPagePanel(MainPage::Customers, customers);
    mainWindow.hooks().customersEntered = [customers] {
        customers->pageEntered();
    };

    installSettingsPage(mainWindow, context);

    // Each working page installs its content and navigation hooks here:
    //   mainWindow.setPagePanel(MainPage::Appointments, <planner page>);
    //   mainWindow.hooks().chooseLocation = ...;
    //   mainWindow.setPagePanel(MainPage::Customers, <customer page>);
    //   mainWindow.setPagePanel(MainPage::Invoices, <invoice lists page>);
    //   mainWindow.setPagePanel(MainPage::Settings, <settings page>);
}
