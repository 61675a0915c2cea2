/*
 * Runs the edit window for one booked event. prepare fills the fields from the planner box and the
 * stored record, eventFilter checks the time boxes as focus leaves them, and SAVE, LINK and UNLINK
 * hand the work to EventEditor. The record read in prepare is kept as before, so the customer
 * list, the fault check and the write all compare against the event as it was when the window
 * opened.
 */
#include "appointments/booking/eventeditdialog.h"

#include "appointments/booking/bookingrules.h"
#include "appointments/booking/customerpicker.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/planner/barcodegenerator.h"
#include "appointments/planner/daysource.h"
#include "customers/formhelpers.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "ui/accessiblenames.h"
#include "ui/appwindows.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"
#include "ui_eventeditdialog.h"

#include <QEvent>
#include <QFocusEvent>

using namespace BookingRules;

EventEditDialog::EventEditDialog(DataModule *data, const AppWindows *held, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EventEditDialog>()), cm(data), windows(held)
{
    ui->setupUi(this);
    FormHelpers::makeHeading(ui->lblHeading);
    FormHelpers::setLabelColor(ui->lblPastWarning, Qt::red);
    // Both time boxes take the HH:mm mask and send their focus events through eventFilter below.
    for (QLineEdit *t : {ui->eStartTime, ui->eEndTime}) {
        t->setInputMask(TimeMask);
        t->installEventFilter(this);
    }
    Accessibility::setCaption(ui->cbCustomer, ui->cbCustomer->accessibleName());
    customers = new CustomerPicker(ui->cbCustomer, cm, this);

    connect(ui->btnSave, &QPushButton::clicked, this, &EventEditDialog::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &EventEditDialog::btnCancelClick);
    connect(ui->btnLink, &QPushButton::clicked, this, &EventEditDialog::btnLinkClick);
    connect(ui->btnUnlink, &QPushButton::clicked, this, &EventEditDialog::btnUnlinkClick);
    connect(ui->shpColour, &QPushButton::clicked, this, &EventEditDialog::shpColourClick);
}

EventEditDialog::~EventEditDialog() = default;

void EventEditDialog::prepare(const PlannerItem &event)
{
    box = event;
    // A key with no stored event yields a default record, so the fields below still fill.
    before = EventEditor(cm).read(event.key);
    ui->eEvent->setText(event.subject);
    // Stored notes separate lines with carriage returns; the memo shows them as newlines and
    // readInput turns them back.
    ui->mNotes->setPlainText(QString(event.notes).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    colour = event.color;
    showColour();
    ui->dtDate->setDate(event.start.date());
    ui->eVenue->setText(before.venue);
    ui->eTotalCost->setText(amountText(before.cost));
    ui->eExpenses->setText(amountText(before.expenses));
    ValueLabels::show(ui->lblChargeType,
                      before.perHour ? QStringLiteral("HOURLY") : QStringLiteral("SESSION"));
    ui->eStartTime->setText(timeText(event.start.time()));
    ui->eEndTime->setText(timeText(event.end.time()));
    ui->eSpecificNotes->setText(before.noteExtra);
    ui->lblPastWarning->setVisible(EventEdits::startsInThePast(event.start, Clock::now()));
    // Built last, because what it shows depends on the customer key and group flag of the record
    // just read.
    buildCustomerList();
}

void EventEditDialog::buildCustomerList()
{
    // Key 0 marks a non-invoice event: its fixed entry maps to key 0, so choose(0) selects it, and
    // there is no customer to change and no group to join.
    if (before.customerKey == 0) {
        customers->showFixed(NonInvoiceName);
        customers->choose(0);
        ui->cbCustomer->setEnabled(false);
        ui->lblMultiple->hide();
        ui->btnLink->hide();
        ui->btnUnlink->hide();
        return;
    }
    customers->showCustomers();
    // "No Customers Defined" is shown chosen; a customer no longer on file
    // leaves nothing chosen.
    customers->choose(customers->listsCustomers() ? before.customerKey : 0);
    // A grouped event keeps its customer and can only leave its group; an ungrouped one can only
    // join a group.
    ui->cbCustomer->setEnabled(!before.group);
    ui->lblMultiple->setVisible(before.group);
    ui->btnUnlink->setVisible(before.group);
    ui->btnLink->setVisible(!before.group);
}

void EventEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->eEvent->setFocus(Qt::OtherFocusReason);
}

