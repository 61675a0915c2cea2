#pragma once

#include <QByteArray>
#include <QString>

// A variable TrueType font made at test time, where the system has none:
// DejaVu Sans's tables with a weight axis ('fvar', 400 to 700, with a regular
// and a bold instance) and a name table of its own, so the face is told apart
// from the installed one.
namespace VariableFace {
QByteArray fromDejaVuSans(const QString &family);
} // namespace VariableFace
