/*
 * Checks and reads the HH:mm time boxes, works out an event's length and charge, counts an entry's
 * faults and builds the texts the entry windows show, with no widget involved. checkTime is the
 * one test behind readTime, unreadableTime and countFaults, so a text that reads as a time in one
 * place reads as one in all of them. DateList keeps the dates of a booking of several dates and
 * formats them for its list.
 */
#include "appointments/booking/bookingrules.h"

#include <QLocale>

namespace BookingRules {

namespace {

// True only for a non-empty run of ASCII digits; an empty view fails, so a blank hour never
// passes.
bool isDigits(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

TimeCheck checkTime(const QString &text)
{
    // Length is tested first so left() and mid() below always see five characters: "0930" is
    // Invalid, "ab:cd" NotATime, "25:00" Invalid (hour over 23), "09:30" Valid.
    if (text.size() != 5)
        return TimeCheck::Invalid;
    const QStringView hours = QStringView(text).left(2);
    const QStringView minutes = QStringView(text).mid(3, 2);
    if (!isDigits(hours) || !isDigits(minutes))
        return TimeCheck::NotATime;
    if (text.at(2) != QLatin1Char(':') || hours.toInt() > 23 || minutes.toInt() > 59)
        return TimeCheck::Invalid;
    return TimeCheck::Valid;
}

std::optional<QTime> readTime(const QString &text)
{
    if (checkTime(text) != TimeCheck::Valid)
        return std::nullopt;
    // The conversions cannot fail here, because checkTime has proved both groups are digits in
    // range.
    return QTime(text.left(2).toInt(), text.mid(3, 2).toInt());
}

QString timeText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00");
}

QString timeMessage(TimeCheck check, bool startBox)
{
    switch (check) {
    case TimeCheck::Valid:
        return {};
    case TimeCheck::NotATime:
        return QStringLiteral("The entry is not a valid time.");
    case TimeCheck::Invalid:
        break;
    }
    // Only Invalid names the box; NotATime gets the same message for either box.
    return startBox ? QStringLiteral("The start time entry is invalid.\n"
                                     "Please correct with a valid entry.")
                    : QStringLiteral("The end time entry is invalid.\n"
                                     "Please correct with a valid entry.");
}

bool leavesTimeBox(Qt::FocusReason reason)
{
    // Focus lost because the window turned inactive or a popup opened does not count as leaving,
    // so the box is not checked then.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QString unreadableTimeMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid time").arg(text);
}

QString amountText(Money amount)
{
    // The sign is split off and put back last, because a negative count gives negative remainders,
    // and an amount between zero and minus one has a whole part of 0 that would otherwise lose its
    // minus.
    const Money pence = amount.roundedToPence();
    const qint64 c = pence.count();
    const qint64 magnitude = c < 0 ? -c : c;
    const QString text = QStringLiteral("%1.%2")
                             .arg(magnitude / Money::Scale)
                             .arg((magnitude % Money::Scale) / 100, 2, 10, QLatin1Char('0'));
    return c < 0 ? QLatin1Char('-') + text : text;
}

Charge charge(const QTime &start, const QTime &end, Money rate, bool perHour)
{
    Charge c;
    // Whole minutes, clamped at 0 when end is not after start.
    const int minutes = qMax(0, start.secsTo(end) / 60);
    c.sessionLength = minutes;
    c.perHour = perHour;
    if (perHour) {
        // Every started hour counts in full: 90 minutes gives 1 + 1 = 2 hours, 120 gives 2, and 0
        // gives 0 and so a zero cost.
        const int hours = minutes / 60 + (minutes % 60 > 0 ? 1 : 0);
        c.cost = rate.times(qint64(hours));
    } else {
        c.cost = rate;
    }
    return c;
}

int countFaults(const EntryInput &input, std::optional<int> listedDates)
{
    int faults = 0;
    if (input.title.trimmed().isEmpty())
        ++faults;
    if (!input.customerChosen)
        ++faults;
    if (input.venue.trimmed().isEmpty())
        ++faults;
    if (!MoneyText::readUnsignedDecimal(input.cost))
        ++faults;
    if (!MoneyText::readUnsignedDecimal(input.expenses))
        ++faults;
    const std::optional<QTime> start = readTime(input.start);
    const std::optional<QTime> end = readTime(input.end);
    // End-not-after-start counts only when both times read; an unreadable time adds no fault here,
    // because unreadableTime reports it.
    if (start && end && *end <= *start)
        ++faults;
    // Without a date count this check is skipped; with one, an empty list is a fault.
    if (listedDates && *listedDates == 0)
        ++faults;
    return faults;
}

QString unreadableTime(const EntryInput &input)
{
    // Start is checked first, and only the first unreadable box is named.
    if (!readTime(input.start))
        return unreadableTimeMessage(input.start);
    if (!readTime(input.end))
        return unreadableTimeMessage(input.end);
    return {};
}

QString faultMessage(const QString &heading, int faults)
{
    const QString count = faults == 1 ? QStringLiteral("There is 1 error")
                                      : QStringLiteral("There are %1 errors").arg(faults);
    return heading + QLatin1Char('\n') + count;
}

QString notesText(const QString &title, const QString &venue,
                  const std::optional<QString> &customer, const QString &note)
{
    QString text = title.trimmed() + QStringLiteral(" at ") + venue.trimmed() + QLatin1Char('\r');
    if (customer)
        text += QStringLiteral("for ") + customer->trimmed() + QLatin1Char('\r');
    return text + note;
}

QString sessionNote(int k, int n, const QString &note)
{
    return QStringLiteral("Session %1 of %2 ").arg(k).arg(n) + note;
}

QString cut(const QString &text, int size)
{
    return text.left(size);
}

QString saveQuestion(int staged)
{
    return QStringLiteral("Are you sure you wish to add the\n%1 new event").arg(staged) +
           (staged == 1 ? QStringLiteral(" to the Planner?") : QStringLiteral("s to the Planner?"));
}

QString cancelQuestion(int staged)
{
    return QStringLiteral("%1 new appointment(s) are waiting to be \n"
                          "added (NOTE: new event entries will be deleted)\n"
                          "\n"
                          "Are you sure you wish to cancel?")
        .arg(staged);
}

bool DateList::add(const QDate &date)
{
    if (isFull() || !date.isValid())
        return false;
    dates.append(date);
    return true;
}

bool DateList::removeAt(int index)
{
    if (index < 0 || index >= dates.size())
        return false;
    dates.removeAt(index);
    return true;
}

QStringList DateList::texts() const
{
    QStringList lines;
    for (const QDate &d : dates)
        lines << QLocale().toString(d, QLocale::ShortFormat);
    return lines;
}

} // namespace BookingRules
