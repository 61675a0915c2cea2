#pragma once

#include <QDateTime>
#include <QString>

struct PlannerItem;

// What the planner grid tells a screen reader about the place the keyboard
// stands on: the day, the time span, and whether the slots are free or what
// the event's box shows ("Monday 14 December 2026, 10:00 to 11:00, PIANO
// LESSON, JANE DOE").
namespace PlannerDescription {

// A stretch of slots from one time to another; `free` when no event overlaps it.
QString slotSpan(const QDateTime &from, const QDateTime &to, bool free);
// An event by its start day, its time span and the lines of its box text (the
// caption text when the box text is blank).
QString event(const PlannerItem &item);

} // namespace PlannerDescription
