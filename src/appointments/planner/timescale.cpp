#include "appointments/planner/timescale.h"

#include <algorithm>

namespace TimeScales {

bool isValidUnit(int unitMinutes)
{
    return unitMinutes == 15 || unitMinutes == 30;
}

TimeScale compute(int startHour, int endHour, int unitMinutes)
{
    TimeScale s;
    s.unitMinutes = isValidUnit(unitMinutes) ? unitMinutes : 30;
    s.slotsPerHour = 60 / s.unitMinutes;
    const int k = s.slotsPerHour;
    startHour = std::clamp(startHour, 0, 23);
    endHour = std::clamp(endHour, 0, 23);

    if (endHour <= startHour) {
        // No usable working hours: show the whole day, no band.
        s.displayStart = 0;
        s.displayEnd = 24 * k;
        s.activeStart = s.activeEnd = 0;
        return s;
    }
    const int firstHour = std::max(startHour - 1, 0);
    const int lastBoundary = std::min(endHour + 1, 24);
    s.displayStart = firstHour * k;
    s.displayEnd = lastBoundary * k;
    s.activeStart = (startHour - firstHour) * k;
    s.activeEnd = (endHour - firstHour) * k;
    return s;
}

} // namespace TimeScales
