/*
 * Turns QPainter calls into PDF page content and, when painting ends, hands the pages, the
 * embedded font faces and the pictures to PdfFile::build and saves the result. begin() checks the
 * target folder and resets all state. Each page opens with a cm mapping device dots (y down) to
 * points (y up) and an outer q, which finishPage() closes before deflating the page. updateState()
 * only records pen, brush, transform and clip; drawing calls write them out, each shape inside its
 * own q … Q. Anything the output cannot show marks the engine unsupported with the first reason,
 * and end() then writes no file.
 */
#include "pdf/pdfpaintengine.h"

#include "pdf/fontsubset.h"
#include "pdf/pdfdocument.h"
#include "pdf/pdffile.h"
#include "pdf/pdfimagecache.h"
#include "pdf/pdfoutput.h"

#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <QTextItem>
#include <QVarLengthArray>

using PdfOutput::appendHex4;
using PdfOutput::appendInt;
using PdfOutput::appendNumber;

namespace {

// Deflate level for page content streams; pictures are compressed at level 6 by the image cache.
constexpr int contentLevel = 3;

QPaintEngine::PaintEngineFeatures features()
{
    return QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures) &
           ~QPaintEngine::PorterDuff & ~QPaintEngine::PerspectiveTransform &
           ~QPaintEngine::ObjectBoundingModeGradients & ~QPaintEngine::ConicalGradientFill;
}

void appendPoint(QByteArray &out, const QPointF &p, const char *op)
{
    appendNumber(out, p.x());
    out.append(' ');
    appendNumber(out, p.y());
    out.append(op);
}

// Characters that draw nothing: spaces, line and paragraph separators, controls and format marks.
// A missing glyph for one of them is not reported as unsupported.
bool invisible(QChar c)
{
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// A justified line is as wide as the painter laid it out: the widening is
// shared by the text's spaces, as the painter shares it.
void justify(const QString &text, const QVarLengthArray<qsizetype, 64> &starts,
             QVarLengthArray<qreal, 64> &advances, qreal extra, qreal size)
{
    // The threshold scales with the font: at size 12, a difference under 0.24 is left alone.
    if (std::abs(extra) < size * 0.02)
        return; // hinting and rounding, not a widened line
    const qsizetype count = advances.size();
    qsizetype spaces = 0;
    for (qsizetype i = 0; i < count; ++i)
        spaces += text.at(starts[i]).isSpace();
    if (spaces == 0)
        return;
    // The extra width is spread evenly: 6 units over 3 spaces adds 2 to each space's advance.
    for (qsizetype i = 0; i < count; ++i)
        if (text.at(starts[i]).isSpace())
            advances[i] += extra / qreal(spaces);
}

QString missingGlyph(const QRawFont &font, const QString &character)
{
    const QList<uint> code = character.toUcs4();
    // The first code point only, padded to at least four digits: é gives "U+00E9".
    const QString hex = QString::number(code.value(0), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("%1 has no glyph for U+%2.")
        .arg((font.familyName() + QLatin1Char(' ') + font.styleName()).trimmed(), hex);
}

} // namespace

PdfPaintEngine::PdfPaintEngine(PdfDocument *document)
    : QPaintEngine(features()), m_document(document)
{}

PdfPaintEngine::~PdfPaintEngine() = default;

bool PdfPaintEngine::begin(QPaintDevice *)
{
    // The file's folder must take a new file before anything is painted.
    const QFileInfo folder(QFileInfo(m_document->fileName()).absolutePath());
    // Returning false here makes the painter's begin fail before anything is drawn.
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // Every per-document member is reset, so the engine can paint one document after another.
    m_pages.clear();
    m_fonts.clear();
    m_lastFont = nullptr;
    m_faces.clear();
    m_images.clear();
    m_unsupported = false;
    m_unsupportedReason.clear();
    m_active = true;
    // The first page is opened at once; newPage() opens the following ones.
    startPage();
    return true;
}

bool PdfPaintEngine::end()
{
    if (!m_active)
        return false;
    // The current page is always closed, so even a painting that draws nothing yields one page.
    finishPage();
    m_active = false;
    // No file is written; the caller learns why from isUnsupported() and unsupportedReason().
    if (m_unsupported)
        return true;
    QString reason;
    const QByteArray file = PdfFile::build({m_pages, m_faces, m_images, m_document->pageLayout(),
                                            m_document->title(), m_document->creator()},
                                           &reason);
    if (file.isEmpty()) {
        unsupported(reason); // a face whose tables cannot be read
        return true;
    }
    // Written beside the old file and renamed over it when whole. A write
    // the buffer held back fails only when flushed, which commit() would not
    // notice; a file left unfinished is dropped.
    QSaveFile out(m_document->fileName());
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.flush())
        return false;
    return out.commit();
}

