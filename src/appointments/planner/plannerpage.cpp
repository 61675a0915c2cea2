/*
 * Builds the planner page from a title, a toolbar, the scrolled grid and a popup menu. Handlers
 * change the view state (first day and number of days) and then call applyView, which updates the
 * date picker, the source's range, the grid's days and the loaded items, in that order. Event
 * changes are checked by EventRules and written through the PlannerDaySource, and failures are
 * shown with Prompts. Inserting, editing, group deletion and printing are left to whoever handles
 * the page's signals.
 */
#include "appointments/planner/plannerpage.h"

#include "appointments/planner/daysource.h"
#include "appointments/planner/eventrules.h"
#include "appointments/planner/plannerwidget.h"
#include "data/clock.h"
#include "data/sessionstate.h"
#include "ui/buttons.h"
#include "ui/prompt.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

PlannerPage::PlannerPage(Table *plannerTable, const QString &connectionName, SessionState *flags,
                         QWidget *parent)
    : QWidget(parent), session(flags)
{
    setObjectName(QStringLiteral("PlannerPage"));
    // The source gets the location key through this lambda; without session flags the key is "1".
    source = new PlannerDaySource(
        plannerTable, connectionName,
        [flags] { return flags ? flags->locationKey : QStringLiteral("1"); }, this);
    state.setFirstDay(Clock::today());

    titleLabel = new QLabel(PlannerView::defaultTitle(), this);
    titleLabel->setObjectName(QStringLiteral("lblPlannerTitle"));
    QFont big = titleLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    titleLabel->setFont(big);

    datePicker = new QDateEdit(state.firstDay(), this);
    datePicker->setObjectName(QStringLiteral("PlannerDatePicker"));
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datePicker->setToolTip(QStringLiteral("choose day to display in editor"));
    datePicker->setAccessibleName(QStringLiteral("choose day to display in editor"));

    previousButton =
        makeButton(QStringLiteral("<<"), QStringLiteral("btnPlannerPrevious"), QString(), this);
    previousButton->setAccessibleName(QStringLiteral("Previous"));
    nextButton =
        makeButton(QStringLiteral(">>"), QStringLiteral("btnPlannerNext"), QString(), this);
    nextButton->setAccessibleName(QStringLiteral("Next"));

    auto *top = new QHBoxLayout;
    top->addWidget(datePicker);
    top->addWidget(previousButton);
    top->addWidget(nextButton);
    // One button per day count, named btndays followed by the count; each passes its count to
    // btndaysClick.
    for (int days : PlannerView::dayCounts()) {
        const QString caption =
            days == 1 ? QStringLiteral("1 DAY") : QStringLiteral("%1 DAYS").arg(days);
        QPushButton *b = makeButton(caption, QStringLiteral("btndays%1").arg(days),
                                    PlannerView::textsFor(days).hint, this);
        connect(b, &QPushButton::clicked, this, [this, days] { btndaysClick(days); });
        top->addWidget(b);
    }

    auto *scaleBox = new QGroupBox(QStringLiteral("Scale"), this);
    scaleBox->setObjectName(QStringLiteral("rgTimeScale"));
    auto *scaleLayout = new QHBoxLayout(scaleBox);
    scaleGroup = new QButtonGroup(this);
    // Each radio's id is its unit in minutes. So idClicked hands the unit straight to scaleClick,
    // and setTimeScale finds the button by unit.
    for (int u : {15, 30}) {
        auto *r = new QRadioButton(QString::number(u), scaleBox);
        r->setObjectName(QStringLiteral("rbScale%1").arg(u));
        r->setAccessibleName(QString::number(u));
        r->setChecked(u == unit);
        scaleGroup->addButton(r, u);
        scaleLayout->addWidget(r);
    }
    top->addWidget(scaleBox);
    top->addStretch();

    QPushButton *insert = makeButton(QStringLiteral("INSERT"), QStringLiteral("btnInsert"),
                                     QStringLiteral("Insert Appointment"), this);
    QPushButton *print = makeButton(QStringLiteral("PRINT"), QStringLiteral("btnPrint"),
                                    QStringLiteral("print out appointments"), this);
    top->addWidget(insert);
    top->addWidget(print);

    grid = new PlannerWidget(this);
    grid->setObjectName(QStringLiteral("Planner"));
    grid->setSource(source);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PlannerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(grid);

    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PlannerPopup"));
    QAction *del = popup->addAction(QStringLiteral("Delete Event"));
    del->setObjectName(QStringLiteral("DeleteEvent"));
    popup->addSeparator();
    QAction *colour = popup->addAction(QStringLiteral("Event Colour"));
    colour->setObjectName(QStringLiteral("EventColour"));

    // The scroll area gets the stretch factor, so the grid takes the height left over by the title
    // and the toolbar.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);

    connect(datePicker, &QDateEdit::dateChanged, this, &PlannerPage::datePickerChange);
    connect(nextButton, &QPushButton::clicked, this, &PlannerPage::btnNextClick);
    connect(previousButton, &QPushButton::clicked, this, &PlannerPage::btnPreviousClick);
    connect(scaleGroup, &QButtonGroup::idClicked, this, &PlannerPage::scaleClick);
    connect(insert, &QPushButton::clicked, this, &PlannerPage::btnInsertClick);
    connect(print, &QPushButton::clicked, this, &PlannerPage::btnPrintClick);
    // The menu action and the grid's delete request share one handler; both act on the grid's
    // selected event.
    connect(del, &QAction::triggered, this, &PlannerPage::DeleteEventClick);
    connect(colour, &QAction::triggered, this, &PlannerPage::EventColourClick);
    connect(grid, &PlannerWidget::headerClicked, this, &PlannerPage::plannerHeaderClick);
    connect(grid, &PlannerWidget::itemActivated, this, &PlannerPage::plannerDblClick);
    connect(grid, &PlannerWidget::deleteRequested, this, &PlannerPage::DeleteEventClick);
    connect(grid, &PlannerWidget::itemMoveRequested, this, &PlannerPage::plannerItemMove);
    connect(grid, &PlannerWidget::itemResizeRequested, this, &PlannerPage::plannerItemResize);
    connect(grid, &PlannerWidget::insertRequested, this, &PlannerPage::plannerInsertKey);
    connect(grid, &PlannerWidget::itemSelected, this, &PlannerPage::plannerItemSelect);
    connect(grid, &PlannerWidget::itemContextMenu, this, &PlannerPage::plannerPopup);

    // The range is set before the events table opens, so opening it reads the
    // shown days only.
    showTexts(1);
    source->setShownDays(state.firstDay(), state.days());
    source->narrowTable();
    grid->setDays(state.firstDay(), state.days());
    grid->setTimeScale(TimeScales::compute(startHour, endHour, unit));
    setTitle(PlannerView::defaultTitle());
}

