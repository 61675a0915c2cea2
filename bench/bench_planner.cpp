// The events table as the planner uses it: filtered to one location, narrowed
// to the shown days and positioned on them.

#include "appointments/planner/daysource.h"
#include "benchworkspace.h"
#include "data/datamodule.h"
#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"

#include <benchmark/benchmark.h>

namespace {

QString busiestLocation()
{
    return QString::number(BenchWorkspace::facts().busiestLocation);
}

// A day of the seeded period; successive calls walk through it in steps.
class DayWalker
{
public:
    explicit DayWalker(int stepDays) : step(stepDays) {}
    QDate next()
    {
        const SeedSizes &sizes = BenchWorkspace::sizes();
        const qint64 span = sizes.firstDay.daysTo(sizes.lastDay) - 28;
        const QDate day = sizes.firstDay.addDays(offset % span);
        offset += step;
        return day;
    }

private:
    qint64 step;
    qint64 offset = 0;
};

// Opening the events table with the location filter on, as the main window
// does at start: the visible rows are one location's five years.
void BM_PlannerTable_OpenFiltered(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    data.setLocationSource(&busiestLocation);
    for (auto _ : state) {
        data.events()->close();
        if (!data.events()->open() || !data.events()->setFiltered(true)) {
            state.SkipWithError(qPrintable(data.events()->lastError()));
            break;
        }
        benchmark::DoNotOptimize(data.events()->recordCount());
    }
    state.counters["rows"] = data.events()->recordCount();
}
BENCHMARK(BM_PlannerTable_OpenFiltered)->Unit(benchmark::kMillisecond);

// Filtered to one location and positioned on the first event of a day: the
// range the one-day view sets, moving one day each time.
void BM_PlannerTable_PositionOnDay(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    data.setLocationSource(&busiestLocation);
    Table *events = data.events();
    if (!events->open() || !events->setFiltered(true)) {
        state.SkipWithError(qPrintable(events->lastError()));
        return;
    }
    DayWalker days(1);
    qint64 rows = 0;
    for (auto _ : state) {
        const QDate day = days.next();
        const SqlFilter range{QStringLiteral("STARTTIME >= ? AND STARTTIME < ?"),
                              {FieldConvert::timestampText(QDateTime(day, QTime(0, 0))),
                               FieldConvert::timestampText(QDateTime(day.addDays(1), QTime(0, 0)))},
                              {}};
        if (!events->setRange(range)) {
            state.SkipWithError(qPrintable(events->lastError()));
            break;
        }
        benchmark::DoNotOptimize(events->field(QStringLiteral("STARTTIME")));
        rows += events->recordCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlannerTable_PositionOnDay)->Unit(benchmark::kMillisecond);

// The planner's day source moving a 28-day view forward: narrows the table to
// the shown days and reads their events into items.
void BM_PlannerDaySource_Next28Days(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    data.setLocationSource(&busiestLocation);
    if (!data.events()->open() || !data.events()->setFiltered(true)) {
        state.SkipWithError(qPrintable(data.events()->lastError()));
        return;
    }
    PlannerDaySource source(data.events(), data.connectionName(), &busiestLocation);
    DayWalker days(28);
    qint64 items = 0;
    for (auto _ : state) {
        source.setShownDays(days.next(), 28);
        if (!source.reload()) {
            state.SkipWithError(qPrintable(source.lastError()));
            break;
        }
        items += source.items().size();
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlannerDaySource_Next28Days)->Unit(benchmark::kMillisecond);

// The store's own share of the case above: the same days read by the same
// query, each column stepped over in its stored form, no items made.
void BM_PlannerDaySource_Next28DaysStoreOnly(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    SqliteStatement q;
    if (!q.prepare(SqliteStatement::handle(QSqlDatabase::database(data.connectionName(), false)),
                   QStringLiteral("SELECT PLANNERKEY, STARTTIME, ENDTIME, SUBJECT, NOTES, COLOR, "
                                  "CAPTION, IMAGE, INVOICERAISED, GroupEventFlag FROM plandb "
                                  "WHERE LOCATIONKEY = ? AND (STARTTIME >= ? AND STARTTIME < ?) "
                                  "ORDER BY STARTTIME"))) {
        state.SkipWithError(qPrintable(q.error()));
        return;
    }
    DayWalker days(28);
    qint64 rows = 0;
    for (auto _ : state) {
        const QDate first = days.next();
        q.bind(0, BenchWorkspace::facts().busiestLocation);
        q.bind(1, FieldConvert::timestampText(QDateTime(first, QTime(0, 0))));
        q.bind(2, FieldConvert::timestampText(QDateTime(first.addDays(28), QTime(0, 0))));
        while (q.step()) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(q.utf8(c));
            ++rows;
        }
        q.reset();
    }
    state.counters["items"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlannerDaySource_Next28DaysStoreOnly)->Unit(benchmark::kMillisecond);

} // namespace
