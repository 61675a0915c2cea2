#pragma once

#include <QDialog>

#include <memory>

class Table;

namespace Ui {
class InvoiceSearchDialog;
}

// "INVOICE SEARCH": finds an invoice in the invoice list by its number or its
// barcode, exactly and with case, among the invoices the filter in force
// shows. A found invoice becomes the list's current invoice and invoiceFound()
// is emitted (the edit window opens on it); the window then closes.
class InvoiceSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit InvoiceSearchDialog(Table *invoices, QWidget *parent = nullptr);
    ~InvoiceSearchDialog() override;

    // The number box shown with "0", the barcode box emptied and hidden, the
    // choice on "INVOICE NUMBER".
    void reset();
    void rgSearchSelectChange();
    void btnUpdateInvoiceClick();
    void btnCancelClick();

signals:
    void invoiceFound();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::InvoiceSearchDialog> ui;
    Table *invoices;
};
