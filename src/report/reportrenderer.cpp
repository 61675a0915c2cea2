/*
 * Paints prepared reports onto printers, PDF files and images. paintPage walks one page's
 * placements and uses DeviceMap to turn each band's millimetres into the device's units. It paints
 * either a flow's slice of lines or the band's elements. paintAll repeats this for every page with
 * newPage between them. writePdf tries PdfDocument first and falls back to QPdfWriter behind a
 * QSaveFile when PdfDocument reports something it cannot embed. Both writers get the same
 * resolution, page layout and title from describe.
 */
#include "report/reportrenderer.h"

#include "pdf/pdfdocument.h"
#include "report/reportmeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace {

using ReportMeasure::toDevice;

// Millimetres of the content area to device units of the painter's device.
class DeviceMap
{
public:
    explicit DeviceMap(const QPaintDevice *device)
        : dpiX(device->logicalDpiX()), dpiY(device->logicalDpiY())
    {}
    // Each axis uses its own dpi; for example, 10 mm at 600 dpi is about 236.2 units.
    qreal x(qreal mm) const { return toDevice(mm, dpiX); }
    qreal y(qreal mm) const { return toDevice(mm, dpiY); }
    QPointF point(const QPointF &mm) const { return {x(mm.x()), y(mm.y())}; }
    QRectF rect(const QRectF &mm) const
    {
        return QRectF(point(mm.topLeft()), QSizeF(x(mm.width()), y(mm.height())));
    }
    // A pen is never thinner than one device unit, so a 0.25 mm rule, about 0.94 units at 96 dpi,
    // is drawn 1 unit wide.
    qreal width(qreal mm) const { return std::max<qreal>(1, x(mm)); }

private:
    qreal dpiX;
    qreal dpiY;
};

QFont deviceFont(const QFont &font, QPaintDevice *device)
{
    // Resolves the font for the device's resolution so its point size gives the same physical size
    // on every device.
    return QFont(font, device);
}

void paintText(QPainter &painter, const ReportElement &e, const QRectF &area,
               const ReportPageInfo &info)
{
    painter.setFont(deviceFont(e.font, painter.device()));
    painter.setPen(e.color);
    // Wrapped text breaks with the same option used when measuring, so it needs the height the
    // band was grown to.
    if (e.wrap)
        painter.drawText(area, e.textFor(info), ReportMeasure::wrappedTextOption(e.alignment));
    else
        painter.drawText(area, int(e.alignment), e.textFor(info));
}

