/*
 * Rules the planner applies before deleting, moving or editing an event, decided only from the
 * item's invoice and group flags, together with the texts shown when an action is refused; moved
 * builds the shifted copy of an item that a move stores.
 */
#include "appointments/planner/eventrules.h"

namespace EventRules {

// The order of the tests sets precedence: a missing selection is reported first, and an invoiced
// group event is refused rather than asked about, e.g. invoiceRaised and groupEvent both true
// gives RefuseInvoiced.
DeleteStep deleteStep(const PlannerItem *selected)
{
    if (!selected)
        return DeleteStep::NoSelection;
    if (selected->invoiceRaised)
        return DeleteStep::RefuseInvoiced;
    if (selected->groupEvent)
        return DeleteStep::AskGroup;
    return DeleteStep::Confirm;
}

QString deleteInvoicedMessage()
{
    return QStringLiteral("This event cannot be deleted\n"
                          "because an invoice has been raised.\n"
                          "If necessary, go to the Invoices section\n"
                          "where the event can be modified.");
}

QString deleteNoSelectionMessage()
{
    return QStringLiteral("Before trying to delete ensure\n"
                          "the event is highlighted by\n"
                          "left clicking on it");
}

QString deleteConfirmQuestion()
{
    return QStringLiteral("Delete the current appointment entry?");
}

QString resizeRefusedMessage()
{
    return QStringLiteral("To change the size (time and length) of the\n"
                          "event, please use the edit method by left\n"
                          "clicking on the event in the planner.");
}

QString editInvoicedMessage()
{
    return QStringLiteral("This event cannot be edited\n"
                          "because an invoice has been raised.");
}

bool canMove(const PlannerItem &item)
{
    return !item.invoiceRaised;
}

bool canEdit(const PlannerItem &item)
{
    return !item.invoiceRaised;
}

PlannerItem moved(const PlannerItem &item, const QDateTime &newStart)
{
    PlannerItem result = item;
    // The duration is kept in seconds, so an item from 09:00 to 10:30 moved to start at 14:00 ends
    // at 15:30; every other field is copied unchanged.
    const qint64 duration = item.start.secsTo(item.end);
    result.start = newStart;
    result.end = newStart.addSecs(duration);
    return result;
}

} // namespace EventRules
