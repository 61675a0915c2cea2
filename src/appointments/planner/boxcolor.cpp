#include "appointments/planner/boxcolor.h"

#include "palette/contrast.h"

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
    // Caption and box text sit on the box colour: black or white by contrast,
    // not by a grey level that puts white on lime or yellow.
    out.text = Contrast::textOn(out.fill);
    return out;
}

QColor focusFrame(const QColor &focus, const QColor &under)
{
    constexpr double FrameRatio = 3.0; // the least contrast for a focus mark
    if (focus.isValid() && Contrast::ratio(focus, under) >= FrameRatio)
        return focus;
    return Contrast::textOn(under);
}

} // namespace BoxColors
