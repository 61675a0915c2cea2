/*
 * Build font files in memory for the PDF tests. fontFile assembles an sfnt file from a map of
 * table tags to table bytes, and nameTable makes a name table from pairs of ID and text.
 * variableDejaVuSans copies an installed face's tables and adds a name and an fvar table. renamed
 * splits a font file into its tables, swaps the name table and reassembles them, while damaged
 * corrupts part of the CFF table in place. The results are byte arrays for
 * QFontDatabase::addApplicationFontFromData or for writing to disk.
 */
#include "testfaces.h"

#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QMap>
#include <QRawFont>

namespace {

// A font file of the given tables (tag to contents, in the order of their tags).
QByteArray fontFile(const QMap<QByteArray, QByteArray> &tables)
{
    // The table is zero-padded to a multiple of four bytes and summed as big-endian 32-bit words,
    // wrapping on overflow.
    auto checksum = [](const QByteArray &table) {
        QByteArray padded = table;
        padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
        quint32 sum = 0;
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += quint32(quint8(padded[i])) << 24 | quint32(quint8(padded[i + 1])) << 16 |
                   quint32(quint8(padded[i + 2])) << 8 | quint32(quint8(padded[i + 3]));
        return sum;
    };
    const quint16 count = quint16(tables.size());
    quint16 power = 1, exponent = 0;
    // power is the largest power of two not above the table count, and exponent is its log2. With
    // 18 tables, power is 16 and exponent is 4, so the header gets 256 and 288 - 256 = 32.
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    // OpenType with CFF outlines is told by its tag, TrueType by its version.
    out << quint32(tables.contains("CFF ") ? 0x4F54544F : 0x00010000) << count
        << quint16(power * 16) << exponent << quint16(count * 16 - power * 16);
    // Table data starts after the 12-byte header and one 16-byte record per table. QMap iterates
    // by tag, so the records come out sorted by tag bytes, and each offset advances by the table
    // size rounded up to four.
    quint32 offset = 12 + 16 * quint32(count);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out.writeRawData(it.key().constData(), 4);
        out << checksum(it.value()) << offset << quint32(it.value().size());
        offset += quint32(it.value().size() + 3) / 4 * 4;
    }
    for (const QByteArray &table : tables) {
        out.writeRawData(table.constData(), int(table.size()));
        // This padding matches the rounding of the offsets above.
        out.writeRawData("\0\0\0", int((4 - table.size() % 4) % 4));
    }
    return file;
}

// A name table of Windows Unicode names.
QByteArray nameTable(const QList<std::pair<quint16, QString>> &names)
{
    QByteArray records, strings;
    QDataStream r(&records, QIODevice::WriteOnly);
    // Each string is stored as UTF-16 big-endian. Its record holds the platform, encoding,
    // language, name ID, byte length and offset into the string area.
    for (const auto &[id, text] : names) {
        const qsizetype at = strings.size();
        for (const QChar c : text) {
            strings.append(char(c.unicode() >> 8));
            strings.append(char(c.unicode() & 0xff));
        }
        r << quint16(3) << quint16(1) << quint16(0x409) << id << quint16(strings.size() - at)
          << quint16(at);
    }
    QByteArray table;
    QDataStream t(&table, QIODevice::WriteOnly);
    // Format 0 header: the string area begins after the 6-byte header and the 12-byte records.
    t << quint16(0) << quint16(names.size()) << quint16(6 + records.size());
    return table + records + strings;
}

} // namespace

