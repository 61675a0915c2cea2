#pragma once

#include "report/reportband.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>
#include <optional>

// A banded report: a title band once at the top of the first page, a page
// header and a column heading band at the top of every page, the detail bands
// in order, a summary band after the last detail, a page footer at the foot of
// every page, and an overlay drawn over every page without taking room.
//
//   ReportLayout layout;                       // A4 portrait, 10 mm margins
//   layout.setDocumentName("...");             // job name and PDF title
//   layout.setBand(Slot::Title, header);       // logo, addresses, heading
//   layout.addDetail(line);                    // one per record
//   layout.setBand(Slot::PageFooter, totals);  // terms box, totals, barcode
//   layout.setBand(Slot::Overlay, number);     // e.g. a number on every page
//   ReportRenderer::writePdf(prepareReport(layout), file, &error);
class ReportLayout
{
public:
    enum class Slot
    {
        Title,
        PageHeader,
        ColumnHeader,
        Detail,
        Summary,
        PageFooter,
        Overlay
    };

    // A4 portrait with 10 mm margins until told otherwise.
    ReportLayout();

    void setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                 const QMarginsF &marginsMm);
    const QPageLayout &pageLayout() const { return page; }
    QSizeF contentSize() const; // mm inside the margins

    // The name the document carries: the print job's name and the PDF title.
    void setDocumentName(const QString &name) { docName = name; }
    QString documentName() const { return docName; }

    void setBand(Slot slot, const ReportBand &band); // not for Detail
    void clearBand(Slot slot);
    const ReportBand *band(Slot slot, int index = 0) const;
    // A page header on every page, or on every page but the first.
    void setPageHeaderOnFirstPage(bool on) { headerOnFirst = on; }
    bool pageHeaderOnFirstPage() const { return headerOnFirst; }

    void addDetail(const ReportBand &band) { details.append(band); }
    void clearDetails() { details.clear(); }
    int detailCount() const { return details.size(); }

private:
    QPageLayout page;
    QString docName;
    std::optional<ReportBand> title, pageHeader, columnHeader, summary, pageFooter, overlay;
    bool headerOnFirst = true;
    QList<ReportBand> details;

    std::optional<ReportBand> &single(Slot slot);
    const std::optional<ReportBand> &single(Slot slot) const;
};

// Where one band landed: its top and height in mm inside the content area, and
// for a band of flowing text the lines [firstLine, endLine) it shows there.
struct ReportPlacement
{
    ReportLayout::Slot slot = ReportLayout::Slot::Detail;
    int index = 0;
    qreal top = 0;
    qreal height = 0;
    int firstLine = 0;
    int endLine = 0;
};

struct ReportPage
{
    QList<ReportPlacement> placements;
};

// A report laid out into pages, ready to be painted on any device.
class PreparedReport
{
public:
    PreparedReport() = default;
    PreparedReport(std::shared_ptr<const ReportLayout> layout, QList<ReportPage> pages)
        : source(std::move(layout)), laidOut(std::move(pages))
    {}

    bool isNull() const { return !source; }
    const ReportLayout &layout() const { return *source; }
    int pageCount() const { return laidOut.size(); }
    const ReportPage &page(int index) const { return laidOut.at(index); }
    const ReportBand &band(const ReportPlacement &placement) const
    {
        return *source->band(placement.slot, placement.index);
    }

private:
    std::shared_ptr<const ReportLayout> source;
    QList<ReportPage> laidOut;
};

// Lays the bands out into pages. Always gives at least one page.
PreparedReport prepareReport(ReportLayout layout);
