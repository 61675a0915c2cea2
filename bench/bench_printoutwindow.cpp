// The PRINTING EVENTS window on the seeded workspace, as the user drives it:
// SHOW RESULTS for the busiest location, the result list filled and painted.
// Its own executable, as the window needs a QApplication.

#include "appointments/printout/printoutdialog.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "ui/appwindows.h"
#include "windowbench.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

SeedFacts facts;
QString dataDirectory;

// SHOW RESULTS from 1 March 2024 for the number of days given, in the shown
// window: the selection opened, the list filled and painted, the total set.
void BM_PrintOut_ShowResults(benchmark::State &state)
{
    DataModule data(dataDirectory);
    SessionState flags;
    flags.setLocationKey(QString::number(facts.busiestLocation));
    data.setSessionState(&flags);
    AppWindows windows;
    PrintOutDialog form(&data, &flags, &windows);
    const QDate start(2024, 3, 1);
    form.findChild<QDateEdit *>(QStringLiteral("StartDate"))->setDate(start);
    form.findChild<QDateEdit *>(QStringLiteral("EndDate"))->setDate(start.addDays(state.range(0)));
    form.show();
    QApplication::processEvents();
    auto *show = form.findChild<QPushButton *>(QStringLiteral("btnShowResults"));
    qint64 rows = 0;
    for (auto _ : state) {
        show->click();
        form.repaint();
        rows += form.totalEvents();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    form.hide();
}
// The default week (its last day not listed) and one month.
BENCHMARK(BM_PrintOut_ShowResults)->Arg(6)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return WindowBench::run(argc, argv, &facts, &dataDirectory);
}
