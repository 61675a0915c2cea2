/*
 * This window sits over InvoiceEditor. prepare() asks the editor for the current invoice's facts
 * and stored input, shows the facts in labels and shows the input in five Yes/No lines and four
 * charge rows. input() reads those widgets back into an InvoiceEditInput in the same order. UPDATE
 * PDF sends that input to the editor, or for a paid invoice only asks for the document again, and
 * closes on every result except refused input, an unreadable rate or a failed save. The clear
 * buttons store at once and set clearedSinceOpening, so a later cancel still emits invoiceUpdated.
 */
#include "invoicing/invoiceeditdialog.h"

#include "ui/prompt.h"
#include "ui/valuelabel.h"
#include "ui_invoiceeditdialog.h"

#include <QLocale>

using namespace InvoiceEditing;

namespace {

void keepRoomWhenHidden(QWidget *widget)
{
    // The policy is copied, changed and set back because sizePolicy() returns a copy.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

InvoiceEditDialog::InvoiceEditDialog(DataModule *data, SessionState *session,
                                     const QString &startDirectory, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InvoiceEditDialog>()),
      editor(data, session, startDirectory)
{
    ui->setupUi(this);
    // The order here is the order showInput() and input() index by: delivery, paid, warning,
    // reminder, final reminder. The rows follow as amount, percentage, other (the letter box) and
    // discount.
    lines[0] = {ui->panel1yesno, ui->panel1, ui->dtpDelivery, ui->cbDeliveryMethod};
    lines[1] = {ui->panel2yesno, ui->panel2, ui->dtpPaid, ui->cbPaidMethod};
    lines[2] = {ui->panel3yesno, ui->panel3, ui->dtpWarning, ui->cbWarningMethod};
    // The two reminder lines have no method box, so lineInput() gives them InvoiceMethods::None.
    lines[3] = {ui->panel4yesno, ui->panel4, ui->dtpReminder, nullptr};
    lines[4] = {ui->panel5yesno, ui->panel5, ui->dtpFinalReminder, nullptr};
    rows[0] = {ui->edAmount, ui->cbAmount};
    rows[1] = {ui->edPercent, ui->cbPercent};
    rows[2] = {ui->edLetter, ui->cbLetter};
    rows[3] = {ui->edDiscount, ui->cbDiscount};

    ui->cbDeliveryMethod->addItems(InvoiceMethods::deliveryMethods());
    ui->cbWarningMethod->addItems(InvoiceMethods::deliveryMethods());
    ui->cbPaidMethod->addItems(InvoiceMethods::paymentMethods());
    // Each choice box gets the yes/no items; the code treats index 1 as YES and any other index as
    // NO.
    for (const Line &line : lines)
        line.choice->addItems(InvoiceMethods::yesNo());
    connect(ui->panel1yesno, &QComboBox::currentIndexChanged, this,
            &InvoiceEditDialog::panel1yesnoChange);
    connect(ui->panel2yesno, &QComboBox::currentIndexChanged, this,
            &InvoiceEditDialog::panel2yesnoChange);
    connect(ui->panel3yesno, &QComboBox::currentIndexChanged, this,
            &InvoiceEditDialog::panel3yesnoChange);
    connect(ui->panel4yesno, &QComboBox::currentIndexChanged, this,
            &InvoiceEditDialog::panel4yesnoChange);
    connect(ui->panel5yesno, &QComboBox::currentIndexChanged, this,
            &InvoiceEditDialog::panel5yesnoChange);
    // The checkboxes are never shown: they only hold whether a row is armed, and the add buttons
    // toggle them.
    for (const Row &row : rows)
        row.armed->setVisible(false);
    // A line's panel and a row's box keep their room while hidden: choosing
    // YES or pressing ADD shows them in place, and the window neither grows
    // nor moves the YES/NO boxes from under the mouse.
    for (const Line &line : lines)
        keepRoomWhenHidden(line.panel);
    for (const Row &row : rows)
        keepRoomWhenHidden(row.box);

    connect(ui->btnSaveAmount, &QPushButton::clicked, this, &InvoiceEditDialog::btnSaveAmountClick);
    connect(ui->btnSavePercent, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnSavePercentClick);
    connect(ui->btnSaveLetter, &QPushButton::clicked, this, &InvoiceEditDialog::btnSaveLetterClick);
    connect(ui->btnSaveDiscount, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnSaveDiscountClick);
    connect(ui->btnclearamount, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnclearamountClick);
    connect(ui->btnclearpercent, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnclearpercentClick);
    connect(ui->btnclearcharges, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnclearchargesClick);
    connect(ui->btncleardiscount, &QPushButton::clicked, this,
            &InvoiceEditDialog::btncleardiscountClick);
    connect(ui->btnUpdateInvoice, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnUpdateInvoiceClick);
    connect(ui->btnLatePayment, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnLatePaymentClick);
    connect(ui->btnCancelEditInvForm, &QPushButton::clicked, this,
            &InvoiceEditDialog::btnCancelEditInvFormClick);
}

InvoiceEditDialog::~InvoiceEditDialog() = default;

bool InvoiceEditDialog::prepare()
{
    InvoiceEditFacts facts;
    InvoiceEditInput in;
    const Outcome opened = editor.open(&facts, &in);
    if (!opened) {
        Prompts::error(opened.message());
        return false;
    }
    // This is reset on each opening, so a clear made during an earlier opening does not make this
    // opening's cancel emit invoiceUpdated.
    clearedSinceOpening = false;
    // paidInvoice is fixed here from the stored record; UPDATE PDF branches on it, not on the paid
    // line as edited.
    paidInvoice = facts.paid;
    showFacts(facts);
    showInput(in);
    ui->btnCancelEditInvForm->setFocus();
    return true;
}

void InvoiceEditDialog::setInvoicePaid(bool paid)
{
    // UPDATE PDF stays usable: for a paid invoice it writes the document again
    // and stores nothing.
    ui->btnUpdateInvoice->setEnabled(true);
    // Only the late-payment button depends on the paid state; prepare() does not call this.
    ui->btnLatePayment->setEnabled(!paid);
}

void InvoiceEditDialog::showFacts(const InvoiceEditFacts &f)
{
    const QLocale locale;
    ValueLabels::show(ui->lblInvNumber, f.number);
    ValueLabels::show(ui->lblInvDate, locale.toString(f.date, QLocale::ShortFormat));
    ValueLabels::show(ui->lblOverdueDate, locale.toString(f.overdueDate, QLocale::ShortFormat));
    ValueLabels::show(ui->lblCustomer, f.customer);
    ValueLabels::show(ui->lblVenue, f.venue);
    ValueLabels::show(ui->lblEvent, f.subject);
    ValueLabels::show(ui->lblSessions, QString::number(f.sessions));
    ValueLabels::show(ui->lblCost, f.cost.toString());
    ValueLabels::show(ui->lblExpenses, f.expenses.toString());
    ValueLabels::show(ui->lblVAT, f.vat.toString());
    // Without VAT, the label and its caption are hidden, though the value is still set.
    ui->lblVAT->setVisible(f.vatApplies);
    ui->lblVATCaption->setVisible(f.vatApplies);
    ValueLabels::show(ui->lblCharges1, f.fixedCharges.toString());
    ValueLabels::show(ui->lblCharges2, f.percentageCharges.toString());
    ValueLabels::show(ui->lblCharges3, f.otherCharges.toString());
    ValueLabels::show(ui->lblDiscount, f.discount.toString());
}

void InvoiceEditDialog::showInput(const InvoiceEditInput &in)
{
    const StatusLine *stored[] = {&in.delivery, &in.paid, &in.warning, &in.reminder,
                                  &in.finalReminder};
    for (int i = 0; i < 5; ++i) {
        const Line &line = lines[i];
        // Setting the index may fire currentIndexChanged and so panelChange(). The next line also
        // sets the panel's visibility directly, so it matches the stored line either way.
        line.choice->setCurrentIndex(stored[i]->yes ? 1 : 0);
        line.panel->setVisible(stored[i]->yes);
        line.date->setDate(stored[i]->date);
        if (line.method)
            line.method->setCurrentIndex(stored[i]->method);
    }
    const ChargeRow *charges[] = {&in.amount, &in.percentage, &in.other, &in.discount};
    for (int i = 0; i < 4; ++i) {
        rows[i].armed->setChecked(charges[i]->armed);
        rows[i].box->setText(charges[i]->text);
        // A disarmed row still gets its text, but applied() ignores the text of any row that is
        // not armed.
        rows[i].box->setVisible(charges[i]->armed);
    }
}

StatusLine InvoiceEditDialog::lineInput(const Line &line)
{
    return {line.choice->currentIndex() == 1, line.date->date(),
            line.method ? line.method->currentIndex() : InvoiceMethods::None};
}

ChargeRow InvoiceEditDialog::rowInput(const Row &row)
{
    return {row.armed->isChecked(), row.box->text()};
}

InvoiceEditInput InvoiceEditDialog::input() const
{
    InvoiceEditInput in;
    in.delivery = lineInput(lines[0]);
    in.paid = lineInput(lines[1]);
    in.warning = lineInput(lines[2]);
    in.reminder = lineInput(lines[3]);
    in.finalReminder = lineInput(lines[4]);
    in.amount = rowInput(rows[0]);
    in.percentage = rowInput(rows[1]);
    in.other = rowInput(rows[2]);
    in.discount = rowInput(rows[3]);
    return in;
}

// A YES shows the line's panel, a NO hides it.
void InvoiceEditDialog::panelChange(int line)
{
    lines[line].panel->setVisible(lines[line].choice->currentIndex() == 1);
}

void InvoiceEditDialog::panel1yesnoChange()
{
    panelChange(0);
}
void InvoiceEditDialog::panel2yesnoChange()
{
    panelChange(1);
}
void InvoiceEditDialog::panel3yesnoChange()
{
    panelChange(2);
}
void InvoiceEditDialog::panel4yesnoChange()
{
    panelChange(3);
}
void InvoiceEditDialog::panel5yesnoChange()
{
    panelChange(4);
}

void InvoiceEditDialog::toggleRow(int row)
{
    // Pressing the add button again disarms the row; the typed text stays in the hidden box.
    const bool arm = !rows[row].armed->isChecked();
    rows[row].armed->setChecked(arm);
    rows[row].box->setVisible(arm);
    // Focus goes to the box so the amount can be typed at once.
    if (arm)
        rows[row].box->setFocus();
}

void InvoiceEditDialog::btnSaveAmountClick()
{
    toggleRow(0);
}
void InvoiceEditDialog::btnSavePercentClick()
{
    toggleRow(1);
}
void InvoiceEditDialog::btnSaveLetterClick()
{
    toggleRow(2);
}
void InvoiceEditDialog::btnSaveDiscountClick()
{
    toggleRow(3);
}

void InvoiceEditDialog::clearAmount(Clear which)
{
    if (!Prompts::confirm(clearQuestion(which)))
        return;
    // editor.clear is given only which amount to zero, so none of the window's other edits are
    // stored by it.
    const Outcome stored = editor.clear(which);
    if (!stored) {
        Prompts::error(stored.message());
        return;
    }
    // This marks that the stored record changed, so reject() tells the list even without UPDATE
    // PDF.
    clearedSinceOpening = true;
    Prompts::information(ClearDone);
}

void InvoiceEditDialog::btnclearamountClick()
{
    clearAmount(Clear::Amount);
}
void InvoiceEditDialog::btnclearpercentClick()
{
    clearAmount(Clear::Percentage);
}
void InvoiceEditDialog::btnclearchargesClick()
{
    clearAmount(Clear::Other);
}
void InvoiceEditDialog::btncleardiscountClick()
{
    clearAmount(Clear::Discount);
}

void InvoiceEditDialog::btnUpdateInvoiceClick()
{
    // A paid invoice keeps its details: only its document is written again.
    const InvoiceEditor::UpdateResult result =
        paidInvoice ? editor.writeDocumentAgain() : editor.update(input());
    switch (result.step) {
    // Refused input, an unreadable rate and a failed save return with the window open, so the user
    // can correct it and try again. A document failure and the paid-document notice show their
    // message and still fall through to close.
    case InvoiceEditor::Update::InputRefused:
        Prompts::information(result.message);
        return;
    case InvoiceEditor::Update::RateUnreadable:
    case InvoiceEditor::Update::SaveFailed:
        Prompts::error(result.message);
        return;
    case InvoiceEditor::Update::DocumentFailed:
        Prompts::error(result.message);
        break;
    case InvoiceEditor::Update::DocumentOnly:
        Prompts::information(result.message);
        break;
    case InvoiceEditor::Update::Stored:
        break;
    }
    // accept() does not pass through reject(), so invoiceUpdated is emitted here directly; the
    // flag is cleared because this close already tells the list.
    clearedSinceOpening = false;
    emit invoiceUpdated();
    accept();
}

void InvoiceEditDialog::btnLatePaymentClick()
{
    // Any answer other than Yes leaves the window open.
    if (Prompts::ask(MessageKind::Confirmation, latePaymentQuestion(), MessageButtons::YesNo) !=
        Answer::Yes)
        return;
    const Outcome started = editor.startLatePayment();
    if (!started)
        Prompts::error(started.message());
    clearedSinceOpening = false;
    emit latePaymentStarted();
    accept();
}

void InvoiceEditDialog::btnCancelEditInvFormClick()
{
    reject();
}

// The cancel button, Escape and closing the window all reach this override.
void InvoiceEditDialog::reject()
{
    // What a clear button stored stays stored: the list shows it.
    if (clearedSinceOpening)
        emit invoiceUpdated();
    clearedSinceOpening = false;
    QDialog::reject();
}
