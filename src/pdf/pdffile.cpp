/*
 * Turns the finished contents of one painting into the bytes of a PDF file. PdfFontUse collects
 * each face's glyphs and advance widths while painting. build asks the process font cache for
 * every face before writing anything, so a face that cannot be embedded returns an empty array
 * with the reason set. Catalog, page tree, information and shared resources are reserved first so
 * that fonts, images and pages can refer to them, and are written once their contents are known.
 * The helpers format width runs, ToUnicode maps, font-unit scaling and object references.
 */
#include "pdf/pdffile.h"

#include "pdf/fontsubset.h"
#include "pdf/pdffontcache.h"
#include "pdf/pdfimagecache.h"
#include "pdf/pdfoutput.h"

#include <QDateTime>

#include <algorithm>
#include <functional>

using PdfOutput::appendHex4;
using PdfOutput::appendInt;
using PdfOutput::appendNumber;

namespace {

// Used for the ToUnicode maps; font programs are deflated at level 9 by the font cache.
constexpr int compressionLevel = 3;

// Same bounds-checked big-endian read as in the subsetter: an offset out of range gives 0.
quint16 u16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

} // namespace

void PdfFontUse::readWidths()
{
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray hmtx = font.fontTable("hmtx");
    // numberOfHMetrics sits at hhea offset 34. It is taken as at least 1, so a missing hhea still
    // reads the first advance.
    const int metrics = std::max(1, int(u16(hhea, 34)));
    const qreal em = std::max<qreal>(1, font.unitsPerEm());
    // Each hmtx entry is 4 bytes, advance then side bearing, and the count is clamped to the
    // entries actually present. An advance of 1024 in a 2048-unit em gives 500.
    widths.resize(std::min<qsizetype>(metrics, hmtx.size() / 4));
    for (qsizetype i = 0; i < widths.size(); ++i)
        widths[i] = qRound(u16(hmtx, i * 4) * 1000.0 / em);
}

int PdfFontUse::width(quint32 glyph) const
{
    if (widths.isEmpty())
        return 0;
    // Glyphs past the last metric share the last advance, as in the hmtx layout; with no metrics
    // every width is 0.
    return glyph < quint32(widths.size()) ? widths.at(glyph) : widths.last();
}

