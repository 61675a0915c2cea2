/*
 * This window asks whether deleting the list's current invoice should also delete its events or
 * return them, then hands the work to InvoiceDeletion with the key taken in prepare(). prepare()
 * must succeed before DELETE so key names the invoice. A failed deletion shows its message and
 * closes the window as rejected. A successful one emits invoiceDeleted and accepts.
 */
#include "invoicing/invoicedeletedialog.h"

#include "data/datamodule.h"
#include "invoicing/invoicedeletion.h"
#include "ui/prompt.h"
#include "ui_invoicedeletedialog.h"

InvoiceDeleteDialog::InvoiceDeleteDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InvoiceDeleteDialog>()), cm(data)
{
    ui->setupUi(this);
    // Designer files keep only "\n" in texts.
    ui->lblDeleteText->setText(QStringLiteral("Select the option below to \r\nchoose between "
                                              "removing\r\nall of the associated events \r\nor "
                                              "just deleting the invoice"));
    ui->lblWarning->setText(QStringLiteral("NOTE: DELETING EVENTS OR\r\nAN INVOICE IS PERMANENT"));
    connect(ui->btnDelete, &QPushButton::clicked, this,
            &InvoiceDeleteDialog::btnUpdateInvSettingsClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

InvoiceDeleteDialog::~InvoiceDeleteDialog() = default;

bool InvoiceDeleteDialog::prepare()
{
    Table *invoices = cm->invoices();
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(InvoiceDeletion::NoInvoices);
        return false;
    }
    // DELETE removes the invoice current now, by its key.
    key = invoices->field(QStringLiteral("InvID")).toLongLong();
    // The choice of the last opening stays selected.
    ui->btnCancel->setFocus(Qt::OtherFocusReason);
    return true;
}

void InvoiceDeleteDialog::btnUpdateInvSettingsClick()
{
    // Answering No closes the whole window, not just the question.
    if (!Prompts::confirm(InvoiceDeletion::Question)) {
        reject();
        return;
    }
    // The just-invoice option returns the events to the non-invoiced list; the same flag goes out
    // with invoiceDeleted so the receiver knows which path ran.
    const bool returning = ui->rbJustInvoice->isChecked();
    const Outcome deleted = InvoiceDeletion::deleteInvoice(
        *cm, key,
        returning ? InvoiceDeletion::Mode::ReturnEvents : InvoiceDeletion::Mode::DeleteEvents);
    if (!deleted) {
        Prompts::error(deleted.message());
        reject();
        return;
    }
    emit invoiceDeleted(returning);
    accept();
}
