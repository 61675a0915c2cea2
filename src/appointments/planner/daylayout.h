#pragma once

#include "appointments/planner/plannerevent.h"

#include <QDate>
#include <QList>
#include <QVector>

// Places the events of one day column side by side where they overlap. Times
// are minutes after midnight of the column's day; an event is clipped to its
// day (one that runs past midnight in old data ends at 24:00) and an event
// whose end is before its start is shown with the shortest span, so bad records
// are still drawn. Where more events overlap than fit, the rest are counted and
// the column shows how many are not drawn.
struct PlacedEvent
{
    int item = -1;  // index into the items given
    int top = 0;    // minutes after midnight
    int bottom = 0; // minutes after midnight, > top
    int lane = 0;
    int lanes = 1; // lanes of the overlapping cluster it belongs to
};

struct DayColumnLayout
{
    QVector<PlacedEvent> placed;
    int hidden = 0; // overlapping events beyond the lanes shown
};

namespace DayLayout {

constexpr int MaxLanes = 12;

// items: every item read; only those starting on the day are placed.
// minimumSpan: the shortest drawn span in minutes (one slot).
DayColumnLayout layoutDay(const QVector<PlannerItem> &items, const QVector<int> &indexesOfDay,
                          const QDate &day, int minimumSpan, int maxLanes = MaxLanes);

// Groups item indexes by shown column (by the start date), in start order.
QVector<QVector<int>> byColumn(const QVector<PlannerItem> &items, const QDate &firstDay, int days);

} // namespace DayLayout
