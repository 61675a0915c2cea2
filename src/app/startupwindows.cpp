/*
 * Defines the start-up list and installs the main window's four pages. The start-up list is the
 * ordered set of window factories that Startup::run calls, each paired with the progress value
 * shown while its group is being made. Each factory takes what it needs from the StartupContext
 * and puts its result back: the data module into context.data, the main window into
 * context.mainWindow, and every other window into its slot of the main window's window set through
 * held. Order matters: the data module comes first, then the main window, which installs its pages
 * before formCreate runs, and then the dialogs, which read both from the context. Entries with no
 * factory only move the progress bar.
 */
#include "app/startupwindows.h"

#include "app/aboutdialog.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/booking/eventtypedialog.h"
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
#include "data/datamodule.h"
#include "invoicing/createinvoicedialog.h"
#include "invoicing/creditnotedialogs.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emaildialog.h"
#include "invoicing/invoicedeletedialog.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/invoicesearchdialog.h"
#include "invoicing/invoicesettingsdialog.h"
#include "invoicing/invoicespage.h"
#include "invoicing/latepaymentdialog.h"
#include "palette/palettedialog.h"
#include "settings/settingspage.h"

namespace {

// The data module and the main window ---------------------------------------

QObject *createDataModule(StartupContext &context)
{
    // Sets context.data before returning, so every later factory can read it. Startup compares the
    // returned object with context.data to take ownership of the module.
    context.data = new DataModule(context.dataDirectory);
    return context.data;
}

QObject *createMainWindow(StartupContext &context)
{
    // Needs context.data, so it must follow the data module in the list. Storing the pointer in
    // context.mainWindow first lets installMainPages and all later factories reach it. Startup
    // takes ownership by matching the returned pointer.
    context.mainWindow = new MainWindow(context.data, context.environment);
    installMainPages(*context.mainWindow, context);
    context.mainWindow->formCreate();
    return context.mainWindow;
}

// The windows: each is created hidden, owned by the main window and put into
// its slot of the main window's set, where the page that opens it finds it.

template <class Window>
QObject *held(StartupContext &context, QPointer<Window> AppWindows::*slot, Window *window)
{
    // Whatever hold returns goes back to Startup, which records the entry's name only when that
    // value is non-null.
    return context.mainWindow->windows().hold(slot, window);
}

// A window of the data module.
template <class Window, QPointer<Window> AppWindows::*Slot>
QObject *createWindow(StartupContext &context)
{
    // For windows whose constructor takes the data module and the parent. For example,
    // createWindow<CustomerDialog, &AppWindows::customer> builds CustomerDialog(data, mainWindow)
    // and stores it in the customer slot.
    return held(context, Slot, new Window(context.data, context.mainWindow));
}

// A window of the data module and the session.
template <class Window, QPointer<Window> AppWindows::*Slot>
QObject *createSessionWindow(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    // Same as createWindow, but with the main window's session as the second constructor argument.
    return held(context, Slot, new Window(context.data, main->session(), main));
}

QObject *createPrintOutDialog(StartupContext &context)
{
    // It prints through the events listing, created later and read from the
    // set when printing.
    MainWindow *main = context.mainWindow;
    // The window set is passed as a pointer rather than the listing itself, because the listing's
    // slot is only filled at progress 80.
    return held(context, &AppWindows::printOut,
                new PrintOutDialog(context.data, main->session(), &main->windows(), main));
}

QObject *createDocumentChoiceDialog(StartupContext &context)
{
    // The window stays in its slot, so the invoicing windows created later in the list can reach
    // it.
    return held(context, &AppWindows::documentChoice, new DocumentChoiceDialog(context.mainWindow));
}

QObject *createEventTypeDialog(StartupContext &context)
{
    // It opens the entry window the user picks, read from the set.
    MainWindow *main = context.mainWindow;
    return held(context, &AppWindows::eventType, new EventTypeDialog(&main->windows(), main));
}

QObject *createEventEditDialog(StartupContext &context)
{
    // LINK opens the event linking window, read from the set.
    MainWindow *main = context.mainWindow;
    return held(context, &AppWindows::eventEdit,
                new EventEditDialog(context.data, &main->windows(), main));
}

QObject *createEventLinkDialog(StartupContext &context)
{
    // The link window receives only the data module's link candidates.
    return held(context, &AppWindows::eventLink,
                new EventLinkDialog(context.data->linkCandidates(), context.mainWindow));
}

// The palette files live in the start directory.
QObject *createPaletteDialog(StartupContext &context)
{
    // Each palette dialog reads from the start directory given at creation.
    return held(context, &AppWindows::palette,
                new PaletteDialog(context.startDirectory, context.mainWindow));
}

QObject *createLocationChooserDialog(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    // The location chooser gets the locations table and the session, not the whole data module.
    return held(context, &AppWindows::locationChooser,
                new LocationChooserDialog(context.data->locations(), main->session(), main));
}

// The invoice documents go under the start directory.
QObject *createInvoiceEditDialog(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    // The start directory is fixed at creation; the edit window keeps it for the documents it
    // writes.
    return held(context, &AppWindows::invoiceEdit,
                new InvoiceEditDialog(context.data, main->session(), context.startDirectory, main));
}

QObject *createInvoiceSearchDialog(StartupContext &context)
{
    return held(context, &AppWindows::invoiceSearch,
                new InvoiceSearchDialog(context.data->invoices(), context.mainWindow));
}

QObject *createEmailDialog(StartupContext &context)
{
    return held(context, &AppWindows::emailing, new EmailDialog(context.mainWindow));
}

QObject *createInvoiceSettingsDialog(StartupContext &context)
{
    return held(
        context, &AppWindows::invoiceSettings,
        new InvoiceSettingsDialog(context.data, context.startDirectory, context.mainWindow));
}

QObject *createEventsListingPreview(StartupContext &context)
{
    // Filled at progress 80, after the print-out window at 25, which reads it from the set only
    // when printing.
    return held(context, &AppWindows::eventsListing, new EventsListingPreview(context.mainWindow));
}

QObject *createAboutDialog(StartupContext &context)
{
    // An environment without operatingSystemName gives the About box an empty system text instead
    // of failing.
    const QString system = context.environment.operatingSystemName
                               ? context.environment.operatingSystemName()
                               : QString();
    MainWindow *main = context.mainWindow;
    // The start directory shown here comes from the session, not from context.startDirectory.
    return held(context, &AppWindows::about,
                new AboutDialog(main->session()->startDirectory, system, main));
}

// The pages ------------------------------------------------------------------

// Runs the page's entry step after the main window entered that page.
template <class Page>
void onEntry(MainWindow &mainWindow, MainPage which, Page *page, void (Page::*entered)())
{
    // The page is the context object, so the connection ends with the page. Every pageEntered is
    // checked against which; only entries into this page run the step. For example, entering
    // Customers runs CustomerPage::pageEntered but not the planner's showToday.
    QObject::connect(&mainWindow, &MainWindow::pageEntered, page,
                     [which, page, entered](MainPage now) {
                         if (now == which)
                             (page->*entered)();
                     });
}

void installAppointmentsPage(MainWindow &mainWindow, StartupContext &context)
{
    // The planner receives the events table and the data module's connection name rather than the
    // whole module.
    auto *planner = new PlannerPage(context.data->events(), context.data->connectionName(),
                                    mainWindow.session());
    planner->setSettingsTable(context.data->settings());
    mainWindow.setPagePanel(MainPage::Appointments, planner);
    planner->setWindows(&mainWindow.windows());
    // showToday runs both when the main window reports the planner opened and on every entry into
    // the Appointments page.
    QObject::connect(&mainWindow, &MainWindow::plannerOpened, planner, &PlannerPage::showToday);
    QObject::connect(&mainWindow, &MainWindow::plannerHoursChanged, planner,
                     &PlannerPage::setTimeScale);
    onEntry(mainWindow, MainPage::Appointments, planner, &PlannerPage::showToday);
    QObject::connect(&mainWindow, &MainWindow::customerPickListChanged, planner,
                     [planner](const CustomerPickList &list) {
                         // Only the save-events flag of the pick list reaches the planner.
                         planner->customerPickListChanged(list.saveEventsEnabled);
                     });
}

void installCustomersPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *customers = new CustomerPage(context.data);
    customers->setWindows(&mainWindow.windows());
    mainWindow.setPagePanel(MainPage::Customers, customers);
    onEntry(mainWindow, MainPage::Customers, customers, &CustomerPage::pageEntered);
}

void installInvoicesPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *invoices = new InvoicesPage(context.data, mainWindow.session());
    mainWindow.setPagePanel(MainPage::Invoices, invoices);
    invoices->setWindows(&mainWindow.windows());
    QObject::connect(&mainWindow, &MainWindow::invoicesPageOpening, invoices,
                     &InvoicesPage::pageOpening);
    // Label printing arrives in two steps: labelBackendReady hands over the backend, and
    // labelPrintAvailable tells whether printing can be offered.
    QObject::connect(&mainWindow, &MainWindow::labelBackendReady, invoices,
                     &InvoicesPage::setLabelBackend);
    QObject::connect(&mainWindow, &MainWindow::labelPrintAvailable, invoices,
                     &InvoicesPage::setLabelPrintAvailable);
}

// The page disables the main window's EXIT button while a box is open.
void installSettingsPage(MainWindow &mainWindow, StartupContext &context)
{
    auto *settings = new SettingsPage(context.data, mainWindow.session());
    mainWindow.setPagePanel(MainPage::Settings, settings);
    // The page receives the EXIT button that the main window keeps for the Settings page.
    settings->setExitButton(mainWindow.exitButton(MainPage::Settings));
    settings->setWindows(&mainWindow.windows());
    // The cost caption and the import availability are pushed from the main window whenever they
    // change.
    QObject::connect(&mainWindow, &MainWindow::costCaptionChanged, settings,
                     &SettingsPage::setCostCaption);
    QObject::connect(&mainWindow, &MainWindow::importAvailable, settings,
                     &SettingsPage::setImportEnabled);
}

} // namespace

