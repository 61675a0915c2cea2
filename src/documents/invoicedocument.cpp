/*
 * Lays out the four invoice kinds (plain, overdue, final reminder and late payment) from the
 * shared document parts. The kind held in k chooses the heading, the colours, the contents of the
 * pay-by box and the footer's terms area. layout() uses the header as the title band and repeats
 * the invoice number on every page after the first. It then adds the column heads and one band per
 * event line, and ends each page with the footer. The final reminder draws its lines and running
 * totals in purple and its heading, notice and total in red.
 */
#include "documents/invoicedocument.h"

#include "documents/documentparts.h"

using namespace DocumentParts;
using Slot = ReportLayout::Slot;

namespace {

const QColor black(Qt::black);
const QColor red(Qt::red);
const QColor purple(128, 0, 128);
const QColor grey(Qt::darkGray);

} // namespace

QString InvoiceDocument::objectName() const
{
    // Each kind's name also starts the document name built in layout(). The empty string after the
    // switch is reached only by a value outside the four kinds.
    switch (k) {
    case Kind::Plain:
        return QStringLiteral("TformInvoiceReport");
    case Kind::Overdue:
        return QStringLiteral("TformInvoiceReport1");
    case Kind::FinalReminder:
        return QStringLiteral("TformInvoiceReport2");
    case Kind::LatePayment:
        return QStringLiteral("TformInvoiceReport4");
    }
    return QString();
}

QStringList InvoiceDocument::finalReminderNotice()
{
    // Fixed text, one label per entry. The empty entries are spacer lines, and entries ending in a
    // space continue on the next line.
    return {QStringLiteral("PLEASE NOTE:"),
            QString(),
            QStringLiteral("Failure to pay this final reminder will result in the debt being "
                           "passed to a "),
            QStringLiteral("recovery agency and any fees payable for this service will be added "
                           "to your "),
            QStringLiteral("current invoice."),
            QString(),
            QStringLiteral("Non payment and referral to a recovery agency can adversely affect "
                           "your "),
            QStringLiteral("credit rating and may result in court proceedings, leading to CCJ's "
                           "being "),
            QStringLiteral("made."),
            QString(),
            QStringLiteral("If you have problems paying this invoice, please contact us at the "
                           "above "),
            QStringLiteral("address.")};
}

ReportBand InvoiceDocument::header(const DocumentData &data) const
{
    QStringList heading;
    QColor headingColor = black;
    // Plain and late-payment headings stay black; the overdue and final-reminder headings are red.
    switch (k) {
    case Kind::Plain:
        heading = {QStringLiteral("INVOICE")};
        break;
    case Kind::Overdue:
        heading = {QStringLiteral("OVERDUE"), QStringLiteral("INVOICE")};
        headingColor = red;
        break;
    case Kind::FinalReminder:
        heading = {QStringLiteral("FINAL"), QStringLiteral("REMINDER")};
        headingColor = red;
        break;
    case Kind::LatePayment:
        heading = {QStringLiteral("INTEREST CHARGES"), QStringLiteral("INVOICE")};
        break;
    }
    qreal top = 0;
    ReportBand band = businessHeader(data.business, heading, headingColor, 0, &top);
    // The details start 3 below the heading rule, which lies 10 lower for the two-line headings.
    top += 3;
    const InvoiceRecord &inv = data.invoice;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    // The invoice's own details on the right.
    addInvoiceNumber(band, top, inv.number);
    band.add(ReportElement::label(QRectF(100, top + 7, 48, 6), QStringLiteral("Invoice Date:"),
                                  typeface(10, true), right));
    band.add(ReportElement::label(QRectF(150, top + 7, 40, 6), DocumentText::date(inv.date),
                                  typeface(10)));
    // The frame of the pay-by row is drawn for every kind. Final reminder and late payment fill it
    // with a centred pay-now label (red and black respectively); the others show the overdue date.
    band.add(ReportElement::frame(QRectF(110, top + 14.5, 80, 9), 0.4));
    if (k == Kind::FinalReminder || k == Kind::LatePayment) {
        const QString payNow =
            k == Kind::FinalReminder ? QStringLiteral("Pay NOW") : QStringLiteral("PAY NOW");
        band.add(ReportElement::label(QRectF(110, top + 15, 80, 8), payNow, typeface(12, true),
                                      Qt::AlignCenter)
                     .withColor(k == Kind::FinalReminder ? red : black));
    } else {
        band.add(ReportElement::label(QRectF(100, top + 16, 48, 6), QStringLiteral("Pay Before:"),
                                      typeface(10, true), right));
        band.add(ReportElement::label(QRectF(150, top + 16, 38, 6),
                                      DocumentText::date(inv.overdueDate), typeface(10, true)));
    }
    band.add(ReportElement::label(QRectF(100, top + 26, 48, 6), QStringLiteral("Your Reference:"),
                                  typeface(10, true), right));
    // Unlike the credit note, the invoice prints "n/a" when the reference is blank.
    band.add(ReportElement::label(QRectF(150, top + 26, 40, 6), data.customer.invoiceReference(),
                                  typeface(10)));
    band.add(ReportElement::label(QRectF(90, top + 33, 58, 6),
                                  QStringLiteral("Cheques and POs payable to:"), typeface(9, true),
                                  right));
    band.add(
        ReportElement::label(QRectF(150, top + 33, 40, 6), data.business.payeeName, typeface(9)));

    // The customer on the left.
    addCustomer(band, top, data.customer);
    // Ending 41 below top clears the customer's contact line at top + 29.
    band.height = top + 41;
    return band;
}

