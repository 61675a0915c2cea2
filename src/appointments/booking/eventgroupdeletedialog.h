#pragma once

#include "appointments/planner/plannerevent.h"

#include <QDialog>

#include <memory>

class DataModule;
class PlannerDaySource;

namespace Ui {
class EventGroupDeleteDialog;
}

// "EVENTS DELETE" (TFormDeleteEvent): deletes a grouped event alone or with
// every event of its group.
class EventGroupDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    EventGroupDeleteDialog(DataModule *data, QWidget *parent = nullptr);
    ~EventGroupDeleteDialog() override;

    // The planner the event is deleted from and reloaded afterwards.
    void setPlanner(PlannerDaySource *source) { planner = source; }
    // The event chosen in the planner; JUST DELETE THE EVENT is selected.
    void prepare(const PlannerItem &event);

    void btnDeleteClick();

private:
    std::unique_ptr<Ui::EventGroupDeleteDialog> ui;
    DataModule *cm;
    PlannerDaySource *planner = nullptr;
    PlannerItem item;
    QString groupCode;
};