void paintRichText(QPainter &painter, const ReportElement &e, const QRectF &area)
{
    QTextDocument document;
    // Reuses the flow set-up. left and width are unused here because the area's width is passed in
    // device units.
    ReportFlow flow{e.text, e.font, e.color, 0, 0};
    ReportMeasure::setUpFlowDocument(document, flow, painter.device(), area.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, e.color);
    // The clip is in coordinates after the translate below, so text past the rectangle's bottom is
    // cut off.
    context.clip = QRectF(0, 0, area.width(), area.height());
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void paintElement(QPainter &painter, const ReportElement &e, const QPointF &bandOrigin,
                  qreal bandHeightMm, const DeviceMap &map, const ReportPageInfo &info)
{
    QRectF mm = e.rect.translated(bandOrigin);
    // A wrapped Text grows to fill the placed band below its own top, matching bandHeight. For
    // example, top 5, height 10 and a band placed at 28 mm give 23 mm.
    if (e.kind == ReportElement::Kind::Text && e.wrap)
        mm.setHeight(std::max(e.rect.height(), bandHeightMm - e.rect.top()));
    const QRectF area = map.rect(mm);
    switch (e.kind) {
    case ReportElement::Kind::Text:
        paintText(painter, e, area, info);
        break;
    case ReportElement::Kind::Line:
        // Flat caps end the line exactly at its two points.
        painter.setPen(QPen(e.color, map.width(e.lineWidth), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(area.topLeft(), area.bottomRight()));
        break;
    case ReportElement::Kind::Frame:
        painter.setPen(QPen(e.color, map.width(e.lineWidth)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        break;
    case ReportElement::Kind::Fill:
        painter.fillRect(area, e.color);
        break;
    case ReportElement::Kind::Picture:
        if (!e.image.isNull())
            painter.drawImage(area, e.image);
        break;
    case ReportElement::Kind::Bars: {
        // An empty extent would divide by zero below, so nothing is drawn.
        if (e.barsExtent.isEmpty())
            break;
        // Scales bar units onto the area. For example, an extent 100 units wide on an area 400
        // units wide gives sx 4, so a bar at 10 that is 2 wide starts 40 units in and is 8 wide.
        const qreal sx = area.width() / e.barsExtent.width();
        const qreal sy = area.height() / e.barsExtent.height();
        for (const QRectF &bar : e.bars)
            painter.fillRect(QRectF(area.left() + bar.left() * sx, area.top() + bar.top() * sy,
                                    bar.width() * sx, bar.height() * sy),
                             e.color);
        break;
    }
    case ReportElement::Kind::RichText:
        paintRichText(painter, e, area);
        break;
    }
}

void paintFlow(QPainter &painter, const ReportFlow &flow, const ReportPlacement &placement,
               qreal contentWidthMm, const DeviceMap &map)
{
    QTextDocument document;
    const qreal widthMm = ReportMeasure::flowWidth(flow, contentWidthMm);
    ReportMeasure::setUpFlowDocument(document, flow, painter.device(), map.x(widthMm));
    // The lines are laid out again on the real device, while the placement's line indexes come
    // from the reference measurement.
    const auto lines = ReportMeasure::flowLines(document).lines;
    // A slice that starts past the lines laid out here, or that holds no line, paints nothing.
    // endLine is clamped below for the same reason.
    if (placement.firstLine >= lines.size() || placement.endLine <= placement.firstLine)
        return;
    const qreal top = lines.at(placement.firstLine).first;
    const qreal bottom = lines.at(std::min<int>(placement.endLine, lines.size()) - 1).second;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, flow.color);
    // Clips to the placed lines in document coordinates, so lines on either side of the slice stay
    // hidden.
    context.clip = QRectF(0, top, map.x(widthMm), bottom - top);
    painter.save();
    // Shifts the document so that its y at top lands at the placement's top, and its x at the
    // flow's left offset.
    painter.translate(map.x(flow.left), map.y(placement.top) - top);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Paints every page; Device is a printer, a PDF writer or our own PDF document.
template <typename Device>
bool paintAll(QPainter &painter, Device &device, const PreparedReport &report)
{
    for (int i = 0; i < report.pageCount(); ++i) {
        // Each page after the first needs newPage first, and a failure stops painting.
        if (i > 0 && !device.newPage())
            return false;
        ReportRenderer::paintPage(painter, report, i);
    }
    return true;
}

template <typename Writer> void describe(Writer &writer, const PreparedReport &report)
{
    // The reference resolution gives the PDF the same device units as the measurement.
    writer.setResolution(ReportMeasure::referenceDpi);
    writer.setPageLayout(report.layout().pageLayout());
    writer.setTitle(report.layout().documentName());
    writer.setCreator(QStringLiteral("QUILLORY"));
}

enum class Written
{
    Done,
    Failed,
    Unsupported
};

// Our own writer keeps font programs and pictures compressed across files.
// What it cannot embed (a face without TrueType outlines, a variable face, a character the
// painter takes from a fallback face) is left to QPdfWriter.
Written writeOwnPdf(const PreparedReport &report, const QString &fileName, QString *message)
{
    PdfDocument document(fileName);
    describe(document, report);
    QPainter painter;
    if (!painter.begin(&document)) {
        *message = QStringLiteral("Unable to create the file %1").arg(fileName);
        return Written::Failed;
    }
    const bool painted = paintAll(painter, document, report);
    // The painter is ended even when painting failed. Unsupported is checked before failure so
    // that case goes to the fallback writer instead of an error.
    const bool ended = painter.end();
    if (document.isUnsupported())
        return Written::Unsupported;
    if (!ended || !painted) {
        *message = QStringLiteral("Unable to write the file %1").arg(fileName);
        return Written::Failed;
    }
    return Written::Done;
}

// Written beside the file under a temporary name that replaces it in one
// rename, so a file that cannot be written leaves the old one as it was.
bool writeQtPdf(const PreparedReport &report, const QString &fileName, QString *message)
{
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        *message = QStringLiteral("Unable to create the file %1").arg(fileName);
        return false;
    }
    bool written = false;
    {
        // The scope destroys the writer and painter before the file is flushed and committed.
        QPdfWriter writer(&out);
        describe(writer, report);
        QPainter painter;
        if (painter.begin(&writer)) {
            const bool painted = paintAll(painter, writer, report);
            written = painter.end() && painted;
        }
    }
    // A write the buffer held back fails only when flushed, and commit() would
    // not notice: the unfinished file is dropped and the old one stays.
    if (!written || !out.flush() || !out.commit()) {
        *message = QStringLiteral("Unable to write the file %1").arg(fileName);
        return false;
    }
    return true;
}

} // namespace

namespace ReportRenderer {

void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex)
{
    // A null report or an index out of range paints nothing.
    if (report.isNull() || pageIndex < 0 || pageIndex >= report.pageCount())
        return;
    const DeviceMap map(painter.device());
    // Page numbers shown by page fields are 1-based.
    const ReportPageInfo info{pageIndex + 1, report.pageCount()};
    const qreal width = report.layout().contentSize().width();
    painter.save();
    // Pictures are drawn without lossy compression, and lines and text are antialiased.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ReportPlacement &placement : report.page(pageIndex).placements) {
        const ReportBand &band = report.band(placement);
        if (band.flow) {
            paintFlow(painter, *band.flow, placement, width, map);
            continue;
        }
        // Band positions are relative to the content area's top-left, expected at the painter's
        // origin. setUpPrinter and pageImage each arrange that.
        const QPointF origin(0, placement.top);
        for (const ReportElement &e : band.elements)
            paintElement(painter, e, origin, placement.height, map, info);
    }
    painter.restore();
}

bool writePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    // The message is written only when the caller passed somewhere to put it.
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (report.isNull())
        return fail(QStringLiteral("There is no report to write."));
    QString message;
    const Written written = writeOwnPdf(report, fileName, &message);
    if (written == Written::Failed)
        return fail(message);
    // The own writer gave up, so QPdfWriter writes the same file from scratch.
    if (written == Written::Unsupported && !writeQtPdf(report, fileName, &message))
        return fail(message);
    if (!QFile::exists(fileName))
        return fail(QStringLiteral("Unable to write the file %1").arg(fileName));
    return true;
}

