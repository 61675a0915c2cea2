#pragma once

#include "invoicing/invoiceeditor.h"

#include <QDialog>

#include <memory>

class DataModule;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;
class SessionState;
namespace Ui {
class InvoiceEditDialog;
}

// "EDIT INVOICE DETAILS": the delivery, payment and reminder state of the
// current invoice, its charges and discount. UPDATE PDF stores the changes
// and renews the invoice's document (a paid invoice's document only); the clear buttons store at
// once; INITIATE LATE PAYMENT puts the invoice under the late-payment process.
class InvoiceEditDialog : public QDialog
{
    Q_OBJECT
public:
    InvoiceEditDialog(DataModule *data, SessionState *session, const QString &startDirectory,
                      QWidget *parent = nullptr);
    ~InvoiceEditDialog() override;

    // Fills the window for the current invoice of the list; on failure shows
    // the message and returns false. Shown with Prompts::showModal after.
    bool prepare();
    // INITIATE LATE PAYMENT is off while a paid invoice is current; UPDATE PDF
    // then writes the paid invoice's document again without storing anything.
    void setInvoicePaid(bool paid);

    InvoiceEditInput input() const;

    void panel1yesnoChange();
    void panel2yesnoChange();
    void panel3yesnoChange();
    void panel4yesnoChange();
    void panel5yesnoChange();
    // The add buttons arm a row (its box shows) or disarm it.
    void btnSaveAmountClick();
    void btnSavePercentClick();
    void btnSaveLetterClick();
    void btnSaveDiscountClick();
    void btnclearamountClick();
    void btnclearpercentClick();
    void btnclearchargesClick();
    void btncleardiscountClick();
    void btnUpdateInvoiceClick();
    void btnLatePaymentClick();
    void btnCancelEditInvFormClick();

    // Closing without UPDATE PDF; tells the list when a clear button stored
    // something meanwhile.
    void reject() override;

signals:
    // The invoice was stored: the list reads it again.
    void invoiceUpdated();
    void latePaymentStarted();

private:
    struct Line
    {
        QComboBox *choice;
        QWidget *panel;
        QDateEdit *date;
        QComboBox *method; // nullptr for the two reminders without a method
    };
    struct Row
    {
        QLineEdit *box;
        QCheckBox *armed;
    };

    void showFacts(const InvoiceEditFacts &facts);
    void showInput(const InvoiceEditInput &in);
    static StatusLine lineInput(const Line &line);
    static ChargeRow rowInput(const Row &row);
    void panelChange(int line);
    void toggleRow(int row);
    void clearAmount(InvoiceEditing::Clear which);

    std::unique_ptr<Ui::InvoiceEditDialog> ui;
    InvoiceEditor editor;
    Line lines[5];
    Row rows[4];
    bool clearedSinceOpening = false;
    bool paidInvoice = false; // as stored when the window opened
};
