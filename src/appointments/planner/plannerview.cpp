/*
 * Holds the planner page's day-count rules and texts, and the state of which days are shown. The
 * free functions give the offered counts, the button and navigation texts for each count, the
 * titles and the day headers. PlannerViewState keeps a first day and a count. It accepts only
 * offered counts and valid dates, so next and previous step by whole views and a header click
 * narrows the view to one day.
 */
#include "appointments/planner/plannerview.h"

#include <QLocale>

namespace PlannerView {

const QList<int> &dayCounts()
{
    static const QList<int> counts{1, 5, 7, 14, 28};
    return counts;
}

bool isDayCount(int days)
{
    return dayCounts().contains(days);
}

DayCountTexts textsFor(int days)
{
    if (!isDayCount(days))
        return {};
    // A count of 1 takes the singular words: "display 1 day in editor", " 1 Day Selected to view".
    const QString n = QString::number(days);
    const QString unit = days == 1 ? QStringLiteral("day") : QStringLiteral("days");
    const QString titled = days == 1 ? QStringLiteral("Day") : QStringLiteral("Days");
    return {QStringLiteral("display %1 %2 in editor").arg(n, unit),
            QStringLiteral(" %1 %2 Selected to view").arg(n, titled),
            QStringLiteral("click to move %1 %2 forward").arg(n, unit),
            QStringLiteral("click to move %1 %2 backward").arg(n, unit)};
}

QString defaultTitle()
{
    return QStringLiteral("  Appointments Editor - Default Location");
}

QString resourceTitle(const QString &resourceName)
{
    return QStringLiteral(" Appointments Editor - ") + resourceName.trimmed();
}

QString headerText(const QDate &day)
{
    return QLocale().toString(day, QStringLiteral("dd MMMM"));
}

} // namespace PlannerView

int PlannerViewState::columnOf(const QDate &day) const
{
    // Example: the first day is the 3rd and the count is 5. The 7th gives column 4, while the 8th
    // or any day before the 3rd gives -1.
    const qint64 column = first.daysTo(day);
    return column >= 0 && column < count ? int(column) : -1;
}

void PlannerViewState::setFirstDay(const QDate &day)
{
    if (day.isValid())
        first = day;
}

bool PlannerViewState::setDays(int days)
{
    if (!PlannerView::isDayCount(days))
        return false;
    count = days;
    return true;
}

bool PlannerViewState::zoomInto(int column)
{
    // A one-day view cannot narrow further, so it reports no change, as does a column outside the
    // view.
    if (count < 2 || column < 0 || column >= count)
        return false;
    first = first.addDays(column);
    count = 1;
    return true;
}