void PdfPaintEngine::unsupported(const QString &reason)
{
    // The first reason is kept: it is what the painting met first.
    if (!m_unsupported)
        m_unsupportedReason = reason;
    m_unsupported = true;
}

bool PdfPaintEngine::newPage()
{
    if (!m_active)
        return false;
    finishPage();
    startPage();
    return true;
}

void PdfPaintEngine::startPage()
{
    // Device units (dots, y down, origin at the paint area) to points (y up).
    const QPageLayout layout = m_document->pageLayout();
    // Example: at 1200 dpi the scale is 0.06. With a full page height of 842 points and the paint
    // area's top at 1200 dots (72 points), the y offset is 842 − 72 = 770, so device (0,0) lands
    // on the paint area's top-left corner.
    const int dpi = m_document->resolution();
    const QRect full = layout.fullRectPoints();
    const QRect paint = layout.paintRectPixels(dpi);
    const double scale = 72.0 / dpi;
    m_content.clear();
    m_content.reserve(16 * 1024);
    appendNumber(m_content, scale);
    m_content.append(" 0 0 ");
    appendNumber(m_content, -scale);
    m_content.append(' ');
    appendNumber(m_content, paint.left() * scale);
    m_content.append(' ');
    appendNumber(m_content, full.height() - paint.top() * scale);
    // This q is closed by finishPage(); applyClip() relies on it to return to the page's base
    // state with "Q q".
    m_content.append(" cm\nq\n");
    // The new page has no clip yet, so the first drawing writes the stored clip again.
    m_clipDirty = true;
}

void PdfPaintEngine::finishPage()
{
    m_content.append("Q\n");
    m_pages.append(PdfOutput::deflate(m_content, contentLevel));
    m_content.clear();
}

void PdfPaintEngine::updateState(const QPaintEngineState &state)
{
    // Only recorded here; nothing reaches the content stream until a drawing call needs it.
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        m_clipDirty = true;
    }
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath path;
        if (flags & DirtyClipPath)
            path = state.clipPath();
        else
            path.addRegion(state.clipRegion());
        const Qt::ClipOperation operation = state.clipOperation();
        if (operation == Qt::NoClip) {
            m_clips.clear();
            m_clipEnabled = false;
        } else {
            if (operation == Qt::ReplaceClip)
                m_clips.clear();
            // Stored in device coordinates, because applyClip() writes clips outside any shape's
            // cm. Intersecting clips are appended, and writing each path with W narrows the clip
            // to their intersection.
            m_clips.append(m_transform.map(path));
            m_clipEnabled = true;
        }
        m_clipDirty = true;
    }
}

