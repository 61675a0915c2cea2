#pragma once

#include "report/reportlayout.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

// Paints prepared pages. Millimetres become device units through the device's
// own resolution; the painter is never scaled, so fonts keep their sizes.
namespace ReportRenderer {

// Paints one page with the painter's origin at the top-left of the content area.
void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex);

// Writes every page to a PDF file of the report's page size. The new file is
// written beside the old one and replaces it in one rename: a failed write
// leaves the old file as it was, or no file when there was none. False with a
// message when the file cannot be written. Font subsets and pictures are kept
// compressed for the next file (see PdfDocument).
bool writePdf(const PreparedReport &report, const QString &fileName, QString *error = nullptr);

// Gives the printer the report's page layout and document name.
void setUpPrinter(QPrinter &printer, const PreparedReport &report);
// Paints every page on the printer (a real one or a print preview's).
bool print(const PreparedReport &report, QPrinter &printer);

// One whole page, margins included, on a white image of the given resolution.
QImage pageImage(const PreparedReport &report, int pageIndex, int dpi);

} // namespace ReportRenderer
