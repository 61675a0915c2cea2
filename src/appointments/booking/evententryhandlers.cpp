// The entry window's handlers: preparing, the customer's defaults, the time
// boxes, staging by ADD EVENT and FINISH, the date list, DELETE CURRENT,
// SAVE EVENTS, CANCEL and the resets.
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/barcodegenerator.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "ui/accessiblenames.h"
#include "ui/colorcombo.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTableView>

using namespace BookingRules;

void EventEntryDialog::setCustomers(const QStringList &names, const QList<qint64> &keys,
                                    bool saveEnabled)
{
    if (entryKind != Kind::Invoiced)
        return;
    const int selected = cbCustomer->currentIndex();
    static_cast<QStringListModel *>(cbCustomer->model())->setStringList(names);
    customerKeys = keys;
    customersExist = saveEnabled;
    cbCustomer->setCurrentIndex(selected < names.size() ? selected : -1);
    enableWaitingButtons();
}

void EventEntryDialog::prepare(const BookingSlot &slot, bool fromChooser)
{
    eEvent->clear();
    eVenue->clear();
    eNotes->clear();
    cbCustomer->setCurrentIndex(entryKind == Kind::Invoiced ? -1 : 0);
    cbColour->setCurrentIndex(0);
    if (fromChooser || entryKind == Kind::NonInvoice)
        setMultipleControlsEnabled(true);
    else
        btnAddEvent->setEnabled(true);
    const QDate day = entryKind == Kind::Invoiced ? slot.day : Clock::today();
    dtEventDate->setDate(day);
    dtEventDates->setDate(day);
    eStartTime->setText(timeText(slot.start));
    eEndTime->setText(timeText(slot.end));
    const BookingSources::DefaultCharge charge = BookingSources::defaultCharge(*cm);
    eCost->setText(amountText(charge.cost));
    rbPerHour->setChecked(charge.perHour);
    rbPerSession->setChecked(!charge.perHour);
    eExpenses->setText(QStringLiteral("0"));
    code = entryKind == Kind::Invoiced ? store.newBarcode({}) : Barcodes::NonInvoiceCode;
    dates.clear();
    refreshDateList();
}

void EventEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cbColour->loadPalette(palette);
    enableWaitingButtons();
    eEvent->setFocus(Qt::OtherFocusReason);
}

void EventEntryDialog::customerChosen(int index)
{
    if (index < 0 || index >= customerKeys.size())
        return;
    const std::optional<BookingDefaultsRecord> defaults =
        BookingSources::bookingDefaults(*cm, customerKeys[index]);
    if (!defaults) {
        eEvent->clear();
        eVenue->clear();
        cbColour->setCurrentIndex(0);
        return;
    }
    eEvent->setText(defaults->Subject);
    eVenue->setText(defaults->Venue);
    if (const std::optional<ColorRef> c = Colors::stringToColor(defaults->Color))
        cbColour->setColor(*c);
    eCost->setText(amountText(defaults->CostPerSession));
}

bool EventEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !checkingTime &&
        (watched == eStartTime || watched == eEndTime) &&
        leavesTimeBox(static_cast<QFocusEvent *>(event)->reason()))
        timeBoxLeft(static_cast<QLineEdit *>(watched));
    return QDialog::eventFilter(watched, event);
}

bool EventEntryDialog::timeBoxLeft(QLineEdit *box)
{
    const TimeCheck check = checkTime(box->text());
    if (check == TimeCheck::Valid)
        return true;
    checkingTime = true;
    Prompts::error(timeMessage(check, box == eStartTime));
    box->setFocus(Qt::OtherFocusReason);
    checkingTime = false;
    return false;
}

EntryInput EventEntryDialog::readInput() const
{
    EntryInput in;
    in.title = eEvent->text();
    in.venue = eVenue->text();
    in.note = eNotes->text();
    in.cost = eCost->text();
    in.expenses = eExpenses->text();
    in.start = eStartTime->text();
    in.end = eEndTime->text();
    in.color = cbColour->color();
    in.perHour = rbPerHour->isChecked();
    const int index = cbCustomer->currentIndex();
    if (entryKind == Kind::NonInvoice) {
        in.customerChosen = true;
        in.customerName = NonInvoiceName;
    } else if (index >= 0 && index < customerKeys.size()) {
        in.customerKey = customerKeys[index];
        in.customerName = cbCustomer->itemText(index);
        // A customer deleted while the window is open counts as none chosen.
        in.customerChosen = BookingSources::customerExists(*cm, in.customerKey);
    }
    return in;
}

