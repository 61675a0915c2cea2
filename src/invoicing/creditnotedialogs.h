#pragma once

#include "invoicing/creditnotes.h"

#include <QDialog>

#include <memory>

class DataModule;
class SessionState;
namespace Ui {
class CreditNoteDialog;
class CreditNoteAmendDialog;
} // namespace Ui

// "CREDIT NOTE": credits the invoice current in the list when the window opens
// (an unpaid one) on a date, with or without a part payment, and writes its
// credit-note file.
class CreditNoteDialog : public QDialog
{
    Q_OBJECT
public:
    CreditNoteDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~CreditNoteDialog() override;

    // Fills the window for the current invoice; false, after telling the
    // user, when there is no invoice or it is already paid.
    bool prepare();

    CreditInput input() const;
    void cbPartlyChange();
    void btnUpdatePdfClick();

signals:
    void invoiceChanged();

private:
    std::unique_ptr<Ui::CreditNoteDialog> ui;
    DataModule *cm;
    CreditNotes notes;
    qint64 invoiceId = 0; // the invoice the window was opened for
};

// "AMEND CREDIT NOTE": re-issues the credit-note file of the credited invoice
// current in the list when the window opens, or reverts the credit.
class CreditNoteAmendDialog : public QDialog
{
    Q_OBJECT
public:
    CreditNoteAmendDialog(DataModule *data, SessionState *session, QWidget *parent = nullptr);
    ~CreditNoteAmendDialog() override;

    // Fills the window for the current invoice; false, after telling the
    // user, when there is no invoice or it has no credit note.
    bool prepare();

    void cbRevertChange();
    void btnUpdatePdfClick();
    void btnRevertClick();

signals:
    void invoiceChanged();

private:
    std::unique_ptr<Ui::CreditNoteAmendDialog> ui;
    DataModule *cm;
    CreditNotes notes;
    qint64 invoiceId = 0; // the invoice the window was opened for
};

// "&CREDIT NOTE" of the invoice list: the credit-note window for an unpaid
// invoice, the amendment window for a paid one while the list shows credited
// invoices (the session's "CREDIT" switch), otherwise the message why not.
// Returns the window's result, or QDialog::Rejected when none was shown.
int openCreditNoteWindow(CreditNoteDialog *create, CreditNoteAmendDialog *amend,
                         const SessionState &session, DataModule *data);
