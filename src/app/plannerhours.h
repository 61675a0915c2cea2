#pragma once

// The planner's visible and working hours from the settings' start and end
// hours: one hour more is shown on each side of the working hours.
struct PlannerHours
{
    int startHour = 0;    // S, from the settings' StartTime
    int endHour = 0;      // E, from the settings' EndTime
    int unitMinutes = 30; // display unit
    int displayStart = 0; // first shown slot of the day
    int displayEnd = 0;   // last shown slot boundary of the day
    int workingStart = 0; // first working slot, counted from displayStart
    int workingEnd = 0;   // last working slot boundary, counted from displayStart
};

// Hours outside 0-23 are clamped. The hour before 00:00 and the hour after
// 23:00 fall outside the day, so the shown range then starts at 00:00 or ends
// at 24:00; it always covers the working hours. An end before the start gives
// an empty working time at the start hour.
PlannerHours plannerHours(int startHour, int endHour, int unitMinutes = 30);
