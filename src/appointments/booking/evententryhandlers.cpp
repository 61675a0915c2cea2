// The entry window's handlers: preparing, the customer's defaults, the time
// boxes, staging by ADD EVENT and FINISH, the date list, DELETE CURRENT,
// SAVE EVENTS, CANCEL and the resets.
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/customerpicker.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/barcodegenerator.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "ui/accessiblenames.h"
#include "ui/colorcombo.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui_evententrydialog.h"

#include <QEvent>
#include <QFocusEvent>

using namespace BookingRules;

// Only the invoiced window lists real customers, so the non-invoice window ignores the call. The
// flag is kept in customersExist, which gates SAVE EVENTS in the invoiced window alone.
void EventEntryDialog::refreshCustomers(bool saveEnabled)
{
    if (entryKind != Kind::Invoiced)
        return;
    customers->showCustomers();
    customersExist = saveEnabled;
    enableWaitingButtons();
}

void EventEntryDialog::prepare(const BookingSlot &slot, bool fromChooser)
{
    // The text boxes and colour are cleared, but the remembered note is kept; only reset clears
    // it.
    ui->eEvent->clear();
    ui->eVenue->clear();
    ui->eNotes->clear();
    // The invoiced window starts with no customer chosen, while the non-invoice window chooses key
    // 0, its fixed entry.
    customers->choose(entryKind == Kind::Invoiced ? std::nullopt : std::optional<qint64>(0));
    ui->cbColour->setCurrentIndex(0);
    // Without the chooser the invoiced window only re-enables ADD EVENT and leaves the
    // multiple-date controls as they were.
    if (fromChooser || entryKind == Kind::NonInvoice)
        setMultipleControlsEnabled(true);
    else
        ui->btnAddEvent->setEnabled(true);
    // The invoiced window books on the planner column's day; the non-invoice window always starts
    // from today.
    const QDate day = entryKind == Kind::Invoiced ? slot.day : Clock::today();
    ui->dtEventDate->setDate(day);
    ui->dtEventDates->setDate(day);
    ui->eStartTime->setText(timeText(slot.start));
    ui->eEndTime->setText(timeText(slot.end));
    // Cost and charge type come from the stored default charge, so a new booking does not inherit
    // the previous one's cost.
    const BookingSources::DefaultCharge charge = BookingSources::defaultCharge(*cm);
    ui->eCost->setText(amountText(charge.cost));
    ui->rbPerHour->setChecked(charge.perHour);
    ui->rbPerSession->setChecked(!charge.perHour);
    ui->eExpenses->setText(QStringLiteral("0"));
    // Each invoiced booking draws a fresh code, passing an empty list of codes already taken.
    code = entryKind == Kind::Invoiced ? store.newBarcode({}) : Barcodes::NonInvoiceCode;
    dates.clear();
    refreshDateList();
}

// The palette is loaded on every show, so a path set with setPalettePath takes effect on the next
// showing; the waiting buttons are also re-evaluated against the staging count.
void EventEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->cbColour->loadPalette(palette);
    enableWaitingButtons();
    ui->eEvent->setFocus(Qt::OtherFocusReason);
}

// An index without a key changes nothing. A customer without stored defaults clears subject, venue
// and colour but leaves the cost. With defaults, subject, venue and cost are filled, and the
// colour changes only when its stored text parses.
void EventEntryDialog::customerChosen(int index)
{
    const std::optional<qint64> key = customers->keyAt(index);
    if (!key)
        return;
    const std::optional<BookingDefaultsRecord> defaults =
        BookingSources::bookingDefaults(*cm, *key);
    if (!defaults) {
        ui->eEvent->clear();
        ui->eVenue->clear();
        ui->cbColour->setCurrentIndex(0);
        return;
    }
    ui->eEvent->setText(defaults->Subject);
    ui->eVenue->setText(defaults->Venue);
    if (const std::optional<ColorRef> c = Colors::stringToColor(defaults->Color))
        ui->cbColour->setColor(*c);
    ui->eCost->setText(amountText(defaults->CostPerSession));
}

