#include "ui/colorcombo.h"

#include "appointments/colours/colornames.h"
#include "appointments/colours/palettefile.h"
#include "ui/prompt.h"

#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

enum ItemRole
{
    ColorRole = Qt::UserRole,
    KindRole,
    SourceRole
};
enum Kind
{
    BuiltIn,
    CustomItem,
    OtherItem
};

QIcon swatch(ColorRef color)
{
    QPixmap pixmap(20, 12);
    const QColor qc = Colors::toQColor(color);
    pixmap.fill(qc.isValid() ? qc : QColor(Qt::white));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    if (!qc.isValid())
        painter.drawLine(0, pixmap.height() - 1, pixmap.width() - 1, 0);
    return QIcon(pixmap);
}

bool groupShown(ColorCombo::Groups groups, int builtInIndex)
{
    switch (ColorNames::groupOf(builtInIndex)) {
    case ColorNames::Group::Standard:
        return groups.testFlag(ColorCombo::StandardColors);
    case ColorNames::Group::Extra:
        return groups.testFlag(ColorCombo::ExtraColors);
    case ColorNames::Group::System:
        return groups.testFlag(ColorCombo::SystemColors);
    }
    return false;
}

} // namespace

ColorCombo::ColorCombo(QWidget *parent) : QComboBox(parent)
{
    for (const NamedColor &c : ColorNames::builtIn())
        names.append({c.ident, c.name});
    setIconSize(QSize(20, 12));
    connect(this, &QComboBox::activated, this, &ColorCombo::onActivated);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index != otherIndex())
            lastIndex = index;
    });
    rebuild();
}

void ColorCombo::setGroups(Groups groups)
{
    shownGroups = groups;
    rebuild();
}

void ColorCombo::setDisplay(Display display)
{
    shownAs = display;
    relabel();
}

void ColorCombo::setOtherEntryText(const QString &text)
{
    otherText = text;
    rebuild();
}

QString ColorCombo::labelFor(ColorRef color, const QString &name) const
{
    switch (shownAs) {
    case Display::None:
        return QString();
    case Display::Text:
        return name.isEmpty() ? Colors::colorToString(color) : name;
    case Display::Hex:
        return QLatin1Char('$') +
               QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
    case Display::Rgb: {
        const QColor qc = Colors::toQColor(color);
        if (!qc.isValid())
            return name;
        return QStringLiteral("%1, %2, %3").arg(qc.red()).arg(qc.green()).arg(qc.blue());
    }
    }
    return name;
}

void ColorCombo::rebuild()
{
    const ColorRef selected = color();
    const bool hadItems = count() > 0;
    {
        const QSignalBlocker blocker(this);
        clear();
        const QList<NamedColor> &builtIn = ColorNames::builtIn();
        for (int i = 0; i < builtIn.size(); ++i) {
            if (!groupShown(shownGroups, i))
                continue;
            addItem(swatch(builtIn[i].value), labelFor(builtIn[i].value, names[i].second));
            const int row = count() - 1;
            setItemData(row, builtIn[i].value, ColorRole);
            setItemData(row, BuiltIn, KindRole);
            setItemData(row, i, SourceRole);
            setItemData(row, names[i].second, Qt::AccessibleTextRole);
        }
        for (int i = 0; i < customs.size(); ++i) {
            addItem(swatch(customs[i].color), labelFor(customs[i].color, customs[i].name));
            const int row = count() - 1;
            setItemData(row, customs[i].color, ColorRole);
            setItemData(row, CustomItem, KindRole);
            setItemData(row, i, SourceRole);
            setItemData(row,
                        customs[i].name.isEmpty() ? Colors::colorToString(customs[i].color)
                                                  : customs[i].name,
                        Qt::AccessibleTextRole);
        }
        if (!otherText.isEmpty()) {
            addItem(otherText);
            setItemData(count() - 1, OtherItem, KindRole);
        }
        int index = 0;
        if (hadItems) {
            for (int row = 0; row < count(); ++row) {
                if (itemData(row, KindRole).toInt() != OtherItem &&
                    itemData(row, ColorRole).toUInt() == selected) {
                    index = row;
                    break;
                }
            }
        }
        setCurrentIndex(index);
        lastIndex = index;
    }
}

