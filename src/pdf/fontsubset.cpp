/*
 * Reads a QRawFont's OpenType tables into a HarfBuzz face and cuts font programs from it. load
 * first asks refusal whether the face can be embedded. It then copies only the drawing tables into
 * a face builder, and reads metrics and the PostScript name straight from the raw head, hhea,
 * OS/2, post and name tables with the big-endian readers here. The HarfBuzz face is owned by the
 * object and freed in the destructor. Each program call runs the subsetter on that face read-only,
 * keeping glyph numbers.
 */
#include "pdf/fontsubset.h"

#include <QRawFont>

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <initializer_list>

namespace {

// Big-endian read, as OpenType stores its fields. An offset outside the data gives 0 instead of
// reading past the end, so a short table yields zeros; bytes 0x01 0x02 give 258.
quint16 u16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return qint16(u16(data, at));
}

// Built from two u16 reads, so a read that runs partly past the end gives 0 for the missing half.
quint32 u32(const QByteArray &data, qsizetype at)
{
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}

// Keeps only A–Z, a–z, 0–9 and '-', so the result can be written after a slash as a PDF name;
// spaces and other punctuation are dropped.
QByteArray lettersAndDigits(const QByteArray &name)
{
    QByteArray out;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            out.append(c);
    return out;
}

// The PostScript name (name id 6) from the 'name' table, Windows or Mac entry.
QByteArray nameFromTable(const QByteArray &name)
{
    // In the name table header, the record count is at byte 2 and the start of string storage at
    // byte 4. Each 12-byte record from byte 6 holds platform, encoding, language, name id, length
    // and offset.
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const int platform = u16(name, record);
        const int id = u16(name, record + 6);
        const int length = u16(name, record + 8);
        const qsizetype offset = strings + u16(name, record + 10);
        // A record whose string would run past the end of the table is skipped rather than read in
        // part.
        if (id != 6 || offset + length > name.size())
            continue;
        QByteArray text;
        // Windows and Unicode platform strings are UTF-16 big-endian, and each 16-bit unit is cut
        // to its low seven bits; an odd last byte is dropped. Mac strings are taken byte for byte.
        if (platform == 3 || platform == 0) {
            for (int c = 0; c + 1 < length; c += 2)
                text.append(char(u16(name, offset + c) & 0x7f));
        } else if (platform == 1) {
            text = name.mid(offset, length);
        }
        text = lettersAndDigits(text);
        // A record that cleans down to nothing lets the loop go on to a later record with name id
        // 6.
        if (!text.isEmpty())
            return text;
    }
    return QByteArray();
}

QString nameOf(const QRawFont &font)
{
    return (font.familyName() + QLatin1Char(' ') + font.styleName()).trimmed();
}

// A HarfBuzz blob that keeps its own copy of a table.
hb_blob_t *blobOf(const QByteArray &table)
{
    // The copy lives on the heap and the blob's destroy callback deletes it, so the bytes stay
    // valid for as long as HarfBuzz holds the blob, whatever happens to the QByteArray passed in.
    auto *copy = new QByteArray(table);
    return hb_blob_create(copy->constData(), unsigned(copy->size()), HB_MEMORY_MODE_READONLY, copy,
                          [](void *data) { delete static_cast<QByteArray *>(data); });
}

} // namespace

QString FontSubset::refusal(const QRawFont &font)
{
    // The checks run in this order, so a variable face that also lacks usable outlines is reported
    // as variable.
    if (!font.isValid() || font.fontTable("head").isEmpty())
        return QStringLiteral("The face cannot be read: it is not a TrueType or OpenType face.");
    const QString name = nameOf(font);
    if (!font.fontTable("fvar").isEmpty())
        return QStringLiteral("%1 is a variable face: its tables hold the default instance only.")
            .arg(name);
    if (font.fontTable("glyf").isEmpty() && font.fontTable("CFF ").isEmpty())
        return QStringLiteral("%1 has neither TrueType nor CFF outlines.").arg(name);
    return QString();
}

