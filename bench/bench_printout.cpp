// SHOW RESULTS of the appointment print-out on the seeded workspace: the
// selection of the busiest location opened for a range of days from
// 1 March 2024 and its rows read for the result list, then released.

#include "appointments/printout/printoutselection.h"
#include "benchworkspace.h"
#include "data/datamodule.h"

#include <benchmark/benchmark.h>

static void BM_PrintOut_ShowResults(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    NamedQuery &selection = *data.printOutEvents();
    const QDate start(2024, 3, 1);
    const QDate end = start.addDays(state.range(0));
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
// The default week (its last day not listed) and one month.
BENCHMARK(BM_PrintOut_ShowResults)->Arg(6)->Arg(31)->Unit(benchmark::kMillisecond);
