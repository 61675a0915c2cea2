// Booking on the seeded workspace: SAVE EVENTS of a 52-date series on one
// invoice, and opening the event editor on a grouped event. Its own
// executable, as the editor needs a QApplication.

#include "appointments/booking/bookingrules.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/stagedevents.h"
#include "appointments/planner/daysource.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "ui/appwindows.h"
#include "windowbench.h"

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

SeedFacts facts;
QString dataDirectory;
// The code the benchmark's own events carry, so they can be found and
// removed again; the generator never makes it.
const QString BenchCode = QStringLiteral("BENCH052");

bool removeBenchEvents(DataModule &data)
{
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("DELETE FROM plandb WHERE INVOICEbarcode = ?"));
    q.addBindValue(BenchCode);
    return q.exec();
}

// SAVE EVENTS of 52 weekly dates booked on one invoice, from a full staging
// table to the events written at the busiest location and the staging table
// emptied, as one unit. Staging and removing the events again are not timed.
void BM_SaveEvents_52Dates(benchmark::State &state)
{
    DataModule data(dataDirectory);
    SessionState flags;
    flags.setLocationKey(QString::number(facts.busiestLocation));
    data.setSessionState(&flags);
    data.events()->setFiltered(true);
    for (Table *t : {data.events(), data.stagedEvents()})
        t->open();
    StagingStore store(&data);
    BookingRules::EntryInput input;
    input.title = QStringLiteral("WEEKLY CLASS");
    input.venue = QStringLiteral("MAIN HALL");
    input.note = QStringLiteral("BRING MATS");
    input.cost = QStringLiteral("25");
    input.expenses = QStringLiteral("0");
    input.start = QStringLiteral("18:00");
    input.end = QStringLiteral("19:30");
    input.customerChosen = true;
    input.customerName = QStringLiteral("BENCH CUSTOMER");
    input.customerKey = facts.sampleCustomer;
    input.perHour = true;
    QList<QDate> dates;
    for (int week = 0; week < 52; ++week)
        dates << QDate(2025, 1, 6).addDays(7 * week);
    const StagingPlan plan =
        Staging::plan(BookingKind::SameInvoice, input, dates, 52, 0, BenchCode, {}, {});
    removeBenchEvents(data);
    for (auto _ : state) {
        state.PauseTiming();
        if (!store.empty() || !store.stage(plan.events)) {
            state.SkipWithError("staging failed");
            break;
        }
        state.ResumeTiming();
        const Outcome saved = store.saveAll(facts.busiestLocation);
        state.PauseTiming();
        if (!saved) {
            state.SkipWithError(qPrintable(saved.message()));
            break;
        }
        removeBenchEvents(data);
        state.ResumeTiming();
    }
    static_cast<void>(store.empty());
}
BENCHMARK(BM_SaveEvents_52Dates)->Unit(benchmark::kMillisecond);

// Opening the editor on a not yet invoiced member of an event group, as a
// double-click in the planner does: the record read, the fields filled, the
// customer list of every customer built, the window shown.
void BM_EventEditor_OpenGroupedEvent(benchmark::State &state)
{
    DataModule data(dataDirectory);
    QSqlQuery q(data.database());
    if (!q.exec(QStringLiteral("SELECT PLANNERKEY, LOCATIONKEY, STARTTIME FROM plandb "
                               "WHERE GroupEventFlag = 1 AND INVOICERAISED = 0 AND "
                               "CUSTOMERunique <> 0 ORDER BY STARTTIME LIMIT 1")) ||
        !q.next()) {
        state.SkipWithError("no grouped event waiting for its invoice");
        return;
    }
    const QString key = q.value(0).toString();
    SessionState flags;
    flags.setLocationKey(q.value(1).toString());
    data.setSessionState(&flags);
    data.events()->setFiltered(true);
    data.events()->open();
    data.customers()->open();
    PlannerDaySource source(data.events(), data.connectionName(),
                            [&flags] { return flags.locationKey; });
    source.setShownDays(q.value(2).toDateTime().date(), 7);
    if (!source.reload() || !source.selectItem(key)) {
        state.SkipWithError(qPrintable(source.lastError()));
        return;
    }
    const PlannerItem event = *source.item(key);
    AppWindows windows;
    EventEditDialog editor(&data, &windows);
    editor.setPlanner(&source);
    for (auto _ : state) {
        editor.prepare(event);
        editor.show();
        QApplication::processEvents();
        state.PauseTiming();
        editor.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["customers"] = double(facts.customers);
}
BENCHMARK(BM_EventEditor_OpenGroupedEvent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return WindowBench::run(argc, argv, &facts, &dataDirectory);
}