void PdfPaintEngine::applyClip()
{
    if (!m_clipDirty)
        return;
    // A PDF clip can only shrink within a graphics state, so the old one is dropped by returning
    // to the page's base state and saving it again; then each stored path narrows the clip in
    // turn.
    m_content.append("Q q\n");
    if (m_clipEnabled) {
        for (const QPainterPath &clip : std::as_const(m_clips)) {
            appendPathOps(clip);
            m_content.append(clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
        }
    }
    m_clipDirty = false;
}

void PdfPaintEngine::beginShape()
{
    // The clip is written outside the shape's q so it lasts across shapes; the transform lasts
    // only until endShape().
    applyClip();
    m_content.append("q ");
    if (!m_transform.isIdentity())
        appendTransform(m_transform);
}

void PdfPaintEngine::endShape()
{
    m_content.append("Q\n");
}

void PdfPaintEngine::appendTransform(const QTransform &m)
{
    // QTransform's m11 m12 m21 m22 dx dy match the order of a PDF cm matrix, as both multiply row
    // vectors.
    for (const qreal v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
        appendNumber(m_content, v);
        m_content.append(' ');
    }
    m_content.append("cm ");
}

void PdfPaintEngine::appendColour(const QColor &colour, bool stroking)
{
    // Colours in other specs are converted to RGB; channels are 0–1 at three decimals and alpha is
    // dropped.
    const QColor rgb = colour.toRgb();
    appendNumber(m_content, rgb.redF());
    m_content.append(' ');
    appendNumber(m_content, rgb.greenF());
    m_content.append(' ');
    appendNumber(m_content, rgb.blueF());
    m_content.append(stroking ? " RG " : " rg ");
}

void PdfPaintEngine::appendPen()
{
    appendColour(m_pen.color(), true);
    // A cosmetic pen of width 0 is the thinnest line the output can show.
    appendNumber(m_content, m_pen.widthF());
    m_content.append(" w ");
    // Flat and round caps map to PDF caps 0 and 1; every other style is written as the projecting
    // cap 2.
    switch (m_pen.capStyle()) {
    case Qt::FlatCap:
        m_content.append("0 J ");
        break;
    case Qt::RoundCap:
        m_content.append("1 J ");
        break;
    default:
        m_content.append("2 J ");
        break;
    }
    switch (m_pen.joinStyle()) {
    case Qt::RoundJoin:
        m_content.append("1 j ");
        break;
    case Qt::BevelJoin:
        m_content.append("2 j ");
        break;
    // Miter joins, and any style besides round and bevel, take the miter join with its limit.
    default:
        m_content.append("0 j ");
        appendNumber(m_content, std::max<qreal>(1, m_pen.miterLimit()));
        m_content.append(" M ");
        break;
    }
}

void PdfPaintEngine::appendPathOps(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            appendPoint(m_content, e, " m\n");
            break;
        case QPainterPath::LineToElement:
            appendPoint(m_content, e, " l\n");
            break;
        case QPainterPath::CurveToElement:
            // A curve is one CurveTo followed by two data elements: first control point, second
            // control point, end point, written with one c. A curve with fewer than two elements
            // after it writes nothing.
            if (i + 2 < path.elementCount()) {
                appendPoint(m_content, e, " ");
                appendPoint(m_content, path.elementAt(i + 1), " ");
                appendPoint(m_content, path.elementAt(i + 2), " c\n");
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

void PdfPaintEngine::paint(bool fill, bool stroke, bool oddEven)
{
    // B fills and strokes, f fills, S strokes, n ends the path unpainted; the star variants use
    // the even-odd rule.
    if (fill && stroke)
        m_content.append(oddEven ? "B*" : "B");
    else if (fill)
        m_content.append(oddEven ? "f*" : "f");
    else if (stroke)
        m_content.append("S");
    else
        m_content.append("n");
    m_content.append(' ');
}

void PdfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    beginShape();
    if (fill)
        appendColour(m_brush.color(), false);
    if (stroke)
        appendPen();
    for (int i = 0; i < rectCount; ++i) {
        const QRectF &r = rects[i];
        appendNumber(m_content, r.x());
        m_content.append(' ');
        appendNumber(m_content, r.y());
        m_content.append(' ');
        appendNumber(m_content, r.width());
        m_content.append(' ');
        appendNumber(m_content, r.height());
        m_content.append(" re\n");
    }
    // Rectangles are always filled with the nonzero rule.
    paint(fill, stroke, false);
    endShape();
}

void PdfPaintEngine::drawLines(const QLineF *lines, int lineCount)
{
    if (m_pen.style() == Qt::NoPen)
        return;
    beginShape();
    appendPen();
    for (int i = 0; i < lineCount; ++i) {
        appendPoint(m_content, lines[i].p1(), " m ");
        appendPoint(m_content, lines[i].p2(), " l\n");
    }
    paint(false, true, false);
    endShape();
}

void PdfPaintEngine::drawPath(const QPainterPath &path)
{
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if ((!fill && !stroke) || path.isEmpty())
        return;
    beginShape();
    if (fill)
        appendColour(m_brush.color(), false);
    if (stroke)
        appendPen();
    appendPathOps(path);
    paint(fill, stroke, path.fillRule() == Qt::OddEvenFill);
    endShape();
}

void PdfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 2)
        return;
    const bool fill = mode != PolylineMode && m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    beginShape();
    if (fill)
        appendColour(m_brush.color(), false);
    if (stroke)
        appendPen();
    appendPoint(m_content, points[0], " m\n");
    for (int i = 1; i < pointCount; ++i)
        appendPoint(m_content, points[i], " l\n");
    // Polygons are closed with h; polylines stay open and are never filled.
    if (mode != PolylineMode)
        m_content.append("h ");
    paint(fill, stroke, mode == OddEvenMode);
    endShape();
}

void PdfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr)
{
    drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void PdfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                               Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty())
        return;
    const QRect source = sr.toAlignedRect();
    // The whole image is passed as is, keeping its cache key for the image cache; a source
    // rectangle is widened to whole pixels and copied.
    const QImage picture = source == image.rect() ? image : image.copy(source);
    const auto encoded = PdfImageCache::instance().encoded(picture);
    // The same cache entry used on any page gets one index, and that index names the resource
    // /ImN.
    qsizetype index = m_images.indexOf(encoded);
    if (index < 0) {
        index = m_images.size();
        m_images.append(encoded);
    }
    beginShape();
    // An image fills the unit square with y up. Example: r = (10, 20, 100, 50) maps (0,0) to (10,
    // 70), its bottom-left corner, and (1,1) to (110, 20), its top-right; m_transform then
    // applies.
    appendTransform(QTransform(r.width(), 0, 0, -r.height(), r.left(), r.bottom()) * m_transform);
    m_content.append("/Im");
    appendInt(m_content, index);
    m_content.append(" Do ");
    endShape();
}

const PdfPaintEngine::SizedFont &PdfPaintEngine::sizedFont(const QFont &font)
{
    // Texts come in runs of one font: the last one is checked first.
    if (m_lastFont && font == m_lastFontKey)
        return *m_lastFont;
    const QString key = font.key();
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        m_lastFontKey = font;
        m_lastFont = &*found;
        return *found;
    }
    SizedFont sized;
    sized.font = QRawFont::fromFont(font);
    // A non-empty refusal leaves face at -1; the entry is still cached, so the font is not
    // examined again.
    sized.refusal = FontSubset::refusal(sized.font);
    if (sized.refusal.isEmpty()) {
        const QString familyStyle =
            sized.font.familyName() + QLatin1Char('\n') + sized.font.styleName();
        // Faces are shared by family and style: two sizes of one face use one entry in m_faces.
        for (qsizetype i = 0; i < m_faces.size() && sized.face < 0; ++i)
            if (m_faces.at(i).font.familyName() + QLatin1Char('\n') +
                    m_faces.at(i).font.styleName() ==
                familyStyle)
                sized.face = int(i);
        if (sized.face < 0) {
            sized.face = int(m_faces.size());
            PdfFontUse face;
            face.font = sized.font;
            // Resource names follow the order faces are added: F0, F1, and so on.
            face.resource = "F" + QByteArray::number(sized.face);
            face.readWidths();
            m_faces.append(face);
        }
    }
    m_lastFontKey = font;
    m_lastFont = &*m_fonts.insert(key, sized);
    return *m_lastFont;
}

void PdfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty())
        return;
    const QFont font = textItem.font();
    const SizedFont &sized = sizedFont(font);
    if (sized.face < 0) {
        unsupported(sized.refusal);
        return;
    }
    PdfFontUse &face = m_faces[sized.face];
    const QList<quint32> glyphs = sized.font.glyphIndexesForString(text);
    const qreal size = sized.font.pixelSize();
    if (glyphs.isEmpty() || size <= 0)
        return;
    // Where each glyph's characters start in the text, and its advance.
    QVarLengthArray<qsizetype, 64> starts;
    // starts holds the index of each glyph's first UTF-16 unit, plus text.size() at the end, so
    // starts[i+1] − starts[i] is that glyph's length. Example: "a", an astral character, "b" gives
    // 0, 1, 3, 4.
    qsizetype at = 0;
    for (qsizetype i = 0; i < glyphs.size() && at < text.size(); ++i) {
        starts.append(at);
        at += (text.at(at).isHighSurrogate() && at + 1 < text.size()) ? 2 : 1;
    }
    starts.append(text.size());
    QVarLengthArray<qreal, 64> advances;
    qreal natural = 0;
    for (const QPointF &a : sized.font.advancesForGlyphIndexes(
             glyphs, font.kerning() ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances)) {
        advances.append(a.x());
        natural += a.x();
    }
    // Advances are padded with zeros or cut so there is exactly one per entry of starts but the
    // last.
    while (advances.size() < starts.size() - 1)
        advances.append(0);
    advances.resize(starts.size() - 1);
    // The difference between the width the painter laid out and the font's own advances, shared
    // out by justify().
    justify(text, starts, advances, textItem.width() - natural, size);

    applyClip();
    m_content.append("BT /");
    m_content.append(face.resource);
    m_content.append(' ');
    appendNumber(m_content, size);
    m_content.append(" Tf ");
    // The page's cm has y pointing down; flipping it here keeps glyphs upright, with p as the
    // baseline origin.
    const QTransform m = QTransform(1, 0, 0, -1, p.x(), p.y()) * m_transform;
    for (const qreal v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
        appendNumber(m_content, v);
        m_content.append(' ');
    }
    m_content.append("Tm ");
    // Text is filled with the pen's colour, the colour the painter draws text in.
    appendColour(m_pen.color(), false);
    // In a TJ array a number between strings moves the next glyph left by that many thousandths of
    // the font size; a negative number moves it right.
    m_content.append("[<");

    // Each glyph goes where the font's own advance leaves it; where the
    // painter's advance differs (hinting, kerning), the difference follows it.
    qreal skipped = 0;
    for (qsizetype i = 0; i < advances.size(); ++i) {
        const quint32 glyph = glyphs.at(i);
        const qreal advance = advances[i];
        if (glyph == 0) {
            // The painter draws a character this face lacks with another face
            // it finds; that is left to Qt's writer. Line separators and
            // other invisible characters only take their space.
            if (!invisible(text.at(starts[i])))
                unsupported(
                    missingGlyph(sized.font, text.mid(starts[i], starts[i + 1] - starts[i])));
            skipped += advance;
            continue;
        }
        if (skipped != 0) {
            m_content.append('>');
            // Example: at size 10, a skipped advance of 5 writes -500, moving the next glyph 5
            // units right.
            appendNumber(m_content, -skipped * 1000 / size);
            m_content.append('<');
            skipped = 0;
        }
        appendHex4(m_content, glyph);
        // Only the first characters met for a glyph are recorded in face.text.
        if (!face.text.contains(glyph))
            face.text.insert(glyph, text.mid(starts[i], starts[i + 1] - starts[i]));
        // Example: a font width of 500 against an advance of 4.8 at size 10 (480 thousandths)
        // gives 20, moving the next glyph 0.2 units left. Differences under 0.05 are not written.
        const qreal adjust = face.width(glyph) - advance * 1000 / size;
        if (std::abs(adjust) >= 0.05) {
            m_content.append('>');
            appendNumber(m_content, adjust);
            m_content.append('<');
        }
    }
    m_content.append(">] TJ ET\n");
}
