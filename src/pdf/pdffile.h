#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QRawFont>
#include <QString>

#include <memory>

struct PdfEncodedImage;

// A face as one file uses it: the glyphs drawn and what each stands for.
struct PdfFontUse
{
    QRawFont font; // one size of the face: its tables and glyph numbers
    QByteArray resource;
    QHash<quint32, QString> text; // what each glyph used stands for
    QList<int> widths;            // advance of each glyph, 1/1000 em

    void readWidths();
    int width(quint32 glyph) const;
};

// Everything one file holds once painting is over.
struct PdfFileContents
{
    QList<QByteArray> pages; // each page's content, compressed
    QList<PdfFontUse> faces;
    QList<std::shared_ptr<const PdfEncodedImage>> images;
    QPageLayout layout;
    QString title;
    QString creator;
};

// The whole file: pages sharing one set of resources, each face as a Type0
// font with its CID font, descriptor, font program (TrueType, or OpenType
// with CFF outlines) and ToUnicode map, pictures with their soft masks, the
// document information, the cross-reference table. Empty when a face cannot
// be embedded; *reason then says why.
namespace PdfFile {
QByteArray build(const PdfFileContents &contents, QString *reason = nullptr);
} // namespace PdfFile