namespace {

QByteArray toUnicode(const QHash<quint32, QString> &text)
{
    // Sorted so the map lists glyph codes in ascending order. Each code is four hex digits,
    // matching the two-byte Identity-H codes.
    QList<quint32> glyphs = text.keys();
    std::sort(glyphs.begin(), glyphs.end());
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    // bfchar blocks hold at most 100 entries each, so 250 glyphs give blocks of 100, 100 and 50.
    for (qsizetype start = 0; start < glyphs.size(); start += 100) {
        const qsizetype count = std::min<qsizetype>(100, glyphs.size() - start);
        appendInt(out, count);
        out.append(" beginbfchar\n");
        for (qsizetype i = start; i < start + count; ++i) {
            out.append('<');
            appendHex4(out, glyphs.at(i));
            out.append("> <");
            // The text is written as UTF-16 code units, so a character outside the Basic
            // Multilingual Plane becomes a surrogate pair of two hex groups.
            for (const QChar c : text.value(glyphs.at(i)))
                appendHex4(out, c.unicode());
            out.append(">\n");
        }
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

// The widths of the glyphs used, runs of consecutive glyphs together.
QByteArray widthsArray(const QList<quint32> &glyphs, const std::function<int(quint32)> &width)
{
    QByteArray out("[");
    // glyphs must be sorted, and a run continues while each number is one more than the one
    // before. Glyphs 3, 4, 5 and 9 give [3 [w3 w4 w5 ] 9 [w9 ] ].
    for (qsizetype i = 0; i < glyphs.size();) {
        qsizetype end = i + 1;
        while (end < glyphs.size() && glyphs.at(end) == glyphs.at(end - 1) + 1)
            ++end;
        appendInt(out, glyphs.at(i));
        out.append(" [");
        for (qsizetype g = i; g < end; ++g) {
            appendInt(out, width(glyphs.at(g)));
            out.append(' ');
        }
        out.append("] ");
        i = end;
    }
    out.append(']');
    return out;
}

QByteArray fontUnits(int value, int unitsPerEm)
{
    QByteArray out;
    // Scales font units to a 1000-unit em and rounds: -200 in a 2048 em gives -98. An em below 1
    // is taken as 1.
    appendInt(out, qRound(value * 1000.0 / std::max(1, unitsPerEm)));
    return out;
}

QByteArray reference(int object)
{
    QByteArray out;
    appendInt(out, object);
    out.append(" 0 R");
    return out;
}

} // namespace

QByteArray PdfFile::build(const PdfFileContents &contents, QString *reason)
{
    // Every face first: one that cannot be embedded ends the file here, and
    // a CFF program needs a later version of the format.
    QList<std::shared_ptr<const PdfEmbeddedFont>> embedded;
    QList<QList<quint32>> used;
    bool compact = false;
    for (const PdfFontUse &face : contents.faces) {
        // The sorted list is used twice: to grow the cached program and, further down, to build
        // the width runs.
        QList<quint32> glyphs = face.text.keys();
        std::sort(glyphs.begin(), glyphs.end());
        auto font = PdfFontCache::instance().font(face.font, glyphs, reason);
        if (!font)
            return QByteArray();
        // One CFF face makes the whole file version 1.6, which the OpenType font file subtype
        // written below needs; otherwise the file is 1.4.
        compact = compact || font->face->outlines() == FontSubset::Outlines::Cff;
        embedded.append(std::move(font));
        used.append(std::move(glyphs));
    }

    PdfOutput::ObjectWriter writer(compact ? "1.6" : "1.4");
    // Reserved before everything else so every later object can reference them; they are written
    // at the end.
    const int catalog = writer.reserve();
    const int pages = writer.reserve();
    const int info = writer.reserve();
    const int resources = writer.reserve();

    QByteArray fonts("<<");
    for (qsizetype f = 0; f < contents.faces.size(); ++f) {
        const PdfFontUse &face = contents.faces.at(f);
        const PdfEmbeddedFont &font = *embedded.at(f);
        const QList<quint32> &glyphs = used.at(f);
        const FontSubset &tables = *font.face;
        const bool cff = tables.outlines() == FontSubset::Outlines::Cff;
        const int em = tables.unitsPerEm();
        // Five objects per face. The dictionary entry uses face.resource, the name the page
        // content refers to the font by.
        const int type0 = writer.reserve();
        const int cid = writer.reserve();
        const int descriptor = writer.reserve();
        const int program = writer.reserve();
        const int unicode = writer.reserve();
        fonts += " /" + face.resource + ' ' + reference(type0);

        writer.write(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.name +
                                " /Encoding /Identity-H /DescendantFonts [" + reference(cid) +
                                "] /ToUnicode " + reference(unicode) + " >>");
        // CIDs are glyph numbers: a CFF program without CID operators is
        // read by glyph number, a TrueType one through the identity map.
        writer.write(cid,
                     QByteArray("<< /Type /Font /Subtype /") +
                         (cff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" + font.name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                         "/Supplement 0 >> /FontDescriptor " +
                         reference(descriptor) +
                         (cff ? QByteArray() : QByteArray(" /CIDToGIDMap /Identity")) + " /W " +
                         widthsArray(glyphs, [&face](quint32 g) { return face.width(g); }) + " >>");
        // box.value gives 0 for a missing entry, so an empty box writes [0 0 0 0].
        const QList<int> box = tables.boundingBox();
        QByteArray angle;
        appendNumber(angle, tables.italicAngle());
        // Flags 32 is the nonsymbolic bit, and 96 adds the italic bit when the post table gives a
        // slant; StemV is always written as 80.
        writer.write(descriptor,
                     "<< /Type /FontDescriptor /FontName /" + font.name + " /Flags " +
                         (tables.italicAngle() != 0 ? "96" : "32") + " /FontBBox [" +
                         fontUnits(box.value(0), em) + ' ' + fontUnits(box.value(1), em) + ' ' +
                         fontUnits(box.value(2), em) + ' ' + fontUnits(box.value(3), em) +
                         "] /ItalicAngle " + angle + " /Ascent " + fontUnits(tables.ascent(), em) +
                         " /Descent " + fontUnits(tables.descent(), em) + " /CapHeight " +
                         fontUnits(tables.capHeight(), em) + " /StemV 80 " +
                         (cff ? "/FontFile3 " : "/FontFile2 ") + reference(program) + " >>");
        // A TrueType program carries Length1, its size before compression; a CFF program is marked
        // as an OpenType file instead. font.program arrives already deflated from the cache.
        writer.writeStream(program,
                           cff ? QByteArray(" /Subtype /OpenType /Filter /FlateDecode")
                               : " /Filter /FlateDecode /Length1 " +
                                     QByteArray::number(font.programLength),
                           font.program);
        writer.writeStream(unicode, " /Filter /FlateDecode",
                           PdfOutput::deflate(toUnicode(face.text), compressionLevel));
    }
    fonts += " >>";

    QByteArray images("<<");
    // Images are named Im followed by their index in contents.images, so the nth picture is
    // resource Im n.
    for (qsizetype i = 0; i < contents.images.size(); ++i) {
        const PdfEncodedImage &image = *contents.images.at(i);
        const int object = writer.reserve();
        const QByteArray size = " /Width " + QByteArray::number(image.width) + " /Height " +
                                QByteArray::number(image.height);
        QByteArray mask;
        // Only pictures with alpha data get a soft mask, a gray image of the same width and
        // height.
        if (!image.alpha.isEmpty()) {
            const int smask = writer.reserve();
            writer.writeStream(smask,
                               " /Type /XObject /Subtype /Image" + size +
                                   " /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                   "/Filter /FlateDecode",
                               image.alpha);
            mask = " /SMask " + reference(smask);
        }
        writer.writeStream(object,
                           " /Type /XObject /Subtype /Image" + size +
                               " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true "
                               "/Filter /FlateDecode" +
                               mask,
                           image.rgb);
        images += " /Im" + QByteArray::number(i) + ' ' + reference(object);
    }
    images += " >>";
    writer.write(resources,
                 "<< /ProcSet [/PDF /Text /ImageC] /Font " + fonts + " /XObject " + images + " >>");

    // Every page gets the same media box: the full page in points, margins included, with its
    // origin at 0 0.
    const QRect full = contents.layout.fullRectPoints();
    const QByteArray mediaBox =
        "[0 0 " + QByteArray::number(full.width()) + ' ' + QByteArray::number(full.height()) + ']';
    QByteArray kids("[");
    for (const QByteArray &content : contents.pages) {
        const int page = writer.reserve();
        const int stream = writer.reserve();
        writer.write(page, "<< /Type /Page /Parent " + reference(pages) + " /MediaBox " + mediaBox +
                               " /Resources " + reference(resources) + " /Contents " +
                               reference(stream) + " >>");
        // Page contents arrive already compressed and are written as they are.
        writer.writeStream(stream, " /Filter /FlateDecode", content);
        kids += reference(page) + ' ';
    }
    kids += ']';
    writer.write(pages, "<< /Type /Pages /Kids " + kids + " /Count " +
                            QByteArray::number(contents.pages.size()) + " >>");
    writer.write(catalog, "<< /Type /Catalog /Pages " + reference(pages) + " >>");
    // The date is in PDF date form, in UTC and ending in Z.
    const QString now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"));
    writer.write(info, "<< /Title " + PdfOutput::textString(contents.title) + " /Creator " +
                           PdfOutput::textString(contents.creator) + " /Producer " +
                           PdfOutput::textString(QStringLiteral("Quillory")) + " /CreationDate (" +
                           now.toLatin1() + ") >>");
    return writer.finish(catalog, info);
}
