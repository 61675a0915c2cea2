// The Appointments Editor page on the seeded workspace, as the user drives it:
// switching to a 28-day view, moving next and previous, and painting a full
// 28-day view. Its own executable, as the page needs a QApplication.

#include "appointments/planner/daysource.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "windowbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

SeedFacts facts;
QString dataDirectory;

// A busy stretch of the seeded period, away from its ends.
const QDate BusyMonday(2025, 3, 3);

// The page as the main window holds it: the events table filtered to the
// busiest location, narrowed to the shown days before it opens.
struct PageOnWorkspace
{
    DataModule data{dataDirectory};
    SessionState flags;
    std::unique_ptr<PlannerPage> page;

    PageOnWorkspace()
    {
        flags.setLocationKey(QString::number(facts.busiestLocation));
        data.setSessionState(&flags);
        page = std::make_unique<PlannerPage>(data.events(), data.connectionName(), &flags);
        data.events()->setFiltered(true);
        data.events()->open();
        page->setWorkingHours(8, 20);
        page->resize(1600, 1000);
        page->show();
        page->showDay(BusyMonday);
        QApplication::processEvents();
    }
    PlannerWidget *grid() const { return page->planner(); }
    qint64 shownEvents() const { return page->daySource()->items().size(); }
};

// From one day to 28: the button's handler reads the days and the grid is
// painted.
void BM_PlannerPage_SwitchTo28Days(benchmark::State &state)
{
    PageOnWorkspace w;
    qint64 events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.page->btndaysClick(1);
        w.grid()->repaint();
        state.ResumeTiming();
        w.page->btndaysClick(28);
        w.grid()->repaint();
        events += w.shownEvents();
    }
    state.counters["events"] =
        benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlannerPage_SwitchTo28Days)->Unit(benchmark::kMillisecond);

// Next or previous with 28 days shown, grid painted; walks forward through the
// seeded years (or back), starting over when it reaches the end.
void movesWith28Days(benchmark::State &state, bool forward)
{
    PageOnWorkspace w;
    w.page->btndaysClick(28);
    qint64 events = 0;
    int steps = 0;
    for (auto _ : state) {
        if (++steps > 40) {
            state.PauseTiming();
            w.page->showDay(BusyMonday);
            steps = 0;
            state.ResumeTiming();
        }
        if (forward)
            w.page->btnNextClick();
        else
            w.page->btnPreviousClick();
        w.grid()->repaint();
        events += w.shownEvents();
    }
    state.counters["events"] =
        benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}
void BM_PlannerPage_Next28Days(benchmark::State &state)
{
    movesWith28Days(state, true);
}
void BM_PlannerPage_Previous28Days(benchmark::State &state)
{
    movesWith28Days(state, false);
}
BENCHMARK(BM_PlannerPage_Next28Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerPage_Previous28Days)->Unit(benchmark::kMillisecond);

// Painting a full 28-day view of the busiest location (the counter says how
// many events it holds).
void BM_PlannerWidget_Paint28Days(benchmark::State &state)
{
    PageOnWorkspace w;
    w.page->btndaysClick(28);
    w.grid()->repaint();
    for (auto _ : state)
        w.grid()->repaint();
    state.counters["events"] = double(w.shownEvents());
}
BENCHMARK(BM_PlannerWidget_Paint28Days)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return WindowBench::run(argc, argv, &facts, &dataDirectory);
}
