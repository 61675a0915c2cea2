#pragma once

#include <QColor>

// How well text reads against what it sits on, by the relative luminance of
// the two colours in sRGB (the measure the web accessibility guidelines use):
// the ratio runs from 1 (the same colour) to 21 (black on white), and text
// needs at least 4.5 to be readable by people with weaker sight.
namespace Contrast {

constexpr double MinimumTextRatio = 4.5;

// 0 for black to 1 for white.
double relativeLuminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05), whichever order the colours are given in.
double ratio(const QColor &a, const QColor &b);
bool readable(const QColor &text, const QColor &background, double minimum = MinimumTextRatio);
// Black or white, whichever reads better on the background; one of them
// always reaches the minimum.
QColor textOn(const QColor &background);

} // namespace Contrast
