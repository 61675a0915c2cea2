#pragma once

#include "appointments/planner/plannerevent.h"

#include <QString>

// What the planner allows on a booked event, and what it tells the user when it
// refuses. Invoiced events can only be recoloured.
namespace EventRules {

enum class DeleteStep
{
    NoSelection,    // nothing selected: the highlight message
    RefuseInvoiced, // the invoice message; nothing deleted
    AskGroup,       // the group deletion window decides
    Confirm         // the Yes/No question, then delete
};

DeleteStep deleteStep(const PlannerItem *selected);

QString deleteInvoicedMessage();
QString deleteNoSelectionMessage();
QString deleteConfirmQuestion();
QString resizeRefusedMessage();
QString editInvoicedMessage();

bool canMove(const PlannerItem &item);
bool canEdit(const PlannerItem &item);

// The item moved so that it starts at newStart, keeping its duration.
PlannerItem moved(const PlannerItem &item, const QDateTime &newStart);

} // namespace EventRules
