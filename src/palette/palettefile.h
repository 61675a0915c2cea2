#pragma once

#include "palette/colortext.h"

#include <QList>
#include <QPair>
#include <QString>

// The colour palette kept beside the program: the palette file (INI form, the
// program's base name + ".ini") with the template for naming new custom
// colours, the shown names of the built-in colours and the custom colours; and
// the colour list file (base name + ".col"), one decimal colour value a line.

namespace PaletteFile {

inline const QString DefaultTemplate = QStringLiteral("Custom Color %d");

// Paths in the start directory (the current directory unless one is given),
// named after the program file.
QString palettePath(const QString &directory = QString());
QString colorListPath(const QString &directory = QString());

struct Contents
{
    bool exists = false;
    bool hasTemplate = false;
    QString customTemplate;
    QList<QPair<QString, QString>> colorNames; // identifier, shown name; known identifiers only
    QList<ColorRef> customColors;              // in file order, no duplicates
    int skippedEntries = 0; // junk lines, unknown identifiers, unreadable colours
};

// Reads the palette file. A missing file gives exists == false and true.
bool read(const QString &path, Contents *out, QString *error = nullptr);

// Rewrites the three sections of the palette file, keeping any other section
// of an existing file. Custom colours are written as colour text.
bool write(const QString &path, const QString &customTemplate,
           const QList<QPair<QString, QString>> &colorNames, const QList<ColorRef> &customColors,
           QString *error = nullptr);

// The name a new custom colour gets: the template with %d replaced by the
// number given; empty when the template is empty.
QString customColorName(const QString &customTemplate, int number);

// The colour list file.
bool writeColorList(const QString &path, const QList<ColorRef> &colors, QString *error = nullptr);
// Reads it: each line's number is a colour, a line that is not a number counts
// as 0 (black); blank lines are skipped. A missing file gives false.
bool readColorList(const QString &path, QList<ColorRef> *colors, QString *error = nullptr);

} // namespace PaletteFile
