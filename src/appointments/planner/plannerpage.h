#pragma once

#include "appointments/planner/plannerevent.h"
#include "appointments/planner/plannerview.h"
#include "appointments/planner/timescale.h"
#include "ui/appwindows.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTime>
#include <QWidget>

class PlannerDaySource;
class PlannerWidget;
class QButtonGroup;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class SessionState;
class Table;

// The Appointments Editor page: the date picker, next/previous, the five
// day-count buttons, the 15/30 scale switch, INSERT and PRINT above the
// planner grid, and the popup menu of an event. Handlers read the control,
// apply the planner rules and show refusals through the prompt seam; what the
// booking and print-out windows do is asked for by the signals below.
//
// Given the start-up windows, the page answers its own requests by opening
// them (the event type chooser, the invoiced entry window, the event editor,
// the group deletion window, the print-out) and connects to itself the
// windows whose work it shows: the location chooser names the page, the entry
// windows show the day of the last event saved, the editor and the group
// deletion window write through its day source. Without them nothing opens.
// Its connections go with the page; what it handed to a window is taken back
// when it goes.
class PlannerPage : public QWidget
{
    Q_OBJECT
public:
    PlannerPage(Table *plannerTable, const QString &connectionName, SessionState *flags,
                QWidget *parent = nullptr);
    ~PlannerPage() override;

    // The windows created at start-up; those joining the set later are
    // connected as they join.
    void setWindows(const AppWindows *startupWindows);
    // The customer list changed: the invoiced entry window reads its customer
    // picker again and takes the "SAVE EVENTS" state the main window decided.
    void customerPickListChanged(bool saveEventsEnabled);

    PlannerDaySource *daySource() const { return source; }
    PlannerWidget *planner() const { return grid; }
    const PlannerViewState &view() const { return state; }

    // The settings record whose working hours each change of the scale reads
    // again; without one, the hours given last apply.
    void setSettingsTable(Table *settings);
    // The settings' start and end hours; the current scale unit applies.
    void setWorkingHours(int startHour, int endHour);
    // A scale worked out from the settings elsewhere (at the main window's
    // creation); its unit becomes the switch's.
    void setTimeScale(const TimeScale &scale);
    int scaleUnit() const { return unit; }

    QString title() const;
    void setTitle(const QString &text);

    // The date picker and the first shown day; reloads the items.
    void showDay(const QDate &day);
    // The same for today: when the events table opens and when the page is
    // entered.
    void showToday();
    // Re-reads the shown days of the current location.
    bool reloadItems();

    // The planner's current selection of slots, for the booking windows.
    QDate selectedColumnDate() const;
    QTime selectionStartTime() const;
    QTime selectionEndTime() const;
    // The selected event, or nullptr.
    const PlannerItem *selectedEvent() const;
    // Deletes the selected event's box and record; without a selected event
    // the highlight message is shown.
    bool deleteSelectedEvent();

    // Handlers of the controls.
    void btndaysClick(int days);
    void btnNextClick();
    void btnPreviousClick();
    void datePickerChange(const QDate &day);
    void scaleClick(int unitMinutes);
    void btnInsertClick();
    void btnPrintClick();
    void DeleteEventClick();
    void EventColourClick();
    void plannerHeaderClick(int column);
    void plannerDblClick(const QString &key);
    void plannerItemMove(const QString &key, const QDateTime &newStart);
    void plannerItemResize(const QString &key);
    void plannerInsertKey();
    void plannerItemSelect(const QString &key);
    void plannerPopup(const QString &key, const QPoint &globalPos);

signals:
    // The Insert key on free slots: the invoiced event entry window prepared
    // with the selected column's date and the selection's start and end.
    void insertFromGridRequested(const QDate &day, const QTime &start, const QTime &end);
    // INSERT: the event type chooser; it reads the selection from the page.
    void insertRequested();
    // PRINT: the print-out window with its first and last date.
    void printRequested(const QDate &from, const QDate &to);
    // Double-click on a booked event: the event editor. The events table is
    // positioned on the event.
    void editEventRequested(const PlannerItem &event);
    // "Delete Event" on a grouped event: the group deletion window. The
    // events table is positioned on the event.
    void deleteGroupRequested(const PlannerItem &event);

private:
    void applyView();
    void showTexts(int days);

    // The start-up windows (plannerpagewindows.cpp).
    void connectWindows();
    void locationChosen(int key, const QString &name);
    void openEventTypeChooser();
    void openInvoicedEntry(const QDate &day, const QTime &start, const QTime &end);
    void openEventEditor(const PlannerItem &event);
    void openGroupDelete(const PlannerItem &event);
    void openPrintOut(const QDate &from, const QDate &to);
    void applyCustomerPickList();

    PlannerDaySource *source;
    PlannerWidget *grid;
    SessionState *session;
    Table *settingsTable = nullptr;
    PlannerViewState state;
    int startHour = 9;
    int endHour = 17;
    int unit = 30;

    QLabel *titleLabel;
    QDateEdit *datePicker;
    QPushButton *nextButton;
    QPushButton *previousButton;
    QButtonGroup *scaleGroup;
    QMenu *popup;

    QPointer<const AppWindows> windows;
    WiredWindows wired;
    bool pickSaveEnabled = true;
};
