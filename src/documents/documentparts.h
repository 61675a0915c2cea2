#pragma once

#include "documents/documentdata.h"
#include "report/reportband.h"

#include <QColor>
#include <QFont>
#include <QStringList>

// Pieces the invoice, credit note and terms documents share, on A4 portrait
// with 10 mm margins (190 mm by 277 mm inside them).
namespace DocumentParts {

constexpr qreal contentWidth = 190;

QFont typeface(qreal points, bool bold = false);

// Logo, business name and address, the two registration pairs (each only when
// its number is not blank) and the heading lines, centred, with a rule under
// them. Returns the band; headingBottom is where the rule lies.
ReportBand businessHeader(const BusinessDetails &business, const QStringList &heading,
                          const QColor &headingColor, qreal height, qreal *headingBottom);

// "Invoice Number:" and the number, at the header's invoice-number position.
void addInvoiceNumber(ReportBand &band, qreal top, const QString &number);
// The customer's name, address and contact on the left of the header.
void addCustomer(ReportBand &band, qreal top, const CustomerDetails &customer);
// The band that repeats the invoice number on every page after the first.
ReportBand invoiceNumberBand(const QString &number);

// "Date & Start Time", "Event Details", "Expenses", "Session Cost" and a rule.
ReportBand columnHeads(const QColor &color);
ReportBand detailLine(const DocumentLine &line, const QColor &color);

// A label right-aligned beside its value, at the totals' column.
void addTotal(ReportBand &band, qreal top, const QString &label, const QString &value,
              const QColor &color, bool bold = false);
// The Code 39 symbol of the trimmed barcode; nothing when it cannot be drawn.
void addBarcode(ReportBand &band, const QRectF &rect, const QString &barcode);

} // namespace DocumentParts
