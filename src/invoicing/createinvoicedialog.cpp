/*
 * Raises the invoice of one event group in a window that the caller fills through prepare() before
 * opening it. prepare() gathers the group for a barcode, keeps it with the payment term, fills the
 * fields with defaults and turns the session's invoicesPageOpen off. CREATE checks the input,
 * stores the invoice, writes its document and accepts. CANCEL and every other close go through
 * reject(), which closes the event group. Both ends run finish(), which restores invoicesPageOpen
 * and emits uninvoicedChanged.
 */
#include "invoicing/createinvoicedialog.h"

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/invoicerules.h"
#include "settings/settingsstore.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"
#include "ui/valuelabel.h"
#include "ui_createinvoicedialog.h"

#include <QHeaderView>
#include <QLocale>

CreateInvoiceDialog::CreateInvoiceDialog(DataModule *data, SessionState *session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CreateInvoiceDialog>()), cm(data), flags(session)
{
    ui->setupUi(this);
    // Designer files keep only "\n" in texts: the multi-line hints are set here.
    ui->eventInvPaid->setToolTip(QStringLiteral("has the invoice\r\nbeen paid?"));
    ui->gridEvents->setToolTip(
        QStringLiteral("display all events that will\r\nbe included on this invoice"));

    related = new RecordListModel(cm->eventGroup(), this);
    const QLocale locale;
    related->setColumns({{QStringLiteral("Date / Time"),
                          QStringLiteral("starttime"),
                          {},
                          Qt::AlignLeft | Qt::AlignVCenter,
                          [locale](const QVariant &v) {
                              // A null start time shows as an empty cell; any other shows in the
                              // short format of the locale copied when the dialog was built.
                              return v.isNull()
                                         ? QString()
                                         : locale.toString(v.toDateTime(), QLocale::ShortFormat);
                          }},
                         {QStringLiteral("Notes"),
                          QStringLiteral("notesextra"),
                          {},
                          Qt::AlignLeft | Qt::AlignVCenter,
                          {}}});
    RecordListView::attach(ui->gridEvents, related);
    ui->gridEvents->horizontalHeader()->setStretchLastSection(true);
    // The delivery and payment panels keep their room while hidden: ticking
    // the delivery or choosing YES shows them in place, and nothing else in
    // the window moves.
    for (QWidget *panel : QWidgetList{ui->pnlDelivery, ui->pnlPaid}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(policy);
    }

    connect(ui->btnCreateInvoice, &QPushButton::clicked, this,
            &CreateInvoiceDialog::btnCreateInvoiceClick);
    connect(ui->btnCancelEventInvForm, &QPushButton::clicked, this,
            &CreateInvoiceDialog::btnCancelEventInvFormClick);
    connect(ui->invoicedate, &QDateEdit::dateChanged, this,
            &CreateInvoiceDialog::invoicedateChange);
    connect(ui->cbDelInvoice, &QCheckBox::clicked, this, &CreateInvoiceDialog::cbDelInvoiceClick);
    connect(ui->eventInvPaid, &QComboBox::currentIndexChanged, this,
            &CreateInvoiceDialog::eventInvPaidChange);
    // Starts with both panels hidden, matching the unticked box and the first paid choice.
    resetInputs();
}

CreateInvoiceDialog::~CreateInvoiceDialog() = default;

bool CreateInvoiceDialog::prepare(const QString &barcode)
{
    // Refreshed from the settings first, so the group is gathered with the current VAT
    // registration rather than an older session value.
    SettingsStore(cm->settings()).updateVatRegistration(*flags);
    InvoiceCreation::EventGroup gathered;
    if (const Outcome ok = InvoiceCreation::gather(*cm, barcode, flags->vatRegistered(), &gathered);
        !ok) {
        // On failure the window keeps its earlier state; failPreparing closes the event group and
        // leaves invoicesPageOpen on.
        failPreparing(ok.message());
        return false;
    }
    flags->invoicesPageOpen = false;
    group = gathered;
    // Read before the invoice date is set below: setting that date fires invoicedateChange, which
    // derives the overdue date from this term.
    paymentTerm = InvoiceCreation::paymentTerm(*cm);

    const QLocale locale;
    ui->edSubject->setText(group.subject);
    ui->edCustomer->setText(group.customerName);
    ui->edVenue->setText(group.venue);
    ui->edNotes->setText(group.notes);
    ui->edDuration->setText(QString::number(group.duration));
    ui->edDateTime->setText(locale.toString(group.start, QLocale::ShortFormat));
    ValueLabels::show(ui->lbleventstotal, QString::number(group.count));
    ValueLabels::show(ui->lblInvoiceCost, group.cost.formatted());
    ValueLabels::show(ui->lblInvoiceExpenses, group.expenses.formatted());
    ValueLabels::show(ui->lblInvoiceVAT, group.vat.formatted());
    ui->lblVATCaption->setVisible(group.vatApplies);
    ui->lblInvoiceVAT->setVisible(group.vatApplies);

    resetInputs();
    const QDate today = Clock::today();
    ui->eventinvnumber->setText(InvoiceCreation::proposedNumber(*cm));
    ui->invoicedate->setDate(today);
    // Set explicitly because dateChanged fires only when the date actually changes, so a window
    // already showing today would keep its old overdue date.
    ui->overduedate->setDate(InvoiceRules::dueDate(today, paymentTerm));
    ui->eventdeldate->setDate(today);
    ui->eventdelmethod->setCurrentIndex(0);
    ui->eventPaidDate->setDate(today);
    ui->eventInvMethod->setCurrentIndex(0);
    ui->eventinvnumber->setFocus(Qt::OtherFocusReason);
    return true;
}

