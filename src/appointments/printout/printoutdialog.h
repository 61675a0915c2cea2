#pragma once

#include "appointments/printout/printoutrules.h"

#include <QDialog>

class NamedQuery;
class QDateEdit;
class QLineEdit;
class QPushButton;
class RecordListModel;
class QTableView;
class SessionState;
class DataModule;
class EventsListingPreview;
struct AppWindows;

// "PRINTING EVENTS": the user picks a date range, looks at the events of the
// current location in it and prints them as the events listing.
class PrintOutDialog : public QDialog
{
    Q_OBJECT
public:
    // The events listing is read from the start-up windows when printing: it
    // is created after this window.
    PrintOutDialog(DataModule *data, SessionState *flags, const AppWindows *windows,
                   QWidget *parent = nullptr);

    // Opened by the planner's PRINT: the two dates, an empty list, shown
    // modally; the selection is closed and released when the window closes.
    int showPrintOut(const QDate &start, const QDate &end);
    int showPrintOut();

    int totalEvents() const { return total; }

    void StartDateChange();
    void EndDateChange();
    void btnShowResultsClick();
    void btnPrintClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A date picker whose changes count as picks: a date typed counts when
    // Return is pressed or the field is left; a date chosen in the calendar
    // pop-up once, when the pop-up closes (browsing in it changes the date
    // at every step). A change made by the window itself is no pick.
    struct Pick
    {
        QDateEdit *picker = nullptr;
        void (PrintOutDialog::*handler)() = nullptr;
        QDate handled;
    };
    void watchPicks(Pick &pick);
    void datePicked(Pick &pick);
    void buildControls();
    void setDates(const QDate &start, const QDate &end);
    void closeSelection();
    void setTotal(int count);
    NamedQuery &selection() const;

    DataModule *cm;
    SessionState *session;
    const AppWindows *windows;
    bool settingDates = false;
    Pick startPick;
    Pick endPick;
    int total = 0;

    QDateEdit *startDate = nullptr;
    QDateEdit *endDate = nullptr;
    QPushButton *showResults = nullptr;
    QTableView *grid = nullptr;
    RecordListModel *rows = nullptr; // reads the selection's rows as they are shown
    QLineEdit *totalBox = nullptr;
};
