/*
 * Reads and writes two files: the palette file and the colour list file. The palette file is INI
 * text holding a template setting, shown names for built-in identifiers and the custom colours.
 * The colour list file holds one signed decimal colour per line. Both paths use the executable's
 * base name in the given directory. read normalises and filters what it finds and counts each
 * rejected entry in skippedEntries. write loads the file first and replaces only the names
 * section, the custom-colour section and the template key.
 */
#include "palette/palettefile.h"

#include "common/inifile.h"
#include "common/regularfile.h"
#include "palette/colornames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace PaletteFile {

namespace {

const QString SettingsSection = QStringLiteral("Settings");
const QString TemplateKey = QStringLiteral("Custom Template");
const QString NamesSection = QStringLiteral("Color Names");
const QString CustomSection = QStringLiteral("Custom Colors");

// Example: an executable named editor and an empty directory give <current dir>/editor.ini. A
// fixed base name is used when the program path yields none.
QString besideProgram(const QString &directory, const QString &extension)
{
    const QString dir = directory.isEmpty() ? QDir::currentPath() : directory;
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("quillory");
    return QDir(dir).filePath(base + extension);
}

} // namespace

QString palettePath(const QString &directory)
{
    return besideProgram(directory, QStringLiteral(".ini"));
}

QString colorListPath(const QString &directory)
{
    return besideProgram(directory, QStringLiteral(".col"));
}

bool read(const QString &path, Contents *out, QString *error)
{
    *out = Contents();
    // A missing file reads as success, with exists left false.
    if (!QFileInfo::exists(path))
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    out->exists = true;
    out->skippedEntries = ini.skippedLines();
    if (ini.contains(SettingsSection, TemplateKey)) {
        out->hasTemplate = true;
        out->customTemplate = ini.value(SettingsSection, TemplateKey);
    }
    for (const QString &ident : ini.keys(NamesSection)) {
        const QString name = ini.value(NamesSection, ident);
        bool known = false;
        for (const NamedColor &c : ColorNames::builtIn()) {
            if (c.ident.compare(ident, Qt::CaseInsensitive) == 0) {
                // Stores the table's spelling of the identifier, so "CLBTNFACE" in the file comes
                // back as "clBtnFace".
                out->colorNames.append({c.ident, name});
                known = true;
                break;
            }
        }
        if (!known)
            ++out->skippedEntries;
    }
    QSet<ColorRef> seen;
    for (const QString &key : ini.keys(CustomSection)) {
        std::optional<ColorRef> c = Colors::stringToColor(key);
        // Falls back to the built-in names so the extra colours, which colour text has no
        // identifier for, still read; for example "clMoneyGreen".
        if (!c)
            c = ColorNames::valueOf(key);
        if (!c) {
            ++out->skippedEntries;
            continue;
        }
        // Duplicates are dropped and the first position is kept. This includes the same colour
        // written in two forms.
        if (!seen.contains(*c)) {
            seen.insert(*c);
            out->customColors.append(*c);
        }
    }
    return true;
}

bool write(const QString &path, const QString &customTemplate,
           const QList<QPair<QString, QString>> &colorNames, const QList<ColorRef> &customColors,
           QString *error)
{
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    ini.eraseSection(CustomSection);
    for (ColorRef c : customColors)
        ini.setValue(CustomSection, Colors::colorToString(c), QString());
    ini.setValue(SettingsSection, TemplateKey, customTemplate);
    ini.eraseSection(NamesSection);
    for (const auto &pair : colorNames)
        ini.setValue(NamesSection, pair.first, pair.second);
    return ini.save(path, error);
}

QString customColorName(const QString &customTemplate, int number)
{
    if (customTemplate.isEmpty())
        return QString();
    QString name = customTemplate;
    // Replaces every "%d": "Custom %d" with 3 gives "Custom 3". An empty template gives an empty
    // name.
    name.replace(QLatin1String("%d"), QString::number(number));
    return name;
}

bool writeColorList(const QString &path, const QList<ColorRef> &colors, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old list intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (ColorRef c : colors)
        file.write(QByteArray::number(Colors::toSigned(c)) + '\n');
    if (!file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readColorList(const QString &path, QList<ColorRef> *colors, QString *error)
{
    colors->clear();
    QFile file(path);
    if (!RegularFile::openForReading(file, error))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const qlonglong value = line.toLongLong(&ok);
        const bool inRange = ok && value >= qlonglong(INT32_MIN) && value <= qlonglong(UINT32_MAX);
        // Unreadable or out-of-range lines become black rather than being dropped, so each
        // non-blank line keeps its position in the list.
        colors->append(inRange ? Colors::fromSigned(value) : Colors::Black);
    }
    return true;
}

} // namespace PaletteFile
