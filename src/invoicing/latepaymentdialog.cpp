/*
 * Runs the late-payment window for one invoice. prepare() fixes the invoice id in the
 * LatePaymentStore, fills the facts from the invoice-details query and sets the controls by the
 * paid state; it must succeed before the window is used. The editor, payment and cancel buttons
 * collect input, check it with the LatePayments helpers and hand it to the store, which writes by
 * key. After a write the window emits invoiceChanged() and reads the facts again. The grid shows
 * the filtered lateCharges() table through a RecordListModel, and done() turns that filter off and
 * closes the query on each way out.
 */
#include "invoicing/latepaymentdialog.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "documents/documentdata.h"
#include "invoicing/documentbuilder.h"
#include "invoicing/invoicecursor.h"
#include "settings/settingsstore.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"
#include "ui/valuelabel.h"
#include "ui_latepaymentdialog.h"

#include <QHeaderView>

namespace {

// A null field gives an empty cell rather than the text of an invalid date.
QString dateText(const QVariant &value)
{
    return value.isNull() ? QString() : DocumentText::date(value.toDate());
}

// The field holds a raw money count, which is turned into a Money and formatted for display.
QString moneyText(const QVariant &value)
{
    return Money::fromCount(value.toLongLong()).formatted();
}

} // namespace

