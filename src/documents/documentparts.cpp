/*
 * Draws the pieces shared by the invoice, credit note and terms pages, in millimetres on the
 * 190-wide content area. These are the business header, the invoice number, the customer block,
 * the column heads, one band per event line, the totals and the barcode. Each function adds labels
 * to a ReportBand at fixed positions. The column heads and the detail lines share one column
 * table, so their edges line up. businessHeader reports where its rule lies, so callers can place
 * the rest beneath it.
 */
#include "documents/documentparts.h"

#include "documents/code39.h"

namespace DocumentParts {

QFont typeface(qreal points, bool bold)
{
    // Every document font is DejaVu Sans. The sans-serif style hint guides Qt's font matching when
    // that family is not installed.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

ReportBand businessHeader(const BusinessDetails &business, const QStringList &heading,
                          const QColor &headingColor, qreal height, qreal *headingBottom)
{
    ReportBand band(height);
    // The logo takes a 45 by 45 box only when one is set. The name and address start at 50 either
    // way, so a missing logo leaves that space empty.
    if (!business.logo.isNull())
        band.add(ReportElement::picture(QRectF(0, 0, 45, 45), business.logo));
    band.add(ReportElement::label(QRectF(50, 0, 90, 10), business.companyName, typeface(16, true),
                                  Qt::AlignLeft | Qt::AlignTop));
    const QStringList address = DocumentText::addressLines(
        {business.address1, business.address2, business.address3, business.postCode});
    // Blank address lines are dropped first, so each kept line takes the next 5.5 step. Three kept
    // lines, for example, sit at 12, 17.5 and 23.
    for (qsizetype i = 0; i < address.size(); ++i)
        band.add(ReportElement::label(QRectF(50, 12 + qreal(i) * 5.5, 90, 5.5), address.at(i),
                                      typeface(10)));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    qreal y = 0;
    // The registration pairs stack from the top on the right. Without a company number, the VAT
    // pair moves up to 0.
    if (business.showsCompanyNumber()) {
        band.add(ReportElement::label(QRectF(140, y, 50, 5), QStringLiteral("Company Registration"),
                                      typeface(8, true), right));
        band.add(ReportElement::label(QRectF(140, y + 5, 50, 5), business.companyNumber.trimmed(),
                                      typeface(8), right));
        y += 11;
    }
    if (business.showsVat()) {
        band.add(ReportElement::label(QRectF(140, y, 50, 5), QStringLiteral("VAT Registration"),
                                      typeface(8, true), right));
        band.add(ReportElement::label(QRectF(140, y + 5, 50, 5), business.vatRegNumber.trimmed(),
                                      typeface(8), right));
    }

    // Headings start at 47, just below the 45-high logo, at 10 per line. With two lines the rule
    // lies at 47 + 20 + 1 = 68, and that is what headingBottom receives.
    qreal top = 47;
    for (const QString &line : heading) {
        band.add(ReportElement::label(QRectF(0, top, contentWidth, 10), line, typeface(20, true),
                                      Qt::AlignCenter)
                     .withColor(headingColor));
        top += 10;
    }
    band.add(ReportElement::hline(top + 1, 0, contentWidth, 0.5));
    if (headingBottom)
        *headingBottom = top + 1;
    return band;
}

void addInvoiceNumber(ReportBand &band, qreal top, const QString &number)
{
    band.add(ReportElement::label(QRectF(100, top, 48, 6), QStringLiteral("Invoice Number:"),
                                  typeface(10, true), Qt::AlignRight | Qt::AlignVCenter));
    band.add(ReportElement::label(QRectF(150, top, 40, 6), number, typeface(10, true)));
}

void addCustomer(ReportBand &band, qreal top, const CustomerDetails &c)
{
    band.add(ReportElement::label(QRectF(0, top, 95, 6), c.businessName, typeface(11, true)));
    band.add(ReportElement::label(QRectF(0, top + 7, 20, 5), QStringLiteral("Address:"),
                                  typeface(9, true)));
    const QStringList address =
        DocumentText::addressLines({c.address1, c.address2, c.address3, c.postCode});
    for (qsizetype i = 0; i < address.size(); ++i)
        band.add(ReportElement::label(QRectF(20, top + 7 + qreal(i) * 5, 75, 5), address.at(i),
                                      typeface(9)));
    band.add(ReportElement::label(QRectF(0, top + 29, 34, 5), QStringLiteral("Customer Contact:"),
                                  typeface(9, true)));
    band.add(ReportElement::label(QRectF(35, top + 29, 60, 5), c.contact(), typeface(9)));
}

ReportBand invoiceNumberBand(const QString &number)
{
    // 9 high: the 6-high number labels at 0, plus a small gap before the column heads.
    ReportBand band(9);
    addInvoiceNumber(band, 0, number);
    return band;
}

namespace {
struct Column
{
    qreal left;
    qreal width;
};
// The left edge and width of the date, event, expenses and cost columns. The last column ends at
// 190, the content width.
constexpr Column columns[] = {{0, 46}, {48, 94}, {142, 22}, {166, 24}};
} // namespace

ReportBand columnHeads(const QColor &color)
{
    static const QString heads[] = {QStringLiteral("Date & Start Time"),
                                    QStringLiteral("Event Details"), QStringLiteral("Expenses"),
                                    QStringLiteral("Session Cost")};
    ReportBand band(10);
    for (int i = 0; i < 4; ++i) {
        // The first two columns align left; the two money columns align right.
        const Qt::Alignment a = (i < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        band.add(ReportElement::label(QRectF(columns[i].left, 1, columns[i].width, 6), heads[i],
                                      typeface(9, true), a)
                     .withColor(color));
    }
    band.add(ReportElement::hline(8.5, 0, contentWidth, 0.3));
    return band;
}

ReportBand detailLine(const DocumentLine &line, const QColor &color)
{
    const QFont font = typeface(8.5);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // The subject is the only wrapped label, in a band marked stretching with a 5.5 base height.
    // The other columns stay on one line.
    ReportBand band(5.5);
    band.stretching();
    band.add(ReportElement::label(QRectF(columns[0].left, 0.8, columns[0].width, 4.5),
                                  DocumentText::dateTime(line.start), font, left)
                 .withColor(color));
    band.add(ReportElement::label(QRectF(columns[1].left, 0.8, columns[1].width, 4.5), line.subject,
                                  font, left)
                 .wrapped()
                 .withColor(color));
    // The expenses label reaches 8 further left than its column, spanning 134 to 164, so wider
    // amounts have room.
    band.add(ReportElement::label(QRectF(columns[2].left - 8, 0.8, columns[2].width + 8, 4.5),
                                  line.expenses.formatted(), font, right)
                 .withColor(color));
    band.add(ReportElement::label(QRectF(columns[3].left, 0.8, columns[3].width, 4.5),
                                  line.cost.formatted(), font, right)
                 .withColor(color));
    return band;
}

void addTotal(ReportBand &band, qreal top, const QString &label, const QString &value,
              const QColor &color, bool bold)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Labels fill 115 to 158 and values 158 to 190, both right-aligned, so the values end on the
    // content's right edge.
    band.add(ReportElement::label(QRectF(115, top, 43, 5), label, typeface(9, bold), right)
                 .withColor(color));
    band.add(ReportElement::label(QRectF(158, top, 32, 5), value, typeface(9, bold), right)
                 .withColor(color));
}

void addBarcode(ReportBand &band, const QRectF &rect, const QString &barcode)
{
    // A blank or unencodable barcode adds nothing to the band, and no error is shown.
    const BarSymbol symbol = Code39::encode(barcode.trimmed());
    if (!symbol.isNull())
        band.add(ReportElement::barsIn(rect, symbol.bars, symbol.extent));
}

} // namespace DocumentParts
