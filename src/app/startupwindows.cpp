#include "app/startupwindows.h"

#include "app/aboutdialog.h"
#include "app/startupbooking.h"
#include "app/startupinvoicing.h"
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
#include "invoicing/createinvoicedialog.h"
#include "invoicing/creditnotedialogs.h"
#include "invoicing/invoicedeletedialog.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/latepaymentdialog.h"
#include "settings/settingspage.h"
#include "ui/prompt.h"

#include <QAbstractButton>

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

// Puts a created window into its slot of the main window's start-up windows.
template <class Window>
Window *held(StartupContext &context, QPointer<Window> AppWindows::*slot, Window *window)
{
    context.mainWindow->windows().*slot = window;
    return window;
}

QObject *createAboutBox(StartupContext &context)
{
    const QString system = context.environment.operatingSystemName
                               ? context.environment.operatingSystemName()
                               : QString();
    return held(
        context, &AppWindows::about,
        new AboutDialog(context.mainWindow->session()->startDirectory, system, context.mainWindow));
}

// A window of the data module, owned by the main window.
template <class Window, QPointer<Window> AppWindows::*Slot>
QObject *createWindow(StartupContext &context)
{
    return held(context, Slot, new Window(context.data, context.mainWindow));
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
    return held(context, &AppWindows::locationChooser, chooser);
}

// The appointment print-out, opened by the planner's PRINT. It prints through
// the events listing, which is created later and read from the start-up
// windows when printing.
QObject *createFormPrintOut(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *printOut = new PrintOutDialog(context.data, main->session(), &main->windows(), main);
    if (auto *planner = qobject_cast<PlannerPage *>(main->pagePanel(MainPage::Appointments)))
        QObject::connect(
            planner, &PlannerPage::printRequested, printOut,
            [printOut](const QDate &from, const QDate &to) { printOut->showPrintOut(from, to); });
    return held(context, &AppWindows::printOut, printOut);
}

// The invoice creation window, which reads the start directory and the
// invoice flags of the session.
QObject *createFormEventInvoice(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    return held(context, &AppWindows::createInvoice,
                new CreateInvoiceDialog(context.data, main->session(), main));
}

QObject *createFormQRprinting(StartupContext &context)
{
    return held(context, &AppWindows::eventsListing, new EventsListingPreview(context.mainWindow));
}

// The invoice edit window, opened from the invoice list for its current
// invoice; its documents go under the start directory.
QObject *createEditInvoice(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    return held(context, &AppWindows::invoiceEdit,
                new InvoiceEditDialog(context.data, main->session(), context.startDirectory, main));
}

// A window of the data module and the session, owned by the main window.
template <class Window, QPointer<Window> AppWindows::*Slot>
QObject *createSessionWindow(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    return held(context, Slot, new Window(context.data, main->session(), main));
}

// The Appointments Editor page, following the main window's creation steps,
// planner hours and entry.
void installAppointmentsPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *planner = new PlannerPage(context.data->events(), context.data->connectionName(),
                                    mainWindow.session());
    planner->setSettingsTable(context.data->settings());
    mainWindow.setPagePanel(MainPage::Appointments, planner);
    QObject::connect(&mainWindow, &MainWindow::plannerOpened, planner,
                     [planner] { planner->showDay(Clock::today()); });
    QObject::connect(&mainWindow, &MainWindow::plannerHoursChanged, planner,
                     &PlannerPage::setTimeScale);
    QObject::connect(&mainWindow, &MainWindow::pageEntered, planner, [planner](MainPage page) {
        if (page == MainPage::Appointments)
            planner->showDay(Clock::today());
    });
}

// The colour palette window, opened by the settings page's COLOURS; its files
// live in the start directory.
QObject *createColorCombo(StartupContext &context)
{
    return held(context, &AppWindows::palette,
                new PaletteDialog(context.startDirectory, context.mainWindow));
}

// The Application Settings page, with the main window's EXIT button it
// disables while a box is open.
void installSettingsPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *page = new SettingsPage(context.data, mainWindow.session());
    mainWindow.setPagePanel(MainPage::Settings, page);
    page->setExitButton(mainWindow.exitButton(MainPage::Settings));
    page->setWindows(&mainWindow.windows());
    QObject::connect(&mainWindow, &MainWindow::costCaptionChanged, page,
                     &SettingsPage::setCostCaption);
    QObject::connect(&mainWindow, &MainWindow::importAvailable, page,
                     &SettingsPage::setImportEnabled);
}

