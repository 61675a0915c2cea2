#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reads a PDF file back with poppler's command-line tools, as a reader would.
namespace PdfReadback {
// The text of each page in reading layout (pdftotext -layout), one entry per page.
QStringList pagesText(const QString &pdf);
// The text of the whole file in the order it was drawn (pdftotext -raw): the
// lines of one wrapped box follow each other.
QString streamText(const QString &pdf);
// Each word on the pages with its box in points from the page's top left
// (pdftotext -bbox); &, < and > stay escaped as in HTML.
struct Word
{
    QString text;
    QRectF box;
};
QList<Word> words(const QString &pdf);
// A field of pdfinfo ("Pages", "Page size", "Title"), trimmed; empty when absent.
QString info(const QString &pdf, const QString &field);
// The encodings of the embedded pictures (pdfimages -list: "image", "jpeg", ...).
QStringList imageEncodings(const QString &pdf);
} // namespace PdfReadback
