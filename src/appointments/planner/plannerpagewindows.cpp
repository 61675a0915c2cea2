// The planner page and the windows created at start-up that it opens.
#include "appointments/planner/plannerpage.h"

#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventtypedialog.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/printout/printoutdialog.h"
#include "ui/prompt.h"

PlannerPage::~PlannerPage()
{
    // The editor and the group deletion window write through this page's day
    // source, which goes with the page.
    if (!windows)
        return;
    if (EventEditDialog *editor = windows->eventEdit; editor && wired.contains(editor))
        editor->setPlanner(nullptr);
    if (EventGroupDeleteDialog *remove = windows->groupDelete; remove && wired.contains(remove))
        remove->setPlanner(nullptr);
}

void PlannerPage::setWindows(const AppWindows *startupWindows)
{
    if (windows)
        disconnect(windows, nullptr, this, nullptr);
    windows = startupWindows;
    if (!windows)
        return;
    connect(windows, &AppWindows::held, this, &PlannerPage::connectWindows);
    connect(this, &PlannerPage::insertRequested, this, &PlannerPage::openEventTypeChooser,
            Qt::UniqueConnection);
    connect(this, &PlannerPage::insertFromGridRequested, this, &PlannerPage::openInvoicedEntry,
            Qt::UniqueConnection);
    connect(this, &PlannerPage::editEventRequested, this, &PlannerPage::openEventEditor,
            Qt::UniqueConnection);
    connect(this, &PlannerPage::deleteGroupRequested, this, &PlannerPage::openGroupDelete,
            Qt::UniqueConnection);
    connect(this, &PlannerPage::printRequested, this, &PlannerPage::openPrintOut,
            Qt::UniqueConnection);
    connectWindows();
}

void PlannerPage::connectWindows()
{
    if (!windows)
        return;
    // SELECT in the location chooser names the page after the location.
    if (LocationChooserDialog *chooser = windows->locationChooser; wired.add(chooser))
        connect(chooser, &LocationChooserDialog::resourceSelected, this,
                &PlannerPage::locationChosen);
    // After SAVE EVENTS the page shows the day of the last event saved.
    if (InvoicedEventDialog *entry = windows->invoicedEvent; wired.add(entry)) {
        connect(entry, &EventEntryDialog::eventsSaved, this, &PlannerPage::showDay);
        entry->refreshCustomers(pickSaveEnabled);
    }
    if (NonInvoiceEventDialog *entry = windows->nonInvoiceEvent; wired.add(entry))
        connect(entry, &EventEntryDialog::eventsSaved, this, &PlannerPage::showDay);
    // The editor and the group deletion window change the page's boxes and
    // reload it.
    if (EventEditDialog *editor = windows->eventEdit; wired.add(editor))
        editor->setPlanner(daySource());
    if (EventGroupDeleteDialog *remove = windows->groupDelete; wired.add(remove))
        remove->setPlanner(daySource());
}

void PlannerPage::customerPickListChanged(bool saveEventsEnabled)
{
    pickSaveEnabled = saveEventsEnabled;
    applyCustomerPickList();
}

void PlannerPage::applyCustomerPickList()
{
    if (!windows)
        return;
    if (InvoicedEventDialog *entry = windows->invoicedEvent; entry && wired.contains(entry))
        entry->refreshCustomers(pickSaveEnabled);
}

void PlannerPage::locationChosen(int key, const QString &name)
{
    Q_UNUSED(key);
    setTitle(PlannerView::resourceTitle(name));
}

// INSERT: the event type chooser, given the selected slots; it opens the
// entry window the user picks.
void PlannerPage::openEventTypeChooser()
{
    auto *chooser = requiredWindow(windows.data(), &AppWindows::eventType, "TFormSelectEvent");
    if (!chooser)
        return;
    chooser->setSlot({selectedColumnDate(), selectionStartTime(), selectionEndTime()});
    Prompts::showModal(chooser);
}

// The Insert key on free slots: the invoiced entry window on those slots.
void PlannerPage::openInvoicedEntry(const QDate &day, const QTime &start, const QTime &end)
{
    auto *entry = requiredWindow(windows.data(), &AppWindows::invoicedEvent, "TformAppointment");
    if (!entry)
        return;
    entry->prepare({day, start, end}, false);
    Prompts::showModal(entry);
}

void PlannerPage::openEventEditor(const PlannerItem &event)
{
    auto *editor = requiredWindow(windows.data(), &AppWindows::eventEdit, "TFormEventEdit");
    if (!editor)
        return;
    editor->prepare(event);
    Prompts::showModal(editor);
}

void PlannerPage::openGroupDelete(const PlannerItem &event)
{
    auto *remove = requiredWindow(windows.data(), &AppWindows::groupDelete, "TFormDeleteEvent");
    if (!remove)
        return;
    remove->prepare(event);
    Prompts::showModal(remove);
}

void PlannerPage::openPrintOut(const QDate &from, const QDate &to)
{
    if (auto *printOut = requiredWindow(windows.data(), &AppWindows::printOut, "TFormPrintOut"))
        printOut->showPrintOut(from, to);
}
