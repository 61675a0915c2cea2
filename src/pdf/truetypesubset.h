#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class QRawFont;

// A TrueType face read from its tables, cut down to a set of glyphs. Glyph
// numbers stay as they are: the glyph data of unused glyphs is left empty and
// the index of glyph locations is written again, so text can name glyphs by
// their numbers in the whole face.
class TrueTypeSubset
{
public:
    // False when the face has no TrueType outlines (no 'glyf' table), has
    // variation axes ('fvar') or its tables cannot be read.
    bool load(const QRawFont &font);

    int glyphCount() const { return m_glyphCount; }
    int unitsPerEm() const { return m_unitsPerEm; }
    // Advance width of a glyph in font units.
    int advance(quint32 glyph) const;
    // Box of all glyphs, ascent, descent and capital height in font units.
    QList<int> boundingBox() const { return m_bbox; }
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int capHeight() const { return m_capHeight; }
    double italicAngle() const { return m_italicAngle; }
    // The face's PostScript name, letters and digits only.
    QByteArray postScriptName() const { return m_name; }

    // Adds the glyphs that composite glyphs among the marked ones are built
    // from. used has one entry per glyph.
    void closeOverComponents(std::vector<bool> &used) const;
    // A font program holding the marked glyphs (glyph 0 always).
    QByteArray program(const std::vector<bool> &used) const;

private:
    QByteArray glyphData(quint32 glyph) const;

    QHash<quint32, QByteArray> m_tables;
    std::vector<quint32> m_loca; // glyphCount + 1 offsets into 'glyf'
    std::vector<quint16> m_advances;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    QList<int> m_bbox;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    double m_italicAngle = 0;
    QByteArray m_name;
};
