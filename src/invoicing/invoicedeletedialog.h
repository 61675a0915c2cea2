#pragma once

#include <QDialog>

#include <memory>

class DataModule;
namespace Ui {
class InvoiceDeleteDialog;
}

// "INVOICE DELETE" (TFormDeleteInvoice): deletes the invoice current in the
// invoices table when the window is prepared (held by its key) with its events, or returns the
// events to the not-invoiced list. The choice stays for the next opening.
class InvoiceDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InvoiceDeleteDialog(DataModule *data, QWidget *parent = nullptr);
    ~InvoiceDeleteDialog() override;

    // False, after saying so, when there is no invoice to delete.
    bool prepare();

    // DELETE.
    void btnUpdateInvSettingsClick();

signals:
    void invoiceDeleted(bool eventsReturned);

private:
    std::unique_ptr<Ui::InvoiceDeleteDialog> ui;
    DataModule *cm;
    qint64 key = 0; // InvID of the invoice to delete
};
