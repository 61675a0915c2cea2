/*
 * Keeps a colour drop-down in step with three sources: the built-in colours of the shown groups,
 * labelled from a renamable copy of their names; the custom colours in the order they were added;
 * and an optional last entry that opens a colour dialog. Each row carries its colour, its kind and
 * its index into the names or custom lists, so relabelling and renaming reach back to their
 * source. Every change of groups, custom colours or palette goes through rebuild(), which remakes
 * all rows at once and keeps the selected colour. lastIndex remembers the last colour row
 * selected.
 */
#include "ui/colorcombo.h"

#include "palette/colornames.h"
#include "palette/palettefile.h"
#include "ui/prompt.h"

#include <QIconEngine>
#include <QPainter>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Data on each row: the colour value, its kind, and SourceRole, which is the index into names for
// a built-in row or into customs for a custom row.
enum ItemRole
{
    ColorRole = Qt::UserRole,
    KindRole,
    SourceRole
};
// The dialog entry is OtherItem and has no ColorRole data, so lookups by colour skip it.
enum Kind
{
    BuiltIn,
    CustomItem,
    OtherItem
};

// A colour's swatch, painted only when the list shows it: a long list of
// custom colours then costs no pixmap per colour.
class SwatchEngine : public QIconEngine
{
public:
    explicit SwatchEngine(ColorRef swatchColor) : color(swatchColor) {}
    // A colour that QColor cannot show is painted white and crossed by a diagonal, so it still has
    // a swatch.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const QColor qc = Colors::toQColor(color);
        const QRect box = rect.adjusted(0, 0, -1, -1);
        painter->save();
        painter->fillRect(rect, qc.isValid() ? qc : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->drawRect(box);
        if (!qc.isValid())
            painter->drawLine(box.bottomLeft(), box.topRight());
        painter->restore();
    }
    QIconEngine *clone() const override { return new SwatchEngine(color); }

private:
    ColorRef color;
};

QIcon swatch(ColorRef color)
{
    return QIcon(new SwatchEngine(color));
}

QStandardItem *colorItem(ColorRef color, const QString &label, int kind, int source,
                         const QString &accessibleText)
{
    auto *item = new QStandardItem(swatch(color), label);
    item->setData(color, ColorRole);
    item->setData(kind, KindRole);
    item->setData(source, SourceRole);
    item->setData(accessibleText, Qt::AccessibleTextRole);
    return item;
}

// Maps a built-in colour's group to its flag; a group outside the three is never shown.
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
    // The names are copied so that setColorName() and palettes can rename colours without touching
    // the built-in list.
    for (const NamedColor &c : ColorNames::builtIn())
        names.append({c.ident, c.name});
    setIconSize(QSize(20, 12));
    connect(this, &QComboBox::activated, this, &ColorCombo::onActivated);
    // Tracks the last colour row selected. The dialog entry is left out so that a cancelled dialog
    // can return to that row.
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
    // Eight upper-case hex digits after a dollar sign: 255 reads as $000000FF.
    case Display::Hex:
        return QLatin1Char('$') +
               QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
    case Display::Rgb: {
        const QColor qc = Colors::toQColor(color);
        // A value that QColor cannot show falls back to its name.
        if (!qc.isValid())
            return name;
        return QStringLiteral("%1, %2, %3").arg(qc.red()).arg(qc.green()).arg(qc.blue());
    }
    }
    return name;
}

void ColorCombo::rebuild()
{
    // The selection is read before the rows are cleared. On the first build there is nothing to
    // keep, so row 0 is selected.
    const ColorRef selected = color();
    const bool hadItems = count() > 0;
    // The rows are made first and go into the list in one step: adding them
    // one by one costs a notification (and a layout) each.
    QList<QStandardItem *> rows;
    const QList<NamedColor> &builtIn = ColorNames::builtIn();
    rows.reserve(builtIn.size() + customs.size() + 1);
    listed.clear();
    int index = -1;
    // Records each listed colour and, once, the row of the first colour equal to the kept
    // selection. It runs just after its row is appended, so that row is the last one.
    auto note = [&](ColorRef c) {
        listed.insert(c);
        if (index < 0 && hadItems && c == selected)
            index = int(rows.size()) - 1;
    };
    for (int i = 0; i < builtIn.size(); ++i) {
        if (!groupShown(shownGroups, i))
            continue;
        rows << colorItem(builtIn[i].value, labelFor(builtIn[i].value, names[i].second), BuiltIn, i,
                          names[i].second);
        note(builtIn[i].value);
    }
    for (int i = 0; i < customs.size(); ++i) {
        const Custom &c = customs[i];
        rows << colorItem(c.color, labelFor(c.color, c.name), CustomItem, i,
                          c.name.isEmpty() ? Colors::colorToString(c.color) : c.name);
        note(c.color);
    }
    // The dialog entry goes last, which is what otherIndex() relies on.
    if (!otherText.isEmpty()) {
        auto *other = new QStandardItem(otherText);
        other->setData(OtherItem, KindRole);
        rows << other;
    }
    {
        // Signals are blocked, so clearing and refilling emit no index change and lastIndex must
        // be set here. A selection no longer listed falls back to row 0.
        const QSignalBlocker blocker(this);
        clear();
        auto *items = qobject_cast<QStandardItemModel *>(model());
        Q_ASSERT(items);
        items->invisibleRootItem()->appendRows(rows);
        index = std::max(index, 0);
        setCurrentIndex(index);
        lastIndex = index;
    }
}

