/*
 * Converts stored colour values to and from colour text and Qt colours. colorIdents is the one
 * table both text directions consult: colorToString tries an identifier from it and falls back to
 * hex, while stringToColor tries identifiers, then "$" hex, then decimal. toQColor unpacks the
 * 0x00BBGGRR layout or maps a system index onto a QPalette role, and fromQColor packs RGB back.
 * toSigned and fromSigned carry values through the signed 32-bit form.
 */
#include "palette/colortext.h"

#include <QGuiApplication>

namespace Colors {

namespace {

// Desktop system colour indices.
enum SystemIndex
{
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkSpace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    // Index 25 has no name here, so toQColor sends it to the default branch.
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

} // namespace

const QList<ColorIdent> &colorIdents()
{
    // Holds only the 16 standard colours, system indices 0 to 24 and clNone. The extra colours and
    // system indices 26 to 30 have no identifier here, so colorToString writes them as hex:
    // MoneyGreen becomes "$00C0DCC0" and system(30) becomes "$8000001E".
    static const QList<ColorIdent> table = {
        {"clBlack", Black},
        {"clMaroon", Maroon},
        {"clGreen", Green},
        {"clOlive", Olive},
        {"clNavy", Navy},
        {"clPurple", Purple},
        {"clTeal", Teal},
        {"clGray", Gray},
        {"clSilver", Silver},
        {"clRed", Red},
        {"clLime", Lime},
        {"clYellow", Yellow},
        {"clBlue", Blue},
        {"clFuchsia", Fuchsia},
        {"clAqua", Aqua},
        {"clWhite", White},
        {"clScrollBar", system(ScrollBar)},
        {"clBackground", system(Background)},
        {"clActiveCaption", system(ActiveCaption)},
        {"clInactiveCaption", system(InactiveCaption)},
        {"clMenu", system(Menu)},
        {"clWindow", system(Window)},
        {"clWindowFrame", system(WindowFrame)},
        {"clMenuText", system(MenuText)},
        {"clWindowText", system(WindowText)},
        {"clCaptionText", system(CaptionText)},
        {"clActiveBorder", system(ActiveBorder)},
        {"clInactiveBorder", system(InactiveBorder)},
        {"clAppWorkSpace", system(AppWorkSpace)},
        {"clHighlight", system(Highlight)},
        {"clHighlightText", system(HighlightText)},
        {"clBtnFace", system(BtnFace)},
        {"clBtnShadow", system(BtnShadow)},
        {"clGrayText", system(GrayText)},
        {"clBtnText", system(BtnText)},
        {"clInactiveCaptionText", system(InactiveCaptionText)},
        {"clBtnHighlight", system(BtnHighlight)},
        {"cl3DDkShadow", system(DkShadow3D)},
        {"cl3DLight", system(Light3D)},
        {"clInfoText", system(InfoText)},
        {"clInfoBk", system(InfoBk)},
        {"clNone", None},
    };
    return table;
}

QString colorToIdent(ColorRef c)
{
    // The first entry with an equal value wins. The values in the table are distinct, so each
    // value maps to at most one identifier.
    for (const ColorIdent &entry : colorIdents()) {
        if (entry.value == c)
            return QString::fromLatin1(entry.ident);
    }
    return QString();
}

std::optional<ColorRef> identToColor(const QString &ident)
{
    for (const ColorIdent &entry : colorIdents()) {
        if (ident.compare(QLatin1String(entry.ident), Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

QString colorToString(ColorRef c)
{
    const QString ident = colorToIdent(c);
    if (!ident.isEmpty())
        return ident;
    // Pads to eight hex digits and upper-cases them. Navy (0x800000) gives "$00800000", and a
    // system colour keeps its high bit, as system(26) gives "$8000001A".
    return QLatin1Char('$') + QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorRef> stringToColor(const QString &text)
{
    const QString t = text.trimmed();
    // Empty or whitespace-only text gives nullopt.
    if (t.isEmpty())
        return std::nullopt;
    // Identifiers are tried first, so text such as "clBlack" never reaches numeric parsing.
    if (auto named = identToColor(t))
        return named;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        // More than eight digits cannot fit in 32 bits, so "$123456789" is rejected; "$" alone is
        // rejected too.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return ColorRef(value);
    }
    bool ok = false;
    // Accepts the signed and unsigned 32-bit ranges together, then keeps the low 32 bits.
    // "-2147483633" becomes 0x8000000F, which is system(15), the button face, and "4294967295"
    // becomes 0xFFFFFFFF.
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok || value < qlonglong(INT32_MIN) || value > qlonglong(UINT32_MAX))
        return std::nullopt;
    return fromSigned(value);
}

QColor toQColor(ColorRef c)
{
    // None must be tested before the system bit. 0x1FFFFFFF has bit 31 clear, so it would
    // otherwise unpack as an RGB colour.
    if (c == None)
        return QColor();
    if (!isSystem(c))
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    // A system colour follows the application palette at the time of the call, so the result
    // changes with the desktop scheme.
    return toQColor(c, QGuiApplication::palette());
}

QColor toQColor(ColorRef c, const QPalette &p)
{
    if (c == None)
        return QColor();
    if (!isSystem(c))
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    // Only the low byte of the value is read as the index. Index 25 and any index above 30 fall to
    // the default, the window colour.
    switch (systemIndex(c)) {
    case ScrollBar:
        return p.color(QPalette::Mid);
    case Background:
    case Menu:
    case ActiveBorder:
    case InactiveBorder:
    case MenuBar:
        return p.color(QPalette::Window);
    case ActiveCaption:
    case Highlight:
    case GradientActiveCaption:
    case MenuHighlight:
        return p.color(QPalette::Active, QPalette::Highlight);
    case InactiveCaption:
    case GradientInactiveCaption:
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case Window:
        return p.color(QPalette::Base);
    case WindowFrame:
    case DkShadow3D:
        return p.color(QPalette::Shadow);
    case MenuText:
        return p.color(QPalette::WindowText);
    case WindowText:
        return p.color(QPalette::Text);
    case CaptionText:
    case HighlightText:
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case InactiveCaptionText:
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case AppWorkSpace:
    case BtnShadow:
        return p.color(QPalette::Dark);
    case BtnFace:
        return p.color(QPalette::Button);
    case GrayText:
        return p.color(QPalette::Disabled, QPalette::Text);
    case BtnText:
        return p.color(QPalette::ButtonText);
    case BtnHighlight:
        return p.color(QPalette::Light);
    case Light3D:
        return p.color(QPalette::Midlight);
    case InfoText:
        return p.color(QPalette::ToolTipText);
    case InfoBk:
        return p.color(QPalette::ToolTipBase);
    case HotLight:
        return p.color(QPalette::Link);
    default:
        return p.color(QPalette::Window);
    }
}

ColorRef fromQColor(const QColor &color)
{
    if (!color.isValid())
        return None;
    // Converted to RGB first so that colours held in other specs give 8-bit red, green and blue.
    // Alpha is dropped, and the result is never a system value or None.
    const QColor rgb = color.toRgb();
    return ColorRef(rgb.red()) | (ColorRef(rgb.green()) << 8) | (ColorRef(rgb.blue()) << 16);
}

qint32 toSigned(ColorRef c)
{
    // Reinterprets the bits: 0x8000000F gives -2147483633, while ordinary colours stay
    // non-negative.
    return qint32(c);
}

ColorRef fromSigned(qint64 value)
{
    // Keeps the low 32 bits, so the signed and unsigned spellings map to the same value; -1 and
    // 4294967295 both give 0xFFFFFFFF.
    return ColorRef(quint64(value) & 0xFFFFFFFFu);
}

} // namespace Colors
