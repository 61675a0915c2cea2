#pragma once

#include <QDate>
#include <QList>
#include <QString>

// What the planner page shows: the first shown day, how many days, and the
// texts that go with the day count (title, hints of next and previous).
struct DayCountTexts
{
    QString hint;     // the day-count button's hint
    QString title;    // the planner title
    QString nextHint; // hint of the next button
    QString prevHint; // hint of the previous button
};

namespace PlannerView {
// The day counts the five buttons offer: 1, 5, 7, 14, 28.
const QList<int> &dayCounts();
bool isDayCount(int days);
// The texts of a day count; empty texts for a count the buttons do not offer.
DayCountTexts textsFor(int days);

// The title the page shows before any resource is chosen, and the one the
// location chooser sets.
QString defaultTitle();
QString resourceTitle(const QString &resourceName);

// A day column's header: two-digit day and the full month name ("05 September").
QString headerText(const QDate &day);
} // namespace PlannerView

class PlannerViewState
{
public:
    PlannerViewState() = default;

    QDate firstDay() const { return first; }
    int days() const { return count; }
    QDate lastDay() const { return first.addDays(count - 1); }
    QDate dayAt(int column) const { return first.addDays(column); }
    int columnOf(const QDate &day) const; // -1 when not shown

    void setFirstDay(const QDate &day);
    // False (and nothing changes) for a count the buttons do not offer.
    bool setDays(int days);
    void next() { first = first.addDays(count); }
    void previous() { first = first.addDays(-count); }
    // A header click: with two or more days shown the clicked day becomes the
    // first and only shown day. False when nothing changes.
    bool zoomInto(int column);

private:
    QDate first = QDate::currentDate();
    int count = 1;
};
