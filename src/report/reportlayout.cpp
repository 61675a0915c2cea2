/*
 * Holds a report's page setup and bands, and turns them into pages. The six single-band slots live
 * in optionals reached through one single() switch, and detail bands live in a list. band() is the
 * one lookup used by the paginator and later, through PreparedReport, by the painter.
 * prepareReport moves the layout into a shared immutable copy, runs the Paginator over it once,
 * and returns the copy together with the placements, so the pages and the bands they index stay
 * together.
 */
#include "report/reportlayout.h"

#include "report/reportmeasure.h"

ReportLayout::ReportLayout()
{
    setPage(QPageSize::A4, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
}

void ReportLayout::setPage(QPageSize::PageSizeId size, QPageLayout::Orientation orientation,
                           const QMarginsF &marginsMm)
{
    page = QPageLayout(QPageSize(size), orientation, marginsMm, QPageLayout::Millimeter);
}

QSizeF ReportLayout::contentSize() const
{
    return page.paintRect(QPageLayout::Millimeter).size();
}

std::optional<ReportBand> &ReportLayout::single(Slot slot)
{
    // Reuses the const switch and casts the constness away. It is reached only from setBand and
    // clearBand on a non-const layout, so the member written to is not const.
    return const_cast<std::optional<ReportBand> &>(std::as_const(*this).single(slot));
}

const std::optional<ReportBand> &ReportLayout::single(Slot slot) const
{
    switch (slot) {
    case Slot::Title:
        return title;
    case Slot::PageHeader:
        return pageHeader;
    case Slot::ColumnHeader:
        return columnHeader;
    case Slot::Summary:
        return summary;
    case Slot::PageFooter:
        return pageFooter;
    // Detail has no optional of its own and falls through to the overlay with Overlay. Every
    // caller rules Detail out first.
    case Slot::Overlay:
    case Slot::Detail:
        break;
    }
    return overlay;
}

void ReportLayout::setBand(Slot slot, const ReportBand &band)
{
    // Detail is skipped because details are a list filled by addDetail. Here single(Detail) would
    // overwrite the overlay instead.
    if (slot != Slot::Detail)
        single(slot) = band;
}

void ReportLayout::clearBand(Slot slot)
{
    if (slot != Slot::Detail)
        single(slot).reset();
}

const ReportBand *ReportLayout::band(Slot slot, int index) const
{
    // An index out of range gives null rather than failing, for example band(Detail, 3) when there
    // are three details.
    if (slot == Slot::Detail)
        return index >= 0 && index < details.size() ? &details.at(index) : nullptr;
    const std::optional<ReportBand> &b = single(slot);
    return b ? &*b : nullptr;
}

namespace {

using Slot = ReportLayout::Slot;

// Fills pages top to bottom, starting a page whenever the next band would run
// into the page footer.
class Paginator
{
public:
    explicit Paginator(const ReportLayout &layout)
        : layout(layout), width(layout.contentSize().width())
    {
        // The footer's height is held back on every page. bottom is the lowest point, in mm, a
        // body band may reach: for example, 277 mm of A4 content less a 30 mm footer leaves 257.
        const ReportBand *footer = layout.band(Slot::PageFooter);
        bottom = layout.contentSize().height() -
                 (footer ? ReportMeasure::bandHeight(*footer, width) : 0);
    }

    // Order matters. The first page is opened, the details follow in order, the summary comes
    // after the last detail, and footers and overlays are added to every page only once all pages
    // exist.
    QList<ReportPage> run()
    {
        startPage();
        for (int i = 0; i < layout.detailCount(); ++i)
            placeBody(Slot::Detail, i);
        if (layout.band(Slot::Summary))
            placeBody(Slot::Summary, 0);
        finishPages();
        return pages;
    }

private:
    const ReportLayout &layout;
    qreal width;
    qreal bottom;
    qreal y = 0;
    bool bodyOnPage = false;
    QList<ReportPage> pages;

    // firstLine and endLine stay 0 for ordinary bands; only flows set them.
    void place(Slot slot, int index, qreal height, int firstLine = 0, int endLine = 0)
    {
        pages.last().placements.append({slot, index, y, height, firstLine, endLine});
        y += height;
    }

    void placeFixed(Slot slot)
    {
        if (const ReportBand *band = layout.band(slot))
            place(slot, 0, ReportMeasure::bandHeight(*band, width));
    }

    void startPage()
    {
        pages.append(ReportPage());
        y = 0;
        bodyOnPage = false;
        // The title goes only on the first page, and the page header goes there only when asked
        // for. The column header is placed on every page, below whichever of these came first.
        const bool first = pages.size() == 1;
        if (!first || layout.pageHeaderOnFirstPage())
            placeFixed(Slot::PageHeader);
        if (first)
            placeFixed(Slot::Title);
        placeFixed(Slot::ColumnHeader);
    }

    void placeBody(Slot slot, int index)
    {
        const ReportBand &band = *layout.band(slot, index);
        if (band.flow) {
            placeFlow(slot, index, *band.flow);
            return;
        }
        const qreal height = ReportMeasure::bandHeight(band, width);
        // A band taller than a whole page goes on a page of its own rather than
        // starting pages for ever.
        if (y + height > bottom && bodyOnPage)
            startPage();
        // When the band fits, or the page has no body yet, it goes at the current y. A band that
        // overruns the footer on an empty page is still placed there.
        place(slot, index, height);
        bodyOnPage = true;
    }

    void placeFlow(Slot slot, int index, const ReportFlow &flow)
    {
        const auto lines =
            ReportMeasure::measureFlow(flow, ReportMeasure::flowWidth(flow, width)).lines;
        // Fills each page greedily. Lines run from first up to end while the distance from the
        // first line's top to the candidate's bottom fits in the room left. For example, with 40
        // mm left and 5 mm lines, eight lines fit.
        int first = 0;
        while (first < lines.size()) {
            const qreal start = lines.at(first).first;
            int end = first;
            while (end < lines.size() && lines.at(end).second - start <= bottom - y)
                ++end;
            // When not one line fits and the page already holds body bands, a new page is started
            // and the same line is tried again. On an empty page, one line is printed anyway so
            // the loop always moves on.
            if (end == first) {
                if (bodyOnPage) {
                    startPage();
                    continue;
                }
                end = first + 1; // a line taller than the page still prints
            }
            place(slot, index, lines.at(end - 1).second - start, first, end);
            bodyOnPage = true;
            first = end;
            // Lines left over mean the page is full. After the flow's last slice, the next band
            // continues on the same page.
            if (first < lines.size())
                startPage();
        }
    }

    void finishPages()
    {
        // Each footer sits at bottom with exactly its measured height. The overlay spans the whole
        // content height from 0 and is appended after the footer, so it is painted last, over
        // everything else.
        const ReportBand *footer = layout.band(Slot::PageFooter);
        const ReportBand *overlay = layout.band(Slot::Overlay);
        const qreal pageHeight = layout.contentSize().height();
        for (ReportPage &page : pages) {
            if (footer)
                page.placements.append({Slot::PageFooter, 0, bottom, pageHeight - bottom, 0, 0});
            if (overlay)
                page.placements.append({Slot::Overlay, 0, 0, pageHeight, 0, 0});
        }
    }
};

} // namespace

PreparedReport prepareReport(ReportLayout layout)
{
    // The Paginator keeps a reference to this shared copy, and the PreparedReport keeps the copy
    // alive for as long as its placements are used.
    auto shared = std::make_shared<const ReportLayout>(std::move(layout));
    QList<ReportPage> pages = Paginator(*shared).run();
    return PreparedReport(shared, std::move(pages));
}
