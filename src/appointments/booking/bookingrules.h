#pragma once

#include "common/money.h"
#include "common/moneytext.h"
#include "palette/colortext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The rules of the event entry windows that need no screen: reading the time
// boxes, the length and charge of an event, counting the faults of an entry,
// and the texts the windows show.
namespace BookingRules {

// How a time box's text reads when the box is left.
enum class TimeCheck
{
    Valid,    // two-digit hour 00-23, a colon, two-digit minutes 00-59
    NotATime, // five characters whose hour or minutes are not numbers
    Invalid   // any other text
};
TimeCheck checkTime(const QString &text);
// The time of a valid text ("09:30"); nullopt for any other.
std::optional<QTime> readTime(const QString &text);
// A time as the boxes show it: "09:05".
QString timeText(const QTime &time);
// The entry mask of the time boxes: two digits, a colon, two digits.
inline const QString TimeMask = QStringLiteral("99:99");
// Whether a box's focus moving away is the user leaving it. The focus going to
// another window (a message box, a popup) leaves the box where it is.
bool leavesTimeBox(Qt::FocusReason reason);
// The message for a box whose text failed the check; empty for a valid one.
QString timeMessage(TimeCheck check, bool startBox);
// What a button says of a time it cannot read ("'9:5' is not a valid time").
QString unreadableTimeMessage(const QString &text);

// The cost and expense boxes are read by MoneyText::readUnsignedDecimal();
// an amount as the boxes show it: two decimals, no grouping ("25.00").
QString amountText(Money amount);

// Length and charge of an event from its start to its end. Per hour, every
// hour started is charged in full.
struct Charge
{
    int sessionLength = 0; // minutes
    bool perHour = false;  // AMOUNTflag
    Money cost;            // COSTperSESSION
};
Charge charge(const QTime &start, const QTime &end, Money rate, bool perHour);

// What an entry window holds when a button is pressed, as typed.
struct EntryInput
{
    QString title;
    QString venue;
    QString note;
    QString cost;
    QString expenses;
    QString start;
    QString end;
    bool customerChosen = false;
    QString customerName;
    qint64 customerKey = 0;
    ColorRef color = 0;
    bool perHour = false;
};

// One fault each: title blank, no customer, venue blank, cost blank or not an
// amount, expenses blank or not an amount, end not after start; and, when the
// dates are counted, an empty date list.
int countFaults(const EntryInput &input, std::optional<int> listedDates = std::nullopt);
// A time box the buttons cannot read, or empty when both read.
QString unreadableTime(const EntryInput &input);

inline const QString SingleHeading = QStringLiteral("UNABLE TO SAVE EVENT DETAILS");
inline const QString MultipleHeading = QStringLiteral("UNABLE TO ADD EVENT DETAILS");
inline const QString EditHeading = QStringLiteral("UNABLE TO UPDATE EVENT DETAILS");
// The heading over "There is 1 error" or "There are N errors".
QString faultMessage(const QString &heading, int faults);

// The box text of an event: title " at " venue, "for " customer (left out for
// events without a customer), the note; lines separated by carriage returns.
QString notesText(const QString &title, const QString &venue,
                  const std::optional<QString> &customer, const QString &note);
// The note of the k-th of n events booked on one invoice.
QString sessionNote(int k, int n, const QString &note);
// Text cut to a field's size.
QString cut(const QString &text, int size);

QString saveQuestion(int staged);
QString cancelQuestion(int staged);
inline const QString DeleteStagedQuestion = QStringLiteral("Delete the Event: Are you sure?");
inline const QString SelectItemFirst = QStringLiteral("Select an item first!");
inline const QString SaveBeforeMore = QStringLiteral("Click SAVE EVENTS before adding more!");
// ADD DATE's hint, and its hint once the date list is full.
inline const QString AddDateHint = QStringLiteral("add date to list");
inline const QString DateListFullHint =
    QStringLiteral("the list holds 52 dates, the most it takes:\ndelete a date to add another");
inline const QString SameInvoiceEmpty =
    QStringLiteral("Error: Temporary Table is empty! [APPDETAILS1010:67]");
inline const QString SeparateInvoicesEmpty =
    QStringLiteral("Error: Temporary Table is empty! [APPDETAILS952]");
inline const QString NonInvoiceEmpty =
    QStringLiteral("Error: Temporary Table is empty! [APD2-514]");
inline const QString EmptyStagingFailed =
    QStringLiteral("There was a problem emtpying temporary table.");

// The names the staged and stored non-invoice events carry.
inline const QString NonInvoiceListEntry = QStringLiteral("NON INVOICE EVENT");
inline const QString NonInvoiceName = QStringLiteral("NON INVOICED EVENT");

// The date list of a booking of several dates: dates in the order added,
// duplicates kept. The count the session notes use stops at MaxDates, and the
// list takes no date beyond it.
class DateList
{
public:
    static constexpr int MaxDates = 52;

    // False, with nothing added, when the list is full.
    bool add(const QDate &date);
    bool removeAt(int index);
    void clear() { dates.clear(); }
    bool isFull() const { return dates.size() >= MaxDates; }
    int count() const { return qMin(int(dates.size()), MaxDates); }
    const QList<QDate> &all() const { return dates; }
    // The list's lines: each date as short date text.
    QStringList texts() const;

private:
    QList<QDate> dates;
};

} // namespace BookingRules
