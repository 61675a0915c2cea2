/*
 * Reads a TrueType face's tables through QRawFont and writes a reduced font program holding only
 * the glyphs a document uses. load() must come first: it keeps the tables a PDF font program
 * needs, reads metrics, the glyph location index and the PostScript name, and refuses variable
 * faces or faces missing a required table. closeOverComponents() adds to a used-glyph set every
 * glyph a composite glyph is built from. program() then writes a font in which unused glyphs are
 * empty and their metrics zeroed, with every glyph keeping its number.
 */
#include "pdf/truetypesubset.h"

#include <QRawFont>

#include <algorithm>

namespace {

quint32 tag(const char *t)
{
    // Packs four characters big-endian, the form a font's table directory stores tags in.
    return (quint32(quint8(t[0])) << 24) | (quint32(quint8(t[1])) << 16) |
           (quint32(quint8(t[2])) << 8) | quint32(quint8(t[3]));
}

quint16 u16(const QByteArray &data, qsizetype at)
{
    // A read that is out of range gives 0, so a truncated table yields zeros instead of bytes past
    // its end.
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
}

qint16 s16(const QByteArray &data, qsizetype at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}

void put16(QByteArray &data, qsizetype at, quint16 value)
{
    data[at] = char(value >> 8);
    data[at + 1] = char(value & 0xff);
}

void append16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value >> 16));
    append16(out, quint16(value & 0xffff));
}

quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    // The sum of big-endian 32-bit words wraps modulo 2^32; a short final word is padded with
    // zeros.
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word = (word << 8) | (i + b < table.size() ? quint8(table[i + b]) : 0u);
        sum += word;
    }
    return sum;
}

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
    // The record count is at byte 2 and the string storage offset at byte 4; 12-byte records start
    // at byte 6.
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const int platform = u16(name, record);
        const int id = u16(name, record + 6);
        const int length = u16(name, record + 8);
        const qsizetype offset = strings + u16(name, record + 10);
        if (id != 6 || offset + length > name.size())
            continue;
        QByteArray text;
        // Unicode and Windows strings are UTF-16 big-endian, of which only the low 7 bits of each
        // unit are kept; Mac strings are single bytes.
        if (platform == 3 || platform == 0) {
            for (int c = 0; c + 1 < length; c += 2)
                text.append(char(u16(name, offset + c) & 0x7f));
        } else if (platform == 1) {
            text = name.mid(offset, length);
        }
        text = lettersAndDigits(text);
        // The first record whose filtered text is not empty is returned.
        if (!text.isEmpty())
            return text;
    }
    return QByteArray();
}

} // namespace