namespace TestFaces {

QByteArray variableDejaVuSans(const QString &family)
{
    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPointSize(11);
    const QRawFont source = QRawFont::fromFont(dejaVu);
    QMap<QByteArray, QByteArray> tables;
    // Only tables the installed face has are copied; an empty fontTable result is skipped.
    for (const char *tag : {"GDEF", "GPOS", "GSUB", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf",
                            "head", "hhea", "hmtx", "kern", "loca", "maxp", "post", "prep"}) {
        const QByteArray table = source.fontTable(tag);
        if (!table.isEmpty())
            tables.insert(tag, table);
    }
    // Name IDs 256 and 257 are the names the fvar table below uses for its axis and its bold
    // instance.
    tables.insert("name", nameTable({{1, family},
                                     {2, QStringLiteral("Regular")},
                                     {4, family + QStringLiteral(" Regular")},
                                     {6, QStringLiteral("QuilloryVariable-Regular")},
                                     {256, QStringLiteral("Weight")},
                                     {257, QStringLiteral("Bold")}}));
    QByteArray fvar;
    QDataStream v(&fvar, QIODevice::WriteOnly);
    // The header declares one 20-byte axis record at offset 16 and two 8-byte instance records.
    // The axis record holds a tag, a minimum, default and maximum in 16.16 fixed point, flags and
    // a name ID. Each instance record holds a name ID, flags and one coordinate.
    v << quint16(1) << quint16(0) << quint16(16) << quint16(2) << quint16(1) << quint16(20)
      << quint16(2) << quint16(8);
    v.writeRawData("wght", 4);
    v << quint32(400 << 16) << quint32(400 << 16) << quint32(700 << 16) << quint16(0)
      << quint16(256);
    v << quint16(2) << quint16(0) << quint32(400 << 16);
    v << quint16(257) << quint16(0) << quint32(700 << 16);
    tables.insert("fvar", fvar);
    return fontFile(tables);
}

QByteArray renamed(const QString &file, const QString &family, const QString &postScriptName)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray data = in.readAll();
    // Reads a big-endian word, or 0 past the end; together with mid's handling of out-of-range
    // offsets, a short file gives empty tables.
    auto u32 = [&data](qsizetype at) {
        return at + 4 <= data.size()
                   ? quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 |
                         quint32(quint8(data[at + 2])) << 8 | quint32(quint8(data[at + 3]))
                   : 0u;
    };
    QMap<QByteArray, QByteArray> tables;
    // The table count is the high half of the word at offset 4.
    const int count = int(u32(4) >> 16);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        const QByteArray tag = data.mid(record, 4);
        // The old name table is replaced below, and DSIG is dropped because its signature was made
        // over the original file.
        if (tag != "name" && tag != "DSIG")
            tables.insert(tag, data.mid(u32(record + 8), u32(record + 12)));
    }
    // No tables means the data held no usable font, so the result is empty, as for an unreadable
    // file.
    if (tables.isEmpty())
        return QByteArray();
    tables.insert("name", nameTable({{1, family},
                                     {2, QStringLiteral("Regular")},
                                     {4, family + QStringLiteral(" Regular")},
                                     {6, postScriptName}}));
    return fontFile(tables);
}

QByteArray damaged(const QByteArray &face)
{
    QByteArray out = face;
    const int count = int(quint8(out[4]) << 8 | quint8(out[5]));
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        // Only the CFF table is touched, so a face without one comes back unchanged.
        if (out.mid(record, 4) != "CFF ")
            continue;
        auto u32 = [&out](qsizetype at) {
            return quint32(quint8(out[at])) << 24 | quint32(quint8(out[at + 1])) << 16 |
                   quint32(quint8(out[at + 2])) << 8 | quint32(quint8(out[at + 3]));
        };
        // The top of the table (header, names, top dictionary) stays whole,
        // so the face loads; the glyph programs further on do not parse.
        const qsizetype at = u32(record + 8) + u32(record + 12) * 3 / 10;
        // At most 64 bytes are overwritten, stopping at the end of the data; the pattern is fixed,
        // so every run damages the face the same way.
        for (qsizetype b = 0; b < 64 && at + b < out.size(); ++b)
            out[at + b] = char(0xff ^ (b * 37));
    }
    return out;
}

} // namespace TestFaces