// Startup::run walks this list in order and calls setProgress only when an entry's value differs
// from the previous one. Entries sharing a value therefore form one step; for example, the four
// entries at 20 give a single setProgress(20). A name is recorded as created only when its factory
// returns non-null. The final entry at 100 has no name or factory and only fills the bar.
QList<StartupWindow> startupWindows()
{
    // Slots with no factory belong to windows not built yet; each takes its
    // factory here when it is.
    return {
        {15, QStringLiteral("TCMData"), createDataModule},
        {15, QStringLiteral("TMainForm"), createMainWindow},
        {15, QStringLiteral("TFormEmailExtras"),
         createWindow<ExtraEmailsDialog, &AppWindows::extraEmails>},
        {15, QStringLiteral("TFormCreditEdit"),
         createSessionWindow<CreditNoteAmendDialog, &AppWindows::creditNoteAmend>},
        {20, QStringLiteral("TformInvoiceReport"), {}},
        {20, QStringLiteral("TformInvoiceReport1"), {}},
        {20, QStringLiteral("TformInvoiceReport2"), {}},
        {20, QStringLiteral("TformInvoiceReport4"), {}},
        {25, QStringLiteral("TFormPrintOut"), createPrintOutDialog},
        {25, QStringLiteral("TFormCreditNote"), {}},
        {25, QStringLiteral("TformCredit"),
         createSessionWindow<CreditNoteDialog, &AppWindows::creditNote>},
        {30, QStringLiteral("TFormTerms"), {}},
        {30, QStringLiteral("TFormEmailOptions"), createDocumentChoiceDialog},
        {30, QStringLiteral("TFormAppointment2"),
         createSessionWindow<NonInvoiceEventDialog, &AppWindows::nonInvoiceEvent>},
        {35, QStringLiteral("TFormSelectEvent"), createEventTypeDialog},
        {35, QStringLiteral("TFormPdfDisplay"), {}},
        {40, QStringLiteral("TFormEventEdit"), createEventEditDialog},
        {40, QStringLiteral("TFormDeleteEvent"),
         createWindow<EventGroupDeleteDialog, &AppWindows::groupDelete>},
        {45, QStringLiteral("TFormBookingHistory"),
         createWindow<BookingHistoryDialog, &AppWindows::bookingHistory>},
        {45, QStringLiteral("TformCustSearch"),
         createWindow<CustomerSearchDialog, &AppWindows::customerSearch>},
        {50, QStringLiteral("TformCustExtras"),
         createWindow<BookingDefaultsDialog, &AppWindows::bookingDefaults>},
        {50, QStringLiteral("TFormColorCombo"), createPaletteDialog},
        {55, QStringLiteral("TformEventLink"), createEventLinkDialog},
        {55, QStringLiteral("TFormResource"), createLocationChooserDialog},
        {60, QStringLiteral("TFormDeleteInvoice"),
         createWindow<InvoiceDeleteDialog, &AppWindows::invoiceDelete>},
        {65, QStringLiteral("TformEditInvoice"), createInvoiceEditDialog},
        {65, QStringLiteral("TFormSearchInvoice"), createInvoiceSearchDialog},
        {70, QStringLiteral("TFormEmailing"), createEmailDialog},
        {70, QStringLiteral("TformCustomer"), createWindow<CustomerDialog, &AppWindows::customer>},
        {75, QStringLiteral("TFormEventInvoice"),
         createSessionWindow<CreateInvoiceDialog, &AppWindows::createInvoice>},
        {75, QStringLiteral("TformEditLateInvoice"),
         createSessionWindow<LatePaymentDialog, &AppWindows::latePayment>},
        {80, QStringLiteral("TformInvoiceSettings"), createInvoiceSettingsDialog},
        {80, QStringLiteral("TFormQRprinting"), createEventsListingPreview},
        {85, QStringLiteral("TAboutBox"), createAboutDialog},
        {90, QStringLiteral("TformAppointment"),
         createSessionWindow<InvoicedEventDialog, &AppWindows::invoicedEvent>},
        {100, QString(), {}},
    };
}

void installMainPages(MainWindow &mainWindow, StartupContext &context)
{
    // Called from createMainWindow before formCreate, so all four panels exist before any later
    // entry of the start-up list runs.
    installAppointmentsPage(mainWindow, context);
    installCustomersPage(mainWindow, context);
    installInvoicesPage(mainWindow, context);
    installSettingsPage(mainWindow, context);
}
