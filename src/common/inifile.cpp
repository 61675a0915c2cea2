/*
 * Holds an INI document as sections of key/value entries in file order, plus hash maps from
 * case-folded names to a section's index and to each key's first entry in it. parse splits text
 * into lines and fills the lists through appendSection and appendEntry, whose names and values
 * point into the kept source text; strings handed out are copied first. Lookups ignore case and go
 * through the maps. Duplicates stay in the lists and are written by toText, but only the first is
 * read. eraseSection marks a section instead of removing it, so stored indices stay valid.
 */
#include "common/inifile.h"

#include "common/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVarLengthArray>

// Any two names equal without regard to case hash alike: the hash is taken of
// the case-folded text. Names are nearly always short ASCII, folded here into a
// buffer on the stack; others are folded into a copy.
size_t IniFile::foldedHash(const QString &name, size_t seed)
{
    QVarLengthArray<char16_t, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        // One non-ASCII character sends the whole name through full case folding. For ASCII both
        // ways give the same text, so Main and MAIN both hash as main.
        if (u >= 0x80)
            return qHash(name.toCaseFolded(), seed);
        folded[i] = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    }
    return qHash(QStringView(folded.data(), folded.size()), seed);
}

namespace {

// A string referring into the source text, with no copy of its own.
QString inSource(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

// A copy that owns its text, for what leaves the document.
QString ownCopy(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace

void IniFile::clear()
{
    // skipped counts the lines parse could not use. source is emptied after the lists, whose
    // parsed strings point into it.
    sections.clear();
    erased.clear();
    sectionAt.clear();
    firstEntryAt.clear();
    skipped = 0;
    source.clear();
}

int IniFile::sectionIndex(const QString &section) const
{
    // A name never added yields a default Position; a negative at means not found.
    return sectionAt.value(FoldedName{section}).at;
}

int IniFile::appendSection(const QString &name)
{
    // A new name inserts a default Position. Names equal without regard to case share one section
    // and keep the first spelling: [Main] then [MAIN] both give index 0.
    Position &position = sectionAt[FoldedName{name}];
    if (position.at < 0) {
        position.at = int(sections.size());
        sections.append({name, {}});
        erased.append(false);
    }
    return position.at;
}

void IniFile::appendEntry(int section, const QString &key, const QString &value)
{
    QList<Entry> &entries = sections[section].entries;
    // Only a key's first occurrence is mapped. a=1 then A=2 are kept as entries 0 and 1, but
    // lookups find entry 0.
    Position &first = firstEntryAt[{section, FoldedName{key}}];
    if (first.at < 0)
        first.at = int(entries.size());
    entries.append({key, value});
}

int IniFile::entryIndex(int section, const QString &key) const
{
    return firstEntryAt.value({section, FoldedName{key}}).at;
}

bool IniFile::load(const QString &path, QString *error)
{
    clear();
    QFile file(path);
    // A missing file is no error; the document stays empty.
    if (!QFileInfo::exists(path))
        return true;
    if (!RegularFile::openForReading(file, error))
        return false;
    const QByteArray bytes = file.readAll();
    // Files written by the program are UTF-8; one edited by hand in another
    // editor may be Latin-1, which is read as such rather than refused.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid sequence makes the whole file Latin-1, not just that line.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    parse(text);
    return true;
}

void IniFile::parse(const QString &text)
{
    clear();
    // The kept source backs every parsed string. The count of '[' bounds the number of sections.
    source = text;
    sections.reserve(source.count(QLatin1Char('[')));
    erased.reserve(sections.capacity());
    int current = -1;
    const QStringView all(source);
    qsizetype from = 0;
    // With <= the last line is read even without a newline. Text ending in a newline adds one
    // empty line, which is skipped. trimmed also drops the \r of CRLF endings.
    while (from <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(from, end - from).trimmed();
        from = end + 1;
        // A byte-order mark is dropped from the line before it is read.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.sliced(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // close > 1 needs at least one character between the brackets. [], [ ] and a missing ]
            // are skipped, and current = -1 then skips entries up to the next valid section. Text
            // after ] is ignored.
            const QStringView name =
                close > 1 ? line.sliced(1, close - 1).trimmed() : QStringView();
            if (name.isEmpty()) {
                ++skipped;
                current = -1;
                continue;
            }
            current = appendSection(inSource(name));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 needs a key before the first '='. The value is all that follows, so a = b=c gives
        // key a and value b=c. Lines without '=' and entries before any section are skipped.
        const QStringView key = eq > 0 ? line.first(eq).trimmed() : QStringView();
        if (current < 0 || key.isEmpty()) {
            ++skipped;
            continue;
        }
        appendEntry(current, inSource(key), inSource(line.sliced(eq + 1).trimmed()));
    }
}

QString IniFile::toText() const
{
    QString out;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (erased.at(i))
            continue;
        const Section &s = sections.at(i);
        // Sections are separated by a blank line. Comments and skipped lines are not written back;
        // duplicate entries are.
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Entry &e : s.entries)
            out += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
    }
    return out;
}

bool IniFile::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // Text mode writes the platform's line ends. QSaveFile writes a temporary file and replaces
    // path only on commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(toText().toUtf8());
    // A write held in the buffer fails only when flushed, which commit()
    // would not notice: a full disk would leave a cut-off file.
    if (!file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool IniFile::hasSection(const QString &section) const
{
    return sectionIndex(section) >= 0;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    names.reserve(sections.size());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (!erased.at(i))
            names << ownCopy(sections.at(i).name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const int at = sectionIndex(section);
    if (at < 0)
        return out;
    const QList<Entry> &entries = sections[at].entries;
    for (int i = 0; i < entries.size(); ++i) {
        // Only each key's first occurrence is listed, in file order.
        if (entryIndex(at, entries[i].key) == i)
            out << ownCopy(entries[i].key);
    }
    return out;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const int at = sectionIndex(section);
    const int entry = at < 0 ? -1 : entryIndex(at, key);
    // Returns the first occurrence's value, or fallback when the section or key is absent.
    return entry < 0 ? fallback : ownCopy(sections[at].entries[entry].value);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int at = sectionIndex(section);
    return at >= 0 && entryIndex(at, key) >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A missing section is added at the end. An existing key changes in place; a new key is
    // appended last.
    const int at = appendSection(section);
    const int entry = entryIndex(at, key);
    if (entry >= 0)
        sections[at].entries[entry].value = value;
    else
        appendEntry(at, key, value);
}

void IniFile::eraseSection(const QString &section)
{
    const int at = sectionIndex(section);
    if (at < 0)
        return;
    // A duplicate key is unmapped twice, to no effect. The section's slot stays, so other indices
    // hold. A later setValue for this name appends a new section.
    for (const Entry &e : std::as_const(sections[at].entries))
        firstEntryAt.remove({at, FoldedName{e.key}});
    sectionAt.remove(FoldedName{section});
    sections[at].entries.clear();
    erased[at] = true;
}