bool TrueTypeSubset::load(const QRawFont &font)
{
    static const char *const wanted[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf",
                                         "cvt ", "fpgm", "prep", "OS/2", "post", "name"};
    for (const char *name : wanted) {
        const QByteArray table = font.fontTable(name);
        if (!table.isEmpty())
            m_tables.insert(tag(name), table);
    }
    for (const quint32 required :
         {tag("head"), tag("hhea"), tag("hmtx"), tag("maxp"), tag("loca"), tag("glyf")})
        if (!m_tables.contains(required))
            return false;
    // A variable face: its outlines are those of one instance only.
    if (!font.fontTable("fvar").isEmpty())
        return false;
    const QByteArray head = m_tables.value(tag("head"));
    const QByteArray hhea = m_tables.value(tag("hhea"));
    const QByteArray hmtx = m_tables.value(tag("hmtx"));
    const QByteArray loca = m_tables.value(tag("loca"));
    if (head.size() < 54 || hhea.size() < 36)
        return false;
    // unitsPerEm is read at byte 18 and raised to at least 16; the bounding box follows at bytes
    // 36 to 42.
    m_unitsPerEm = std::max<int>(16, u16(head, 18));
    m_bbox = {s16(head, 36), s16(head, 38), s16(head, 40), s16(head, 42)};
    m_glyphCount = u16(m_tables.value(tag("maxp")), 4);
    // With indexToLocFormat 1, loca holds 32-bit offsets. Otherwise it holds 16-bit offsets stored
    // halved, hence the doubling below.
    const bool longOffsets = s16(head, 50) == 1;
    // loca needs numGlyphs + 1 entries: 100 glyphs in the short form need 202 bytes.
    if (loca.size() < (m_glyphCount + 1) * (longOffsets ? 4 : 2))
        return false;
    m_loca.resize(size_t(m_glyphCount) + 1);
    for (int i = 0; i <= m_glyphCount; ++i)
        m_loca[size_t(i)] =
            longOffsets ? u32(loca, qsizetype(i) * 4) : 2u * u16(loca, qsizetype(i) * 2);
    // hmtx holds numberOfHMetrics full 4-byte records; later glyphs reuse the last record's
    // advance. Example: with 3 records, glyph 7 reads its advance at byte 8.
    const int metrics = std::max(1, int(u16(hhea, 34)));
    m_advances.resize(size_t(m_glyphCount));
    for (int i = 0; i < m_glyphCount; ++i)
        m_advances[size_t(i)] = u16(hmtx, qsizetype(std::min(i, metrics - 1)) * 4);
    m_ascent = s16(hhea, 4);
    m_descent = s16(hhea, 6);
    const QByteArray os2 = m_tables.value(tag("OS/2"));
    // Only OS/2 version 2 and later carry sCapHeight, at byte 88; otherwise the ascent is used.
    m_capHeight = (os2.size() >= 90 && u16(os2, 0) >= 2) ? s16(os2, 88) : m_ascent;
    const QByteArray post = m_tables.value(tag("post"));
    if (post.size() >= 8)
        m_italicAngle = double(qint32(u32(post, 4))) / 65536.0;
    m_name = nameFromTable(m_tables.value(tag("name")));
    // Without a usable PostScript name, family and style are joined with a hyphen and filtered the
    // same way.
    if (m_name.isEmpty())
        m_name =
            lettersAndDigits((font.familyName() + QLatin1Char('-') + font.styleName()).toLatin1());
    // Only the tables a PDF font program needs are written out.
    m_tables.remove(tag("OS/2"));
    m_tables.remove(tag("post"));
    m_tables.remove(tag("name"));
    return true;
}

int TrueTypeSubset::advance(quint32 glyph) const
{
    return glyph < m_advances.size() ? m_advances[glyph] : 0;
}

QByteArray TrueTypeSubset::glyphData(quint32 glyph) const
{
    if (glyph >= quint32(m_glyphCount))
        return QByteArray();
    const quint32 start = m_loca[glyph];
    const quint32 end = m_loca[glyph + 1];
    const QByteArray &glyf = m_tables[tag("glyf")];
    // A glyph with no outline has equal offsets and gives empty data. Otherwise the bytes point
    // into the glyf table held by the subset without being copied.
    if (end <= start || end > quint32(glyf.size()))
        return QByteArray();
    return QByteArray::fromRawData(glyf.constData() + start, qsizetype(end - start));
}

void TrueTypeSubset::closeOverComponents(std::vector<bool> &used) const
{
    // Glyph indexes past the face's glyph count are dropped from the set.
    used.resize(size_t(m_glyphCount), false);
    std::vector<quint32> pending;
    for (quint32 g = 0; g < used.size(); ++g)
        if (used[g])
            pending.push_back(g);
    while (!pending.empty()) {
        const QByteArray data = glyphData(pending.back());
        pending.pop_back();
        // A negative contour count marks a composite glyph, whose component records follow the
        // 10-byte glyph header.
        if (data.size() < 10 || s16(data, 0) >= 0)
            continue; // empty or a simple glyph
        qsizetype at = 10;
        for (;;) {
            const quint16 flags = u16(data, at);
            const quint16 component = u16(data, at + 2);
            // A component already marked is not queued again, so shared components are read once
            // and the loop ends.
            if (component < used.size() && !used[component]) {
                used[component] = true;
                pending.push_back(component);
            }
            // Each record holds flags and a glyph index, then two arguments of 2 bytes each if
            // flag 0x0001 is set or 1 byte each otherwise. Then comes one 2-byte scale (0x0008),
            // two (0x0040) or four (0x0080).
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            // Flag 0x0020 says another component follows; the loop also stops at the end of the
            // data.
            if (!(flags & 0x0020) || at >= data.size())
                break;
        }
    }
}