bool EventEntryDialog::checkBeforeStaging(const EntryInput &input, bool multiple)
{
    if (const QString unreadable = unreadableTime(input); !unreadable.isEmpty()) {
        Prompts::error(unreadable);
        return false;
    }
    const int faults =
        countFaults(input, multiple ? std::optional<int>(dates.count()) : std::nullopt);
    if (faults > 0) {
        Prompts::warning(faultMessage(multiple ? MultipleHeading : SingleHeading, faults));
        return false;
    }
    return true;
}

void EventEntryDialog::btnAddEventClick()
{
    const EntryInput input = readInput();
    if (!checkBeforeStaging(input, false))
        return;
    btnAddEvent->setEnabled(false);
    const StagingPlan plan =
        Staging::plan(entryKind == Kind::Invoiced ? BookingKind::Single : BookingKind::NonInvoice,
                      input, {dtEventDate->date()}, 1, store.count(), code, rememberedNote, {});
    if (const Outcome staged = store.stage(plan.events); !staged) {
        btnAddEvent->setEnabled(true);
        Prompts::error(staged.message());
        return;
    }
    enableWaitingButtons();
}

void EventEntryDialog::btnAddDateClick()
{
    dates.add(dtEventDates->date());
    refreshDateList();
}

void EventEntryDialog::btnDeleteDateClick()
{
    const int row = lbDates->currentRow();
    if (row < 0 || !lbDates->currentItem()->isSelected()) {
        Prompts::warning(SelectItemFirst);
        return;
    }
    dates.removeAt(row);
    refreshDateList();
}

void EventEntryDialog::refreshDateList()
{
    lbDates->clear();
    lbDates->addItems(dates.texts());
    // The list holds up to 52 dates: ADD DATE rests while it is full, and its
    // hint says why.
    btnAddDate->setEnabled(lbDates->isEnabled() && !dates.isFull());
    Accessibility::setHint(btnAddDate, dates.isFull() ? DateListFullHint : AddDateHint);
}

void EventEntryDialog::cbMultipleDatesClick(bool ticked)
{
    pnlMultiple->setVisible(ticked);
    pnlSingle->setVisible(!ticked);
    if (ticked) {
        dates.clear();
        refreshDateList();
        if (store.count() == 0)
            dtEventDates->setDate(dtEventDate->date());
    }
    if (store.count() > 0)
        Prompts::warning(SaveBeforeMore);
}

void EventEntryDialog::cbSameInvoiceClick(bool ticked)
{
    btnFinish->setVisible(ticked);
    btnFinish2->setVisible(!ticked);
}

void EventEntryDialog::btnFinishClick()
{
    if (entryKind == Kind::NonInvoice)
        finish(BookingKind::NonInvoice, NonInvoiceEmpty);
    else if (cbSameInvoice->isChecked())
        finish(BookingKind::SameInvoice, SameInvoiceEmpty);
    else
        finish(BookingKind::SeparateInvoices, SeparateInvoicesEmpty);
}

void EventEntryDialog::finish(BookingKind bookingKind, const QString &emptyMessage)
{
    // A series on one invoice numbers its sessions from the first waiting
    // event: it starts only with nothing waiting.
    if (bookingKind == BookingKind::SameInvoice && store.count() > 0) {
        Prompts::warning(SaveBeforeMore);
        return;
    }
    const EntryInput input = readInput();
    if (!checkBeforeStaging(input, true))
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{btnFinish, btnFinish2, btnAddDate,
                                                       btnDeleteDate, lbDates, dtEventDates})
        w->setEnabled(false);
    const int before = store.count();
    if (before == 0) {
        cbMultipleDates->setEnabled(false);
        cbSameInvoice->setEnabled(false);
        eNotes->setEnabled(false);
    }
    const StagingPlan plan =
        Staging::plan(bookingKind, input, dates.all(), dates.count(), before, code, rememberedNote,
                      [this](const QStringList &taken) { return store.newBarcode(taken); });
    const Outcome staged = store.stage(plan.events);
    if (!staged) {
        // Nothing of the batch is staged: the controls come back as they were
        // before the press, and the store's reason is told.
        setMultipleControlsEnabled(true);
        if (before == 0) {
            cbMultipleDates->setEnabled(true);
            cbSameInvoice->setEnabled(true);
            eNotes->setEnabled(true);
        }
        enableWaitingButtons();
        Prompts::error(store.count() == 0 ? emptyMessage + QLatin1Char('\n') + staged.message()
                                          : staged.message());
        return;
    }
    code = plan.barcode;
    rememberedNote = plan.rememberedNote;
    if (bookingKind == BookingKind::SameInvoice)
        eNotes->setText(plan.lastNote);
    enableWaitingButtons();
    if (store.count() == 0)
        Prompts::error(emptyMessage);
}

