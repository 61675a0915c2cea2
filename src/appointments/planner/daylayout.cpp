/*
 * Works out the side-by-side lanes of a planner day column. byColumn sorts item indexes into the
 * shown days by start date. layoutDay turns each day's items into minute spans, sorts them, and
 * packs overlapping spans into lanes, counting those beyond the lane limit as hidden. Each cluster
 * of mutually reached spans shares one lane count.
 */
#include "appointments/planner/daylayout.h"

#include <algorithm>

namespace DayLayout {

namespace {

struct Span
{
    int item;
    int top;
    int bottom;
};

Span spanOf(const PlannerItem &it, int index, const QDate &day, int minimumSpan)
{
    constexpr int DayMinutes = 24 * 60;
    const QTime t = it.start.time();
    // The top is clamped to 0..1439, so a start is always inside the day.
    const int top = std::clamp(t.hour() * 60 + t.minute(), 0, DayMinutes - 1);
    int bottom = top;
    // An end on a later day runs to 24:00. An end on an earlier day, or an invalid end, leaves
    // bottom at top, so the minimum span applies.
    if (it.end.date() > day)
        bottom = DayMinutes;
    else if (it.end.date() == day)
        bottom = it.end.time().hour() * 60 + it.end.time().minute();
    // Example with minimumSpan 15: a start at 23:50 (1430) ending the next day gives max(1440,
    // 1445) = 1445, then min(1445, 1455) keeps 1445.
    bottom = std::max(bottom, top + std::max(minimumSpan, 1));
    return {index, top, std::min(bottom, DayMinutes + minimumSpan)};
}

} // namespace

DayColumnLayout layoutDay(const QVector<PlannerItem> &items, const QVector<int> &indexesOfDay,
                          const QDate &day, int minimumSpan, int maxLanes)
{
    DayColumnLayout out;
    QVector<Span> spans;
    spans.reserve(indexesOfDay.size());
    for (int i : indexesOfDay)
        spans.append(spanOf(items[i], i, day, minimumSpan));
    // Earlier tops come first; at equal tops the longer span comes first and takes the lower lane.
    // The stable sort keeps the given order for identical spans.
    std::stable_sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.top != b.top ? a.top < b.top : a.bottom > b.bottom;
    });

    maxLanes = std::max(maxLanes, 1);
    QVector<int> laneEnds; // bottom of the last event in each lane of the cluster
    int clusterStart = 0;  // first placed event of the current cluster
    int clusterBottom = -1;
    auto closeCluster = [&] {
        for (int p = clusterStart; p < out.placed.size(); ++p)
            out.placed[p].lanes = int(laneEnds.size());
        laneEnds.clear();
        clusterStart = int(out.placed.size());
    };

    out.placed.reserve(spans.size());
    for (const Span &s : spans) {
        // A span starting at or after the cluster's lowest bottom overlaps nothing placed, so the
        // cluster is closed with the lanes it reached. The first span closes an empty cluster,
        // since clusterBottom starts at -1.
        if (s.top >= clusterBottom)
            closeCluster();
        clusterBottom = std::max(clusterBottom, s.bottom);
        int lane = -1;
        for (int l = 0; l < laneEnds.size(); ++l) {
            // The first lane whose last span ended by this top is reused.
            if (laneEnds[l] <= s.top) {
                lane = l;
                break;
            }
        }
        if (lane < 0) {
            // A hidden span has already widened clusterBottom, so later spans overlapping it stay
            // in the same cluster.
            if (laneEnds.size() >= maxLanes) {
                ++out.hidden;
                continue;
            }
            lane = int(laneEnds.size());
            laneEnds.append(0);
        }
        laneEnds[lane] = s.bottom;
        out.placed.append({s.item, s.top, s.bottom, lane, 1});
    }
    closeCluster();
    return out;
}

QVector<QVector<int>> byColumn(const QVector<PlannerItem> &items, const QDate &firstDay, int days)
{
    QVector<QVector<int>> columns(std::max(days, 0));
    for (int i = 0; i < items.size(); ++i) {
        // Items with an invalid start go in no column; within a column the indexes keep the items'
        // order.
        if (!items[i].start.isValid())
            continue;
        const qint64 c = firstDay.daysTo(items[i].start.date());
        if (c >= 0 && c < days)
            columns[int(c)].append(i);
    }
    return columns;
}

} // namespace DayLayout
