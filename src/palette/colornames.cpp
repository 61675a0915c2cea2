/*
 * Holds the fixed table of named colours every colour list offers, sorts a table position into its
 * group and finds a value by identifier. The table is built once, on the first call to builtIn,
 * and returned by reference. groupOf depends on the table's order: the 16 standard colours come
 * first, then the 4 extra colours, then the system colours. Adding an entry ahead of the system
 * block would therefore shift the groups.
 */
#include "palette/colornames.h"

namespace ColorNames {

namespace {
// These bounds for groupOf must match the number of standard and extra entries at the head of the
// builtIn table.
constexpr int StandardCount = 16;
constexpr int ExtraCount = 4;
} // namespace

const QList<NamedColor> &builtIn()
{
    using namespace Colors;
    // A function-local static, built once on the first call. System entries carry their desktop
    // index through Colors::system rather than an RGB value, and their order here need not follow
    // that index.
    static const QList<NamedColor> list = {
        {"clBlack", Black, "Black"},
        {"clMaroon", Maroon, "Maroon"},
        {"clGreen", Green, "Green"},
        {"clOlive", Olive, "Olive green"},
        {"clNavy", Navy, "Navy blue"},
        {"clPurple", Purple, "Purple"},
        {"clTeal", Teal, "Teal"},
        {"clGray", Gray, "Gray"},
        {"clSilver", Silver, "Silver"},
        {"clRed", Red, "Red"},
        {"clLime", Lime, "Lime"},
        {"clYellow", Yellow, "Yellow"},
        {"clBlue", Blue, "Blue"},
        {"clFuchsia", Fuchsia, "Fuchsia"},
        {"clAqua", Aqua, "Aqua"},
        {"clWhite", White, "White"},
        {"clMoneyGreen", MoneyGreen, "Money green"},
        {"clSkyBlue", SkyBlue, "Sky blue"},
        {"clCream", Cream, "Cream"},
        {"clMedGray", MedGray, "Medium gray"},
        {"clScrollBar", system(0), "Scrollbar"},
        {"clBackground", system(1), "Desktop background"},
        {"clActiveCaption", system(2), "Active window title bar"},
        {"clInactiveCaption", system(3), "Inactive window title bar"},
        {"clMenu", system(4), "Menu background"},
        {"clWindow", system(5), "Window background"},
        {"clWindowFrame", system(6), "Window frame"},
        {"clMenuText", system(7), "Menu text"},
        {"clWindowText", system(8), "Window text"},
        {"clCaptionText", system(9), "Active window title bar text"},
        {"clActiveBorder", system(10), "Active window border"},
        {"clInactiveBorder", system(11), "Inactive window border"},
        {"clAppWorkSpace", system(12), "Application workspace"},
        {"clHighlight", system(13), "Selection background"},
        {"clHighlightText", system(14), "Selection text"},
        {"clBtnFace", system(15), "Button face"},
        {"clBtnShadow", system(16), "Button shadow"},
        {"clGrayText", system(17), "Dimmed text"},
        {"clBtnText", system(18), "Button text"},
        {"clInactiveCaptionText", system(19), "Inactive window title bar text"},
        {"clBtnHighlight", system(20), "Button highlight"},
        {"cl3DDkShadow", system(21), "Dark shadow 3D elements"},
        {"cl3DLight", system(22), "Highlight 3D elements"},
        {"clInfoText", system(23), "Tooltip text"},
        {"clInfoBk", system(24), "Tooltip background"},
        {"clGradientActiveCaption", system(27), "Gradient Active Caption"},
        {"clGradientInactiveCaption", system(28), "Gradient Inactive Caption"},
        {"clHotLight", system(26), "Hot Light"},
        {"clMenuBar", system(30), "Menu Bar"},
        {"clMenuHighlight", system(29), "Menu Highlight"},
    };
    return list;
}

// For example, index 17 (clSkyBlue) is not below 16 but is below 20, so it is Extra. Any index
// from 20 on, including indices past the end of the table, falls to System, and negative indices
// count as Standard.
Group groupOf(int builtInIndex)
{
    if (builtInIndex < StandardCount)
        return Group::Standard;
    if (builtInIndex < StandardCount + ExtraCount)
        return Group::Extra;
    return Group::System;
}

std::optional<ColorRef> valueOf(const QString &ident)
{
    // A linear scan that ignores letter case and the spaces around the argument, so " CLBTNFACE "
    // gives system(15). The first matching entry wins, and an unknown identifier gives nullopt.
    for (const NamedColor &entry : builtIn()) {
        if (entry.ident.compare(ident.trimmed(), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

} // namespace ColorNames
