#include "common/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Names compare without regard to letter case.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

void IniFile::clear()
{
    sections.clear();
    sectionAt.clear();
    firstEntryAt.clear();
    skipped = 0;
}

IniFile::Section &IniFile::appendSection(const QString &name)
{
    sectionAt.insert(folded(name), int(sections.size()));
    sections.append({name, {}});
    return sections.last();
}

void IniFile::appendEntry(int section, const QString &key, const QString &value)
{
    QList<Entry> &entries = sections[section].entries;
    const std::pair<int, QString> at{section, folded(key)};
    if (!firstEntryAt.contains(at))
        firstEntryAt.insert(at, int(entries.size()));
    entries.append({key, value});
}

int IniFile::entryIndex(int section, const QString &key) const
{
    return firstEntryAt.value({section, folded(key)}, -1);
}

bool IniFile::load(const QString &path, QString *error)
{
    clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Files written by the program are UTF-8; one edited by hand in another
    // editor may be Latin-1, which is read as such rather than refused.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    parse(text);
    return true;
}

void IniFile::parse(const QString &text)
{
    clear();
    int current = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            const QString name = close > 1 ? line.mid(1, close - 1).trimmed() : QString();
            if (name.isEmpty()) {
                ++skipped;
                current = -1;
                continue;
            }
            current = sectionAt.value(folded(name), -1);
            if (current < 0) {
                appendSection(name);
                current = int(sections.size()) - 1;
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (current < 0 || key.isEmpty()) {
            ++skipped;
            continue;
        }
        appendEntry(current, key, line.mid(eq + 1).trimmed());
    }
}

QString IniFile::toText() const
{
    QString out;
    for (const Section &s : sections) {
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(toText().toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

IniFile::Section *IniFile::find(const QString &section)
{
    const int at = sectionAt.value(folded(section), -1);
    return at < 0 ? nullptr : &sections[at];
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    return const_cast<IniFile *>(this)->find(section);
}

bool IniFile::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    names.reserve(sections.size());
    for (const Section &s : sections)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const int at = sectionAt.value(folded(section), -1);
    if (at < 0)
        return out;
    const QList<Entry> &entries = sections[at].entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (entryIndex(at, entries[i].key) == i)
            out << entries[i].key;
    }
    return out;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const int at = sectionAt.value(folded(section), -1);
    const int entry = at < 0 ? -1 : entryIndex(at, key);
    return entry < 0 ? fallback : sections[at].entries[entry].value;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const int at = sectionAt.value(folded(section), -1);
    return at >= 0 && entryIndex(at, key) >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    int at = sectionAt.value(folded(section), -1);
    if (at < 0) {
        appendSection(section);
        at = int(sections.size()) - 1;
    }
    const int entry = entryIndex(at, key);
    if (entry >= 0)
        sections[at].entries[entry].value = value;
    else
        appendEntry(at, key, value);
}

void IniFile::eraseSection(const QString &section)
{
    const int at = sectionAt.value(folded(section), -1);
    if (at < 0)
        return;
    sections.removeAt(at);
    reindex();
}

void IniFile::reindex()
{
    const QList<Section> kept = std::move(sections);
    const int skippedLines = skipped;
    clear();
    skipped = skippedLines;
    for (const Section &s : kept) {
        appendSection(s.name);
        for (const Entry &e : s.entries)
            appendEntry(int(sections.size()) - 1, e.key, e.value);
    }
}
