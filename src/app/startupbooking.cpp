/*
 * Factories for the booking windows of the start-up list. Each one reads the data module and the
 * main window from the StartupContext and creates its dialog with the main window as parent. It
 * stores the dialog in its slot of the main window's window set and returns it. When the
 * Appointments panel is a PlannerPage, the dialog is also connected to that page's requests: each
 * request prepares the same dialog object and shows it modally. Without the planner the dialog is
 * still created, just unconnected. Every factory needs context.data and context.mainWindow already
 * set, so it must run after the data module and the main window.
 */
#include "app/startupbooking.h"

#include "app/startupwindows.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/booking/eventtypedialog.h"
#include "appointments/planner/plannerpage.h"
#include "data/datamodule.h"
#include "ui/prompt.h"

namespace {

// Null when the Appointments panel is missing or is not a PlannerPage, because qobject_cast
// returns null on a type mismatch; every caller then skips its planner wiring.
PlannerPage *plannerOf(StartupContext &context)
{
    return qobject_cast<PlannerPage *>(context.mainWindow->pagePanel(MainPage::Appointments));
}

// After SAVE EVENTS the planner shows the day of the last event saved.
void followSavedEvents(EventEntryDialog *entry, PlannerPage *planner)
{
    // The planner is the context object of the connection, so Qt drops the connection when the
    // planner is destroyed. With a null planner the entry window simply does not move the planner
    // after saving.
    if (planner)
        QObject::connect(entry, &EventEntryDialog::eventsSaved, planner,
                         [planner](const QDate &last) { planner->showDay(last); });
}

// Converts each text key to a number, keeping order and count. A key that is not a number becomes
// 0, since QString::toLongLong returns 0 on failure; for example {"12", "x"} gives {12, 0}.
QList<qint64> keysOf(const QStringList &keys)
{
    QList<qint64> list;
    for (const QString &k : keys)
        list << k.toLongLong();
    return list;
}

} // namespace

namespace StartupBooking {

QObject *createNonInvoiceEvent(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *entry = new NonInvoiceEventDialog(context.data, main->session(), main);
    followSavedEvents(entry, plannerOf(context));
    // Stored in the window set so other windows and pages can reach the entry window through its
    // slot.
    main->windows().nonInvoiceEvent = entry;
    return entry;
}

QObject *createSelectEvent(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *chooser = new EventTypeDialog(&main->windows(), main);
    if (PlannerPage *planner = plannerOf(context))
        QObject::connect(planner, &PlannerPage::insertRequested, chooser, [planner, chooser] {
            // The slot is read from the planner at each INSERT request, not when the chooser is
            // created, so the chooser always opens on the selection current at that moment.
            chooser->setSlot({planner->selectedColumnDate(), planner->selectionStartTime(),
                              planner->selectionEndTime()});
            Prompts::showModal(chooser);
        });
    main->windows().eventType = chooser;
    return chooser;
}

QObject *createEventEdit(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *editor = new EventEditDialog(context.data, &main->windows(), main);
    if (PlannerPage *planner = plannerOf(context)) {
        // The editor is given the planner's own day source, so it reads days through the same
        // source the planner shows.
        editor->setPlanner(planner->daySource());
        QObject::connect(planner, &PlannerPage::editEventRequested, editor,
                         [editor](const PlannerItem &event) {
                             // The one editor object serves every double-click: prepare refills it
                             // from the clicked event before each modal showing.
                             editor->prepare(event);
                             Prompts::showModal(editor);
                         });
    }
    main->windows().eventEdit = editor;
    return editor;
}

QObject *createDeleteEvent(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *groupDelete = new EventGroupDeleteDialog(context.data, main);
    if (PlannerPage *planner = plannerOf(context)) {
        // Same pattern as the editor: the group deletion window shares the planner's day source
        // and is refilled by prepare on each request.
        groupDelete->setPlanner(planner->daySource());
        QObject::connect(planner, &PlannerPage::deleteGroupRequested, groupDelete,
                         [groupDelete](const PlannerItem &event) {
                             groupDelete->prepare(event);
                             Prompts::showModal(groupDelete);
                         });
    }
    main->windows().groupDelete = groupDelete;
    return groupDelete;
}

QObject *createEventLink(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    // The link window receives only the data module's link candidates, not the module itself.
    auto *link = new EventLinkDialog(context.data->linkCandidates(), main);
    main->windows().eventLink = link;
    return link;
}

QObject *createAppointment(StartupContext &context)
{
    MainWindow *main = context.mainWindow;
    auto *entry = new InvoicedEventDialog(context.data, main->session(), main);
    const CustomerPickList &list = main->customerPickList();
    // The pick list is applied once now and again on each customerPickListChanged. This keeps the
    // entry window in step whether the list changed before or after this point; the text keys pass
    // through keysOf each time.
    entry->setCustomers(list.names, keysOf(list.keys), list.saveEventsEnabled);
    QObject::connect(main, &MainWindow::customerPickListChanged, entry,
                     [entry](const CustomerPickList &changed) {
                         entry->setCustomers(changed.names, keysOf(changed.keys),
                                             changed.saveEventsEnabled);
                     });
    if (PlannerPage *planner = plannerOf(context)) {
        // Unlike the chooser path, saves made in this window also move the planner to the day of
        // the last event saved.
        followSavedEvents(entry, planner);
        QObject::connect(planner, &PlannerPage::insertFromGridRequested, entry,
                         [entry](const QDate &day, const QTime &start, const QTime &end) {
                             // Each Insert on free slots prepares the window for that day and time
                             // range, then shows it modally.
                             entry->prepare({day, start, end}, false);
                             Prompts::showModal(entry);
                         });
    }
    main->windows().invoicedEvent = entry;
    return entry;
}

} // namespace StartupBooking
