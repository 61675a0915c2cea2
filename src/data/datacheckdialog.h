#pragma once

#include "data/statusrecord.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The "Data Check" window: shows the table check's progress, asks before a
// damaged table is repaired, and lets the user ask the check to stop.
// The check drives the one window through progressCallback; the window
// exists from the start report to the finish report.
class DataCheckDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FrameWidth = 345;

    explicit DataCheckDialog(QWidget *parent = nullptr);
    ~DataCheckDialog() override;

    // The progress callback handed to CheckTables.
    static bool progressCallback(StatusRecord *record);
    // The window while a check runs, else nullptr.
    static DataCheckDialog *current();

    // Length of the progress bar in whole pixels for table current of total.
    static int barWidth(int current, int total);

    bool stopRequested() const { return stop; }

private slots:
    void btnCancelClick();

private:
    // Handles one report other than the finish; returns as the callback does.
    bool showReport(const StatusRecord &record);
    bool askRepair(const QString &tableFile);
    void keepResponsive();

    QLabel *lblTitle;
    QLabel *imgIcon;
    QLabel *lblTables;
    QLabel *lblCurrent;
    QLabel *lblOperation;
    QLabel *lblAction;
    QFrame *frameProgress;
    QFrame *barProgress;
    QPushButton *btnCancel;
    bool stop = false;
};
