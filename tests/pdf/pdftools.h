#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Poppler's tools (and qpdf where installed) run on a written file.
namespace PdfTools {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments);
// A reader's complaints about the file: the structure (qpdf when installed),
// the text and every page drawn, fonts included.
QString complaints(const QString &file, const QString &scratch);
// The fonts of a file as pdffonts lists them, one line each.
QStringList fonts(const QString &file);
// The first page drawn at the given resolution.
QImage rendered(const QString &file, const QString &prefix, int dpi);

} // namespace PdfTools
