#pragma once

#include "palette/colortext.h"

#include <QColor>
#include <QPalette>

// The colours an event box is drawn in, from the stored COLOR value: system
// colours follow the desktop's scheme; a value that is no colour at all
// (stray high bits, an unknown system index, "no colour") is drawn in white
// and marked as unknown so the box shows it.
struct BoxColor
{
    QColor fill;
    QColor text; // black or white, whichever contrasts more with the fill
    bool known = true;
};

namespace BoxColors {
bool isKnown(ColorRef c);
BoxColor resolve(ColorRef c, const QPalette &palette);
// The colour of the keyboard's focus frame drawn on a slot or box of the
// colour `under`: the platform's focus colour where it stands out from it
// (contrast 3:1 or more), else black or white, whichever stands out more.
QColor focusFrame(const QColor &focus, const QColor &under);
} // namespace BoxColors