ReportBand InvoiceDocument::footer(const DocumentData &data) const
{
    const InvoiceRecord &inv = data.invoice;
    const bool finalReminder = k == Kind::FinalReminder;
    // emphasis colours the total box: red for overdue and final reminder. others colours the
    // running totals: purple only for the final reminder.
    const QColor emphasis = (k == Kind::Overdue || finalReminder) ? red : black;
    const QColor others = finalReminder ? purple : black;
    // A fixed 64-high footer. The 46-high terms box runs from 2 to 48 and the barcode from 50 to
    // 62 on the left, with the totals on the right.
    ReportBand band(64);
    band.add(ReportElement::hline(0.5, 0, contentWidth, 0.3));

    // The terms box: the short terms, the final reminder's notice, or the stamp.
    const QRectF box(0, 2, 110, 46);
    band.add(ReportElement::frame(box, 0.3));
    // For a paid invoice the stamp replaces the terms for every kind, including the final
    // reminder's notice.
    if (data.paid) {
        const QStringList stamp =
            (k == Kind::Overdue || finalReminder)
                ? QStringList{QStringLiteral("PAID"), QStringLiteral("WITH"),
                              QStringLiteral("THANKS")}
                : QStringList{QStringLiteral("PAID WITH"), QStringLiteral("THANKS")};
        const qreal lineHeight = 13;
        // The stamp is centred vertically. With three 13-high lines, y starts at 2 + (46 − 39) / 2
        // = 5.5; with two lines, at 2 + (46 − 26) / 2 = 12.
        qreal y = box.top() + (box.height() - lineHeight * stamp.size()) / 2;
        for (const QString &line : stamp) {
            band.add(ReportElement::label(QRectF(box.left(), y, box.width(), lineHeight), line,
                                          typeface(28, true), Qt::AlignCenter));
            y += lineHeight;
        }
    } else if (finalReminder) {
        const QStringList notice = finalReminderNotice();
        // Only the first line is bold. At 3.5 per line, the twelve lines reach 1.5 + 12 × 3.5 =
        // 43.5 below the box top, inside its 46.
        for (int i = 0; i < notice.size(); ++i)
            band.add(ReportElement::label(QRectF(2, box.top() + 1.5 + i * 3.5, 106, 3.5),
                                          notice.at(i), typeface(6.5, i == 0))
                         .withColor(red));
    } else {
        band.add(ReportElement::label(QRectF(2, box.top() + 1, 106, 5),
                                      QStringLiteral("Terms and Conditions (concise)"),
                                      typeface(8, true)));
        // The short terms are rich text, filling the 38 of height left under the heading.
        band.add(ReportElement::richText(QRectF(2, box.top() + 7, 106, box.height() - 8),
                                         data.business.termsShort, typeface(6.5))
                     .withColor(grey));
    }
    addBarcode(band, QRectF(0, 50, 60, 12), inv.barcode);

    // The totals on the right.
    addTotal(band, 2, QStringLiteral("Expenses Total:"), inv.expensesTotal.formatted(), others);
    addTotal(band, 8, QStringLiteral("Sessions Total:"), inv.costTotal.formatted(), others);
    // Only the late-payment invoice labels its charges "All Charges:".
    addTotal(band, 14,
             k == Kind::LatePayment ? QStringLiteral("All Charges:") : QStringLiteral("Charges:"),
             inv.charges().formatted(), others);
    addTotal(band, 20, QStringLiteral("Discount:"), inv.discountTotal.formatted(), others);
    // The VAT total appears only when the business has a VAT number; the invoice total below is
    // shown either way.
    if (data.business.showsVat())
        addTotal(band, 26, QStringLiteral("VAT Total:"), inv.vatTotal.formatted(), others);
    const QRectF totalBox(115, 33, 75, 15);
    band.add(ReportElement::frame(totalBox, 0.5));
    band.add(
        ReportElement::label(QRectF(118, 34, 35, 6), QStringLiteral("INVOICE"), typeface(11, true))
            .withColor(emphasis));
    band.add(
        ReportElement::label(QRectF(118, 41, 35, 6), QStringLiteral("TOTAL:"), typeface(11, true))
            .withColor(emphasis));
    band.add(ReportElement::label(QRectF(150, 37, 38, 8), inv.grandTotal().formatted(),
                                  typeface(12, true), Qt::AlignRight | Qt::AlignVCenter)
                 .withColor(emphasis));
    return band;
}

ReportLayout InvoiceDocument::layout(const DocumentData &data) const
{
    ReportLayout layout;
    layout.setDocumentName(objectName() + QLatin1Char(' ') + data.invoice.number.trimmed());
    layout.setBand(Slot::Title, header(data));
    layout.setPageHeaderOnFirstPage(false);
    layout.setBand(Slot::PageHeader, invoiceNumberBand(data.invoice.number));
    // The final reminder's column heads and detail lines are purple; the other kinds' are black.
    const QColor lines = k == Kind::FinalReminder ? purple : black;
    layout.setBand(Slot::ColumnHeader, columnHeads(lines));
    for (const DocumentLine &line : data.lines)
        layout.addDetail(detailLine(line, lines));
    layout.setBand(Slot::PageFooter, footer(data));
    return layout;
}
