/*
 * Computes the relative luminance and contrast ratio of colours and picks black or white text for
 * a background.
 */
#include "palette/contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {

namespace {
double linear(double channel)
{
    // Undoes the sRGB transfer curve for a channel in 0..1. Below 0.04045 the curve is a straight
    // line rather than the power curve.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool readable(const QColor &text, const QColor &background, double minimum)
{
    return ratio(text, background) >= minimum;
}

QColor textOn(const QColor &background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Ties go to black. On pure white, black scores 21 and white scores 1, so black is chosen.
    return ratio(black, background) >= ratio(white, background) ? black : white;
}

} // namespace Contrast
