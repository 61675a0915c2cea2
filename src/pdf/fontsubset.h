#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QRawFont;
struct hb_face_t;

// A face read from its tables and cut down to a set of glyphs by HarfBuzz's
// subsetter. Glyph numbers stay as they are in the whole face, so text can
// name glyphs by the numbers the painter gives. Faces with TrueType outlines
// and OpenType faces with CFF outlines are read; the program handed out keeps
// only the tables a PDF reader draws with.
class FontSubset
{
public:
    enum class Outlines
    {
        TrueType,
        Cff
    };

    // Why the face cannot be embedded as it is drawn, or empty when it can:
    // a face that cannot be read, one without TrueType or CFF outlines, or a
    // variable face (its tables hold the default instance only, so its bold
    // would print as the regular, with the regular's widths).
    static QString refusal(const QRawFont &font);
    // Null when the face cannot be embedded; *reason then says why.
    static std::shared_ptr<const FontSubset> load(const QRawFont &font, QString *reason);

    FontSubset(const FontSubset &) = delete;
    FontSubset &operator=(const FontSubset &) = delete;
    ~FontSubset();

    Outlines outlines() const { return m_outlines; }
    int glyphCount() const { return m_glyphCount; }
    int unitsPerEm() const { return m_unitsPerEm; }
    // Box of all glyphs, ascent, descent and capital height in font units.
    QList<int> boundingBox() const { return m_bbox; }
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int capHeight() const { return m_capHeight; }
    double italicAngle() const { return m_italicAngle; }
    // The face's PostScript name, letters and digits only.
    QByteArray postScriptName() const { return m_name; }
    // The family and style, for messages.
    QString displayName() const { return m_displayName; }

    // A font program holding the marked glyphs, glyph 0 and the glyphs
    // composite glyphs among them are built from. used has one entry per
    // glyph. Empty when the subsetter refuses the face's tables.
    QByteArray program(const std::vector<bool> &used) const;

private:
    FontSubset() = default;

    hb_face_t *m_face = nullptr;
    Outlines m_outlines = Outlines::TrueType;
    int m_glyphCount = 0;
    int m_unitsPerEm = 1000;
    QList<int> m_bbox;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    double m_italicAngle = 0;
    QByteArray m_name;
    QString m_displayName;
};
