#include "startupwindows.h"

#include "clock.h"
#include "customerpage.h"
#include "formcolorcombo.h"
#include "plannerpage.h"
#include "prompt.h"
#include "settingspage.h"
#include "taboutbox.h"
#include "tcmdata.h"
#include "tformbookinghistory.h"
#include "tformcustextras.h"
#include "tformcustomer.h"
#include "tformcustsearch.h"
#include "tformemailextras.h"
#include "tformprintout.h"
#include "tformqrprinting.h"
#include "tformresource.h"

#include <QAbstractButton>
#include <QDialog>

namespace {

QObject *createDataModule(StartupContext &context)
{
    context.data = new TCMData(context.dataDirectory);
    return context.data;
}

QObject *createMainForm(StartupContext &context)
{
    context.mainForm = new TMainForm(context.data, context.environment);
    installMainPages(*context.mainForm, context);
    context.mainForm->formCreate();
    return context.mainForm;
}

QObject *createAboutBox(StartupContext &context)
{
    const QString system = context.environment.operatingSystemName
                               ? context.environment.operatingSystemName()
                               : QString();
    return new TAboutBox(context.mainForm->flags()->defaultdirectory, system, context.mainForm);
}

// A window of the data module, owned by the main window.
template <class Window> QObject *createWindow(StartupContext &context)
{
    return new Window(context.data, context.mainForm);
}

QObject *createFormResource(StartupContext &context)
{
    TMainForm *main = context.mainForm;
    auto *chooser = new TFormResource(context.data->TableResource, main->flags(), main);
    if (auto *planner = qobject_cast<PlannerPage *>(main->pagePanel(MainPage::Appointments)))
        QObject::connect(chooser, &TFormResource::resourceSelected, planner,
                         [planner](int, const QString &name) {
                             planner->setTitle(PlannerView::resourceTitle(name));
                         });
    return chooser;
}

// The appointment print-out, opened by the planner's PRINT. It prints through
// the events listing, which is created later and found through the main window.
QObject *createFormPrintOut(StartupContext &context)
{
    TMainForm *main = context.mainForm;
    auto *printOut = new TFormPrintOut(
        context.data, main->flags(),
        [main] {
            return main->registeredWindow<TFormQRprinting>(QStringLiteral("TFormQRprinting"));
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
    return new TFormQRprinting(context.mainForm);
}

// The Appointments Editor page and the steps the main window runs for it.
void installAppointmentsPage(TMainForm &mainForm, StartupContext &context)
{
    auto *planner = new PlannerPage(context.data->PlannerTable, context.data->connectionName(),
                                    mainForm.flags());
    mainForm.setPagePanel(MainPage::Appointments, planner);
    TMainForm::Hooks &hooks = mainForm.hooks();
    hooks.plannerStart = [planner] {
        planner->showDay(Clock::today());
    };
    hooks.plannerHoursSet = [planner](const PlannerHours &hours) {
        planner->setWorkingHours(hours.startHour, hours.endHour);
    };
    hooks.chooseLocation = [&mainForm] {
        auto *chooser = mainForm.registeredWindow<TFormResource>(QStringLiteral("TFormResource"));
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
    auto *palette = new TFormColorCombo(context.startDirectory, context.mainForm);
    if (auto *page = qobject_cast<SettingsPage *>(context.mainForm->pagePanel(MainPage::Settings)))
        page->setPaletteWindow(palette);
    return palette;
}

// The Application Settings page, with the main window's EXIT button it
// disables while a box is open.
void installSettingsPage(TMainForm &mainForm, StartupContext &context)
{
    auto *page = new SettingsPage(context.data, mainForm.flags());
    mainForm.setPagePanel(MainPage::Settings, page);
    page->setExitButton(mainForm.findChild<QAbstractButton *>(QStringLiteral("btnSettingsExit")));
    mainForm.hooks().setCostCaption = [page](const QString &caption) {
        page->setCostCaption(caption);
    };
    mainForm.hooks().importEnabled = [page](bool enabled) {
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
        {15, QStringLiteral("TFormEmailExtras"), createWindow<TFormEmailExtras>},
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
        {45, QStringLiteral("TFormBookingHistory"), createWindow<TFormBookingHistory>},
        {45, QStringLiteral("TformCustSearch"), createWindow<TformCustSearch>},
        {50, QStringLiteral("TformCustExtras"), createWindow<TformCustExtras>},
        {50, QStringLiteral("TFormColorCombo"), createColorCombo},
        {55, QStringLiteral("TformEventLink"), {}},
        {55, QStringLiteral("TFormResource"), createFormResource},
        {60, QStringLiteral("TFormDeleteInvoice"), {}},
        {65, QStringLiteral("TformEditInvoice"), {}},
        {65, QStringLiteral("TFormSearchInvoice"), {}},
        {70, QStringLiteral("TFormEmailing"), {}},
        {70, QStringLiteral("TformCustomer"), createWindow<TformCustomer>},
        {75, QStringLiteral("TFormEventInvoice"), {}},
        {75, QStringLiteral("TformEditLateInvoice"), {}},
        {80, QStringLiteral("TformInvoiceSettings"), {}},
        {80, QStringLiteral("TFormQRprinting"), createFormQRprinting},
        {85, QStringLiteral("TAboutBox"), createAboutBox},
        {90, QStringLiteral("TformAppointment"), {}},
        {100, QString(), {}},
    };
}

void installMainPages(TMainForm &mainForm, StartupContext &context)
{
    installAppointmentsPage(mainForm, context);

    auto *customers = new CustomerPage(context.data);
    customers->setWindowLookup(
        [&mainForm](const QString &name) { return mainForm.registeredWindow<QDialog>(name); });
    mainForm.setPagePanel(MainPage::Customers, customers);
    mainForm.hooks().customersEntered = [customers] {
        customers->pageEntered();
    };

    installSettingsPage(mainForm, context);

    // Each working page installs its content and navigation hooks here:
    //   mainForm.setPagePanel(MainPage::Appointments, <planner page>);
    //   mainForm.hooks().chooseLocation = ...;
    //   mainForm.setPagePanel(MainPage::Customers, <customer page>);
    //   mainForm.setPagePanel(MainPage::Invoices, <invoice lists page>);
    //   mainForm.setPagePanel(MainPage::Settings, <settings page>);
}
