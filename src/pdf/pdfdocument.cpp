/*
 * Holds the page layout, resolution and document information for a PDF painted through QPainter.
 * Page breaks and the unsupported-content state are forwarded to the paint engine it owns, which
 * is created with a pointer back to this device. metric reports the paint area in dots at the
 * current resolution, which is the space QPainter lays out in.
 */
#include "pdf/pdfdocument.h"

#include "pdf/pdfpaintengine.h"

PdfDocument::PdfDocument(const QString &fileName)
    : m_fileName(fileName), m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
      m_engine(std::make_unique<PdfPaintEngine>(this))
{}

PdfDocument::~PdfDocument() = default;

void PdfDocument::setPageLayout(const QPageLayout &layout)
{
    m_layout = layout;
}

void PdfDocument::setResolution(int dotsPerInch)
{
    // A zero or negative value becomes 1.
    m_resolution = std::max(1, dotsPerInch);
}

bool PdfDocument::newPage()
{
    return m_engine->newPage();
}

bool PdfDocument::isUnsupported() const
{
    return m_engine->isUnsupported();
}

QString PdfDocument::unsupportedReason() const
{
    return m_engine->unsupportedReason();
}

QPaintEngine *PdfDocument::paintEngine() const
{
    return m_engine.get();
}

int PdfDocument::metric(PaintDeviceMetric metric) const
{
    // For A4 with 10 mm margins the paint width is 190 mm, about 8976 dots at 1200 dpi.
    const QRect paint = m_layout.paintRectPixels(m_resolution);
    switch (metric) {
    case PdmWidth:
        return paint.width();
    case PdmHeight:
        return paint.height();
    case PdmWidthMM:
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM:
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
