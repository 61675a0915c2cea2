/*
 * Asks whether to delete only the chosen planner event or every event sharing its code. prepare
 * keeps the item, reads the event's stored code by key and leaves just-delete chosen.
 * btnDeleteClick deletes one event through the planner, or a group through EventEditor and then
 * reloads the planner.
 */
#include "appointments/booking/eventgroupdeletedialog.h"

#include "appointments/booking/eventedits.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/eventrules.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "ui/prompt.h"
#include "ui_eventgroupdeletedialog.h"

EventGroupDeleteDialog::EventGroupDeleteDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EventGroupDeleteDialog>()), cm(data)
{
    ui->setupUi(this);
    connect(ui->btnDelete, &QPushButton::clicked, this, &EventGroupDeleteDialog::btnDeleteClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

EventGroupDeleteDialog::~EventGroupDeleteDialog() = default;

void EventGroupDeleteDialog::prepare(const PlannerItem &event)
{
    item = event;
    // The event's code as stored, read by its key.
    const EventRecord record = EventEditor(cm).read(event.key);
    // read gives an empty record when the event is gone, so a key mismatch leaves no code and the
    // group delete reports GroupEmpty.
    groupCode = record.key == event.key ? record.barcode : QString();
    ui->rbJustDelete->setChecked(true);
    ui->rbJustDelete->setFocus(Qt::OtherFocusReason);
}

void EventGroupDeleteDialog::btnDeleteClick()
{
    if (ui->rbJustDelete->isChecked()) {
        if (!planner || item.key.isEmpty()) {
            Prompts::error(EventRules::deleteNoSelectionMessage());
            return;
        }
        // The planner's own last error is added to the message.
        if (!planner->deleteItem(item.key)) {
            Prompts::error(QStringLiteral("Unable to delete the event.\n") + planner->lastError());
            return;
        }
        accept();
        return;
    }
    if (!ui->rbDeleteAssociated->isChecked()) {
        Prompts::error(EventEdits::NoOption);
        return;
    }
    EventEditor editor(cm);
    const QStringList keys = groupCode.isEmpty() ? QStringList() : editor.groupKeys(groupCode);
    if (keys.isEmpty()) {
        Prompts::error(EventEdits::GroupEmpty);
        reject();
        return;
    }
    const QStringList failed = editor.deleteEvents(keys);
    // One error is shown for each key that failed; the planner still reloads and the dialog
    // accepts.
    for (qsizetype i = 0; i < failed.size(); ++i)
        Prompts::error(EventEdits::GroupDeleteFailed);
    if (planner)
        planner->reload();
    accept();
}