void EventEntryDialog::enableWaitingButtons()
{
    const bool waitingEvents = store.count() > 0;
    btnDeleteCurrent->setEnabled(waitingEvents);
    btnSaveEvents->setEnabled(waitingEvents && (entryKind == Kind::NonInvoice || customersExist));
    if (!sameInvoiceFinishOpen())
        btnFinish->setEnabled(false);
}

bool EventEntryDialog::sameInvoiceFinishOpen() const
{
    return entryKind == Kind::NonInvoice || store.count() == 0;
}

void EventEntryDialog::setMultipleControlsEnabled(bool on)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{btnFinish2, btnDeleteDate, lbDates, dtEventDates})
        w->setEnabled(on);
    btnFinish->setEnabled(on && sameInvoiceFinishOpen());
    btnAddDate->setEnabled(on && !dates.isFull());
}

void EventEntryDialog::btnDeleteCurrentClick()
{
    if (store.count() == 0 || !gridEvents->selectionModel()->hasSelection())
        return;
    if (!Prompts::confirm(DeleteStagedQuestion))
        return;
    if (const Outcome removed = store.removeCurrent(); !removed) {
        Prompts::error(removed.message());
        return;
    }
    if (store.count() == 0)
        resetAfterLastRemoved();
}

void EventEntryDialog::resetAfterLastRemoved()
{
    btnAddEvent->setEnabled(true);
    btnFinish->setEnabled(sameInvoiceFinishOpen());
    btnFinish2->setEnabled(true);
    btnFinish->setVisible(true);
    btnFinish2->setVisible(false);
    cbSameInvoice->setEnabled(true);
    cbSameInvoice->setChecked(true);
    enableWaitingButtons();
    if (cbMultipleDates->isChecked()) {
        setMultipleControlsEnabled(true);
        cbMultipleDates->setEnabled(true);
        eNotes->setEnabled(true);
        eNotes->clear();
    }
    if (entryKind == Kind::NonInvoice)
        cbSameInvoice->hide();
}

void EventEntryDialog::btnSaveEventsClick()
{
    const int waitingEvents = store.count();
    if (waitingEvents == 0)
        return;
    if (!Prompts::confirm(saveQuestion(waitingEvents)))
        return;
    QDate last;
    if (const Outcome saved = store.saveAll(session->locationKey.toLongLong(), &last); !saved) {
        Prompts::error(saved.message());
        return;
    }
    emit eventsSaved(last);
    reset();
    QDialog::accept();
}

void EventEntryDialog::btnCancelClick()
{
    const int waitingEvents = store.count();
    if (waitingEvents > 0) {
        if (!Prompts::confirm(cancelQuestion(waitingEvents)))
            return;
        if (const Outcome emptied = store.empty(); !emptied)
            Prompts::error(emptied.message());
        enableWaitingButtons();
    }
    reset();
    QDialog::reject();
}

void EventEntryDialog::reject()
{
    btnCancelClick();
}

void EventEntryDialog::reset()
{
    btnAddEvent->setEnabled(true);
    cbMultipleDates->setEnabled(true);
    cbMultipleDates->setChecked(false);
    pnlSingle->setVisible(true);
    pnlMultiple->setVisible(false);
    cbSameInvoice->setEnabled(true);
    cbSameInvoice->setChecked(true);
    btnFinish->setVisible(true);
    btnFinish2->setVisible(false);
    dates.clear();
    setMultipleControlsEnabled(true);
    refreshDateList();
    rememberedNote.clear();
    eNotes->clear();
    eNotes->setEnabled(true);
    if (entryKind == Kind::NonInvoice)
        cbSameInvoice->hide();
}
