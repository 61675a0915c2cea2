#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>

#include <optional>

// Colours as the program stores them. A colour is a 32-bit value: 0x00BBGGRR
// for an ordinary colour, 0x80000000 plus the index for one of the desktop's
// system colours (what it looks like follows the current scheme), and
// 0x1FFFFFFF for "no colour".
//
// Colour text is the form kept in text fields and in the palette file: the
// colour's identifier when it has one ("clBlack", "clBtnFace", "clNone"),
// otherwise "$" and eight upper-case hexadecimal digits ("$00C0DCC0").
// Reading also accepts decimal text, so "0" and "clBlack" are both black.
using ColorRef = quint32;

namespace Colors {

constexpr ColorRef SystemBit = 0x80000000u;
constexpr ColorRef None = 0x1FFFFFFFu;

constexpr ColorRef Black = 0x000000u;
constexpr ColorRef Maroon = 0x000080u;
constexpr ColorRef Green = 0x008000u;
constexpr ColorRef Olive = 0x008080u;
constexpr ColorRef Navy = 0x800000u;
constexpr ColorRef Purple = 0x800080u;
constexpr ColorRef Teal = 0x808000u;
constexpr ColorRef Gray = 0x808080u;
constexpr ColorRef Silver = 0xC0C0C0u;
constexpr ColorRef Red = 0x0000FFu;
constexpr ColorRef Lime = 0x00FF00u;
constexpr ColorRef Yellow = 0x00FFFFu;
constexpr ColorRef Blue = 0xFF0000u;
constexpr ColorRef Fuchsia = 0xFF00FFu;
constexpr ColorRef Aqua = 0xFFFF00u;
constexpr ColorRef White = 0xFFFFFFu;

constexpr ColorRef MoneyGreen = 0xC0DCC0u;
constexpr ColorRef SkyBlue = 0xF0CAA6u;
constexpr ColorRef Cream = 0xF0FBFFu;
constexpr ColorRef MedGray = 0xA4A0A0u;

// The system colour with the desktop's index (0 scroll bar ... 30 menu bar).
constexpr ColorRef system(int index)
{
    return SystemBit | ColorRef(index);
}
constexpr bool isSystem(ColorRef c)
{
    return (c & SystemBit) != 0;
}
constexpr int systemIndex(ColorRef c)
{
    return int(c & 0xFFu);
}

// Colour text of a value: its identifier from the colour-name table when it has
// one, else "$" and eight upper-case hexadecimal digits.
QString colorToString(ColorRef c);

// Reads colour text: an identifier of the colour-name table (letter case
// ignored), a decimal number (negative numbers are read as their 32-bit form,
// so system colours written as signed values read back), or "$" with up to
// eight hexadecimal digits. nullopt when the text is none of these.
std::optional<ColorRef> stringToColor(const QString &text);

// The identifier of a colour in the colour-name table, or empty.
QString colorToIdent(ColorRef c);
std::optional<ColorRef> identToColor(const QString &ident);

// The colour-name table colour text uses: 16 standard colours, the system
// colours and "clNone", as (identifier, value) pairs.
struct ColorIdent
{
    const char *ident;
    ColorRef value;
};
const QList<ColorIdent> &colorIdents();

// Between stored values and Qt colours. A system colour is resolved through the
// palette given (the application's when none); "no colour" is an invalid QColor.
QColor toQColor(ColorRef c);
QColor toQColor(ColorRef c, const QPalette &palette);
ColorRef fromQColor(const QColor &color);

// The signed form the colour list file and integer fields hold, and back.
qint32 toSigned(ColorRef c);
ColorRef fromSigned(qint64 value);

} // namespace Colors
