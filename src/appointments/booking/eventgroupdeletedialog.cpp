#include "appointments/booking/eventgroupdeletedialog.h"

#include "appointments/booking/eventedits.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/eventrules.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "ui/buttons.h"
#include "ui/prompt.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

EventGroupDeleteDialog::EventGroupDeleteDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TFormDeleteEvent"));
    setWindowTitle(QStringLiteral("EVENTS DELETE"));
    setModal(true);
    auto *text =
        new QLabel(QStringLiteral("Select the option below to \nchoose between removing\n"
                                  "all of the associated events \nor just the selected one."),
                   this);
    text->setObjectName(QStringLiteral("lblDeleteText"));
    rbJustThis = new QRadioButton(QStringLiteral("JUST DELETE THE EVENT"), this);
    rbJustThis->setObjectName(QStringLiteral("rbJustDelete"));
    rbAssociated = new QRadioButton(QStringLiteral("DELETE ASSOCIATED AS WELL"), this);
    rbAssociated->setObjectName(QStringLiteral("rbDeleteAssociated"));
    auto *options = new QButtonGroup(this);
    options->addButton(rbJustThis);
    options->addButton(rbAssociated);
    QPushButton *del = makeButton(QStringLiteral("DELETE"), QStringLiteral("btnDelete"),
                                  QStringLiteral("delete the event(s)"), this);
    QPushButton *cancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                                     QStringLiteral("cancel the delete events form"), this);
    cancel->setDefault(true);
    connect(del, &QPushButton::clicked, this, &EventGroupDeleteDialog::btnDeleteClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(del);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(rbJustThis);
    layout->addWidget(rbAssociated);
    layout->addLayout(buttons);
}

void EventGroupDeleteDialog::prepare(const PlannerItem &event)
{
    item = event;
    // The event's code as stored, read by its key.
    const EventRecord record = EventEditor(cm).read(event.key);
    groupCode = record.key == event.key ? record.barcode : QString();
    rbJustThis->setChecked(true);
    rbJustThis->setFocus(Qt::OtherFocusReason);
}

void EventGroupDeleteDialog::btnDeleteClick()
{
    if (rbJustThis->isChecked()) {
        if (!planner || item.key.isEmpty()) {
            Prompts::error(EventRules::deleteNoSelectionMessage());
            return;
        }
        if (!planner->deleteItem(item.key)) {
            Prompts::error(QStringLiteral("Unable to delete the event.\n") + planner->lastError());
            return;
        }
        accept();
        return;
    }
    if (!rbAssociated->isChecked()) {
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
    for (qsizetype i = 0; i < failed.size(); ++i)
        Prompts::error(EventEdits::GroupDeleteFailed);
    if (planner)
        planner->reload();
    accept();
}