QByteArray TrueTypeSubset::program(const std::vector<bool> &used) const
{
    QByteArray glyf;
    QByteArray loca;
    loca.reserve((m_glyphCount + 1) * 4);
    QByteArray hmtx = m_tables.value(tag("hmtx"));
    const int metrics = std::max(1, int(u16(m_tables.value(tag("hhea")), 34)));
    for (int g = 0; g < m_glyphCount; ++g) {
        // loca is always written with 32-bit offsets, which is why head's location format is set
        // to 1 below.
        append32(loca, quint32(glyf.size()));
        // Glyph 0, the glyph shown for missing characters, is always kept.
        if (g == 0 || (size_t(g) < used.size() && used[size_t(g)])) {
            glyf.append(glyphData(quint32(g)));
            // Each glyph is padded to a multiple of 4 bytes, so every offset stays aligned.
            while (glyf.size() % 4)
                glyf.append('\0');
        } else {
            // Unused metrics are cleared too: they compress to almost nothing.
            const qsizetype at = g < metrics ? qsizetype(g) * 4 : metrics * 4 + (g - metrics) * 2;
            const int length = g < metrics ? 4 : 2;
            if (at + length <= hmtx.size())
                std::fill(hmtx.begin() + at, hmtx.begin() + at + length, '\0');
        }
    }
    append32(loca, quint32(glyf.size()));

    QHash<quint32, QByteArray> tables = m_tables;
    QByteArray head = tables.value(tag("head"));
    std::fill(head.begin() + 8, head.begin() + 12, '\0'); // checkSumAdjustment
    put16(head, 50, 1);                                   // long glyph locations
    tables.insert(tag("head"), head);
    tables.insert(tag("hmtx"), hmtx);
    tables.insert(tag("loca"), loca);
    tables.insert(tag("glyf"), glyf);

    QList<quint32> tags = tables.keys();
    // The table directory lists tags in ascending order.
    std::sort(tags.begin(), tags.end());
    const int count = int(tags.size());
    int power = 1;
    int log2 = 0;
    // Binary search fields: with 9 tables, power is 8 and log2 is 3, giving a searchRange of 128
    // and a rangeShift of 16.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, quint16(count));
    append16(out, quint16(power * 16));
    append16(out, quint16(log2));
    append16(out, quint16(count * 16 - power * 16));
    // Tables start after the 12-byte header and one 16-byte directory entry per table; each offset
    // then advances by the table's size rounded up to 4.
    quint32 offset = quint32(12 + count * 16);
    for (const quint32 t : tags) {
        const QByteArray &table = tables[t];
        append32(out, t);
        append32(out, checksum(table));
        append32(out, offset);
        append32(out, quint32(table.size()));
        offset += quint32((table.size() + 3) & ~3);
    }
    for (const quint32 t : tags) {
        out.append(tables[t]);
        while (out.size() % 4)
            out.append('\0');
    }
    // The checksum of the whole file is taken with head's adjustment field still zero. The result
    // goes into that field, located through head's directory entry, whose offset field is at byte
    // 8.
    const quint32 adjustment = 0xB1B0AFBAu - checksum(out);
    const qsizetype headAt = 12 + tags.indexOf(tag("head")) * 16;
    const qsizetype headOffset = qsizetype(u32(out, headAt + 8));
    put16(out, headOffset + 8, quint16(adjustment >> 16));
    put16(out, headOffset + 10, quint16(adjustment & 0xffff));
    return out;
}
