#pragma once

// The planner's time scale: which part of the day the grid shows and which
// part of it is the working band, in slots of 15 or 30 minutes, worked out from
// the hours of the business settings' start and end times.
//
// One hour is shown before the start hour and one after the end hour. At the
// edges of the day the shown range stops at midnight instead of wrapping, and
// settings whose end hour is not after the start hour (an end time never
// entered reads as 0) show the whole day without a working band, so the grid
// always covers the working hours.
struct TimeScale
{
    int unitMinutes = 30; // slot length
    int slotsPerHour = 2; // 60 / unitMinutes
    int displayStart = 0; // first shown slot of the day
    int displayEnd = 48;  // slot boundary where the shown range ends
    int activeStart = 0;  // working band, in slots counted from displayStart
    int activeEnd = 0;

    int slotCount() const { return displayEnd - displayStart; }
    int firstMinute() const { return displayStart * unitMinutes; }
    int endMinute() const { return displayEnd * unitMinutes; }
    bool hasActiveBand() const { return activeEnd > activeStart; }
    // Minutes after midnight of the working band.
    int activeStartMinute() const { return (displayStart + activeStart) * unitMinutes; }
    int activeEndMinute() const { return (displayStart + activeEnd) * unitMinutes; }

    bool operator==(const TimeScale &) const = default;
};

class Table;

namespace TimeScales {
// Units the scale switch offers.
bool isValidUnit(int unitMinutes);
// startHour and endHour are the hour parts (0-23) of the settings' StartTime and
// EndTime; an invalid unit falls back to 30 minutes.
TimeScale compute(int startHour, int endHour, int unitMinutes);
// The hour parts of the settings record's StartTime and EndTime; a blank
// field, a missing record or a closed table read as hour 0.
void settingsHours(const Table &settings, int *startHour, int *endHour);
// The scale of the settings record's working hours at the given unit.
TimeScale fromSettings(const Table &settings, int unitMinutes);
} // namespace TimeScales
