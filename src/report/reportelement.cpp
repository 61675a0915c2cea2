/*
 * Builds each kind of ReportElement through a static factory that starts from a default element
 * and sets only the fields that kind reads when it is painted. Everything else keeps the struct's
 * defaults: black, a 0.25 mm line width, and left, vertically centred alignment.
 */
#include "report/reportelement.h"

ReportElement ReportElement::label(const QRectF &rect, const QString &text, const QFont &font,
                                   Qt::Alignment alignment)
{
    ReportElement e;
    e.kind = Kind::Text;
    e.rect = rect;
    e.text = text;
    e.font = font;
    e.alignment = alignment;
    return e;
}

ReportElement ReportElement::pageField(const QRectF &rect, PageTextFunction text, const QFont &font,
                                       Qt::Alignment alignment)
{
    // A page field is a Text label with empty text and a function that textFor calls instead. Its
    // value is worked out for each page only when painted, for example "Page 2 of 5" from number 2
    // and count 5.
    ReportElement e = label(rect, QString(), font, alignment);
    e.pageText = std::move(text);
    return e;
}

ReportElement ReportElement::line(const QLineF &line, qreal widthMm)
{
    ReportElement e;
    e.kind = Kind::Line;
    // The two points are kept as the rectangle's corners without normalising, so a line whose p2
    // lies left of or above p1 still runs from topLeft() to bottomRight() exactly as given.
    e.rect = QRectF(line.p1(), line.p2());
    e.lineWidth = widthMm;
    return e;
}

ReportElement ReportElement::hline(qreal y, qreal x1, qreal x2, qreal widthMm)
{
    // The y coordinate comes first. For example, hline(12, 0, 190) draws a rule 12 mm below the
    // band's top across a 190 mm content width.
    return line(QLineF(x1, y, x2, y), widthMm);
}

ReportElement ReportElement::frame(const QRectF &rect, qreal widthMm)
{
    ReportElement e;
    e.kind = Kind::Frame;
    e.rect = rect;
    e.lineWidth = widthMm;
    return e;
}

ReportElement ReportElement::fill(const QRectF &rect, const QColor &color)
{
    ReportElement e;
    e.kind = Kind::Fill;
    e.rect = rect;
    e.color = color;
    return e;
}

ReportElement ReportElement::picture(const QRectF &rect, const QImage &image)
{
    ReportElement e;
    e.kind = Kind::Picture;
    e.rect = rect;
    e.image = image;
    return e;
}

ReportElement ReportElement::barsIn(const QRectF &rect, const QList<QRectF> &bars,
                                    const QSizeF &extent)
{
    ReportElement e;
    e.kind = Kind::Bars;
    e.rect = rect;
    e.bars = bars;
    e.barsExtent = extent;
    return e;
}

ReportElement ReportElement::richText(const QRectF &rect, const QString &text, const QFont &font)
{
    ReportElement e;
    e.kind = Kind::RichText;
    e.rect = rect;
    e.text = text;
    e.font = font;
    return e;
}
