/*
 * Produces the bytes of a PDF file: zlib streams, numbers and hex codes in PDF syntax, and
 * ObjectWriter, which appends numbered objects to one buffer and records where each begins.
 * Callers reserve() numbers first so objects can refer to each other, then write each object with
 * write() or writeStream() in any order. finish() comes last: it appends the cross-reference table
 * built from the recorded offsets and a trailer naming the root and info objects.
 */
#include "pdf/pdfoutput.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <zlib.h>

namespace PdfOutput {

QByteArray deflate(const QByteArray &data, int level)
{
    // compressBound gives the worst-case output size, so a single compress2 call always has room.
    // size then holds the real length; any zlib error gives an empty array.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                  level) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

void appendNumber(QByteArray &out, double value)
{
    // PDF has no notation for NaN or infinity, so those are written as 0.
    if (!std::isfinite(value))
        value = 0;
    // Rounding to three decimals comes first: 2.0004 becomes 2 and is written by appendInt as "2".
    // The 1e15 bound keeps the qint64 cast in range.
    const double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) {
        appendInt(out, qint64(rounded));
        return;
    }
    char buffer[48];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
    char *end = result.ptr;
    // Trailing zeros and a bare point are trimmed: 1.5 comes out of to_chars as "1.500" and is
    // written as "1.5"; -0.25 gives "-0.25".
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    out.append(buffer, end - buffer);
}

void appendInt(QByteArray &out, qint64 value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendHex4(QByteArray &out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15],
                         digits[(value >> 4) & 15], digits[value & 15]};
    out.append(hex, 4);
}

QByteArray textString(const QString &text)
{
    QByteArray out("<FEFF");
    // Each UTF-16 code unit, including each half of a surrogate pair, becomes four digits after
    // the FEFF mark: "Hi" gives <FEFF00480069>.
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    out.append('>');
    return out;
}

ObjectWriter::ObjectWriter(const char *version)
{
    m_out.reserve(64 * 1024);
    m_out.append("%PDF-");
    m_out.append(version);
    // The binary comment tells transfer programs the file is not text.
    m_out.append("\n%\xE2\xE3\xCF\xD3\n");
    // Object 0 is the free-list head, so numbers handed out by reserve() start at 1.
    m_offsets.append(0);
}

int ObjectWriter::reserve()
{
    // -1 marks a number reserved but not yet written; begin() replaces it with the object's byte
    // offset.
    m_offsets.append(-1);
    return int(m_offsets.size() - 1);
}

void ObjectWriter::begin(int object)
{
    // The offset of the "n 0 obj" line is what the cross-reference entry for n points at.
    m_offsets[object] = m_out.size();
    appendInt(m_out, object);
    m_out.append(" 0 obj\n");
}

void ObjectWriter::write(int object, const QByteArray &body)
{
    begin(object);
    m_out.append(body);
    m_out.append("\nendobj\n");
}

void ObjectWriter::writeStream(int object, const QByteArray &entries, const QByteArray &data)
{
    begin(object);
    m_out.append("<<");
    m_out.append(entries);
    // /Length is the byte count of data exactly as passed, so compressed data must come already
    // compressed, with any /Filter given in entries.
    m_out.append(" /Length ");
    appendInt(m_out, data.size());
    m_out.append(">>\nstream\n");
    m_out.append(data);
    m_out.append("\nendstream\nendobj\n");
}

QByteArray ObjectWriter::finish(int root, int info)
{
    // startxref must name the byte where the table begins, so it is taken before the table is
    // appended.
    const qint64 xref = m_out.size();
    m_out.append("xref\n0 ");
    appendInt(m_out, m_offsets.size());
    // The table covers objects 0 to size−1; object 0 is the free entry with generation 65535.
    m_out.append("\n0000000000 65535 f \n");
    for (qsizetype i = 1; i < m_offsets.size(); ++i) {
        // Every reserved object is written before the file is finished.
        char entry[21] = "0000000000 00000 n \n";
        // An offset still at -1 would be written as 0.
        const qint64 offset = std::max<qint64>(m_offsets.at(i), 0);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, offset).ptr;
        const auto length = end - digits;
        // Digits are right-aligned in the ten-digit field: offset 1234 is copied to position 6,
        // giving "0000001234 00000 n \n", 20 bytes.
        std::copy(digits, end, entry + 10 - length);
        m_out.append(entry, 20);
    }
    m_out.append("trailer\n<< /Size ");
    appendInt(m_out, m_offsets.size());
    m_out.append(" /Root ");
    appendInt(m_out, root);
    m_out.append(" 0 R /Info ");
    appendInt(m_out, info);
    m_out.append(" 0 R >>\nstartxref\n");
    appendInt(m_out, xref);
    m_out.append("\n%%EOF\n");
    return m_out;
}

} // namespace PdfOutput
