/*
 * Runs the print-out window. Two date pickers choose a range, SHOW RESULTS opens the data module's
 * print-out query for it and the grid lists its rows, and PRINT hands those rows to the events
 * listing preview. Each date change, each SHOW RESULTS and each opening of the window first closes
 * the query and sets total to 0, so the list never shows another range's events. Date changes
 * reach StartDateChange and EndDateChange only through datePicked. datePicked ignores changes the
 * window makes under settingDates and those made while the calendar pop-up is open.
 */
#include "appointments/printout/printoutdialog.h"

#include "appointments/printout/eventslisting.h"
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutselection.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "ui/appwindows.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pairs a caption with its control: the buddy gets the caption as its accessible name, and a
// mnemonic in the caption would move focus to it.
QLabel *label(const QString &caption, const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return l;
}

QDateEdit *datePicker(const QString &name, const QString &hint, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setToolTip(hint);
    picker->setCalendarPopup(true);
    // A date counts as picked when it is chosen, not at every key typed.
    picker->setKeyboardTracking(false);
    return picker;
}

} // namespace

PrintOutDialog::PrintOutDialog(DataModule *data, SessionState *flags,
                               const AppWindows *startupWindows, QWidget *parent)
    : QDialog(parent), cm(data), session(flags), windows(startupWindows)
{
    setObjectName(QStringLiteral("TFormPrintOut"));
    setWindowTitle(QStringLiteral("PRINTING EVENTS"));
    setModal(true);
    buildControls();
}

void PrintOutDialog::buildControls()
{
    auto *instructions =
        new QLabel(QStringLiteral("Select the dates to show then click SHOW RESULTS"), this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));

    startDate = datePicker(QStringLiteral("StartDate"),
                           QStringLiteral("choose START day to display"), this);
    endDate =
        datePicker(QStringLiteral("EndDate"), QStringLiteral("choose END day to display"), this);
    showResults = makeButton(QStringLiteral("SHOW RESULTS"), QStringLiteral("btnShowResults"),
                             QStringLiteral("show the results using the dates"), this);

    // The list reads the open selection's rows as the view shows them; closing
    // the selection empties it.
    rows = new RecordListModel(&selection(), this);
    RecordColumn when;
    when.header = QStringLiteral("DATE / START TIME");
    when.field = QStringLiteral("starttime");
    when.format = [](const QVariant &v) {
        return v.isNull() ? QString() : EventsListing::dateTimeText(v.toDateTime());
    };
    RecordColumn what;
    what.header = QStringLiteral("EVENT DETAILS");
    what.field = QStringLiteral("subject");
    rows->setColumns({when, what});
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("gridEvents"));
    grid->setAccessibleName(QStringLiteral("Events"));
    grid->setToolTip(QStringLiteral("list of events between the specified dates"));
    RecordListView::attach(grid, rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 160);

    const QString totalHint =
        QStringLiteral("Total number of events between\nthe dates you have selected");
    totalBox = new QLineEdit(this);
    totalBox->setObjectName(QStringLiteral("eTotalEvents"));
    totalBox->setReadOnly(true);
    totalBox->setToolTip(totalHint);
    totalBox->setMaximumWidth(80);

    auto *print = makeButton(QStringLiteral("&PRINT"), QStringLiteral("btnPrint"),
                             QStringLiteral("print the events listed above"), this);
    auto *cancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                              QStringLiteral("cancel printing"), this);

    auto *dates = new QHBoxLayout;
    dates->addWidget(
        label(QStringLiteral("Start Date:"), QStringLiteral("lblStartDate"), startDate, this));
    dates->addWidget(startDate);
    dates->addSpacing(12);
    dates->addWidget(
        label(QStringLiteral("End Date:"), QStringLiteral("lblEndDate"), endDate, this));
    dates->addWidget(endDate);
    dates->addStretch();
    dates->addWidget(showResults);

    auto *totals = new QHBoxLayout;
    QLabel *totalLabel =
        label(QStringLiteral("Total Events:"), QStringLiteral("lblTotalEvents"), totalBox, this);
    totalLabel->setToolTip(totalHint);
    totals->addWidget(totalLabel);
    totals->addWidget(totalBox);
    totals->addStretch();
    totals->addWidget(print);
    totals->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(instructions);
    layout->addLayout(dates);
    layout->addWidget(grid, 1);
    layout->addLayout(totals);
    resize(640, 480);

    // Each Pick starts with the picker's current date as handled, so returning to that date is no
    // pick.
    startPick = {startDate, &PrintOutDialog::StartDateChange, startDate->date()};
    endPick = {endDate, &PrintOutDialog::EndDateChange, endDate->date()};
    watchPicks(startPick);
    watchPicks(endPick);
    connect(showResults, &QPushButton::clicked, this, &PrintOutDialog::btnShowResultsClick);
    connect(print, &QPushButton::clicked, this, &PrintOutDialog::btnPrintClick);
    connect(cancel, &QPushButton::clicked, this, &PrintOutDialog::btnCancelClick);
    setTotal(0);
}

