// The Invoices Editor page on the seeded workspace (100,000 invoices,
// 1,000,000 events): opening the page, each status switch, the unpaid value,
// moving to another invoice with its customer and venue shown, and the list
// of events not invoiced. Its own executable, as the page needs a
// QApplication.

#include "data/clock.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "invoicing/invoicelistqueries.h"
#include "invoicing/invoicespage.h"
#include "windowbench.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString dataDirectory;

// The page as the main window holds it, with the tables the main window
// opens at creation; the invoices table is opened by the page.
struct PageOnWorkspace
{
    DataModule data{dataDirectory};
    SessionState session;
    std::unique_ptr<InvoicesPage> page;

    PageOnWorkspace()
    {
        data.settings()->open();
        page = std::make_unique<InvoicesPage>(&data, &session);
        page->resize(1400, 900);
        page->show();
        QApplication::processEvents();
    }
    // Leaving the page, as its EXIT does.
    void leave()
    {
        data.uninvoicedEvents()->close();
        data.invoices()->close();
        session.invoicesPageOpen = false;
    }
    void showInvoiceList()
    {
        page->findChild<QTabWidget *>(QStringLiteral("pgInvoices"))->setCurrentIndex(1);
        page->repaint();
    }
};

// "&INVOICES EDITOR": the table opened, the filter reset, the not-invoiced
// list read, the page painted with NON INVOICED EVENTS in front.
void BM_InvoicesPage_Open(benchmark::State &state)
{
    PageOnWorkspace w;
    for (auto _ : state) {
        w.page->pageOpening();
        w.page->repaint();
        state.PauseTiming();
        w.leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoicesPage_Open)->Unit(benchmark::kMillisecond);

// One status switch on, from no filter: the list re-read under the filter
// and painted, the current invoice's reaction run.
void BM_InvoicesPage_StatusSwitch(benchmark::State &state)
{
    const int flag = int(state.range(0));
    PageOnWorkspace w;
    w.page->pageOpening();
    w.showInvoiceList();
    QString legend;
    for (auto _ : state) {
        w.page->statusSwitchOn(flag);
        w.page->repaint();
        state.PauseTiming();
        state.counters["shown"] = w.data.invoices()->recordCount();
        legend = w.page->shownLegend();
        w.page->btnFilterOffClick();
        state.ResumeTiming();
    }
    state.SetLabel(qPrintable(legend));
}
BENCHMARK(BM_InvoicesPage_StatusSwitch)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// FILTER OFF after a switch: all 100,000 invoices listed again.
void BM_InvoicesPage_FilterOff(benchmark::State &state)
{
    PageOnWorkspace w;
    w.page->pageOpening();
    w.showInvoiceList();
    for (auto _ : state) {
        state.PauseTiming();
        w.page->statusSwitchOn(1);
        state.ResumeTiming();
        w.page->btnFilterOffClick();
        w.page->repaint();
    }
}
BENCHMARK(BM_InvoicesPage_FilterOff)->Unit(benchmark::kMillisecond);

// The unpaid value added up again over the invoices UNPAID shows.
void BM_InvoicesPage_UnpaidValue(benchmark::State &state)
{
    PageOnWorkspace w;
    w.page->pageOpening();
    w.page->statusSwitchOn(1);
    for (auto _ : state)
        w.page->recomputeUnpaid();
    state.SetLabel(qPrintable(w.page->unpaidValue().toPlainString()));
}
BENCHMARK(BM_InvoicesPage_UnpaidValue)->Unit(benchmark::kMillisecond);

// Down one invoice in the unfiltered list: the record read, the customer and
// venue looked up, the buttons set and the list painted.
void BM_InvoicesPage_NextInvoice(benchmark::State &state)
{
    PageOnWorkspace w;
    w.page->pageOpening();
    w.showInvoiceList();
    Table *invoices = w.data.invoices();
    for (auto _ : state) {
        invoices->next();
        if (invoices->eof()) {
            state.PauseTiming();
            invoices->first();
            state.ResumeTiming();
        }
        w.page->repaint();
    }
}
BENCHMARK(BM_InvoicesPage_NextInvoice)->Unit(benchmark::kMillisecond);

// The not-invoiced events list in either order (QueryInvoice1).
void BM_InvoicesPage_UninvoicedList(benchmark::State &state)
{
    const bool descending = state.range(0) != 0;
    DataModule data(dataDirectory);
    NamedQuery *q = data.uninvoicedEvents();
    q->setSqlLines(InvoiceListQueries::uninvoicedLines(descending));
    q->setStoreForm(InvoiceListQueries::uninvoicedStoreForm(descending));
    for (auto _ : state) {
        if (!q->open()) {
            state.SkipWithError(qPrintable(q->lastError()));
            return;
        }
        state.PauseTiming();
        state.counters["rows"] = q->recordCount();
        q->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoicesPage_UninvoicedList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A fixed "now" near the end of the seeded period keeps the filters'
    // results the same from run to run.
    Clock::setSource([] { return QDateTime(QDate(2026, 12, 1), QTime(10, 0)); });
    SeedFacts facts;
    return WindowBench::run(argc, argv, &facts, &dataDirectory);
}
