#pragma once

#include "palette/colortext.h"

#include <QList>
#include <QString>

#include <optional>

// The colours every colour list offers by name: 16 standard colours, 4 extra
// colours and 30 desktop system colours, each with its identifier (the key of
// the palette file's [Color Names] section) and the name shown to the user.
struct NamedColor
{
    QString ident;
    ColorRef value;
    QString name;
};

namespace ColorNames {

enum class Group
{
    Standard,
    Extra,
    System
};

// The 50 built-in pairs, in their fixed order.
const QList<NamedColor> &builtIn();
Group groupOf(int builtInIndex);

// The value of a built-in identifier (letter case ignored).
std::optional<ColorRef> valueOf(const QString &ident);

} // namespace ColorNames