void PrintOutDialog::watchPicks(Pick &pick)
{
    // The filter sits on the pop-up's top-level window, so its Hide event reaches eventFilter when
    // the pop-up closes.
    pick.picker->calendarWidget()->window()->installEventFilter(this);
    // The lambda holds a reference to a member Pick, which lives as long as this dialog, the
    // connection's context.
    connect(pick.picker, &QDateEdit::dateChanged, this, [this, &pick] { datePicked(pick); });
}

void PrintOutDialog::datePicked(Pick &pick)
{
    // A change made under settingDates, or a repeat of the last handled date, only updates
    // handled, so the next real pick is compared with what is shown.
    if (settingDates || pick.picker->date() == pick.handled) {
        pick.handled = pick.picker->date();
        return;
    }
    // handled is left alone while browsing. From 1 May, browsing through 5 May to 8 May and
    // closing the pop-up runs the handler once, for 8 May.
    if (pick.picker->calendarWidget()->isVisible())
        return; // counted when the pop-up closes
    pick.handled = pick.picker->date();
    (this->*pick.handler)();
}

bool PrintOutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        for (Pick *pick : {&startPick, &endPick}) {
            // After the pop-up has finished setting the date it was closed on.
            if (watched == pick->picker->calendarWidget()->window())
                QTimer::singleShot(0, this, [this, pick] { datePicked(*pick); });
        }
    }
    // Events are never consumed here.
    return QDialog::eventFilter(watched, event);
}

NamedQuery &PrintOutDialog::selection() const
{
    return *cm->printOutEvents();
}

void PrintOutDialog::setDates(const QDate &start, const QDate &end)
{
    // settingDates makes datePicked record both dates as handled without calling either handler.
    settingDates = true;
    startDate->setDate(start);
    endDate->setDate(end);
    settingDates = false;
}

void PrintOutDialog::setTotal(int count)
{
    // btnPrintClick checks total, not the box's text.
    total = count;
    totalBox->setText(QString::number(count));
}

void PrintOutDialog::closeSelection()
{
    selection().close();
    setTotal(0);
}

int PrintOutDialog::showPrintOut(const QDate &start, const QDate &end)
{
    // The dates are set without counting as picks, so the window opens on this range with an empty
    // list and a total of 0.
    setDates(start, end);
    closeSelection();
    const int result = Prompts::showModal(this);
    // The query is released however the window was closed.
    PrintOutSelection::release(selection());
    closeSelection();
    return result;
}

int PrintOutDialog::showPrintOut()
{
    const QDate today = Clock::today();
    // Today through today plus six days, for example 3 June to 9 June.
    return showPrintOut(today, PrintOutRules::defaultEndDate(today));
}

void PrintOutDialog::StartDateChange()
{
    closeSelection();
    settingDates = true;
    // The end date follows as start plus six days, for example start 10 May gives end 16 May.
    // Under settingDates this does not run EndDateChange.
    endDate->setDate(PrintOutRules::defaultEndDate(startDate->date()));
    settingDates = false;
    showResults->setFocus();
}

void PrintOutDialog::EndDateChange()
{
    closeSelection();
    // An end date equal to the start is kept. An earlier one is refused: start 10 May with end 8
    // May shows the message and sets the end to 16 May.
    const PrintOutRules::EndDateCheck check =
        PrintOutRules::checkEndDate(startDate->date(), endDate->date());
    if (!check.ok) {
        Prompts::error(check.message);
        settingDates = true;
        // settingDates keeps the replacement from running EndDateChange again.
        endDate->setDate(check.end);
        settingDates = false;
    }
    showResults->setFocus();
}

void PrintOutDialog::btnShowResultsClick()
{
    // The old list is dropped first, so after a failed open the grid is empty and the total is 0.
    closeSelection();
    QString error;
    if (!PrintOutSelection::open(selection(), startDate->date(), endDate->date(),
                                 session->locationKey.toLongLong(), &error)) {
        Prompts::error(QStringLiteral("Unable to show the events\r") + error);
        return;
    }
    // The total is the record count of the query the grid now shows.
    setTotal(selection().recordCount());
}

void PrintOutDialog::btnPrintClick()
{
    // After any date change total is 0, so nothing is printed until SHOW RESULTS runs again.
    if (total == 0) {
        Prompts::error(PrintOutRules::zeroEventsMessage());
        return;
    }
    // The listing is looked up only now because it is created after this dialog. If no window
    // comes back, nothing is previewed, but the query is still released and the dialog accepted.
    if (EventsListingPreview *listing =
            requiredWindow(windows, &AppWindows::eventsListing, "TFormQRprinting")) {
        listing->setRange(startDate->date(), endDate->date());
        // The rows are read by row number, so the grid's current row stays put while they are
        // copied.
        listing->previewEvents(PrintOutSelection::rows(selection()));
    }
    PrintOutSelection::release(selection());
    closeSelection();
    accept();
}

void PrintOutDialog::btnCancelClick()
{
    // Ending the modal loop lets showPrintOut release the query.
    reject();
}
