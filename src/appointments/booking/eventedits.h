#pragma once

#include "appointments/planner/plannerevent.h"
#include "common/money.h"
#include "common/outcome.h"
#include "palette/colortext.h"
#include "records/eventrecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DataModule;
class NamedQuery;
class PlannerDaySource;

// What the editor holds when SAVE is pressed, as typed.
struct EditInput
{
    QString title;
    bool customerChosen = false;
    qint64 customerKey = 0;
    QDate date;
    QString start;
    QString end;
    QString notes; // the box text, lines separated by carriage returns
    QString noteExtra;
    ColorRef color = 0;
    QString venue;
    QString cost;
    QString expenses;
};

namespace EventEdits {

// The event lies in the past: an earlier day, or today with its start passed.
bool startsInThePast(const QDateTime &start, const QDateTime &now);

// One fault each: title blank, no customer, venue blank, cost blank or not an
// amount, expenses blank or not an amount, end not after start.
int countFaults(const EditInput &input);

inline const QString SaveFailed = QStringLiteral("Unable to save the edited event");
inline const QString NoCandidates =
    QStringLiteral("There are no appointments\nto link this event to.");
inline const QString LinkFailed = QStringLiteral("Error while LINKING events [AI424]");
inline const QString UnlinkQuestion = QStringLiteral("UNLINK THIS EVENT: Are You Sure?");
inline const QString UnlinkFailed = QStringLiteral("Error updating event [AI337:47]");
inline const QString GroupDeleteFailed = QStringLiteral("Error while deleting EVENTS");
inline const QString GroupEmpty = QStringLiteral("An error occurred while\ndeleting the events");
inline const QString NoOption = QStringLiteral("Select an option before\ndeleting the event");

} // namespace EventEdits

// Changes booked events: writing a saved edit, linking and unlinking, deleting
// a group. Each event is read and written by its key, at any location, through
// the event store: never through the planner's current record.
class EventEditor
{
public:
    explicit EventEditor(DataModule *data);

    // The event with the key as stored; an empty record when it is gone.
    EventRecord read(const QString &key) const;

    // Writes a saved edit: the planner writes the box (times, title, box
    // text, colour); then the event, found again by its key, gets the record's
    // own fields that changed, and the specific notes always. The charge type
    // is never changed and the charge never recomputed.
    Outcome writeEdit(PlannerDaySource &planner, const PlannerItem &box, const EventRecord &before,
                      const EditInput &input);

    // Opens the link candidates: not invoiced, the same customer, another
    // code than the event's and not the non-invoice code, by start time.
    NamedQuery *openLinkCandidates(const EventRecord &event);
    // The event joins the group of the chosen event; both are flagged. One
    // unit: nothing changes when either record is missing.
    Outcome link(const QString &eventKey, const QString &chosenKey, const QString &chosenBarcode);
    // The event leaves its group with a new code.
    Outcome unlink(const QString &eventKey, const QString &newBarcode);

    // The keys of the events with the code that the group query lists
    // (each joined with its customer).
    QStringList groupKeys(const QString &barcode);
    // Deletes the events with these keys one by one; returns the keys that
    // could not be deleted.
    QStringList deleteEvents(const QStringList &keys);

private:
    DataModule *cm;
};
