#pragma once

#include "appointments/booking/eventedits.h"
#include "appointments/planner/plannerevent.h"

#include <QDialog>

#include <memory>

struct AppWindows;
class CustomerPicker;
class DataModule;
class PlannerDaySource;

namespace Ui {
class EventEditDialog;
}

// "EDIT EVENT INFORMATION" (TFormEventEdit): changes one booked event, or
// moves it into or out of an event group with LINK and UNLINK.
class EventEditDialog : public QDialog
{
    Q_OBJECT
public:
    // How the editor closed besides Accepted (saved) and Rejected (cancelled).
    static constexpr int GroupingChanged = 2;

    EventEditDialog(DataModule *data, const AppWindows *windows, QWidget *parent = nullptr);
    ~EventEditDialog() override;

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
    void buildCustomerList();
    void showColour();
    EditInput readInput() const;

    std::unique_ptr<Ui::EventEditDialog> ui;
    DataModule *cm;
    const AppWindows *windows;
    PlannerDaySource *planner = nullptr;
    CustomerPicker *customers = nullptr;
    PlannerItem box;
    EventRecord before;
    ColorRef colour = 0;
    bool checkingTime = false;
};