void PlannerPage::setSettingsTable(Table *settings)
{
    settingsTable = settings;
}

void PlannerPage::setWorkingHours(int start, int end)
{
    // The hours are kept so later changes of scale recompute with them. The current unit is
    // applied at once.
    startHour = start;
    endHour = end;
    grid->setTimeScale(TimeScales::compute(startHour, endHour, unit));
}

void PlannerPage::setTimeScale(const TimeScale &scale)
{
    // Checking a button from code does not emit clicked, so scaleClick is not run again. A unit
    // with no radio leaves the buttons as they are.
    unit = scale.unitMinutes;
    if (QAbstractButton *b = scaleGroup->button(unit))
        b->setChecked(true);
    grid->setTimeScale(scale);
}

QString PlannerPage::title() const
{
    return titleLabel->text();
}

void PlannerPage::setTitle(const QString &text)
{
    titleLabel->setText(text);
}

void PlannerPage::showTexts(int days)
{
    // Only the tooltips of the arrow buttons change; the title is set by the callers.
    const DayCountTexts t = PlannerView::textsFor(days);
    nextButton->setToolTip(t.nextHint);
    previousButton->setToolTip(t.prevHint);
}

void PlannerPage::applyView()
{
    // The picker follows the first shown day without running its own handler.
    const QSignalBlocker quiet(datePicker);
    datePicker->setDate(state.firstDay());
    source->setShownDays(state.firstDay(), state.days());
    grid->setDays(state.firstDay(), state.days());
    // The source's range is set before reloading so the reload reads only the days now shown.
    reloadItems();
}

void PlannerPage::showDay(const QDate &day)
{
    state.setFirstDay(day);
    applyView();
}

void PlannerPage::showToday()
{
    showDay(Clock::today());
}

bool PlannerPage::reloadItems()
{
    return source->reload();
}

QDate PlannerPage::selectedColumnDate() const
{
    // With no slot selection this falls back to the first shown day.
    return grid->hasSlotSelection() ? grid->selectedColumnDate() : state.firstDay();
}

QTime PlannerPage::selectionStartTime() const
{
    // With no selection this is the start of the scale's active hours, e.g. activeStartMinute 540
    // gives 09:00.
    return grid->hasSlotSelection()
               ? grid->selectionStart().time()
               : QTime(0, 0).addSecs(grid->timeScale().activeStartMinute() * 60);
}

QTime PlannerPage::selectionEndTime() const
{
    if (grid->hasSlotSelection())
        return grid->selectionEnd().time();
    // With no selection this is one unit after the start, e.g. 09:00 with a 15-minute unit gives
    // 09:15.
    return selectionStartTime().addSecs(grid->timeScale().unitMinutes * 60);
}

const PlannerItem *PlannerPage::selectedEvent() const
{
    // Null when no event is selected or its key is not among the loaded items.
    return source->item(grid->selectedKey());
}

// ---- handlers -------------------------------------------------------------

void PlannerPage::btndaysClick(int days)
{
    // When the state refuses the count, texts, title and view stay unchanged.
    if (!state.setDays(days))
        return;
    showTexts(days);
    setTitle(PlannerView::textsFor(days).title);
    applyView();
}

void PlannerPage::btnNextClick()
{
    state.next();
    applyView();
}

void PlannerPage::btnPreviousClick()
{
    state.previous();
    applyView();
}

