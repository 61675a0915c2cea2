// The invoices page and the windows created at start-up that it opens.
#include "invoicing/invoicespage.h"

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/createinvoicedialog.h"
#include "invoicing/creditnotedialogs.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emaildialog.h"
#include "invoicing/invoicedeletedialog.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/invoicesearchdialog.h"
#include "invoicing/invoicesettingsdialog.h"
#include "invoicing/labelprinting.h"
#include "invoicing/latepaymentdialog.h"
#include "ui/prompt.h"

// The table is given an empty provider before the page's switch widgets are destroyed, so it no
// longer reaches into this page.
InvoicesPage::~InvoicesPage()
{
    // The invoice list's filter reads this page's switches.
    cm->invoices()->setFilterProvider({});
}

// First drops every connection from the previous windows object to this page. Passing null stops
// there, leaving the request connections made by any earlier call. UniqueConnection keeps repeated
// calls from wiring a request twice, so one click opens one window. The closing connectWindows
// call wires the windows that are already held.
void InvoicesPage::setWindows(const AppWindows *startupWindows)
{
    if (windows)
        disconnect(windows, nullptr, this, nullptr);
    windows = startupWindows;
    if (!windows)
        return;
    // Each held signal reruns connectWindows. The wired.add checks there decide which windows get
    // new connections.
    connect(windows, &AppWindows::held, this, &InvoicesPage::connectWindows);
    connect(this, &InvoicesPage::createInvoiceRequested, this, &InvoicesPage::openCreateInvoice,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::editInvoiceRequested, this, &InvoicesPage::openInvoiceEdit,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::deleteInvoiceRequested, this, &InvoicesPage::openInvoiceDelete,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::manageLatePaymentRequested, this, &InvoicesPage::openLatePayment,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::creditNoteRequested, this, &InvoicesPage::openCreditNote,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::settingsRequested, this, &InvoicesPage::openSettings,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::viewRequested, this, &InvoicesPage::viewDocument,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::emailRequested, this, &InvoicesPage::emailInvoice,
            Qt::UniqueConnection);
    connect(this, &InvoicesPage::labelPrintRequested, this, &InvoicesPage::printLabel,
            Qt::UniqueConnection);
    connectWindows();
}

// After a window stored something the list shows, the list is read again and,
// under the "UNPAID" filter, its value added up again.
template <class Window, class Signal>
void InvoicesPage::followChanges(Window *window, Signal changed)
{
    // Both slots are connected to the same signal in this order. With direct connections the list
    // is re-read before the unpaid value is recomputed.
    connect(window, changed, this, &InvoicesPage::refreshInvoices);
    connect(window, changed, this, &InvoicesPage::recomputeUnpaid);
}

