#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The date rules and messages of the appointment print-out.
namespace PrintOutRules {

// A new start date, or a rejected end date, gives a range of seven days.
constexpr int defaultSpanDays = 6;

QString endBeforeStartMessage(); // "END DATE cannot be before the START DATE"
QString zeroEventsMessage();     // "Unable to print: ZERO events selected"

QDate defaultEndDate(const QDate &start);

// The end date kept after the user picked one: the pick itself, or the
// default range with the message when it lies before the start date.
struct EndDateCheck
{
    bool ok = true;
    QDate end;
    QString message;
};
EndDateCheck checkEndDate(const QDate &start, const QDate &end);

// The selection's bounds: both dates at 00:00, so events on the end date
// itself are not listed.
QDateTime selectionStart(const QDate &start);
QDateTime selectionEnd(const QDate &end);

} // namespace PrintOutRules

// One event as the print-out lists it.
struct ListedEvent
{
    QDateTime start;
    QDateTime end;
    QString subject;
    QString notesExtra;
    QString venue;
};
