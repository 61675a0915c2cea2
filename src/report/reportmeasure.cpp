/*
 * Measures bands and flowing text in millimetres on a 1×1 image whose resolution is set to
 * referenceDpi, so heights do not depend on any screen or printer. Single texts use cached font
 * metrics. Flowing text is laid out in a QTextDocument whose lines are listed top to bottom. The
 * renderer calls the same setUpFlowDocument and flowLines pair on the real device, so a page break
 * falls between the same lines that were measured here.
 */
#include "report/reportmeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ReportMeasure {

QPaintDevice *referenceDevice()
{
    // Built once, on first use. The dots per metre fix the image's logical DPI: 1200 / 0.0254
    // rounds to 47244.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

qreal toMm(qreal deviceUnits, qreal dpi)
{
    // For example, 1200 device units at 1200 dpi are 25.4 mm.
    return deviceUnits * 25.4 / dpi;
}

qreal toDevice(qreal mm, qreal dpi)
{
    return mm * dpi / 25.4;
}

namespace {

// Metrics of the fonts met so far on the reference device; a listing measures
// thousands of texts in a handful of fonts.
const QFontMetricsF &referenceMetrics(const QFont &font)
{
    // Each thread has its own cache, keyed by font.key(), so fonts that are equal in every
    // attribute share one entry. Nothing is ever removed from it.
    thread_local QHash<QString, QFontMetricsF> known;
    const QString key = font.key();
    auto found = known.constFind(key);
    if (found == known.constEnd())
        found = known.insert(key, QFontMetricsF(font, referenceDevice()));
    return *found;
}

} // namespace

qreal wrappedTextHeight(const QString &text, const QFont &font, qreal widthMm)
{
    QPaintDevice *device = referenceDevice();
    const QFontMetricsF &metrics = referenceMetrics(font);
    const qreal width = toDevice(widthMm, device->logicalDpiX());
    // Fast path: text with no newline that fits on one line takes one line's height. For example,
    // a 50 mm box is about 2362 units wide at 1200 dpi.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return toMm(metrics.height(), device->logicalDpiY()); // one line
    // Word-wrapped into a box too tall to limit the result. If nothing sticks out sideways, this
    // height stands.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    if (needed.width() <= width)
        return toMm(needed.height(), device->logicalDpiY());
    // A word wider than the box breaks inside itself when painted: the lines
    // are counted as the painter lays them out.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font, device);
    layout.setTextOption(wrappedTextOption(Qt::AlignLeft));
    const qreal leading = metrics.leading();
    // Starting at minus the leading means the first line adds none. Each later line adds the
    // leading and rounds up to a whole unit before adding its own height.
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height = std::ceil(height + leading) + line.height();
    }
    layout.endLayout();
    return toMm(height, device->logicalDpiY());
}

QTextOption wrappedTextOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    // Breaks at word boundaries and falls back to breaking inside a word only when that word alone
    // is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

qreal bandHeight(const ReportBand &band, qreal contentWidthMm)
{
    if (band.flow) {
        const FlowLines measured = measureFlow(*band.flow, flowWidth(*band.flow, contentWidthMm));
        // A flow's band height is the bottom of its last line, and an empty flow measures 0.
        // band.height plays no part here.
        return measured.lines.isEmpty() ? 0 : measured.lines.last().second;
    }
    qreal height = band.height;
    if (!band.stretch)
        return height;
    for (const ReportElement &e : band.elements) {
        if (e.kind != ReportElement::Kind::Text || !e.wrap)
            continue;
        // Keeps the space the band leaves under the element. For example, a 20 mm band with an
        // element at top 5 and 10 mm high leaves 5 below; text needing 18 mm makes the band 5 + 18
        // + 5 = 28 mm.
        const qreal below = std::max<qreal>(0, band.height - e.rect.bottom());
        const qreal textHeight = wrappedTextHeight(e.text, e.font, e.rect.width());
        height = std::max(height, e.rect.top() + std::max(textHeight, e.rect.height()) + below);
    }
    return height;
}

qreal flowWidth(const ReportFlow &flow, qreal contentWidthMm)
{
    // A width of 0 takes the rest of the content width from left, never under 1 mm. For example,
    // 190 mm of content with left 20 gives 170.
    return flow.width > 0 ? flow.width : std::max<qreal>(1, contentWidthMm - flow.left);
}

void setUpFlowDocument(QTextDocument &document, const ReportFlow &flow, QPaintDevice *device,
                       qreal widthDevice)
{
    // The paint device is set before the text so layout uses that device's resolution. A zero
    // margin makes line positions start at the document's top.
    document.documentLayout()->setPaintDevice(device);
    document.setDocumentMargin(0);
    document.setDefaultFont(flow.font);
    // Qt's heuristic decides whether the text is read as HTML or as plain text.
    if (Qt::mightBeRichText(flow.text))
        document.setHtml(flow.text);
    else
        document.setPlainText(flow.text);
    // The width is in the given device's units; the renderer passes the real device's units and
    // measureFlow passes reference units.
    document.setTextWidth(widthDevice);
}

FlowLines flowLines(const QTextDocument &document)
{
    FlowLines result;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // Forces the whole document to be laid out before any line position is read.
    layout->documentSize(); // lays the whole document out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        if (!text)
            continue;
        // A line's y is relative to its block, so the block's top is added to give document
        // coordinates.
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const qreal top = origin.y() + line.y();
            result.lines.append({top, top + line.height()});
        }
    }
    // Sorted by top, with stable order so lines sharing a top keep their document order.
    std::stable_sort(result.lines.begin(), result.lines.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return result;
}

FlowLines measureFlow(const ReportFlow &flow, qreal widthMm)
{
    QPaintDevice *device = referenceDevice();
    QTextDocument document;
    // The width goes in as reference-device units, and the results come back to mm using the
    // vertical dpi.
    setUpFlowDocument(document, flow, device, toDevice(widthMm, device->logicalDpiX()));
    FlowLines lines = flowLines(document);
    const qreal dpi = device->logicalDpiY();
    for (auto &line : lines.lines)
        line = {toMm(line.first, dpi), toMm(line.second, dpi)};
    return lines;
}

} // namespace ReportMeasure
