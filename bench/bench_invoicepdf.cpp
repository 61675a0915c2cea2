// The invoice PDF in-process: one page with logo, twelve lines and barcode;
// a hundred-line invoice; the file size of the one-page invoice. Two more
// cases split the one page's cost: the same page without its logo (the
// difference is the image's encoding) and the layout alone, built and paged
// without any PDF written (the rest is the PDF writer's own work: painting,
// font embedding and compression). The writer keeps font subsets and the
// logo compressed across files; the first file of a process pays for them,
// measured as its own case with those caches emptied before every file.
#include "documents/documentfiles.h"
#include "documents/invoicedocument.h"
#include "pdf/pdffontcache.h"
#include "pdf/pdfimagecache.h"
#include "report/reportlayout.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QImage logo()
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(40, 40, 320, 320, QColor(30, 90, 160));
    p.setPen(Qt::white);
    p.drawEllipse(120, 120, 160, 160);
    return image;
}

DocumentData invoiceWith(int lines)
{
    DocumentData d;
    d.business.companyName = QStringLiteral("HARBOUR TUTORS");
    d.business.companyNumber = QStringLiteral("0456123");
    d.business.vatRegNumber = QStringLiteral("GB 123 4567 89");
    d.business.address1 = QStringLiteral("1 QUAY ROAD");
    d.business.postCode = QStringLiteral("PO1 2AB");
    d.business.payeeName = QStringLiteral("HARBOUR TUTORS LTD");
    d.business.termsShort = QStringLiteral("<p>Payment within <b>30 days</b> please.</p>");
    d.business.logo = logo();
    d.customer.businessName = QStringLiteral("ACME WIDGETS");
    d.customer.firstName = QStringLiteral("JANE");
    d.customer.surname = QStringLiteral("DOE");
    d.invoice.number = QStringLiteral("1043");
    d.invoice.barcode = QStringLiteral("12345678");
    d.invoice.date = QDate(2024, 3, 20);
    d.invoice.overdueDate = QDate(2024, 4, 19);
    for (int i = 0; i < lines; ++i) {
        d.lines.append({QDateTime(QDate(2024, 3, 1).addDays(i), QTime(9, 30)),
                        QStringLiteral("PIANO LESSON %1").arg(i + 1), Money::fromCount(5000),
                        Money::fromCount(250000)});
        d.invoice.costTotal += Money::fromCount(250000);
    }
    return d;
}

void writeInvoice(benchmark::State &state, const DocumentData &data)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PDF/INVOICES/inv1043.pdf"));
    for (auto _ : state) {
        const Outcome o = DocumentFiles::write(InvoiceDocument().layout(data), file);
        if (!o.ok())
            state.SkipWithError(qPrintable(o.message()));
    }
    state.counters["file_kB"] = double(QFileInfo(file).size()) / 1024.0;
}

void writeInvoice(benchmark::State &state, int lines)
{
    writeInvoice(state, invoiceWith(lines));
}

void BM_InvoicePdf_OnePage(benchmark::State &state)
{
    writeInvoice(state, 12);
}
BENCHMARK(BM_InvoicePdf_OnePage)->Unit(benchmark::kMillisecond);

void BM_InvoicePdf_HundredLines(benchmark::State &state)
{
    writeInvoice(state, 100);
}
BENCHMARK(BM_InvoicePdf_HundredLines)->Unit(benchmark::kMillisecond);

void BM_InvoicePdf_OnePageWithoutLogo(benchmark::State &state)
{
    DocumentData data = invoiceWith(12);
    data.business.logo = QImage();
    writeInvoice(state, data);
}
BENCHMARK(BM_InvoicePdf_OnePageWithoutLogo)->Unit(benchmark::kMillisecond);

void BM_InvoicePdf_OnePageFirstFile(benchmark::State &state)
{
    const DocumentData data = invoiceWith(12);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PDF/INVOICES/inv1043.pdf"));
    for (auto _ : state) {
        PdfFontCache::instance().clear();
        PdfImageCache::instance().clear();
        const Outcome o = DocumentFiles::write(InvoiceDocument().layout(data), file);
        if (!o.ok())
            state.SkipWithError(qPrintable(o.message()));
    }
    state.counters["file_kB"] = double(QFileInfo(file).size()) / 1024.0;
}
BENCHMARK(BM_InvoicePdf_OnePageFirstFile)->Unit(benchmark::kMillisecond);

void BM_InvoiceLayout_OnePage(benchmark::State &state)
{
    const DocumentData data = invoiceWith(12);
    for (auto _ : state) {
        const PreparedReport report = prepareReport(InvoiceDocument().layout(data));
        if (report.pageCount() != 1)
            state.SkipWithError("the invoice does not fit one page");
    }
}
BENCHMARK(BM_InvoiceLayout_OnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
