/*
 * Gives keyboard moves within one day column. Each move rebuilds the column's line from its
 * events, so nothing is cached between calls. below and above find the starting spot in that line
 * and step one place. at picks the spot when arriving at a slot from another column.
 */
#include "appointments/planner/plannernavigation.h"

#include <algorithm>

namespace PlannerNavigation {

namespace {

bool covered(const QVector<EventSlots> &column, int slot)
{
    return std::any_of(column.cbegin(), column.cend(), [slot](const EventSlots &e) {
        return e.firstSlot <= slot && slot < e.endSlot;
    });
}

// For example, with 4 slots and one event A over slots 1 to 2 (endSlot 3), the line is free 0, A
// at 1, free 3. The stable sort keeps the layout order among events with the same first slot. An
// event starting before slot 0 is placed at slot 0. Events starting at or past slotCount are
// appended after the last slot.
QVector<PlannerSpot> line(const QVector<EventSlots> &column, int slotCount)
{
    QVector<EventSlots> events = column;
    std::stable_sort(events.begin(), events.end(), [](const EventSlots &a, const EventSlots &b) {
        return a.firstSlot < b.firstSlot;
    });
    QVector<PlannerSpot> out;
    out.reserve(slotCount + events.size());
    qsizetype next = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        for (; next < events.size() && events[next].firstSlot <= slot; ++next)
            out.append({slot, events[next].item});
        if (!covered(events, slot))
            out.append({slot, -1});
    }
    for (; next < events.size(); ++next)
        out.append({events[next].firstSlot, events[next].item});
    return out;
}

qsizetype indexOfEvent(const QVector<PlannerSpot> &spots, int item)
{
    for (qsizetype i = 0; i < spots.size(); ++i) {
        if (spots[i].item == item)
            return i;
    }
    return -1;
}

// A free slot's place in the line: events starting in it come first.
bool before(const PlannerSpot &spot, int slot)
{
    return spot.slot < slot || (spot.slot == slot && spot.isEvent());
}

} // namespace

PlannerSpot below(const QVector<EventSlots> &column, int slotCount, const PlannerSpot &from)
{
    const QVector<PlannerSpot> spots = line(column, slotCount);
    if (from.isEvent()) {
        const qsizetype i = indexOfEvent(spots, from.item);
        if (i >= 0)
            return i + 1 < spots.size() ? spots[i + 1] : from;
    }
    for (const PlannerSpot &spot : spots) {
        if (spot.slot > from.slot)
            return spot;
    }
    return from;
}

PlannerSpot above(const QVector<EventSlots> &column, int slotCount, const PlannerSpot &from)
{
    const QVector<PlannerSpot> spots = line(column, slotCount);
    if (from.isEvent()) {
        const qsizetype i = indexOfEvent(spots, from.item);
        if (i >= 0)
            return i > 0 ? spots[i - 1] : from;
    }
    // Walks back to the last spot that stands before a free slot. In the example, from free 3 this
    // gives A, because events starting in the same slot would also count as earlier.
    for (qsizetype i = spots.size() - 1; i >= 0; --i) {
        if (before(spots[i], from.slot))
            return spots[i];
    }
    return from;
}

PlannerSpot at(const QVector<EventSlots> &column, int slot)
{
    // Searches in the column's given layout order and reports the event at its first slot, so
    // moving sideways into the middle of a long event lands on the event itself.
    for (const EventSlots &e : column) {
        if (e.firstSlot <= slot && slot < e.endSlot)
            return {e.firstSlot, e.item};
    }
    return {slot, -1};
}

} // namespace PlannerNavigation