void PlannerPage::datePickerChange(const QDate &day)
{
    // An invalid date or the day already shown is ignored. applyView blocks the picker's signal,
    // so its own updates do not arrive here.
    if (!day.isValid() || day == state.firstDay())
        return;
    state.setFirstDay(day);
    applyView();
}

void PlannerPage::scaleClick(int unitMinutes)
{
    // Ignores the unit already shown and any unit TimeScales does not accept.
    if (unitMinutes == unit || !TimeScales::isValidUnit(unitMinutes))
        return;
    unit = unitMinutes;
    // Working hours saved since the last change of scale apply now.
    grid->setTimeScale(settingsTable ? TimeScales::fromSettings(*settingsTable, unit)
                                     : TimeScales::compute(startHour, endHour, unit));
}

void PlannerPage::btnInsertClick()
{
    emit insertRequested();
}

void PlannerPage::btnPrintClick()
{
    // Printing always covers today and the six days after it, whatever days are shown.
    const QDate today = Clock::today();
    emit printRequested(today, today.addDays(6));
}

void PlannerPage::plannerInsertKey()
{
    // Uses the grid's selection directly, without the fallbacks used by selectionStartTime and
    // selectionEndTime.
    emit insertFromGridRequested(grid->selectedColumnDate(), grid->selectionStart().time(),
                                 grid->selectionEnd().time());
}

void PlannerPage::plannerItemSelect(const QString &key)
{
    source->selectItem(key);
}

void PlannerPage::plannerPopup(const QString &key, const QPoint &globalPos)
{
    // The menu's actions act on the grid's selected event, so the key is not needed here.
    Q_UNUSED(key);
    popup->popup(globalPos);
}

bool PlannerPage::deleteSelectedEvent()
{
    // The selection is checked again, because this can run after a prompt.
    const PlannerItem *event = selectedEvent();
    if (!event) {
        Prompts::error(EventRules::deleteNoSelectionMessage());
        return false;
    }
    if (!source->deleteItem(event->key)) {
        Prompts::error(QStringLiteral("Unable to delete the event.\n") + source->lastError());
        return false;
    }
    return true;
}

void PlannerPage::DeleteEventClick()
{
    const PlannerItem *event = selectedEvent();
    switch (EventRules::deleteStep(event)) {
    case EventRules::DeleteStep::NoSelection:
        Prompts::error(EventRules::deleteNoSelectionMessage());
        return;
    case EventRules::DeleteStep::RefuseInvoiced:
        Prompts::information(EventRules::deleteInvoicedMessage());
        return;
    case EventRules::DeleteStep::AskGroup: {
        // The event is copied before selectItem, so the signal carries the values read now and not
        // a pointer into the source's items. Nothing is emitted if the source cannot select it.
        const PlannerItem copy = *event;
        if (source->selectItem(copy.key))
            emit deleteGroupRequested(copy);
        return;
    }
    case EventRules::DeleteStep::Confirm:
        if (Prompts::confirm(EventRules::deleteConfirmQuestion()))
            deleteSelectedEvent();
        return;
    }
}

void PlannerPage::EventColourClick()
{
    const PlannerItem *event = selectedEvent();
    if (!event)
        return;
    const std::optional<QColor> chosen = Prompts::current().color(Colors::toQColor(event->color));
    // No colour means the dialog was cancelled, and the event is left unchanged.
    if (!chosen)
        return;
    // Recolouring is allowed for invoiced events too.
    PlannerItem recoloured = *event;
    recoloured.color = Colors::fromQColor(*chosen);
    if (!source->updateItem(recoloured))
        Prompts::error(QStringLiteral("Unable to save the event colour.\n") + source->lastError());
}

void PlannerPage::plannerHeaderClick(int column)
{
    // When the state does not zoom into the column, the view stays unchanged; otherwise one day is
    // shown.
    if (!state.zoomInto(column))
        return;
    showTexts(1);
    setTitle(PlannerView::textsFor(1).title);
    applyView();
}

void PlannerPage::plannerDblClick(const QString &key)
{
    const PlannerItem *event = source->item(key);
    if (!event)
        return;
    // Invoiced events are refused with a message before anything is selected.
    if (!EventRules::canEdit(*event)) {
        Prompts::information(EventRules::editInvoicedMessage());
        return;
    }
    const PlannerItem copy = *event;
    if (source->selectItem(copy.key))
        emit editEventRequested(copy);
}

void PlannerPage::plannerItemMove(const QString &key, const QDateTime &newStart)
{
    const PlannerItem *event = source->item(key);
    // Invoiced events stay where they are, without a word.
    if (!event || !EventRules::canMove(*event))
        return;
    // EventRules::moved builds the moved copy; the source writes it and reports failures through
    // lastError.
    if (!source->updateItem(EventRules::moved(*event, newStart)))
        Prompts::error(QStringLiteral("Unable to move the event.\n") + source->lastError());
}

void PlannerPage::plannerItemResize(const QString &key)
{
    Q_UNUSED(key);
    // Resizing is always refused with a message, and the event is not changed.
    Prompts::information(EventRules::resizeRefusedMessage());
}