// Runs from setWindows and again on every held signal. Each window's connections are made only in
// the branch where wired.add accepts it.
void InvoicesPage::connectWindows()
{
    if (!windows)
        return;
    // Creating an invoice updates the non-invoiced list through uninvoicedChanged. invoiceCreated
    // both shows the new invoice and recomputes the unpaid value.
    if (CreateInvoiceDialog *create = windows->createInvoice; wired.add(create)) {
        connect(create, &CreateInvoiceDialog::uninvoicedChanged, this,
                &InvoicesPage::refreshUninvoiced);
        connect(create, &CreateInvoiceDialog::invoiceCreated, this, &InvoicesPage::showInvoice);
        connect(create, &CreateInvoiceDialog::invoiceCreated, this, &InvoicesPage::recomputeUnpaid);
    }
    if (InvoiceEditDialog *edit = windows->invoiceEdit; wired.add(edit)) {
        followChanges(edit, &InvoiceEditDialog::invoiceUpdated);
        followChanges(edit, &InvoiceEditDialog::latePaymentStarted);
        // A paid invoice's details are no longer changed from the edit window.
        connect(this, &InvoicesPage::currentInvoicePaidChanged, edit,
                &InvoiceEditDialog::setInvoicePaid);
    }
    if (InvoiceDeleteDialog *remove = windows->invoiceDelete; wired.add(remove)) {
        followChanges(remove, &InvoiceDeleteDialog::invoiceDeleted);
        // Events kept after their invoice is deleted can be invoiced again.
        connect(remove, &InvoiceDeleteDialog::invoiceDeleted, this,
                &InvoicesPage::refreshUninvoiced);
    }
    // The late-payment window and both credit-note windows refresh the list and the unpaid value
    // through followChanges, just as the edit and delete windows do.
    if (LatePaymentDialog *late = windows->latePayment; wired.add(late))
        followChanges(late, &LatePaymentDialog::invoiceChanged);
    if (CreditNoteDialog *credit = windows->creditNote; wired.add(credit))
        followChanges(credit, &CreditNoteDialog::invoiceChanged);
    if (CreditNoteAmendDialog *amend = windows->creditNoteAmend; wired.add(amend))
        followChanges(amend, &CreditNoteAmendDialog::invoiceChanged);
    // An invoice found by the search is opened for editing.
    if (InvoiceSearchDialog *search = windows->invoiceSearch; wired.add(search))
        connect(search, &InvoiceSearchDialog::invoiceFound, this,
                &InvoicesPage::editInvoiceRequested);
    // The e-mailing window asks which document with the page's options window.
    EmailDialog *emailing = windows->emailing;
    DocumentChoiceDialog *choice = windows->documentChoice;
    // Both add calls run before the test, so each window is recorded even while the other is still
    // missing. The choice window is handed over once both exist and at least one of them is new.
    const bool newEmailing = wired.add(emailing);
    const bool newChoice = wired.add(choice);
    if (emailing && choice && (newEmailing || newChoice))
        emailing->setChoiceDialog(choice);
}

void InvoicesPage::openCreateInvoice(const QString &barcode)
{
    // Every opener gets its window through requiredWindow, and a null result ends the action. The
    // window is shown modally only when its prepare call returns true.
    auto *create = requiredWindow(windows.data(), &AppWindows::createInvoice, "TFormEventInvoice");
    if (create && create->prepare(barcode))
        Prompts::showModal(create);
}

void InvoicesPage::openInvoiceEdit()
{
    auto *edit = requiredWindow(windows.data(), &AppWindows::invoiceEdit, "TformEditInvoice");
    if (edit && edit->prepare())
        Prompts::showModal(edit);
}

void InvoicesPage::openInvoiceDelete()
{
    auto *remove = requiredWindow(windows.data(), &AppWindows::invoiceDelete, "TFormDeleteInvoice");
    if (remove && remove->prepare())
        Prompts::showModal(remove);
}

void InvoicesPage::openLatePayment()
{
    auto *late = requiredWindow(windows.data(), &AppWindows::latePayment, "TformEditLateInvoice");
    if (late && late->prepare())
        Prompts::showModal(late);
}

void InvoicesPage::openCreditNote()
{
    auto *create = requiredWindow(windows.data(), &AppWindows::creditNote, "TformCredit");
    auto *amend = requiredWindow(windows.data(), &AppWindows::creditNoteAmend, "TFormCreditEdit");
    // A credit note needs both its windows; nothing opens if either is missing.
    if (create && amend)
        openCreditNoteWindow(create, amend, *session, cm);
}

void InvoicesPage::openSettings()
{
    if (auto *settings =
            requiredWindow(windows.data(), &AppWindows::invoiceSettings, "TformInvoiceSettings"))
        settings->showSettings();
}

void InvoicesPage::viewDocument()
{
    if (auto *choice =
            requiredWindow(windows.data(), &AppWindows::documentChoice, "TFormEmailOptions"))
        choice->view(cm, session->invoiceStatusSwitches, session->startDirectory);
}

void InvoicesPage::emailInvoice()
{
    // The list is re-read only after emailCurrentInvoice has returned.
    auto *emailing = requiredWindow(windows.data(), &AppWindows::emailing, "TFormEmailing");
    if (!emailing)
        return;
    emailing->emailCurrentInvoice(cm, *session);
    // Sending marks an undelivered invoice delivered.
    refreshInvoices();
}

void InvoicesPage::printLabel()
{
    // No startup window is needed here. labels is handed on as the label back end and may be null.
    LabelPrinting::printCurrentInvoiceLabel(cm, labels, *session);
}