void ColorCombo::relabel()
{
    for (int row = 0; row < count(); ++row) {
        // Only the text changes; the accessible text set in rebuild() is left as it was.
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
    // Falls back to lastIndex when nothing or the dialog entry is current, then to row 0. With an
    // empty list, or only the dialog entry, the result is black.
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
    return listed.contains(c);
}

void ColorCombo::setColor(ColorRef c)
{
    // An unlisted colour is added, which rebuilds the list, before the search, so the search finds
    // it; the first row with that colour is selected.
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
        // Identifiers match without regard to case; an unknown identifier gives a blank name.
        if (pair.first.compare(ident, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QString();
}

int ColorCombo::nameIndex(const QString &ident) const
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].first.compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ColorCombo::setColorName(const QString &ident, const QString &name)
{
    const int i = nameIndex(ident);
    if (i < 0)
        return false;
    // The name is kept even when its group is hidden, so a later rebuild shows it; only a row
    // shown now is relabelled at once.
    names[i].second = name;
    for (int row = 0; row < count(); ++row) {
        if (itemData(row, KindRole).toInt() == BuiltIn && itemData(row, SourceRole).toInt() == i) {
            setItemText(row, labelFor(itemData(row, ColorRole).toUInt(), name));
            setItemData(row, name, Qt::AccessibleTextRole);
            break;
        }
    }
    return true;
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
    // With two custom colours, the new one gets number 3 in the template.
    return addCustomColor(c, PaletteFile::customColorName(nameTemplate, int(customs.size()) + 1));
}

int ColorCombo::setCustomColors(const QList<ColorRef> &colors)
{
    customs.clear();
    QSet<ColorRef> builtIns;
    // Only built-in rows shown now are left out, so a colour of a hidden group stays as a custom
    // colour. For [A, A, B] with A shown as built-in, only B is kept and 1 is returned.
    for (int row = 0; row < count(); ++row) {
        if (itemData(row, KindRole).toInt() == BuiltIn)
            builtIns.insert(itemData(row, ColorRole).toUInt());
    }
    QSet<ColorRef> added;
    for (ColorRef c : colors) {
        if (builtIns.contains(c) || added.contains(c))
            continue;
        added.insert(c);
        customs.append({c, QString()});
    }
    rebuild();
    return int(customs.size());
}

void ColorCombo::clearCustomColors()
{
    customs.clear();
    rebuild();
}

bool ColorCombo::loadPalette(const QString &palettePath, QString *error)
{
    PaletteFile::Contents contents;
    // A failed read leaves the list untouched; error is passed on to the reader.
    const QString path = palettePath.isEmpty() ? PaletteFile::palettePath() : palettePath;
    if (!PaletteFile::read(path, &contents, error))
        return false;
    applyPalette(contents);
    return true;
}

void ColorCombo::applyPalette(const PaletteFile::Contents &contents)
{
    if (!contents.exists)
        return;
    // Names and colours go in first; the list is made again once.
    for (const auto &pair : contents.colorNames) {
        // Identifiers that the names list lacks are ignored.
        const int i = nameIndex(pair.first);
        if (i >= 0)
            names[i].second = pair.second;
    }
    for (ColorRef c : contents.customColors) {
        // Updating listed here means a colour repeated in the file, or already listed, goes in
        // only once; rebuild() then remakes listed.
        if (!listed.contains(c)) {
            listed.insert(c);
            customs.append({c, QString()});
        }
    }
    rebuild();
}

void ColorCombo::onActivated(int index)
{
    if (index < 0)
        return;
    if (index != otherIndex()) {
        // color() reads the current row, which is now the chosen one.
        lastIndex = index;
        emit colorChosen(color());
        return;
    }
    // The dialog opens on the colour of the last row chosen, because lastIndex never points at the
    // dialog entry.
    const ColorRef previous = itemData(lastIndex, ColorRole).toUInt();
    const std::optional<QColor> chosen = Prompts::current().color(Colors::toQColor(previous));
    // Cancelling, or an invalid colour, returns the selection to that row without emitting
    // colorChosen.
    if (!chosen || !chosen->isValid()) {
        setCurrentIndex(lastIndex);
        return;
    }
    const ColorRef c = Colors::fromQColor(*chosen);
    // A colour already listed is only selected; a new one is added under the template's next name.
    if (!contains(c))
        addNamedCustomColor(c);
    setColor(c);
    emit colorChosen(c);
}
