/*
 * Two windows for credit notes on the invoice current in the invoice list, and the function that
 * picks between them. Each prepare() checks that invoice, keeps its id so later work stays on it,
 * and fills the facts. The create window credits it in full or in part; the amend window rewrites
 * the credit note file or reverses the credit after a confirmation. Work goes through each
 * window's notes member, and every way a window finishes closes the details query that showFacts
 * opened.
 */
#include "invoicing/creditnotedialogs.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "documents/documentdata.h"
#include "invoicing/invoicecursor.h"
#include "invoicing/latepayments.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"
#include "ui_creditnoteamenddialog.h"
#include "ui_creditnotedialog.h"

namespace {

// The facts both windows show: the invoice's dates, number and cost from the
// invoice, its customer from the joined invoice query.
template <class Form> void showFacts(Form &ui, DataModule *data, const InvoiceRecord &invoice)
{
    // The details query is reopened for this invoice's number each time and closed again when
    // either window finishes.
    NamedQuery *q = data->invoiceDetails();
    q->close();
    q->setParam(QStringLiteral("jk"), invoice.number);
    QString customer;
    if (q->open() && !q->isEmpty()) {
        // Numbers need not be unique: this invoice's row.
        if (!q->locate(QStringLiteral("InvID"), invoice.id))
            q->last();
        customer = q->field(QStringLiteral("businessname")).toString();
    }
    ValueLabels::show(ui.lblInvDate, DocumentText::date(invoice.date));
    ValueLabels::show(ui.lblInvNumber, invoice.number);
    ValueLabels::show(ui.lblOverdueDate, DocumentText::date(invoice.overdueDate));
    ValueLabels::show(ui.lblCustomer, customer);
    ValueLabels::show(ui.lblCost, invoice.costTotal.formatted());
}

constexpr int CreditSwitch = 7; // "CREDIT": credited invoices only

} // namespace

