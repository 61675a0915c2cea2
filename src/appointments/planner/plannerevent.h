#pragma once

#include "palette/colortext.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

class Table;

// One event as the planner holds it: the fields the planner maps itself
// (key, times, caption text, box text), the box fields it writes back through
// the box-to-record hook (colour, caption bar, image index), and the record
// facts its rules read (invoiced, member of a group).
//
// Times are the diary's wall-clock date and time as stored, held without a
// time zone (see PlannerEvents::wallClock), so the planner's arithmetic never
// consults the desktop's zone rules.
struct PlannerItem
{
    QString key; // PLANNERKEY
    QDateTime start;
    QDateTime end;
    QString subject; // caption text
    QString notes;   // box text, lines separated by carriage returns
    ColorRef color = Colors::White;
    bool caption = true; // caption bar with the time span
    double image = 0;    // image index; no image is shown

    bool invoiceRaised = false;
    bool groupEvent = false;

    // End before start, or a span over midnight: only old data has these.
    bool endsBeforeStart() const { return end < start; }
    bool spansMidnight() const { return end.date() > start.date(); }
};

namespace PlannerEvents {

// The same date and time of day, held without a time zone.
QDateTime wallClock(const QDate &date, const QTime &time);
QDateTime wallClock(const QDateTime &moment);
// Reads a stored timestamp ("yyyy-MM-dd HH:mm:ss"); invalid for other text.
QDateTime parseStoredTimestamp(const QString &text);
QDateTime parseStoredTimestamp(QByteArrayView utf8);

// A new event key: a GUID in braces, upper-case hexadecimal digits.
QString newPlannerKey();
bool isPlannerKey(const QString &text);

// Reads the current record of the events table into an item (record-to-box).
PlannerItem itemFromRecord(const Table &table);

// Writes the item's times, caption text, box text and the box-to-record hook
// (COLOR, CAPTION, IMAGE) into the record the table is editing or inserting.
// LOCATIONKEY and the other fields are left to the caller.
void writeItemToRecord(Table &table, const PlannerItem &item);

// The time span shown in an event's caption bar ("09:00 - 10:30").
QString timeSpanText(const PlannerItem &item);

} // namespace PlannerEvents
