#pragma once

#include <QByteArray>
#include <QList>

// The low-level pieces of a PDF file: compressed streams, numbers as PDF
// writes them, and numbered objects with the cross-reference table.
namespace PdfOutput {

// A zlib stream (what /FlateDecode reads) of the data at the given level (1-9).
QByteArray deflate(const QByteArray &data, int level);

// Appends a number with at most three decimals and no exponent.
void appendNumber(QByteArray &out, double value);
void appendInt(QByteArray &out, qint64 value);
// Appends a glyph or character code as four hex digits.
void appendHex4(QByteArray &out, quint32 value);
// A text string in UTF-16 with its byte order mark, as a hex string.
QByteArray textString(const QString &text);

// The file's objects in order. Object numbers are handed out first so that
// objects can refer to each other before they are written.
class ObjectWriter
{
public:
    // The header names the version of the format the file needs.
    explicit ObjectWriter(const char *version = "1.4");
    int reserve();
    // "n 0 obj" ... "endobj" around the given body.
    void write(int object, const QByteArray &body);
    // A stream object: the dictionary entries besides /Length, then the data.
    void writeStream(int object, const QByteArray &entries, const QByteArray &data);
    // The cross-reference table and the trailer; the whole file.
    QByteArray finish(int root, int info);

private:
    void begin(int object);

    QByteArray m_out;
    QList<qint64> m_offsets; // by object number; 0 is the free list head
};

} // namespace PdfOutput