bool EventEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // checkingTime stops re-entry: the error prompt and the refocus move focus away from the box
    // again, which would fire FocusOut a second time.
    if (event->type() == QEvent::FocusOut && !checkingTime &&
        (watched == ui->eStartTime || watched == ui->eEndTime) &&
        leavesTimeBox(static_cast<QFocusEvent *>(event)->reason()))
        timeBoxLeft(static_cast<QLineEdit *>(watched));
    // The event is always passed on, so the box still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

bool EventEntryDialog::timeBoxLeft(QLineEdit *box)
{
    // A valid time lets the focus go; any fault gives one error naming the start or end box and
    // puts the focus back into the box.
    const TimeCheck check = checkTime(box->text());
    if (check == TimeCheck::Valid)
        return true;
    checkingTime = true;
    Prompts::error(timeMessage(check, box == ui->eStartTime));
    box->setFocus(Qt::OtherFocusReason);
    checkingTime = false;
    return false;
}

EntryInput EventEntryDialog::readInput() const
{
    EntryInput in;
    in.title = ui->eEvent->text();
    in.venue = ui->eVenue->text();
    in.note = ui->eNotes->text();
    in.cost = ui->eCost->text();
    in.expenses = ui->eExpenses->text();
    in.start = ui->eStartTime->text();
    in.end = ui->eEndTime->text();
    in.color = ui->cbColour->color();
    in.perHour = ui->rbPerHour->isChecked();
    // The non-invoice window always counts as having its customer. The invoiced window fills the
    // key and name only when the picker has a key, else customerChosen keeps EntryInput's default.
    if (entryKind == Kind::NonInvoice) {
        in.customerChosen = true;
        in.customerName = NonInvoiceName;
    } else if (const std::optional<qint64> key = customers->chosenKey()) {
        in.customerKey = *key;
        in.customerName = ui->cbCustomer->currentText();
        // A customer deleted while the window is open counts as none chosen.
        in.customerChosen = BookingSources::customerExists(*cm, in.customerKey);
    }
    return in;
}

bool EventEntryDialog::checkBeforeStaging(const EntryInput &input, bool multiple)
{
    // Unreadable times are reported first as an error and stop the check before faults are
    // counted.
    if (const QString unreadable = unreadableTime(input); !unreadable.isEmpty()) {
        Prompts::error(unreadable);
        return false;
    }
    // In multiple mode the date count is passed so the fault count covers the date list; a single
    // event passes no count.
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
    // ADD EVENT rests during staging so one press stages one event; it comes back only if staging
    // fails.
    ui->btnAddEvent->setEnabled(false);
    // A single event uses the single date box, a date count of 1, the current waiting count and no
    // code generator.
    const StagingPlan plan =
        Staging::plan(entryKind == Kind::Invoiced ? BookingKind::Single : BookingKind::NonInvoice,
                      input, {ui->dtEventDate->date()}, 1, store.count(), code, rememberedNote, {});
    if (const Outcome staged = store.stage(plan.events); !staged) {
        ui->btnAddEvent->setEnabled(true);
        Prompts::error(staged.message());
        return;
    }
    enableWaitingButtons();
}

void EventEntryDialog::btnAddDateClick()
{
    dates.add(ui->dtEventDates->date());
    refreshDateList();
}

void EventEntryDialog::btnDeleteDateClick()
{
    const int row = ui->lbDates->currentRow();
    // A current row that is not selected counts as no choice, as does no row at all.
    if (row < 0 || !ui->lbDates->currentItem()->isSelected()) {
        Prompts::warning(SelectItemFirst);
        return;
    }
    dates.removeAt(row);
    refreshDateList();
}

void EventEntryDialog::refreshDateList()
{
    // The list is rebuilt from the dates each time, so its rows always match the dates' order.
    ui->lbDates->clear();
    ui->lbDates->addItems(dates.texts());
    // The list holds up to 52 dates: ADD DATE rests while it is full, and its
    // hint says why.
    ui->btnAddDate->setEnabled(ui->lbDates->isEnabled() && !dates.isFull());
    Accessibility::setHint(ui->btnAddDate, dates.isFull() ? DateListFullHint : AddDateHint);
}