LatePaymentDialog::LatePaymentDialog(DataModule *data, SessionState *state, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LatePaymentDialog>()), cm(data), session(state),
      store(data), chargesModel(new RecordListModel(data->lateCharges(), this))
{
    ui->setupUi(this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Each column gives its heading, the field it shows, its alignment and the formatter that
    // turns the raw field into text; dates sit left and the fee sits right.
    chargesModel->setColumns({
        {QStringLiteral("Date"), QStringLiteral("ChargesDate"), {}, Qt::AlignLeft, dateText},
        {QStringLiteral("From Date"),
         QStringLiteral("PenaltyFromDate"),
         {},
         Qt::AlignLeft,
         dateText},
        {QStringLiteral("To Date"), QStringLiteral("PenaltyToDate"), {}, Qt::AlignLeft, dateText},
        {QStringLiteral("Fee"), QStringLiteral("PenaltyCost"), {}, right, moneyText},
    });
    RecordListView::attach(ui->gridCharges, chargesModel);
    ui->gridCharges->verticalHeader()->hide();
    // The four columns share the grid's width, so none lies beyond what shows.
    ui->gridCharges->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // The buttons are wired straight to the public handlers; CANCEL rejects the dialog, which
    // still passes through done().
    connect(ui->btnInsert, &QPushButton::clicked, this, &LatePaymentDialog::btnInsertClick);
    connect(ui->btnEdit, &QPushButton::clicked, this, &LatePaymentDialog::btnEditClick);
    connect(ui->btnDelete, &QPushButton::clicked, this, &LatePaymentDialog::btnDeleteClick);
    connect(ui->btnSave, &QPushButton::clicked, this, &LatePaymentDialog::btnSaveClick);
    connect(ui->btnUpdate, &QPushButton::clicked, this, &LatePaymentDialog::btnUpdateClick);
    connect(ui->btnEditorCancel, &QPushButton::clicked, this,
            &LatePaymentDialog::btnEditorCancelClick);
    connect(ui->cbPaid, &QComboBox::currentIndexChanged, this, &LatePaymentDialog::cbPaidChange);
    connect(ui->btnSavePayment, &QPushButton::clicked, this,
            &LatePaymentDialog::btnSavePaymentClick);
    connect(ui->btnCancelPayment, &QPushButton::clicked, this,
            &LatePaymentDialog::btnCancelPaymentClick);
    connect(ui->btnCancelLate, &QPushButton::clicked, this, &LatePaymentDialog::btnCancelLateClick);
    connect(ui->btnUpdatePdf, &QPushButton::clicked, this, &LatePaymentDialog::btnUpdatePdfClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The editor starts hidden, and only Insert and Edit open it.
    hideEditor();
}

LatePaymentDialog::~LatePaymentDialog() = default;

bool LatePaymentDialog::prepare()
{
    Table *invoices = cm->invoices();
    // A closed or empty invoice list leaves nothing to manage, so the window refuses before the
    // store is given an invoice.
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(LatePaymentText::NoInvoices);
        return false;
    }
    // The window works on this invoice, whatever the list shows after a write.
    store.setInvoice(InvoiceCursor::currentId(*invoices));
    // showFacts() may have opened the details query, so it is closed again before refusing.
    if (!showFacts()) {
        cm->invoiceDetails()->close();
        Prompts::error(LatePaymentText::NoInvoiceData);
        return false;
    }
    Table *settings = cm->settings();
    // Settings and charges are opened only when needed; a table that is already open is left as it
    // is.
    if (!settings->isOpen())
        settings->open();
    const SettingsStore settingsStore(settings);
    // The session's VAT registration is refreshed from settings, and the VAT labels are then shown
    // or hidden by it; the document builder reads the same session flag.
    settingsStore.updateVatRegistration(*session);
    ui->lblVat->setVisible(session->vatRegistered());
    ui->lblVatCaption->setVisible(session->vatRegistered());

    Table *charges = cm->lateCharges();
    if (!charges->isOpen())
        charges->open();
    // The filter stays on for the life of the window and is turned off in done().
    charges->setFiltered(true);
    // CANCEL LATE PAYMENT is offered only while the invoice has no charges, which is the same test
    // cancelLatePayment() applies.
    ui->btnCancelLate->setEnabled(!store.hasCharges());

    // The paid state comes from the stored record found by id, not from the list row. Index 1 of
    // the paid combo means paid, the index cbPaidChange() tests.
    const InvoiceRecord invoice = storedInvoice();
    const bool paid = invoice.paid;
    ui->cbPaid->setCurrentIndex(paid ? 1 : 0);
    // A paid invoice is read-only here: the payment fields and UPDATE PDF are disabled and the
    // charge buttons are hidden.
    ui->cbPaid->setEnabled(!paid);
    ui->datePaid->setEnabled(!paid);
    ui->cbMethod->setEnabled(!paid);
    ui->btnSavePayment->setEnabled(!paid);
    ui->btnCancelPayment->setEnabled(!paid);
    ui->btnUpdatePdf->setEnabled(!paid);
    for (QPushButton *b : {ui->btnInsert, ui->btnEdit, ui->btnDelete})
        b->setVisible(!paid);
    if (paid) {
        ui->datePaid->setDate(invoice.paidDate);
        ui->cbMethod->setCurrentIndex(invoice.paidMethod);
        ui->panelPayment->show();
    } else {
        ui->panelPayment->hide();
        ui->datePaid->setDate(Clock::today());
        // Index -1 means no method chosen, which paymentFaults() counts as a fault, so the user
        // has to pick one.
        ui->cbMethod->setCurrentIndex(-1);
    }
    hideEditor();
    return true;
}

// Each call builds a new cursor on the stored id, so it sees the writes made since the window
// opened.
InvoiceRecord LatePaymentDialog::storedInvoice() const
{
    return InvoiceCursor(*cm, store.invoiceId()).record();
}

bool LatePaymentDialog::showFacts()
{
    const InvoiceRecord invoice = storedInvoice();
    NamedQuery *q = cm->invoiceDetails();
    // The query is closed before its parameter changes, so the open below runs with this invoice's
    // number.
    q->close();
    q->setParam(QStringLiteral("jk"), invoice.number);
    // An id of 0 means the cursor found no invoice; the query must also return at least one row.
    if (invoice.id == 0 || !q->open() || q->isEmpty())
        return false;
    // The last row of this invoice (numbers need not be unique).
    q->last();
    // When the last row belongs to another invoice with the same number, locate() searches by id.
    // If two invoices share a number, the query returns two rows and the id picks the right one;
    // if neither row matches, no facts are shown.
    if (q->field(QStringLiteral("InvID")).toLongLong() != invoice.id &&
        !q->locate(QStringLiteral("InvID"), invoice.id))
        return false;
    auto text = [q](const char *name) {
        return q->field(QString::fromLatin1(name)).toString();
    };
    auto money = [q](const char *name) {
        return moneyText(q->field(QString::fromLatin1(name)));
    };
    ValueLabels::show(ui->lblInvNumber, text("InvNumber"));
    ValueLabels::show(ui->lblInvDate, dateText(q->field(QStringLiteral("InvDate"))));
    ValueLabels::show(ui->lblOverdueDate, dateText(q->field(QStringLiteral("InvOverdueDate"))));
    ValueLabels::show(ui->lblCustomer, text("businessname"));
    ValueLabels::show(ui->lblVenue, text("venue"));
    ValueLabels::show(ui->lblEvent, text("subject"));
    ValueLabels::show(ui->lblSessions, text("InvNumberSessions"));
    ValueLabels::show(ui->lblCost, money("InvCostTotal"));
    ValueLabels::show(ui->lblExpenses, money("InvExpensesTotal"));
    ValueLabels::show(ui->lblVat, money("InvVATTotal"));
    // The three additional-charge totals are shown separately; the third is the one the store
    // changes by each penalty fee.
    ValueLabels::show(ui->lblCharges1, money("InvAdditionalCharges1"));
    ValueLabels::show(ui->lblCharges2, money("InvAdditionalCharges2"));
    ValueLabels::show(ui->lblCharges3, money("InvAdditionalCharges3"));
    ValueLabels::show(ui->lblDiscount, money("InvDiscountTotal"));
    return true;
}

void LatePaymentDialog::showEditor(EditorMode mode, const ChargeInput &input)
{
    // The mode chooses the heading and which of SAVE or UPDATE is visible, so the matching store
    // call runs.
    const bool adding = mode == EditorMode::Adding;
    ui->lblEditorHeading->setText(adding ? QStringLiteral("INSERTING PENALTY PAYMENT DETAILS")
                                         : QStringLiteral("UPDATING PENALTY PAYMENT DETAILS"));
    ui->btnSave->setVisible(adding);
    ui->btnUpdate->setVisible(!adding);
    ui->cbPenalty->setCurrentIndex(input.type);
    ui->dateEntry->setDate(input.entryDate);
    ui->dateFrom->setDate(input.from);
    ui->dateTo->setDate(input.to);
    ui->edFee->setText(input.fee);
    ui->panelEditor->show();
    ui->edFee->setFocus();
}

void LatePaymentDialog::hideEditor()
{
    ui->panelEditor->hide();
}

// Collects the editor's fields without checking them; a type of -1 means no penalty was chosen,
// and countFaults() judges the rest.
ChargeInput LatePaymentDialog::editorInput() const
{
    ChargeInput in;
    in.entryDate = ui->dateEntry->date();
    in.from = ui->dateFrom->date();
    in.to = ui->dateTo->date();
    in.type = ui->cbPenalty->currentIndex();
    in.fee = ui->edFee->text();
    return in;
}

void LatePaymentDialog::btnInsertClick()
{
    // The proposal starts from the last charge's To date, or from the overdue date while the
    // invoice has no charges.
    const QDate overdue = storedInvoice().overdueDate;
    showEditor(EditorMode::Adding,
               LatePayments::proposeNew(*cm->lateCharges(), overdue, Clock::today()));
}

void LatePaymentDialog::btnEditClick()
{
    Table *charges = cm->lateCharges();
    // Edit reads the charges table's current row. changeCharge() reads that row again when UPDATE
    // is clicked, so whichever row is current at that moment is the one replaced.
    if (!charges->isOpen() || charges->isEmpty()) {
        Prompts::error(LatePaymentText::NoRecordsToEdit);
        return;
    }
    showEditor(EditorMode::Changing, LatePayments::fromCharge(ChargeRecord::fromTable(*charges)));
}

void LatePaymentDialog::btnSaveClick()
{
    const ChargeInput in = editorInput();
    // Faults are counted before the store is called, so a bad entry keeps the editor open for
    // correction; the store repeats the same check.
    if (LatePayments::countFaults(in) > 0) {
        Prompts::error(LatePaymentText::DataErrors);
        return;
    }
    const Outcome stored = store.addCharge(in);
    // After a failed write the editor is closed before the message, and nothing is read again.
    if (!stored) {
        hideEditor();
        Prompts::error(stored.message());
        return;
    }
    chargesStored(LatePaymentText::RefreshAfterSave);
}

void LatePaymentDialog::btnUpdateClick()
{
    const ChargeInput in = editorInput();
    if (LatePayments::countFaults(in) > 0) {
        Prompts::error(LatePaymentText::DataErrors);
        return;
    }
    const Outcome stored = store.changeCharge(in);
    if (!stored) {
        hideEditor();
        Prompts::error(stored.message());
        return;
    }
    chargesStored(LatePaymentText::RefreshAfterUpdate);
}

void LatePaymentDialog::btnDeleteClick()
{
    Table *charges = cm->lateCharges();
    if (!charges->isOpen() || charges->isEmpty()) {
        Prompts::error(LatePaymentText::NoRecordsToDelete);
        return;
    }
    // Nothing is removed unless the user confirms.
    if (!Prompts::confirm(LatePaymentText::ConfirmDelete))
        return;
    // The store removes the current row's charge and its penalty event and takes its fee off the
    // invoice, all in one transaction.
    const Outcome deleted = store.deleteCharge();
    if (!deleted) {
        Prompts::error(deleted.message());
        return;
    }
    chargesStored(LatePaymentText::RefreshAfterDelete);
}

void LatePaymentDialog::chargesStored(const QString &emptyQueryMessage)
{
    // The signal goes out first, so the invoice list is refreshed before the facts are read again.
    emit invoiceChanged();
    // showFacts() reads the totals again, including the changed additional charges; the tag
    // message appears only if the query no longer finds a row for the invoice.
    if (!showFacts())
        Prompts::error(emptyQueryMessage);
    ui->btnCancelLate->setEnabled(!store.hasCharges());
    hideEditor();
    // The stored document is not rebuilt here; the user is told to press UPDATE PDF.
    Prompts::information(LatePaymentText::ClickUpdatePdf);
}

void LatePaymentDialog::btnEditorCancelClick()
{
    hideEditor();
}

void LatePaymentDialog::setPaymentShown(bool shown)
{
    // Choosing paid shows the payment fields and disables UPDATE PDF until the payment is saved or
    // cancelled.
    ui->panelPayment->setVisible(shown);
    ui->btnUpdatePdf->setEnabled(!shown);
}

void LatePaymentDialog::cbPaidChange()
{
    setPaymentShown(ui->cbPaid->currentIndex() == 1);
}

void LatePaymentDialog::btnCancelPaymentClick()
{
    // Setting index 0 also fires cbPaidChange() when the index changes; the direct call hides the
    // panel even when the index was already 0.
    ui->cbPaid->setCurrentIndex(0);
    setPaymentShown(false);
}

void LatePaymentDialog::btnSavePaymentClick()
{
    const int method = ui->cbMethod->currentIndex();
    const QDate date = ui->datePaid->date();
    const QDate delivered = storedInvoice().deliveryDate;
    // The input is checked against the stored delivery date before anything is written; with two
    // faults the user reads "There are 2 errors.".
    if (const int faults = LatePayments::paymentFaults(method, date, delivered)) {
        Prompts::information(LatePaymentText::paymentFaultsText(faults));
        return;
    }
    const Outcome paid = store.recordPayment(date, method);
    if (!paid) {
        Prompts::error(paid.message());
        return;
    }
    emit invoiceChanged();
    // The invoice just paid, which the list may no longer show.
    const DocumentBuilder builder(cm, session->startDirectory);
    if (!builder.writeLatePaymentInvoice(store.invoiceId(), session->vatRegistered()))
        Prompts::error(LatePaymentText::PdfPaymentFailed);
    ui->btnUpdatePdf->setEnabled(true);
    accept();
}

void LatePaymentDialog::btnUpdatePdfClick()
{
    const DocumentBuilder builder(cm, session->startDirectory);
    // invoiceChanged() is emitted only when the document was written; the window closes either
    // way.
    if (!builder.writeLatePaymentInvoice(store.invoiceId(), session->vatRegistered()))
        Prompts::error(LatePaymentText::PdfUpdateFailed);
    else
        emit invoiceChanged(); // the VAT was brought up to date
    accept();
}

void LatePaymentDialog::btnCancelLateClick()
{
    // The user has to confirm; the store itself also refuses while charges remain.
    if (!Prompts::confirm(LatePaymentText::CancelQuestion))
        return;
    const Outcome cancelled = store.cancelLatePayment();
    if (!cancelled) {
        Prompts::error(cancelled.message());
        return;
    }
    // After the invoice leaves late-payment management, the invoice list is moved to its first
    // row.
    cm->invoices()->first();
    emit invoiceChanged();
    accept();
}

// accept() and reject() both end here, so on each exit the editor is hidden, the details query is
// closed and the charges filter is turned off.
void LatePaymentDialog::done(int result)
{
    hideEditor();
    cm->invoiceDetails()->close();
    cm->lateCharges()->setFiltered(false);
    QDialog::done(result);
}
