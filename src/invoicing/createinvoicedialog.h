#pragma once

#include "invoicing/invoicecreation.h"

#include <QDialog>

#include <memory>

class DataModule;
class RecordListModel;
class SessionState;
namespace Ui {
class CreateInvoiceDialog;
}

// "EVENT INVOICING" (TFormEventInvoice): raises the invoice of one event
// group. prepare() gathers the group and fills the window; CREATE checks the
// input, stores the invoice with its counter and events and writes its PDF;
// CANCEL stores nothing. While the window is prepared or open the invoices
// page's current-invoice reactions stay quiet (invoicesPageOpen is off).
class CreateInvoiceDialog : public QDialog
{
    Q_OBJECT
public:
    CreateInvoiceDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~CreateInvoiceDialog() override;

    // Gathers the group of the barcode and fills the window with its defaults;
    // on failure shows the message and returns false (the window is not to be
    // opened).
    bool prepare(const QString &barcode);

    InvoiceCreation::Input input() const;

    void btnCreateInvoiceClick();
    void btnCancelEventInvFormClick();
    void invoicedateChange(const QDate &date);
    void cbDelInvoiceClick();
    void eventInvPaidChange(int index);

    // Closing the window any other way (Escape, the frame) is a CANCEL.
    void reject() override;

signals:
    // The invoice stored, by its key (InvID).
    void invoiceCreated(qint64 id);
    // The not-invoiced list is to be read again (after CREATE and CANCEL).
    void uninvoicedChanged();

private:
    void failPreparing(const QString &message);
    void resetInputs();
    void finish();

    std::unique_ptr<Ui::CreateInvoiceDialog> ui;
    DataModule *cm;
    SessionState *flags;
    RecordListModel *related;
    InvoiceCreation::EventGroup group;
    int paymentTerm = 0;
};
