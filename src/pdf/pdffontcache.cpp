/*
 * Keeps one entry per face for the whole process, guarded by a mutex. Each entry holds the
 * FontSubset, loaded once (or its refusal, remembered), and the latest embedded program. font
 * returns that program when it already holds every glyph asked for. Otherwise it cuts a new
 * program from the old glyphs plus the new ones, makes it current and returns it. Programs already
 * handed out are shared pointers and stay valid after being replaced.
 */
#include "pdf/pdffontcache.h"

#include "pdf/fontsubset.h"
#include "pdf/pdfoutput.h"

#include <QCryptographicHash>
#include <QRawFont>

namespace {

// Family, style and the face's own header (its checksum and dates) tell faces
// apart whatever size they are used at.
QByteArray faceKey(const QRawFont &font)
{
    QByteArray key = font.familyName().toUtf8();
    key += '\n';
    key += font.styleName().toUtf8();
    key += '\n';
    // The first 36 bytes of head hold version, revision, checksum adjustment, magic, flags, units
    // per em and the creation and modification dates. The QRawFont's size is not part of the key,
    // so every size of a face shares one entry.
    key += font.fontTable("head").left(36).toHex();
    return key;
}

QString seedCharacters()
{
    QString text;
    // The seed is 95 printable ASCII characters, 96 from 0xa0 to 0xff and nine more code points:
    // 200 in all.
    for (char16_t c = 0x20; c < 0x7f; ++c)
        text.append(QChar(c));
    for (char16_t c = 0xa0; c <= 0xff; ++c)
        text.append(QChar(c));
    text.append(QStringView(u"\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u20ac"));
    return text;
}

QByteArray subsetTag(const std::vector<bool> &glyphs)
{
    // Glyphs are packed eight to a byte, lowest bit first, so glyph 10 sets bit 2 of byte 1; the
    // same glyph set always gives the same six-letter tag.
    QByteArray bits((qsizetype(glyphs.size()) + 7) / 8, '\0');
    for (size_t g = 0; g < glyphs.size(); ++g)
        if (glyphs[g])
            bits[qsizetype(g / 8)] = char(bits[qsizetype(g / 8)] | (1 << (g % 8)));
    const QByteArray digest = QCryptographicHash::hash(bits, QCryptographicHash::Md5);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + quint8(digest[i]) % 26));
    return tag;
}

} // namespace

PdfFontCache &PdfFontCache::instance()
{
    static PdfFontCache cache;
    return cache;
}

std::shared_ptr<const PdfEmbeddedFont>
PdfFontCache::font(const QRawFont &font, const QList<quint32> &glyphs, QString *reason)
{
    const QByteArray key = faceKey(font);
    QMutexLocker lock(&m_mutex);
    auto found = m_faces.find(key);
    if (found == m_faces.end()) {
        Face face;
        face.tables = FontSubset::load(font, &face.refusal);
        // A refused face is stored as well, so later calls return its refusal without loading it
        // again.
        found = m_faces.insert(key, face);
    }
    Face &face = *found;
    if (!face.tables) {
        if (reason)
            *reason = face.refusal;
        return nullptr;
    }
    if (face.current) {
        bool missing = false;
        for (const quint32 g : glyphs)
            missing = missing || !face.current->holds(g);
        if (!missing)
            return face.current;
    }

    // A new program keeps every glyph of the current one, so a face's glyph set only grows. The
    // seed characters are added only to the first program.
    std::vector<bool> wanted = face.current ? face.current->glyphs : std::vector<bool>();
    wanted.resize(size_t(face.tables->glyphCount()), false);
    if (!face.current)
        for (const quint32 g : font.glyphIndexesForString(seedCharacters()))
            if (g < wanted.size())
                wanted[g] = true;
    for (const quint32 g : glyphs)
        if (g < wanted.size())
            wanted[g] = true;
    wanted[0] = true;

    const QByteArray program = face.tables->program(wanted);
    if (program.isEmpty()) {
        // Damaged tables: the face is left to another writer from now on.
        face.refusal = QStringLiteral("%1 cannot be subset: its tables are damaged.")
                           .arg(face.tables->displayName());
        face.tables.reset();
        face.current.reset();
        if (reason)
            *reason = face.refusal;
        return nullptr;
    }
    auto embedded = std::make_shared<PdfEmbeddedFont>();
    embedded->program = PdfOutput::deflate(program, 9);
    embedded->programLength = program.size();
    embedded->name = subsetTag(wanted) + '+' + face.tables->postScriptName();
    embedded->glyphs = std::move(wanted);
    embedded->face = face.tables;
    face.current = embedded;
    return embedded;
}

void PdfFontCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_faces.clear();
}
