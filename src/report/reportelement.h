#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// What a band needs to know about the page it lands on.
struct ReportPageInfo
{
    int number = 1; // 1-based
    int count = 1;
};

using PageTextFunction = std::function<QString(const ReportPageInfo &)>;

// One thing drawn in a band. Positions and sizes are millimetres from the
// band's top-left corner; they become device units only when a page is painted,
// so fonts keep their point sizes on every device.
struct ReportElement
{
    enum class Kind
    {
        Text,
        Line,
        Frame,
        Fill,
        Picture,
        Bars,
        RichText
    };

    Kind kind = Kind::Text;
    QRectF rect;               // mm; a Line runs from its top-left to its bottom-right corner
    QString text;              // Text: the text; RichText: Qt rich text or plain text
    PageTextFunction pageText; // Text worked out for each page (page numbers)
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // Text: breaks into lines; a stretching band grows to fit
    QColor color = Qt::black;
    qreal lineWidth = 0.25; // mm, Line and Frame
    QImage image;
    QList<QRectF> bars; // Bars: filled rectangles in units of barsExtent
    QSizeF barsExtent;  // the units that map onto rect

    static ReportElement label(const QRectF &rect, const QString &text, const QFont &font,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    static ReportElement pageField(const QRectF &rect, PageTextFunction text, const QFont &font,
                                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    static ReportElement line(const QLineF &line, qreal widthMm = 0.25);
    static ReportElement hline(qreal y, qreal x1, qreal x2, qreal widthMm = 0.25);
    static ReportElement frame(const QRectF &rect, qreal widthMm = 0.25);
    static ReportElement fill(const QRectF &rect, const QColor &color);
    // The image is stretched into the rectangle and stored without loss.
    static ReportElement picture(const QRectF &rect, const QImage &image);
    // Filled rectangles (a barcode's bars) given in their own units, mapped onto rect.
    static ReportElement barsIn(const QRectF &rect, const QList<QRectF> &bars,
                                const QSizeF &extent);
    // Rich text laid out in the rectangle's width and clipped to it.
    static ReportElement richText(const QRectF &rect, const QString &text, const QFont &font);

    ReportElement &withColor(const QColor &c)
    {
        color = c;
        return *this;
    }
    ReportElement &wrapped()
    {
        wrap = true;
        return *this;
    }

    QString textFor(const ReportPageInfo &page) const { return pageText ? pageText(page) : text; }
};
