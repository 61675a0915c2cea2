#pragma once

#include "printoutrules.h"

#include <QDialog>

#include <functional>

class NamedQuery;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RunTimeFlags;
class TCMData;
class TFormQRprinting;

// "PRINTING EVENTS": the user picks a date range, looks at the events of the
// current location in it and prints them as the events listing.
class TFormPrintOut : public QDialog
{
    Q_OBJECT
public:
    // The listing is looked up when printing: it is created after this window.
    TFormPrintOut(TCMData *data, RunTimeFlags *flags, std::function<TFormQRprinting *()> listing,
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

private:
    void buildControls();
    void setDates(const QDate &start, const QDate &end);
    void closeSelection();
    void setTotal(int count);
    void listRows(const QList<ListedEvent> &rows);
    NamedQuery &selection() const;

    TCMData *cm;
    RunTimeFlags *runtime;
    std::function<TFormQRprinting *()> findListing;
    bool settingDates = false;
    int total = 0;

    QDateEdit *startDate = nullptr;
    QDateEdit *endDate = nullptr;
    QPushButton *showResults = nullptr;
    QTableView *grid = nullptr;
    QStandardItemModel *rows = nullptr;
    QLineEdit *totalBox = nullptr;
};
