/*
 * Turns a pair of working hours and a slot unit into the grid's TimeScale, and reads those hours
 * from the first record of the business settings table. fromSettings chains settingsHours into
 * compute. Only the hour parts count: a start time of 08:45 reads as hour 8.
 */
#include "appointments/planner/timescale.h"

#include "data/table.h"

#include <QTime>

#include <algorithm>

namespace TimeScales {

bool isValidUnit(int unitMinutes)
{
    return unitMinutes == 15 || unitMinutes == 30;
}

TimeScale compute(int startHour, int endHour, int unitMinutes)
{
    TimeScale s;
    // Any unit other than 15 or 30 falls back to 30, so slotsPerHour is always 2 or 4.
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
    // With start 9, end 17 and 30-minute slots, this gives displayStart 16, displayEnd 36, and the
    // band from slot 2 to 18 of the 20 shown. Start 0 and end 23 give 0 to 48 with the band from 0
    // to 46.
    const int firstHour = std::max(startHour - 1, 0);
    const int lastBoundary = std::min(endHour + 1, 24);
    s.displayStart = firstHour * k;
    s.displayEnd = lastBoundary * k;
    s.activeStart = (startHour - firstHour) * k;
    s.activeEnd = (endHour - firstHour) * k;
    return s;
}

void settingsHours(const Table &settings, int *startHour, int *endHour)
{
    int s = 0;
    int e = 0;
    // Read without moving the table, so a record being edited stays as it is.
    if (settings.isOpen() && settings.recordCount() > 0) {
        // fieldAt reads record 0 directly, without moving the table's current record.
        const QTime start = settings.fieldAt(0, QStringLiteral("StartTime")).toTime();
        const QTime end = settings.fieldAt(0, QStringLiteral("EndTime")).toTime();
        s = start.isValid() ? start.hour() : 0;
        e = end.isValid() ? end.hour() : 0;
    }
    if (startHour)
        *startHour = s;
    if (endHour)
        *endHour = e;
}

TimeScale fromSettings(const Table &settings, int unitMinutes)
{
    int start = 0;
    int end = 0;
    settingsHours(settings, &start, &end);
    return compute(start, end, unitMinutes);
}

} // namespace TimeScales
