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

    // A name that hashes and compares without regard to letter case, sharing
    // the text of the section or key it stands for.
    // Hash of a name folded to one case: names equal without regard to case
    // hash alike.
    static size_t foldedHash(const QString &name, size_t seed);
    struct FoldedName
    {
        QString text;
        friend bool operator==(const FoldedName &a, const FoldedName &b)
        {
            return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const FoldedName &name, size_t seed = 0)
        {
            return foldedHash(name.text, seed);
        }
    };

private:
    // A position in the sections or in a section's entries; -1 while unset, so
    // that a lookup and an insertion take one hash.
    struct Position
    {
        int at = -1;
    };

    int sectionIndex(const QString &section) const;
    int entryIndex(int section, const QString &key) const;
    int appendSection(const QString &name);
    void appendEntry(int section, const QString &key, const QString &value);
    void clear();

    // The text read last. Names, keys and values read from it refer into it
    // rather than holding copies (a file may hold tens of thousands of
    // sections); what the document hands out is always a copy of its own.
    // Declared first, so that it outlives everything referring into it.
    QString source;

    // Erased sections stay in the list, marked, so that the positions held in
    // the indexes stay valid; they are left out of every answer and of the text.
    QList<Section> sections;
    QList<bool> erased;

    // Section name -> its position; (section position, key) -> the position of
    // the key's first entry in the section.
    QHash<FoldedName, Position> sectionAt;
    QHash<std::pair<int, FoldedName>, Position> firstEntryAt;
    int skipped = 0;
};
