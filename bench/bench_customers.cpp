// The customer file on the seeded workspace: the customer table in name order,
// the name search, the customer filters the booking-defaults and extra-address
// windows switch on, and a customer's booking history.

#include "benchworkspace.h"
#include "customers/customerstore.h"
#include "data/datamodule.h"

#include <benchmark/benchmark.h>

namespace {

// Opening the customer table in name order, as the main window does at start.
void BM_CustomerTable_OpenByName(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    for (auto _ : state) {
        data.customers()->close();
        if (!data.customers()->open()) {
            state.SkipWithError(qPrintable(data.customers()->lastError()));
            break;
        }
        benchmark::DoNotOptimize(data.customers()->recordCount());
    }
    state.counters["rows"] = data.customers()->recordCount();
}
BENCHMARK(BM_CustomerTable_OpenByName)->Unit(benchmark::kMillisecond);

// The name search: the first customer in name order whose name begins with the
// typed letters, for one to three letters taken from the customers' own names.
void BM_CustomerSearch_ByNamePrefix(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    Table &customers = *data.customers();
    if (!customers.open()) {
        state.SkipWithError(qPrintable(customers.lastError()));
        return;
    }
    QStringList prefixes;
    for (int row = 0; row < customers.recordCount(); row += customers.recordCount() / 97 + 1)
        prefixes
            << customers.fieldAt(row, QStringLiteral("BusinessName")).toString().left(1 + row % 3);
    qsizetype next = 0;
    int found = 0;
    for (auto _ : state) {
        found += CustomerStore::locateByNamePrefix(customers, prefixes[next]) ? 1 : 0;
        next = (next + 1) % prefixes.size();
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CustomerSearch_ByNamePrefix)->Unit(benchmark::kMicrosecond);

// Switching the customer filter of the booking defaults on and off around a
// window, moving to another customer each time.
void BM_CustExtras_FilterForCustomer(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    Table &customers = *data.customers();
    Table &extras = *data.bookingDefaults();
    if (!customers.open() || !extras.open()) {
        state.SkipWithError("cannot open the tables");
        return;
    }
    int row = 0;
    for (auto _ : state) {
        customers.moveTo(row);
        row = (row + 7919) % customers.recordCount();
        extras.setFiltered(true);
        benchmark::DoNotOptimize(extras.field(QStringLiteral("Subject")));
        extras.setFiltered(false);
    }
}
BENCHMARK(BM_CustExtras_FilterForCustomer)->Unit(benchmark::kMillisecond);

// The booking history of the customer of the sample invoice.
void BM_BookingHistory_Open(benchmark::State &state)
{
    DataModule data(BenchWorkspace::dataDirectory());
    NamedQuery &q = *data.bookingHistory();
    q.setParam(QStringLiteral("CUST"), BenchWorkspace::facts().sampleCustomer);
    for (auto _ : state) {
        if (!q.open()) {
            state.SkipWithError(qPrintable(q.lastError()));
            break;
        }
        benchmark::DoNotOptimize(q.recordCount());
        q.close();
    }
    q.open();
    state.counters["rows"] = q.recordCount();
}
BENCHMARK(BM_BookingHistory_Open)->Unit(benchmark::kMillisecond);

} // namespace