void CreateInvoiceDialog::failPreparing(const QString &message)
{
    cm->eventGroup()->close();
    flags->invoicesPageOpen = true;
    emit uninvoicedChanged();
    Prompts::error(message);
}

InvoiceCreation::Input CreateInvoiceDialog::input() const
{
    InvoiceCreation::Input in;
    in.number = ui->eventinvnumber->text();
    in.invoiceDate = ui->invoicedate->date();
    in.overdueDate = ui->overduedate->date();
    in.delivered = ui->cbDelInvoice->isChecked();
    in.deliveryDate = ui->eventdeldate->date();
    in.deliveryMethod = ui->eventdelmethod->currentIndex();
    // Index 1 is YES; the dates and methods are read even while their panels are hidden.
    in.paid = ui->eventInvPaid->currentIndex() == 1;
    in.paidDate = ui->eventPaidDate->date();
    in.paidMethod = ui->eventInvMethod->currentIndex();
    return in;
}

void CreateInvoiceDialog::btnCreateInvoiceClick()
{
    const InvoiceCreation::Input in = input();
    // Any fault stops CREATE with one message counting the faults; the window stays open with the
    // input as entered.
    if (const InvoiceCreation::Faults faults = InvoiceCreation::inputFaults(*cm, in);
        faults.count > 0) {
        Prompts::error(InvoiceCreation::errorCountMessage(faults));
        return;
    }
    // Questions the store raises are put to the user as confirmations; its messages are shown in
    // turn whether or not it stored the invoice.
    const InvoiceCreation::Stored stored = InvoiceCreation::store(
        *cm, group, in, [](const QString &question) { return Prompts::confirm(question); });
    for (const QString &message : stored.messages)
        Prompts::error(message);
    if (!stored.stored)
        return; // the window stays open; nothing was kept
    // A document that could not be written is reported but undoes nothing: the stored invoice
    // stands and the window still closes.
    const QString problem =
        InvoiceCreation::writeDocument(*cm, flags->startDirectory, stored.invoice, in.paid);
    if (!problem.isEmpty())
        Prompts::error(problem);
    // finish() runs before invoiceCreated, so uninvoicedChanged is emitted first and
    // invoicesPageOpen is back on when listeners react to the new invoice.
    finish();
    emit invoiceCreated(stored.invoice.id);
    QDialog::accept();
}

void CreateInvoiceDialog::btnCancelEventInvFormClick()
{
    reject();
}

void CreateInvoiceDialog::reject()
{
    cm->eventGroup()->close();
    finish();
    QDialog::reject();
}

void CreateInvoiceDialog::finish()
{
    group = {};
    resetInputs();
    flags->invoicesPageOpen = true;
    emit uninvoicedChanged();
}

// The overdue date follows every change of the invoice date, replacing any overdue date typed
// earlier.
void CreateInvoiceDialog::invoicedateChange(const QDate &date)
{
    ui->overduedate->setDate(InvoiceRules::dueDate(date, paymentTerm));
}

void CreateInvoiceDialog::cbDelInvoiceClick()
{
    ui->pnlDelivery->setVisible(ui->cbDelInvoice->isChecked());
}

void CreateInvoiceDialog::eventInvPaidChange(int index)
{
    ui->pnlPaid->setVisible(index == 1);
}

// The panels are hidden directly as well: the checkbox emits no clicked for setChecked, and the
// combo emits no change when it already shows index 0.
void CreateInvoiceDialog::resetInputs()
{
    ui->cbDelInvoice->setChecked(false);
    ui->pnlDelivery->setVisible(false);
    ui->eventInvPaid->setCurrentIndex(0);
    ui->pnlPaid->setVisible(false);
}
