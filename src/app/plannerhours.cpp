/*
 * Turns the settings' start and end hours into slot indexes. Display bounds count slots from
 * midnight, and working bounds count from the first shown slot, so the planner can index its rows
 * directly.
 */
#include "app/plannerhours.h"

#include <algorithm>

PlannerHours plannerHours(int startHour, int endHour, int unitMinutes)
{
    PlannerHours h;
    h.unitMinutes = unitMinutes > 0 ? unitMinutes : 30;
    h.startHour = std::clamp(startHour, 0, 23);
    h.endHour = std::max(std::clamp(endHour, 0, 23), h.startHour);
    const int perHour = 60 / h.unitMinutes;
    // For example, 9 to 17 in 30-minute units gives perHour 2 and firstShown 8, so display runs 16
    // to 36 and working runs 2 to 18.
    const int firstShown = std::max(h.startHour - 1, 0);
    const int lastBoundary = std::min(h.endHour + 1, 24);
    h.displayStart = firstShown * perHour;
    h.displayEnd = lastBoundary * perHour;
    h.workingStart = (h.startHour - firstShown) * perHour;
    h.workingEnd = (h.endHour - firstShown) * perHour;
    return h;
}
