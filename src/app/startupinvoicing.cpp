/*
 * Builds the Invoices page and the invoicing windows its buttons open. installInvoicesPage creates
 * the page, gives it the main window's window set and registers it as the Invoices panel. It then
 * turns each page request into a lambda that fetches the needed window from its slot with
 * requiredWindow at request time, connects that window's change signals back to the page, prepares
 * it and shows it. Because the fetch happens per request, windows created later in the start-up
 * list are found; a null result ends the request there. The create functions put their window into
 * the set through held and return it.
 */
#include "app/startupinvoicing.h"

#include "app/mainwindow.h"
#include "app/startupwindows.h"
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
#include "invoicing/labelprinting.h"
#include "invoicing/latepaymentdialog.h"
#include "ui/prompt.h"

namespace StartupInvoicing {

namespace {

// Null when the Invoices panel is absent or of another type; callers then skip the page
// connections.
InvoicesPage *invoicesPage(MainWindow *mainWindow)
{
    return qobject_cast<InvoicesPage *>(mainWindow->pagePanel(MainPage::Invoices));
}

// Stores the window through a pointer to member and returns it unchanged. For example,
// held(context, &AppWindows::emailing, w) sets windows().emailing to w and returns w.
template <class Window>
Window *held(StartupContext &context, QPointer<Window> AppWindows::*slot, Window *window)
{
    context.mainWindow->windows().*slot = window;
    return window;
}

// After a window stored something the list shows, the list is read again and,
// under the "UNPAID" filter, its value added up again.
template <class Window, class Signal>
void followChanges(Window *window, Signal changed, InvoicesPage *page)
{
    // Qt::UniqueConnection refuses a second identical connection. followChanges runs again on
    // every request, so without it one change would trigger one extra refresh and recompute per
    // earlier request.
    QObject::connect(window, changed, page, &InvoicesPage::refreshInvoices, Qt::UniqueConnection);
    QObject::connect(window, changed, page, &InvoicesPage::recomputeUnpaid, Qt::UniqueConnection);
}

// The windows that act on the page's current invoice are created after the
// page, so each is found in its slot when the page asks for it.
void connectInvoiceWindows(MainWindow *main, InvoicesPage *page, DataModule *data,
                           SessionState *session)
{
    AppWindows *windows = &main->windows();
    QObject::connect(
        page, &InvoicesPage::createInvoiceRequested, page, [windows, page](const QString &code) {
            // Fetched anew on each request, so a window created after this connection was made is
            // still found; the unique connections below stay single across repeated requests for
            // the same reason.
            auto *create = requiredWindow(windows, &AppWindows::createInvoice, "TFormEventInvoice");
            if (!create)
                return;
            QObject::connect(create, &CreateInvoiceDialog::uninvoicedChanged, page,
                             &InvoicesPage::refreshUninvoiced, Qt::UniqueConnection);
            QObject::connect(create, &CreateInvoiceDialog::invoiceCreated, page,
                             &InvoicesPage::showInvoice, Qt::UniqueConnection);
            QObject::connect(create, &CreateInvoiceDialog::invoiceCreated, page,
                             &InvoicesPage::recomputeUnpaid, Qt::UniqueConnection);
            // The window is shown only when prepare accepts the given code; otherwise the request
            // ends silently here.
            if (create->prepare(code))
                Prompts::showModal(create);
        });
    QObject::connect(page, &InvoicesPage::editInvoiceRequested, page, [windows, page] {
        auto *edit = requiredWindow(windows, &AppWindows::invoiceEdit, "TformEditInvoice");
        if (!edit)
            return;
        followChanges(edit, &InvoiceEditDialog::invoiceUpdated, page);
        followChanges(edit, &InvoiceEditDialog::latePaymentStarted, page);
        if (edit->prepare())
            Prompts::showModal(edit);
    });
    // A paid invoice's details are no longer changed from the edit window.
    QObject::connect(page, &InvoicesPage::currentInvoicePaidChanged, page, [windows](bool paid) {
        // The slot is a QPointer, so it reads null when the edit window was never stored or has
        // been destroyed, and the paid state is then not passed on.
        if (InvoiceEditDialog *edit = windows->invoiceEdit)
            edit->setInvoicePaid(paid);
    });
    QObject::connect(page, &InvoicesPage::deleteInvoiceRequested, page, [windows, page] {
        // Deletion follows the same fetch, connect, prepare and show order as editing.
        auto *remove = requiredWindow(windows, &AppWindows::invoiceDelete, "TFormDeleteInvoice");
        if (!remove)
            return;
        followChanges(remove, &InvoiceDeleteDialog::invoiceDeleted, page);
        // Events kept after their invoice is deleted can be invoiced again.
        QObject::connect(remove, &InvoiceDeleteDialog::invoiceDeleted, page,
                         &InvoicesPage::refreshUninvoiced, Qt::UniqueConnection);
        if (remove->prepare())
            Prompts::showModal(remove);
    });
    QObject::connect(page, &InvoicesPage::manageLatePaymentRequested, page, [windows, page] {
        // Late-payment changes refresh the list and the unpaid total through followChanges.
        auto *late = requiredWindow(windows, &AppWindows::latePayment, "TformEditLateInvoice");
        if (!late)
            return;
        followChanges(late, &LatePaymentDialog::invoiceChanged, page);
        if (late->prepare())
            Prompts::showModal(late);
    });
    QObject::connect(
        page, &InvoicesPage::creditNoteRequested, page, [windows, page, data, session] {
            auto *create = requiredWindow(windows, &AppWindows::creditNote, "TformCredit");
            auto *amend = requiredWindow(windows, &AppWindows::creditNoteAmend, "TFormCreditEdit");
            // Both credit windows must exist; if either is missing, neither is connected nor
            // opened.
            if (!create || !amend)
                return;
            followChanges(create, &CreditNoteDialog::invoiceChanged, page);
            followChanges(amend, &CreditNoteAmendDialog::invoiceChanged, page);
            // The session is dereferenced at request time, so the session pointer captured here
            // must still be valid when the request comes.
            openCreditNoteWindow(create, amend, *session, data);
        });
}

} // namespace

void installInvoicesPage(MainWindow &mainWindow, StartupContext &context)
{
    MainWindow *main = &mainWindow;
    DataModule *data = context.data;
    SessionState *session = mainWindow.session();
    auto *page = new InvoicesPage(data, session);
    page->setWindows(&mainWindow.windows());
    mainWindow.setPagePanel(MainPage::Invoices, page);
    // pageOpening runs each time the main window announces that the Invoices page is opening.
    QObject::connect(main, &MainWindow::invoicesPageOpening, page, &InvoicesPage::pageOpening);
    QObject::connect(main, &MainWindow::labelPrintAvailable, page,
                     &InvoicesPage::setLabelPrintAvailable);

    QObject::connect(page, &InvoicesPage::settingsRequested, page, [main] {
        // The settings window is looked up at each click, so it may be created after this
        // connection.
        if (auto *settings = requiredWindow(&main->windows(), &AppWindows::invoiceSettings,
                                            "TformInvoiceSettings"))
            settings->showSettings();
    });
    // The start directory is copied into the lambda by value, so the viewing request holds no
    // reference to the context.
    const QString start = context.startDirectory;
    QObject::connect(page, &InvoicesPage::viewRequested, page, [main, data, session, start] {
        // The viewer receives the session's invoice status switches as they stand at the moment of
        // the request.
        if (auto *choice =
                requiredWindow(&main->windows(), &AppWindows::documentChoice, "TFormEmailOptions"))
            choice->view(data, session->invoiceStatusSwitches, start);
    });
    QObject::connect(page, &InvoicesPage::emailRequested, page, [main, data, session, page] {
        auto *emailing = requiredWindow(&main->windows(), &AppWindows::emailing, "TFormEmailing");
        if (!emailing)
            return;
        // The window is fetched, then the current invoice is sent with the session as it stands
        // now.
        emailing->emailCurrentInvoice(data, *session);
        // Sending marks an undelivered invoice delivered.
        page->refreshInvoices();
    });
    QObject::connect(page, &InvoicesPage::labelPrintRequested, page, [main, data, session] {
        // No window lookup here: the label goes straight to printing through the main window's
        // label backend, read at each request.
        LabelPrinting::printCurrentInvoiceLabel(data, main->labelBackend(), *session);
    });
    // The requests that open the invoice creation, editing, deletion, late-payment and credit
    // windows are wired last, once the page is in place.
    connectInvoiceWindows(main, page, data, session);
}

QObject *createEmailOptions(StartupContext &context)
{
    // createEmailing reads this slot, so the e-mailing window gets its choice dialog only if this
    // factory ran before it.
    return held(context, &AppWindows::documentChoice, new DocumentChoiceDialog(context.mainWindow));
}

QObject *createSearchInvoice(StartupContext &context)
{
    auto *search = new InvoiceSearchDialog(context.data->invoices(), context.mainWindow);
    // A found invoice raises the page's edit request. Without an Invoices page the search is
    // created with no follow-up.
    if (InvoicesPage *page = invoicesPage(context.mainWindow))
        QObject::connect(search, &InvoiceSearchDialog::invoiceFound, page,
                         &InvoicesPage::editInvoiceRequested);
    return held(context, &AppWindows::invoiceSearch, search);
}

QObject *createEmailing(StartupContext &context)
{
    auto *emailing = new EmailDialog(context.mainWindow);
    // The slot is a QPointer, so it is null when the options window is not stored yet, and then no
    // choice dialog is set.
    if (DocumentChoiceDialog *choice = context.mainWindow->windows().documentChoice)
        emailing->setChoiceDialog(choice);
    return held(context, &AppWindows::emailing, emailing);
}

QObject *createInvoiceSettings(StartupContext &context)
{
    // The settings window gets the start directory along with the data module.
    return held(
        context, &AppWindows::invoiceSettings,
        new InvoiceSettingsDialog(context.data, context.startDirectory, context.mainWindow));
}

} // namespace StartupInvoicing