void EventEntryDialog::cbMultipleDatesClick(bool ticked)
{
    // Ticking clears any dates from an earlier use and, with nothing waiting, copies the single
    // date into the multiple date box. The warning shows whenever events wait, whether ticked or
    // not.
    ui->pnlMultiple->setVisible(ticked);
    ui->pnlSingle->setVisible(!ticked);
    if (ticked) {
        dates.clear();
        refreshDateList();
        if (store.count() == 0)
            ui->dtEventDates->setDate(ui->dtEventDate->date());
    }
    if (store.count() > 0)
        Prompts::warning(SaveBeforeMore);
}

void EventEntryDialog::cbSameInvoiceClick(bool ticked)
{
    // Ticked shows the same-invoice FINISH; unticked shows the separate-invoices one.
    ui->btnFinish->setVisible(ticked);
    ui->btnFinish2->setVisible(!ticked);
}

void EventEntryDialog::btnFinishClick()
{
    // Non-invoice, same-invoice and separate-invoices bookings each have their own message for an
    // empty result.
    if (entryKind == Kind::NonInvoice)
        finish(BookingKind::NonInvoice, NonInvoiceEmpty);
    else if (ui->cbSameInvoice->isChecked())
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
    // The FINISH buttons and date controls rest while the batch is staged; after a success they
    // stay off until a reset or the removal of the last waiting event.
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->btnFinish, ui->btnFinish2, ui->btnAddDate,
                                          ui->btnDeleteDate, ui->lbDates, ui->dtEventDates})
        w->setEnabled(false);
    const int before = store.count();
    // Only the first batch locks these three controls; later batches find them already locked.
    if (before == 0) {
        ui->cbMultipleDates->setEnabled(false);
        ui->cbSameInvoice->setEnabled(false);
        ui->eNotes->setEnabled(false);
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
            ui->cbMultipleDates->setEnabled(true);
            ui->cbSameInvoice->setEnabled(true);
            ui->eNotes->setEnabled(true);
        }
        enableWaitingButtons();
        // When nothing waits the kind's empty message comes first, followed by the store's reason.
        Prompts::error(store.count() == 0 ? emptyMessage + QLatin1Char('\n') + staged.message()
                                          : staged.message());
        return;
    }
    // The plan's code and remembered note carry over to the next batch; a same-invoice series also
    // writes its last note back into the notes box.
    code = plan.barcode;
    rememberedNote = plan.rememberedNote;
    if (bookingKind == BookingKind::SameInvoice)
        ui->eNotes->setText(plan.lastNote);
    enableWaitingButtons();
    // Staging succeeded but nothing waits, so the kind's empty message is shown.
    if (store.count() == 0)
        Prompts::error(emptyMessage);
}

void EventEntryDialog::enableWaitingButtons()
{
    // DELETE CURRENT needs waiting events. SAVE EVENTS also needs customers, except in the
    // non-invoice window. The same-invoice FINISH is switched off once events wait, and is never
    // switched on here.
    const bool waitingEvents = store.count() > 0;
    ui->btnDeleteCurrent->setEnabled(waitingEvents);
    ui->btnSaveEvents->setEnabled(waitingEvents &&
                                  (entryKind == Kind::NonInvoice || customersExist));
    if (!sameInvoiceFinishOpen())
        ui->btnFinish->setEnabled(false);
}

bool EventEntryDialog::sameInvoiceFinishOpen() const
{
    // Matches finish: a same-invoice series may start only while nothing waits, except in the
    // non-invoice window.
    return entryKind == Kind::NonInvoice || store.count() == 0;
}

void EventEntryDialog::setMultipleControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->btnFinish2, ui->btnDeleteDate,
                                                       ui->lbDates, ui->dtEventDates})
        w->setEnabled(on);
    ui->btnFinish->setEnabled(on && sameInvoiceFinishOpen());
    // ADD DATE also rests while the date list is full.
    ui->btnAddDate->setEnabled(on && !dates.isFull());
}

