#include "appointments/planner/boxcolor.h"

namespace BoxColors {

namespace {
constexpr int LastSystemIndex = 30; // menu bar
}

bool isKnown(ColorRef c)
{
    if (Colors::isSystem(c))
        return (c & ~Colors::SystemBit) <= ColorRef(LastSystemIndex);
    return (c & 0xFF000000u) == 0;
}

BoxColor resolve(ColorRef c, const QPalette &palette)
{
    BoxColor out;
    out.known = isKnown(c);
    out.fill = out.known ? Colors::toQColor(c, palette) : QColor(Qt::white);
    if (!out.fill.isValid())
        out.fill = Qt::white;
    out.text = qGray(out.fill.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
    return out;
}

} // namespace BoxColors