bool EventEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two time boxes are checked, and only when focus really leaves them; checkingTime
    // stops the error box and the refocus below from starting a second check.
    if (event->type() == QEvent::FocusOut && !checkingTime &&
        (watched == ui->eStartTime || watched == ui->eEndTime) &&
        leavesTimeBox(static_cast<QFocusEvent *>(event)->reason())) {
        auto *timeBox = static_cast<QLineEdit *>(watched);
        const TimeCheck check = checkTime(timeBox->text());
        if (check != TimeCheck::Valid) {
            checkingTime = true;
            Prompts::error(timeMessage(check, timeBox == ui->eStartTime));
            timeBox->setFocus(Qt::OtherFocusReason);
            checkingTime = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EventEditDialog::showColour()
{
    const QColor c = Colors::toQColor(colour);
    ui->shpColour->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    ui->shpColour->setAccessibleName(QStringLiteral("COLOUR"));
}

void EventEditDialog::shpColourClick()
{
    if (const std::optional<QColor> chosen = Prompts::current().color(Colors::toQColor(colour))) {
        colour = Colors::fromQColor(*chosen);
        showColour();
    }
}

EditInput EventEditDialog::readInput() const
{
    EditInput in;
    in.title = ui->eEvent->text();
    const std::optional<qint64> key = customers->chosenKey();
    // "No Customers Defined" (key 0) is no customer for an invoiced event; a
    // non-invoice event keeps its fixed entry.
    in.customerChosen = key && (*key != 0 || before.customerKey == 0);
    // An unchosen customer falls back to the stored key: an invoiced event left on "No Customers
    // Defined" (key 0) gets customerChosen false, counts a fault, and keeps its old key.
    in.customerKey = in.customerChosen ? *key : before.customerKey;
    in.date = ui->dtDate->date();
    in.start = ui->eStartTime->text();
    in.end = ui->eEndTime->text();
    in.notes = ui->mNotes->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
    in.noteExtra = ui->eSpecificNotes->text();
    in.color = colour;
    in.venue = ui->eVenue->text();
    in.cost = ui->eTotalCost->text();
    in.expenses = ui->eExpenses->text();
    return in;
}

void EventEditDialog::btnSaveClick()
{
    const EditInput input = readInput();
    EntryInput times;
    times.start = input.start;
    times.end = input.end;
    // Unreadable times are refused before the fault count, which writeEdit depends on when it
    // reads the times without checking them.
    if (const QString unreadable = unreadableTime(times); !unreadable.isEmpty()) {
        Prompts::error(unreadable);
        return;
    }
    // The edit's fault count leaves out the date list check.
    if (const int faults = EventEdits::countFaults(input); faults > 0) {
        Prompts::warning(faultMessage(EditHeading, faults));
        return;
    }
    // The window closes before the write; without a planner nothing is written.
    accept();
    if (!planner)
        return;
    const Outcome written = EventEditor(cm).writeEdit(*planner, box, before, input);
    // A failed write shows its message, and eventChanged is still emitted.
    if (!written)
        Prompts::error(written.message());
    emit eventChanged();
}

void EventEditDialog::btnCancelClick()
{
    reject();
}

void EventEditDialog::btnLinkClick()
{
    EventEditor editor(cm);
    NamedQuery *candidates = editor.openLinkCandidates(before);
    // A query that failed to open and one with no rows both give the same message.
    if (!candidates || candidates->isEmpty()) {
        Prompts::error(EventEdits::NoCandidates);
        return;
    }
    EventLinkDialog *link = requiredWindow(windows, &AppWindows::eventLink, "TformEventLink");
    if (!link)
        return;
    link->prepare();
    Prompts::showModal(link);
    const std::optional<EventLinkDialog::Choice> chosen = link->choice();
    if (!chosen)
        return;
    if (const Outcome linked = editor.link(before.key, chosen->plannerKey, chosen->barcode);
        !linked) {
        Prompts::error(linked.message());
        return;
    }
    if (planner)
        planner->reload();
    emit eventChanged();
    // Closing with GroupingChanged (2) lets the caller tell a grouping change from a save or a
    // cancel.
    done(GroupingChanged);
}

void EventEditDialog::btnUnlinkClick()
{
    if (!Prompts::confirm(EventEdits::UnlinkQuestion))
        return;
    // The event leaving the group gets a new barcode of its own.
    const QString code = Barcodes::newBarcode(cm->connectionName());
    if (const Outcome unlinked = EventEditor(cm).unlink(before.key, code); !unlinked)
        Prompts::error(unlinked.message());
    // The planner is reloaded and the window closed with GroupingChanged even after a failed
    // unlink.
    if (planner)
        planner->reload();
    emit eventChanged();
    done(GroupingChanged);
}