void EventEntryDialog::btnDeleteCurrentClick()
{
    // With nothing waiting or no grid row selected the press is ignored without a message.
    if (store.count() == 0 || !ui->gridEvents->selectionModel()->hasSelection())
        return;
    if (!Prompts::confirm(DeleteStagedQuestion))
        return;
    if (const Outcome removed = store.removeCurrent(); !removed) {
        Prompts::error(removed.message());
        return;
    }
    // Removing the last waiting event frees the controls that the first batch locked.
    if (store.count() == 0)
        resetAfterLastRemoved();
}

// Restores the single-invoice defaults: the same-invoice FINISH shown and the box ticked. In
// multiple mode it also re-enables the date controls and clears the notes, which a same-invoice
// batch had filled.
void EventEntryDialog::resetAfterLastRemoved()
{
    ui->btnAddEvent->setEnabled(true);
    ui->btnFinish->setEnabled(sameInvoiceFinishOpen());
    ui->btnFinish2->setEnabled(true);
    ui->btnFinish->setVisible(true);
    ui->btnFinish2->setVisible(false);
    ui->cbSameInvoice->setEnabled(true);
    ui->cbSameInvoice->setChecked(true);
    enableWaitingButtons();
    if (ui->cbMultipleDates->isChecked()) {
        setMultipleControlsEnabled(true);
        ui->cbMultipleDates->setEnabled(true);
        ui->eNotes->setEnabled(true);
        ui->eNotes->clear();
    }
    if (entryKind == Kind::NonInvoice)
        ui->cbSameInvoice->hide();
}

void EventEntryDialog::btnSaveEventsClick()
{
    const int waitingEvents = store.count();
    if (waitingEvents == 0)
        return;
    if (!Prompts::confirm(saveQuestion(waitingEvents)))
        return;
    QDate last;
    // The session's location key is turned into a number; non-numeric text gives 0. On failure the
    // window stays open with its events still waiting.
    if (const Outcome saved = store.saveAll(session->locationKey.toLongLong(), &last); !saved) {
        Prompts::error(saved.message());
        return;
    }
    // The signal is sent before reset and accept so the planner gets the last saved date.
    emit eventsSaved(last);
    reset();
    QDialog::accept();
}

void EventEntryDialog::btnCancelClick()
{
    const int waitingEvents = store.count();
    // Declining keeps the window open. A failure to empty the store is reported, but the window
    // still closes. With nothing waiting, the window closes without asking.
    if (waitingEvents > 0) {
        if (!Prompts::confirm(cancelQuestion(waitingEvents)))
            return;
        if (const Outcome emptied = store.empty(); !emptied)
            Prompts::error(emptied.message());
        enableWaitingButtons();
    }
    reset();
    // The base reject is called directly; calling this class's reject would loop back into this
    // handler.
    QDialog::reject();
}

void EventEntryDialog::reject()
{
    // Escape and the close box go through CANCEL so waiting events are confirmed and emptied.
    btnCancelClick();
}

// Returns the controls to the single-event panel with same-invoice ticked and clears the dates and
// remembered note; the staging store and the code are left as they are.
void EventEntryDialog::reset()
{
    ui->btnAddEvent->setEnabled(true);
    ui->cbMultipleDates->setEnabled(true);
    ui->cbMultipleDates->setChecked(false);
    ui->pnlSingle->setVisible(true);
    ui->pnlMultiple->setVisible(false);
    ui->cbSameInvoice->setEnabled(true);
    ui->cbSameInvoice->setChecked(true);
    ui->btnFinish->setVisible(true);
    ui->btnFinish2->setVisible(false);
    dates.clear();
    setMultipleControlsEnabled(true);
    refreshDateList();
    rememberedNote.clear();
    ui->eNotes->clear();
    ui->eNotes->setEnabled(true);
    if (entryKind == Kind::NonInvoice)
        ui->cbSameInvoice->hide();
}