void ColorCombo::relabel()
{
    for (int row = 0; row < count(); ++row) {
        const int kind = itemData(row, KindRole).toInt();
        if (kind == OtherItem)
            continue;
        const int source = itemData(row, SourceRole).toInt();
        const ColorRef c = itemData(row, ColorRole).toUInt();
        setItemText(row,
                    labelFor(c, kind == BuiltIn ? names[source].second : customs[source].name));
    }
}

int ColorCombo::otherIndex() const
{
    return otherText.isEmpty() ? -1 : count() - 1;
}

ColorRef ColorCombo::color() const
{
    int row = currentIndex();
    if (row < 0 || row == otherIndex())
        row = lastIndex;
    if (row < 0 || row >= count() || itemData(row, KindRole).toInt() == OtherItem)
        row = 0;
    if (count() == 0 || itemData(row, KindRole).toInt() == OtherItem)
        return Colors::Black;
    return itemData(row, ColorRole).toUInt();
}

bool ColorCombo::contains(ColorRef c) const
{
    for (int row = 0; row < count(); ++row) {
        if (itemData(row, KindRole).toInt() != OtherItem && itemData(row, ColorRole).toUInt() == c)
            return true;
    }
    return false;
}

void ColorCombo::setColor(ColorRef c)
{
    if (!contains(c))
        addCustomColor(c);
    for (int row = 0; row < count(); ++row) {
        if (itemData(row, KindRole).toInt() != OtherItem &&
            itemData(row, ColorRole).toUInt() == c) {
            setCurrentIndex(row);
            return;
        }
    }
}

QList<QPair<QString, QString>> ColorCombo::colorNames() const
{
    return names;
}

QString ColorCombo::colorName(const QString &ident) const
{
    for (const auto &pair : names) {
        if (pair.first.compare(ident, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QString();
}

bool ColorCombo::setColorName(const QString &ident, const QString &name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].first.compare(ident, Qt::CaseInsensitive) == 0) {
            names[i].second = name;
            relabel();
            for (int row = 0; row < count(); ++row) {
                if (itemData(row, KindRole).toInt() == BuiltIn &&
                    itemData(row, SourceRole).toInt() == i)
                    setItemData(row, name, Qt::AccessibleTextRole);
            }
            return true;
        }
    }
    return false;
}

QList<ColorRef> ColorCombo::customColors() const
{
    QList<ColorRef> out;
    for (const Custom &c : customs)
        out << c.color;
    return out;
}

QString ColorCombo::customColorName(int customIndex) const
{
    return customIndex >= 0 && customIndex < customs.size() ? customs[customIndex].name : QString();
}

bool ColorCombo::addCustomColor(ColorRef c, const QString &name)
{
    if (contains(c))
        return false;
    customs.append({c, name});
    rebuild();
    return true;
}

bool ColorCombo::addNamedCustomColor(ColorRef c)
{
    if (contains(c))
        return false;
    return addCustomColor(c, PaletteFile::customColorName(nameTemplate, int(customs.size()) + 1));
}

void ColorCombo::clearCustomColors()
{
    customs.clear();
    rebuild();
}

bool ColorCombo::loadPalette(const QString &palettePath, QString *error)
{
    PaletteFile::Contents contents;
    const QString path = palettePath.isEmpty() ? PaletteFile::palettePath() : palettePath;
    if (!PaletteFile::read(path, &contents, error))
        return false;
    if (!contents.exists)
        return true;
    for (const auto &pair : contents.colorNames)
        setColorName(pair.first, pair.second);
    bool added = false;
    for (ColorRef c : contents.customColors) {
        if (!contains(c)) {
            customs.append({c, QString()});
            added = true;
        }
    }
    if (added)
        rebuild();
    return true;
}

void ColorCombo::onActivated(int index)
{
    if (index < 0)
        return;
    if (index != otherIndex()) {
        lastIndex = index;
        emit colorChosen(color());
        return;
    }
    const ColorRef previous = itemData(lastIndex, ColorRole).toUInt();
    const std::optional<QColor> chosen = Prompts::current().color(Colors::toQColor(previous));
    if (!chosen || !chosen->isValid()) {
        setCurrentIndex(lastIndex);
        return;
    }
    const ColorRef c = Colors::fromQColor(*chosen);
    if (!contains(c))
        addNamedCustomColor(c);
    setColor(c);
    emit colorChosen(c);
}