CreditNoteDialog::CreditNoteDialog(DataModule *data, SessionState *session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CreditNoteDialog>()), cm(data), notes(data, session)
{
    ui->setupUi(this);
    connect(ui->cbPartly, &QComboBox::currentIndexChanged, this, &CreditNoteDialog::cbPartlyChange);
    connect(ui->btnUpdatePdf, &QPushButton::clicked, this, &CreditNoteDialog::btnUpdatePdfClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows accept and reject alike, so the query is closed however the window ends.
    connect(this, &QDialog::finished, this, [this] { cm->invoiceDetails()->close(); });
}

CreditNoteDialog::~CreditNoteDialog() = default;

bool CreditNoteDialog::prepare()
{
    // Asked with the credit switch off, whatever the list shows; any route other than NoInvoices
    // or Create is reported as AlreadyPaid.
    const CreditRoute route = CreditNotes::route(*cm->invoices(), false);
    if (route == CreditRoute::NoInvoices) {
        Prompts::error(CreditNoteText::NoInvoices);
        return false;
    }
    if (route != CreditRoute::Create) {
        Prompts::error(CreditNoteText::AlreadyPaid);
        return false;
    }
    // The window works on this invoice, whatever the list shows after it.
    invoiceId = InvoiceCursor::currentId(*cm->invoices());
    showFacts(*ui, cm, InvoiceCursor(*cm, invoiceId).record());
    ui->dateCredit->setDate(Clock::today());
    ui->cbPartly->setCurrentIndex(0);
    ui->edAmount->setText(LatePayments::amountText(Money()));
    // Called directly because setCurrentIndex(0) emits no change when the combo already shows
    // index 0, which would leave the amount visible.
    cbPartlyChange();
    return true;
}

CreditInput CreditNoteDialog::input() const
{
    return {ui->dateCredit->date(), ui->cbPartly->currentIndex() == 1, ui->edAmount->text()};
}

void CreditNoteDialog::cbPartlyChange()
{
    const bool partly = ui->cbPartly->currentIndex() == 1;
    ui->lblAmount->setVisible(partly);
    ui->edAmount->setVisible(partly);
}

void CreditNoteDialog::btnUpdatePdfClick()
{
    const CreditInput in = input();
    // A part payment out of range is told and left to be corrected; an amount
    // that is no amount fails the credit as any other failure does.
    const Outcome checked = notes.checkPartPayment(invoiceId, in);
    if (!checked && checked.message() != CreditNoteText::CreateFailed) {
        Prompts::error(checked.message());
        ui->edAmount->setFocus();
        return;
    }
    // Also reached after a check that failed with CreateFailed; the message shown is then the one
    // create returns.
    const Outcome credited = notes.create(invoiceId, in);
    if (!credited)
        Prompts::error(credited.message());
    // invoiceChanged goes out on success and on a CreditedWithoutFile outcome; other failures emit
    // nothing, yet the window closes in every case.
    if (credited || credited.message() == CreditNoteText::CreditedWithoutFile)
        emit invoiceChanged();
    accept();
}

CreditNoteAmendDialog::CreditNoteAmendDialog(DataModule *data, SessionState *session,
                                             QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CreditNoteAmendDialog>()), cm(data),
      notes(data, session)
{
    ui->setupUi(this);
    // Designer files keep only "\n" in texts: the notes carry "\r\n".
    ui->lblRevertNote->setText(QStringLiteral(
        "Tick the box ONLY if you\r\nwish to cancel this credit\r\nnote and revert to unpaid"));
    ui->lblReissueNote->setText(
        QStringLiteral("Click UPDATE PDF to recreate \r\njust the credit note file"));
    connect(ui->cbRevert, &QCheckBox::toggled, this, &CreditNoteAmendDialog::cbRevertChange);
    connect(ui->btnUpdatePdf, &QPushButton::clicked, this,
            &CreditNoteAmendDialog::btnUpdatePdfClick);
    connect(ui->btnRevert, &QPushButton::clicked, this, &CreditNoteAmendDialog::btnRevertClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { cm->invoiceDetails()->close(); });
}

CreditNoteAmendDialog::~CreditNoteAmendDialog() = default;

bool CreditNoteAmendDialog::prepare()
{
    Table *invoices = cm->invoices();
    // With the credit switch on, only an empty list stops here; the current row's InvCancelledYN
    // then decides whether there is a credit note to amend.
    if (CreditNotes::route(*invoices, true) == CreditRoute::NoInvoices) {
        Prompts::error(CreditNoteText::NoInvoices);
        return false;
    }
    if (!invoices->field(QStringLiteral("InvCancelledYN")).toBool()) {
        Prompts::error(CreditNoteText::NotCredited);
        return false;
    }
    invoiceId = InvoiceCursor::currentId(*invoices);
    showFacts(*ui, cm, InvoiceCursor(*cm, invoiceId).record());
    ui->cbRevert->setChecked(false);
    // Synced directly since setChecked(false) emits toggled only on a change; exactly one of the
    // revert and update buttons shows.
    cbRevertChange();
    return true;
}

void CreditNoteAmendDialog::cbRevertChange()
{
    const bool revert = ui->cbRevert->isChecked();
    ui->btnRevert->setVisible(revert);
    ui->btnUpdatePdf->setVisible(!revert);
}

void CreditNoteAmendDialog::btnUpdatePdfClick()
{
    const Outcome written = notes.reissue(invoiceId);
    if (!written)
        Prompts::error(written.message());
    // The window closes even when reissuing failed, and no invoiceChanged is emitted for a
    // rewritten file.
    accept();
}

void CreditNoteAmendDialog::btnRevertClick()
{
    // Declining keeps the window open with nothing changed.
    if (!Prompts::confirm(CreditNoteText::ConfirmReverse))
        return;
    const Outcome reversed = notes.reverse(invoiceId);
    if (!reversed)
        Prompts::error(reversed.message());
    // A FileDeleteFailed outcome still emits invoiceChanged, unlike other failures; the window
    // closes either way.
    if (reversed || reversed.message() == CreditNoteText::FileDeleteFailed)
        emit invoiceChanged();
    accept();
}

int openCreditNoteWindow(CreditNoteDialog *create, CreditNoteAmendDialog *amend,
                         const SessionState &session, DataModule *data)
{
    // The route follows the list's CREDIT switch; Create and Amend are checked again by each
    // window's prepare, and a window whose prepare fails is not shown.
    switch (CreditNotes::route(*data->invoices(), session.invoiceStatusSwitches[CreditSwitch])) {
    case CreditRoute::NoInvoices:
        Prompts::error(CreditNoteText::NoInvoices);
        return QDialog::Rejected;
    case CreditRoute::AlreadyPaid:
        Prompts::error(CreditNoteText::AlreadyPaid);
        return QDialog::Rejected;
    case CreditRoute::Create:
        return create->prepare() ? Prompts::showModal(create) : int(QDialog::Rejected);
    case CreditRoute::Amend:
        return amend->prepare() ? Prompts::showModal(amend) : int(QDialog::Rejected);
    }
    // Reached only for a route value outside the four cases.
    return QDialog::Rejected;
}
