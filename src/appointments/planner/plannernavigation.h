#pragma once

#include <QVector>

// Moving through the planner grid from the keyboard.
//
// Within a day column the free slots and the drawn events form one line in
// time order: each event stands where it starts (events starting in the same
// slot in their layout order, ahead of the slot itself), and a slot under an
// event is passed over. Down and Up walk that line, so they reach every free
// slot and every drawn event, nested and overlapping ones included, and never
// go round in a circle. Slots are counted from the first shown slot.
struct EventSlots
{
    int item = -1; // index into the planner's items
    int firstSlot = 0;
    int endSlot = 1; // first slot after the event
};

// Where the keyboard stands: an event (item >= 0, slot = its first slot) or a
// free slot (item < 0).
struct PlannerSpot
{
    int slot = 0;
    int item = -1;

    bool isEvent() const { return item >= 0; }
    bool operator==(const PlannerSpot &) const = default;
};

namespace PlannerNavigation {

// The next and the previous spot of the column's line; at its ends the spot
// given. A slot under an event (a selection stretched over it) counts where
// that slot stands in time.
PlannerSpot below(const QVector<EventSlots> &column, int slotCount, const PlannerSpot &from);
PlannerSpot above(const QVector<EventSlots> &column, int slotCount, const PlannerSpot &from);

// Arriving at a slot from another column: the first event laid out over the
// slot, else the slot itself.
PlannerSpot at(const QVector<EventSlots> &column, int slot);

} // namespace PlannerNavigation
