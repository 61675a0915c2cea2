#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's command-line tools, as a reader would.
namespace PdfReadback {
// The text of each page in reading layout (pdftotext -layout), one entry per page.
QStringList pagesText(const QString &pdf);
// A field of pdfinfo ("Pages", "Page size", "Title"), trimmed; empty when absent.
QString info(const QString &pdf, const QString &field);
// The encodings of the embedded pictures (pdfimages -list: "image", "jpeg", ...).
QStringList imageEncodings(const QString &pdf);
} // namespace PdfReadback
