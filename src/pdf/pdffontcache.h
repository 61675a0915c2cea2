#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QRawFont;
class FontSubset;

// One face ready to embed: a compressed font program holding a set of glyphs
// and the face's metrics. Never changed once handed out.
struct PdfEmbeddedFont
{
    QByteArray name;         // subset tag and PostScript name, "ABCDEF+Name"
    QByteArray program;      // the TrueType or OpenType (CFF) program, deflated
    qsizetype programLength; // its size before compression
    std::vector<bool> glyphs;
    std::shared_ptr<const FontSubset> face;

    bool holds(quint32 glyph) const { return glyph < glyphs.size() && glyphs[glyph]; }
};

// The embedded fonts of the process, one per face. A face's program starts with
// the glyphs of the Latin-1 characters and grows when a document needs a glyph
// it lacks; until then every document reuses the same compressed program.
// Safe to use from several threads.
class PdfFontCache
{
public:
    static PdfFontCache &instance();

    // Null when the face cannot be embedded (see FontSubset::refusal) or its
    // tables cannot be subset; *reason then says why.
    std::shared_ptr<const PdfEmbeddedFont> font(const QRawFont &font, const QList<quint32> &glyphs,
                                                QString *reason = nullptr);
    // Forgets every face (the first document of a process starts from here).
    void clear();

private:
    struct Face
    {
        std::shared_ptr<const FontSubset> tables; // null: not embeddable
        std::shared_ptr<const PdfEmbeddedFont> current;
        QString refusal;
    };

    QMutex m_mutex;
    QHash<QByteArray, Face> m_faces;
};