void setUpPrinter(QPrinter &printer, const PreparedReport &report)
{
    if (report.isNull())
        return;
    printer.setPageLayout(report.layout().pageLayout());
    printer.setDocName(report.layout().documentName());
    // With fullPage off, the painter's origin is the corner inside the margins, where the content
    // area starts.
    printer.setFullPage(false);
}

bool print(const PreparedReport &report, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool painted = paintAll(painter, printer, report);
    return painter.end() && painted;
}

QImage pageImage(const PreparedReport &report, int pageIndex, int dpi)
{
    if (report.isNull())
        return QImage();
    const QPageLayout &layout = report.layout().pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    // The image covers the whole page, margins included. For example, A4 at 150 dpi gives 210 ×
    // 150 / 25.4 ≈ 1240 by 297 × 150 / 25.4 ≈ 1754 pixels.
    QImage image(qRound(toDevice(full.width(), dpi)), qRound(toDevice(full.height(), dpi)),
                 QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // White is filled first because a new RGB32 image holds no defined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Shifts by the margins so the content area starts where paintPage expects it, as on a
    // printer.
    painter.translate(toDevice(margins.left(), dpi), toDevice(margins.top(), dpi));
    paintPage(painter, report, pageIndex);
    return image;
}

} // namespace ReportRenderer
