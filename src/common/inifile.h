#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A small reader and writer of the plain INI form: "[Section]" lines and
// "key=value" lines, kept in file order. Section and key names may hold spaces
// and compare without regard to letter case. Lines that are neither (junk
// typed by hand) are skipped on reading; comment lines (";" or "#") and blank
// lines are dropped as well. Writing puts sections back in their order.
// Sections and keys are found through indexes, so reading, looking up and
// setting take time in proportion to the size of the file.
class IniFile
{
public:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    // Reads a file. A missing file gives an empty document and true; a file that
    // cannot be read gives false and a message.
    bool load(const QString &path, QString *error = nullptr);
    // Writes the document in one step (a half-written file never replaces the old one).
    bool save(const QString &path, QString *error = nullptr) const;

    void parse(const QString &text);
    QString toText() const;

    bool hasSection(const QString &section) const;
    QStringList sectionNames() const;
    // Keys of a section in file order (the first of duplicate keys only).
    QStringList keys(const QString &section) const;
    // The value of the first entry with that key, or the fallback.
    QString value(const QString &section, const QString &key,
                  const QString &fallback = QString()) const;
    bool contains(const QString &section, const QString &key) const;

    // Sets the first entry with that key, or appends one (and the section).
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes a section with all its entries.
    void eraseSection(const QString &section);

    int skippedLines() const { return skipped; }

private:
    Section *find(const QString &section);
    const Section *find(const QString &section) const;
    int entryIndex(int section, const QString &key) const;
    Section &appendSection(const QString &name);
    void appendEntry(int section, const QString &key, const QString &value);
    void clear();

    QList<Section> sections;
    void reindex();

    // Folded section name -> its position; (section position, folded key) ->
    // the position of the key's first entry in the section.
    QHash<QString, int> sectionAt;
    QHash<std::pair<int, QString>, int> firstEntryAt;
    int skipped = 0;
};
