#pragma once

#include <QByteArray>
#include <QString>

// Faces made at test time from installed ones, each with a name table of its
// own so it is told apart from the face it was made from.
namespace TestFaces {
// A variable TrueType font, where the system has none: DejaVu Sans's tables
// with a weight axis ('fvar', 400 to 700, with a regular and a bold instance).
QByteArray variableDejaVuSans(const QString &family);
// The face in a font file with every table but its names, which name the
// family and PostScript name given. Empty when the file cannot be read.
QByteArray renamed(const QString &file, const QString &family, const QString &postScriptName);
// The face with a run of bytes among its CFF glyph programs overwritten: it
// still loads, but its outlines cannot be subset.
QByteArray damaged(const QByteArray &face);
} // namespace TestFaces
