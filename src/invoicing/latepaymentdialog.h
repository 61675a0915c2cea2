#pragma once

#include "invoicing/latepayments.h"
#include "records/invoicerecord.h"

#include <QDialog>

#include <memory>

class DataModule;
class RecordListModel;
class SessionState;
namespace Ui {
class LatePaymentDialog;
}

// "MANAGE INVOICE LATE PAYMENT" for the invoice current in the list when the
// window opens: its facts, its penalty charges (the charges table filtered to
// the invoice) with the charge editor, the payment, the late-payment invoice
// document and leaving the late-payment process.
class LatePaymentDialog : public QDialog
{
    Q_OBJECT
public:
    LatePaymentDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~LatePaymentDialog() override;

    // Fills the window for the current invoice; false, after telling the user,
    // when there is no invoice or no data for it.
    bool prepare();

    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSaveClick();
    void btnUpdateClick();
    void btnEditorCancelClick();
    void cbPaidChange();
    void btnSavePaymentClick();
    void btnCancelPaymentClick();
    void btnCancelLateClick();
    void btnUpdatePdfClick();

    ChargeInput editorInput() const;

signals:
    // Something the invoice list shows was stored.
    void invoiceChanged();

public slots:
    void done(int result) override;

private:
    enum class EditorMode
    {
        Adding,
        Changing
    };
    void showEditor(EditorMode mode, const ChargeInput &input);
    void hideEditor();
    // The window's invoice as stored now.
    InvoiceRecord storedInvoice() const;
    bool showFacts();
    // After a charge was stored: the facts again, CANCEL LATE PAYMENT, the
    // editor hidden and the reminder to rebuild the document.
    void chargesStored(const QString &emptyQueryMessage);
    void setPaymentShown(bool shown);

    std::unique_ptr<Ui::LatePaymentDialog> ui;
    DataModule *cm;
    SessionState *session;
    LatePaymentStore store;
    RecordListModel *chargesModel;
};