// The Customer Details page and the customer windows it opens.
void installCustomersPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *customers = new CustomerPage(context.data);
    customers->setWindows(&mainWindow.windows());
    mainWindow.setPagePanel(MainPage::Customers, customers);
    QObject::connect(&mainWindow, &MainWindow::pageEntered, customers, [customers](MainPage page) {
        if (page == MainPage::Customers)
            customers->pageEntered();
    });
}

} // namespace

QList<StartupWindow> startupWindows()
{
    // Slots with no factory belong to windows not built yet; each takes its
    // factory here when it is.
    return {
        {15, QStringLiteral("TCMData"), createDataModule},
        {15, QStringLiteral("TMainForm"), createMainForm},
        {15, QStringLiteral("TFormEmailExtras"),
         createWindow<ExtraEmailsDialog, &AppWindows::extraEmails>},
        {15, QStringLiteral("TFormCreditEdit"),
         createSessionWindow<CreditNoteAmendDialog, &AppWindows::creditNoteAmend>},
        {20, QStringLiteral("TformInvoiceReport"), {}},
        {20, QStringLiteral("TformInvoiceReport1"), {}},
        {20, QStringLiteral("TformInvoiceReport2"), {}},
        {20, QStringLiteral("TformInvoiceReport4"), {}},
        {25, QStringLiteral("TFormPrintOut"), createFormPrintOut},
        {25, QStringLiteral("TFormCreditNote"), {}},
        {25, QStringLiteral("TformCredit"),
         createSessionWindow<CreditNoteDialog, &AppWindows::creditNote>},
        {30, QStringLiteral("TFormTerms"), {}},
        {30, QStringLiteral("TFormEmailOptions"), StartupInvoicing::createEmailOptions},
        {30, QStringLiteral("TFormNonInvoiceEvent"), StartupBooking::createNonInvoiceEvent},
        {35, QStringLiteral("TFormSelectEvent"), StartupBooking::createSelectEvent},
        {35, QStringLiteral("TFormPdfDisplay"), {}},
        {40, QStringLiteral("TFormEventEdit"), StartupBooking::createEventEdit},
        {40, QStringLiteral("TFormDeleteEvent"), StartupBooking::createDeleteEvent},
        {45, QStringLiteral("TFormBookingHistory"),
         createWindow<BookingHistoryDialog, &AppWindows::bookingHistory>},
        {45, QStringLiteral("TformCustSearch"),
         createWindow<CustomerSearchDialog, &AppWindows::customerSearch>},
        {50, QStringLiteral("TformCustExtras"),
         createWindow<BookingDefaultsDialog, &AppWindows::bookingDefaults>},
        {50, QStringLiteral("TFormColorCombo"), createColorCombo},
        {55, QStringLiteral("TformEventLink"), StartupBooking::createEventLink},
        {55, QStringLiteral("TFormResource"), createFormResource},
        {60, QStringLiteral("TFormDeleteInvoice"),
         createWindow<InvoiceDeleteDialog, &AppWindows::invoiceDelete>},
        {65, QStringLiteral("TformEditInvoice"), createEditInvoice},
        {65, QStringLiteral("TFormSearchInvoice"), StartupInvoicing::createSearchInvoice},
        {70, QStringLiteral("TFormEmailing"), StartupInvoicing::createEmailing},
        {70, QStringLiteral("TformCustomer"), createWindow<CustomerDialog, &AppWindows::customer>},
        {75, QStringLiteral("TFormEventInvoice"), createFormEventInvoice},
        {75, QStringLiteral("TformEditLateInvoice"),
         createSessionWindow<LatePaymentDialog, &AppWindows::latePayment>},
        {80, QStringLiteral("TformInvoiceSettings"), StartupInvoicing::createInvoiceSettings},
        {80, QStringLiteral("TFormQRprinting"), createFormQRprinting},
        {85, QStringLiteral("TAboutBox"), createAboutBox},
        {90, QStringLiteral("TformAppointment"), StartupBooking::createAppointment},
        {100, QString(), {}},
    };
}

void installMainPages(MainWindow &mainWindow, StartupContext &context)
{
    // Each working page installs its content here and connects to the main
    // window's navigation signals with itself as context.
    installAppointmentsPage(mainWindow, context);
    installCustomersPage(mainWindow, context);
    StartupInvoicing::installInvoicesPage(mainWindow, context);
    installSettingsPage(mainWindow, context);
}
