#pragma once

#include "appointments/booking/eventedits.h"
#include "appointments/planner/plannerevent.h"

#include <QDialog>
#include <QList>

struct AppWindows;
class DataModule;
class PlannerDaySource;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "EDIT EVENT INFORMATION" (TFormEventEdit): changes one booked event, or
// moves it into or out of an event group with LINK and UNLINK.
class EventEditDialog : public QDialog
{
    Q_OBJECT
public:
    // How the editor closed besides Accepted (saved) and Rejected (cancelled).
    static constexpr int GroupingChanged = 2;

    EventEditDialog(DataModule *data, const AppWindows *windows, QWidget *parent = nullptr);

    // The planner whose box is written and which is reloaded after a change.
    void setPlanner(PlannerDaySource *source) { planner = source; }

    // Fills the fields from the event's box and from its record (the events
    // table is on it), sets the past-event warning and builds the customer
    // list.
    void prepare(const PlannerItem &event);
    const EventRecord &record() const { return before; }

    void btnSaveClick();
    void btnCancelClick();
    void btnLinkClick();
    void btnUnlinkClick();
    void shpColourClick();

signals:
    // An edit was written, or the event joined or left a group.
    void eventChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFields();
    void buildCustomerList();
    void showColour();
    EditInput readInput() const;

    DataModule *cm;
    const AppWindows *windows;
    PlannerDaySource *planner = nullptr;
    PlannerItem box;
    EventRecord before;
    QList<qint64> customerKeys;
    ColorRef colour = 0;
    bool checkingTime = false;

    QLineEdit *eEvent = nullptr;
    QComboBox *cbCustomer = nullptr;
    QDateEdit *dtDate = nullptr;
    QLineEdit *eStartTime = nullptr;
    QLineEdit *eEndTime = nullptr;
    QPlainTextEdit *mNotes = nullptr;
    QLineEdit *eSpecificNotes = nullptr;
    QPushButton *shpColour = nullptr;
    QLineEdit *eVenue = nullptr;
    QLineEdit *eTotalCost = nullptr;
    QLabel *lblChargeType = nullptr;
    QLineEdit *eExpenses = nullptr;
    QLabel *lblPastWarning = nullptr;
    QLabel *lblMultiple = nullptr;
    QPushButton *btnLink = nullptr;
    QPushButton *btnUnlink = nullptr;
};
