/*
 * Lays out the printed events listing as report bands on an A4 landscape page. The page has a
 * title band with a small drawn picture and the date range, a heading band for four columns, and
 * one detail band per event in the order given. A closing band holds the production date and the
 * page number. The column table is shared by the headings and the details, so a heading and its
 * texts line up. The text helpers use the default QLocale's short formats.
 */
#include "appointments/printout/eventslisting.h"

#include <QLocale>
#include <QPainter>

namespace EventsListing {

namespace {

using Slot = ReportLayout::Slot;

QFont typeface(qreal points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The style hint lets Qt pick another sans-serif face when this family is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Left edge and width of the four columns, in mm across the 277 mm content width.
struct Column
{
    qreal left;
    qreal width;
};
// The columns span 0–44, 46–130, 132–212 and 214–277 mm, leaving 2 mm gaps, and the last ends
// exactly at the 277 mm content width.
constexpr Column columns[] = {{0, 44}, {46, 84}, {132, 80}, {214, 63}};

ReportBand titleBand(const QDate &from, const QDate &to)
{
    // The band is 34 mm tall to hold the 28 mm picture. The title and date labels start at 34 mm,
    // right of the picture.
    ReportBand band(34);
    band.add(ReportElement::picture(QRectF(0, 0, 28, 28), decorativePicture()));
    band.add(ReportElement::label(QRectF(34, 0, 160, 12), QStringLiteral("EVENTS LISTING"),
                                  typeface(20, true)));
    band.add(ReportElement::label(QRectF(34, 14, 120, 7), QStringLiteral("FROM: ") + dateText(from),
                                  typeface(11)));
    band.add(ReportElement::label(QRectF(34, 21, 120, 7), QStringLiteral("TO: ") + dateText(to),
                                  typeface(11)));
    return band;
}

ReportBand columnHeadingBand()
{
    static const QString headings[] = {
        QStringLiteral("Event Date and Time"), QStringLiteral("Event Details"),
        QStringLiteral("Event Extra Information"), QStringLiteral("Event Location")};
    ReportBand band(10);
    for (int i = 0; i < 4; ++i) {
        const Column &c = columns[i];
        band.add(
            ReportElement::label(QRectF(c.left, 1, c.width, 7), headings[i], typeface(10, true)));
        // The rule under each heading spans only its own column, so the line breaks at the 2 mm
        // gaps.
        band.add(ReportElement::hline(8.5, c.left, c.left + c.width, 0.3));
    }
    return band;
}

ReportBand detailBand(const ListedEvent &event)
{
    // texts.at(i) needs four entries in column order, which detailTexts provides: date and time,
    // subject, extra notes, venue.
    const QStringList texts = detailTexts(event);
    const QFont font = typeface(9);
    ReportBand band(6);
    // The 6 mm band fits one 4.5 mm line below a 1 mm top; the band is marked stretching and each
    // label wrapped within its column width.
    band.stretching();
    for (int i = 0; i < 4; ++i) {
        const Column &c = columns[i];
        band.add(ReportElement::label(QRectF(c.left, 1, c.width, 4.5), texts.at(i), font,
                                      Qt::AlignLeft | Qt::AlignTop)
                     .wrapped());
    }
    return band;
}

ReportBand closingBand(const QDate &producedOn)
{
    const QFont font = typeface(9);
    ReportBand band(14);
    band.add(ReportElement::hline(2, 0, 277, 0.2));
    band.add(ReportElement::label(
        QRectF(0, 5, 140, 6), QStringLiteral("Report produced: ") + dateText(producedOn), font));
    // The page label ends at 177 + 100 = 277 mm, right-aligned to the content edge. Its text comes
    // from the lambda with each page's number.
    band.add(ReportElement::pageField(
        QRectF(177, 5, 100, 6),
        [](const ReportPageInfo &page) { return QStringLiteral("Page: %1").arg(page.number); },
        font, Qt::AlignRight | Qt::AlignVCenter));
    return band;
}

} // namespace

QString jobName()
{
    return QStringLiteral("QUILLORY events listing");
}

QString dateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString dateTimeText(const QDateTime &dateTime)
{
    const QLocale locale;
    return locale.toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(dateTime.time(), QLocale::ShortFormat);
}

QStringList detailTexts(const ListedEvent &event)
{
    return {dateTimeText(event.start), event.subject, event.notesExtra, event.venue};
}

ReportLayout build(const QDate &from, const QDate &to, const QList<ListedEvent> &events,
                   const QDate &producedOn)
{
    ReportLayout layout;
    // A4 landscape is 297 mm wide; minus the two 10 mm margins, this leaves the 277 mm the column
    // table and closing rule are measured against.
    layout.setPage(QPageSize::A4, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    layout.setDocumentName(jobName());
    layout.setBand(Slot::Title, titleBand(from, to));
    layout.setBand(Slot::ColumnHeader, columnHeadingBand());
    for (const ListedEvent &event : events)
        layout.addDetail(detailBand(event));
    layout.setBand(Slot::Summary, closingBand(producedOn));
    return layout;
}

QImage decorativePicture()
{
    // The function-local static is built once on first use and then returned as a copy. It is 224
    // px square and draws a white rounded page with a dark top band, two grey tabs above it and a
    // 4 × 5 grid of cells, one of them red.
    static const QImage picture = [] {
        QImage image(224, 224, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 60, 110), 6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 24, 200, 188), 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 60, 110));
        p.drawRoundedRect(QRectF(12, 24, 200, 48), 16, 16);
        p.drawRect(QRectF(12, 52, 200, 20));
        p.setBrush(QColor(200, 200, 200));
        for (const qreal x : {56.0, 168.0})
            p.drawRoundedRect(QRectF(x - 6, 8, 12, 36), 6, 6);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                const bool marked = row == 1 && col == 2;
                p.setBrush(marked ? QColor(200, 60, 50) : QColor(170, 185, 215));
                p.drawRect(QRectF(30 + col * 35, 86 + row * 30, 24, 20));
            }
        return image;
    }();
    return picture;
}

} // namespace EventsListing