std::shared_ptr<const FontSubset> FontSubset::load(const QRawFont &font, QString *reason)
{
    const QString refused = refusal(font);
    if (!refused.isEmpty()) {
        if (reason)
            *reason = refused;
        return nullptr;
    }
    std::shared_ptr<FontSubset> face(new FontSubset);
    face->m_displayName = nameOf(font);
    // refusal has already ensured that glyf or CFF is present, so an empty glyf here means CFF
    // outlines.
    face->m_outlines = font.fontTable("glyf").isEmpty() ? Outlines::Cff : Outlines::TrueType;
    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const bool cff = face->m_outlines == Outlines::Cff;

    hb_face_t *builder = hb_face_builder_create();
    // 54 and 36 bytes are the full head and hhea tables. Shorter ones mark the face incomplete, so
    // the metric reads below only run on tables long enough for their offsets.
    bool complete = head.size() >= 54 && hhea.size() >= 36;
    const auto add = [&](const char *tag, bool needed) {
        const QByteArray table = font.fontTable(tag);
        // Only a missing required table clears complete; the three hinting tables are optional.
        complete = complete && (!needed || !table.isEmpty());
        if (table.isEmpty())
            return;
        hb_blob_t *blob = blobOf(table);
        hb_face_builder_add_table(builder, hb_tag_from_string(tag, 4), blob);
        // The builder keeps its own reference to the blob, so dropping ours here does not free the
        // table.
        hb_blob_destroy(blob);
    };
    // Only the tables a PDF reader draws with go into the face the subsetter
    // reads: no layout tables to close over, no character maps to rewrite.
    // Hinting stays with TrueType outlines.
    for (const char *tag : {"head", "hhea", "hmtx", "maxp"})
        add(tag, true);
    if (cff) {
        add("CFF ", true);
    } else {
        add("loca", true);
        add("glyf", true);
        for (const char *tag : {"cvt ", "fpgm", "prep"})
            add(tag, false);
    }
    // An incomplete face leaves m_face null, which gives a glyph count of 0 and the refusal below.
    if (complete) {
        // The builder's blob is an sfnt assembled from the added tables. The new face takes its
        // own reference to it, so it outlives the builder destroyed next.
        hb_blob_t *file = hb_face_reference_blob(builder);
        face->m_face = hb_face_create(file, 0);
        hb_blob_destroy(file);
    }
    hb_face_destroy(builder);
    face->m_glyphCount = face->m_face ? int(hb_face_get_glyph_count(face->m_face)) : 0;
    if (face->m_glyphCount <= 0) {
        if (reason)
            *reason = QStringLiteral("%1 cannot be read: its tables are incomplete.")
                          .arg(face->m_displayName);
        return nullptr;
    }

    // unitsPerEm is at head offset 18, floored at 16 so later scaling never divides by 0. The box
    // is xMin, yMin, xMax and yMax at offsets 36 to 42.
    face->m_unitsPerEm = std::max<int>(16, u16(head, 18));
    face->m_bbox = {s16(head, 36), s16(head, 38), s16(head, 40), s16(head, 42)};
    // These are the hhea ascender and descender at offsets 4 and 6.
    face->m_ascent = s16(hhea, 4);
    face->m_descent = s16(hhea, 6);
    const QByteArray os2 = font.fontTable("OS/2");
    // sCapHeight exists only from OS/2 version 2 on, at offset 88; an older or shorter table falls
    // back to the ascent.
    face->m_capHeight = (os2.size() >= 90 && u16(os2, 0) >= 2) ? s16(os2, 88) : face->m_ascent;
    const QByteArray post = font.fontTable("post");
    if (post.size() >= 8)
        face->m_italicAngle = double(qint32(u32(post, 4))) / 65536.0;
    // When the name table gives nothing, family and style are joined with '-' and cleaned, so
    // "Example Sans" and "Bold Italic" become ExampleSans-BoldItalic.
    face->m_name = nameFromTable(font.fontTable("name"));
    if (face->m_name.isEmpty())
        face->m_name =
            lettersAndDigits((font.familyName() + QLatin1Char('-') + font.styleName()).toLatin1());
    return face;
}

FontSubset::~FontSubset()
{
    hb_face_destroy(m_face);
}

QByteArray FontSubset::program(const std::vector<bool> &used) const
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return QByteArray();
    // Glyph numbers are kept: the pages name glyphs by their numbers in the
    // whole face, and a glyph left out keeps its number with no outline.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_set_t *glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0 is added whatever used says.
    hb_set_add(glyphs, 0);
    // Entries of used past the face's glyph count are ignored, and glyphs past the end of a
    // shorter used are left out.
    const size_t count = std::min(used.size(), size_t(m_glyphCount));
    for (size_t g = 0; g < count; ++g)
        if (used[g])
            hb_set_add(glyphs, hb_codepoint_t(g));
    hb_face_t *subset = hb_subset_or_fail(m_face, input);
    hb_subset_input_destroy(input);
    if (!subset)
        return QByteArray();
    // The subsetter drops a table it cannot read rather than fail: without
    // its outlines the program would draw nothing.
    const char *outlines = m_outlines == Outlines::Cff ? "CFF " : "loca";
    hb_blob_t *drawn = hb_face_reference_table(subset, hb_tag_from_string(outlines, 4));
    // A table missing from the subset comes back as an empty blob of length 0.
    const bool whole = hb_blob_get_length(drawn) > 0;
    hb_blob_destroy(drawn);
    if (!whole) {
        hb_face_destroy(subset);
        return QByteArray();
    }
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned int length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    // The bytes are copied out before the blob and the subset face are released.
    const QByteArray out(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return out;
}
