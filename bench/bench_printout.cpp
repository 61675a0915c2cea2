// The appointment print-out's selection on the seeded workspace, for the
// busiest location.

#include "appointments/printout/printoutselection.h"
#include "benchworkspace.h"
#include "data/datamodule.h"

#include <benchmark/benchmark.h>

static void readRows(benchmark::State &state, const QDate &start, const QDate &end)
{
    DataModule data(BenchWorkspace::dataDirectory());
    NamedQuery &selection = *data.printOutEvents();
    const qint64 location = BenchWorkspace::facts().busiestLocation;
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        if (!PrintOutSelection::open(selection, start, end, location, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        rows += PrintOutSelection::rows(selection).size();
        PrintOutSelection::release(selection);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The rows &PRINT hands to the events listing, from 1 March 2024 for the
// number of days given: the selection opened, every row read, then released.
// SHOW RESULTS itself is measured on the window (bench_printoutwindow.cpp).
static void BM_PrintOut_ListingRows(benchmark::State &state)
{
    const QDate start(2024, 3, 1);
    readRows(state, start, start.addDays(state.range(0)));
}
// The default week (its last day not listed) and one month.
BENCHMARK(BM_PrintOut_ListingRows)->Arg(6)->Arg(31)->Unit(benchmark::kMillisecond);

// The selection alone (opened and read, then released) for the default week
// from 10 January of each seeded year: the earlier the week, the more events
// of the location follow it.
static void BM_PrintOut_SelectWeekInYear(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    NamedQuery &selection = *data.printOutEvents();
    const qint64 location = BenchWorkspace::facts().busiestLocation;
    const QDate start(int(state.range(0)), 1, 10);
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        if (!PrintOutSelection::open(selection, start, start.addDays(6), location, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        rows += selection.recordCount();
        PrintOutSelection::release(selection);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrintOut_SelectWeekInYear)->DenseRange(2022, 2026)->Unit(benchmark::kMillisecond);
