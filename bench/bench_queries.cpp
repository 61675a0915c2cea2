// Each named query of the data module, opened with its parameters on the
// seeded data; opening reads the whole result, as the windows use it.

#include "benchworkspace.h"
#include "data/datamodule.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using Setup = std::function<void(NamedQuery *)>;

// Each benchmark builds its own DataModule on the seeded data directory and gets its query through
// the member pointer. The parameters are set once, outside the timed loop. Each iteration opens
// the query, adds its record count and closes it again, so every iteration starts from a closed
// query. A failed open ends the run with the query's own error text.
void runQuery(benchmark::State &state, NamedQuery *(DataModule::*member)() const,
              const Setup &setup)
{
    DataModule data(BenchWorkspace::dataDirectory());
    NamedQuery *query = (data.*member)();
    setup(query);
    qint64 rows = 0;
    for (auto _ : state) {
        if (!query->open()) {
            state.SkipWithError(qPrintable(query->lastError()));
            break;
        }
        rows += query->recordCount();
        query->close();
    }
    // kAvgIterations divides the total by the number of iterations, so three openings of 120 rows
    // each report 120.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// The cases are registered at run time rather than with BENCHMARK, because their parameters come
// from the seeded facts. Each lambda captures those values by copy.
void registerQueries()
{
    const SeedFacts &facts = BenchWorkspace::facts();
    const QString barcode = facts.sampleBarcode;
    const QString number = facts.sampleInvoiceNumber;
    const qint64 customer = facts.sampleCustomer;
    const qint64 location = facts.busiestLocation;
    // The printing case spans from 1 March 2025 00:00 up to 1 April 2025 00:00, for the busiest
    // location.
    const QDate month(2025, 3, 1);

    // Cases without parameters get a setup that does nothing.
    const struct
    {
        const char *name;
        NamedQuery *(DataModule::*member)() const;
        Setup setup;
    } cases[] = {
        {"QueryInvoice1", &DataModule::uninvoicedEvents,
         [](NamedQuery *) {
         }},
        {"QueryInvoice2", &DataModule::eventGroup,
         [barcode](NamedQuery *q) {
             q->setParam(QStringLiteral("bc"), barcode);
         }},
        {"QueryInvoice3", &DataModule::invoiceDetails,
         [number](NamedQuery *q) {
             q->setParam(QStringLiteral("jk"), number);
         }},
        {"QueryInvoice4", &DataModule::invoiceEvents,
         [barcode](NamedQuery *q) {
             q->setParam(QStringLiteral("bc"), barcode);
         }},
        {"QueryInvoice5", &DataModule::invoiceList,
         [](NamedQuery *) {
         }},
        {"QueryInvoice6", &DataModule::lateInvoiceEvents,
         [barcode](NamedQuery *q) {
             q->setParam(QStringLiteral("bc"), barcode);
         }},
        {"QueryBookHistory", &DataModule::bookingHistory,
         [customer](NamedQuery *q) {
             q->setParam(QStringLiteral("CUST"), customer);
         }},
        {"QueryAppointment", &DataModule::linkCandidates,
         [barcode, customer](NamedQuery *q) {
             q->setParam(QStringLiteral("BC"), barcode);
             q->setParam(QStringLiteral("CN"), customer);
         }},
        {"QueryPrinting", &DataModule::printOutEvents,
         [month, location](NamedQuery *q) {
             q->setParam(QStringLiteral("SD"), QDateTime(month, QTime(0, 0)));
             q->setParam(QStringLiteral("ED"), QDateTime(month.addMonths(1), QTime(0, 0)));
             q->setParam(QStringLiteral("LC"), location);
         }},
    };
    for (const auto &c : cases) {
        // Names come out as, for example, "BM_NamedQuery/QueryInvoice2". The registered lambda
        // copies member and setup, because the cases array is gone once this function returns.
        benchmark::RegisterBenchmark(
            (QStringLiteral("BM_NamedQuery/") + QLatin1String(c.name)).toUtf8().constData(),
            [member = c.member, setup = c.setup](benchmark::State &state) {
                runQuery(state, member, setup);
            })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

namespace BenchWorkspace {
// Called by main once the workspace facts are known.
void registerNamedQueryBenchmarks()
{
    registerQueries();
}
} // namespace BenchWorkspace
