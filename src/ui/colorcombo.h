#pragma once

#include "palette/colortext.h"
#include "palette/palettefile.h"

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The colour list used wherever the user picks a colour: a drop-down of the
// built-in colours (standard, extra and desktop system colours, each with a
// swatch and its shown name), then the custom colours, and optionally a last
// entry ("(Other...)", "Custom...") that opens a colour dialog through the
// prompt seam and adds the chosen colour as a custom colour once.
//
// Colours are the program's stored values (ColorRef, see colortext.h); store
// a selection as text with Colors::colorToString(combo->color()) and show a
// stored one with combo->setColor(*Colors::stringToColor(text)).
class ColorCombo : public QComboBox
{
    Q_OBJECT
public:
    enum Group
    {
        StandardColors = 0x1,
        ExtraColors = 0x2,
        SystemColors = 0x4
    };
    Q_DECLARE_FLAGS(Groups, Group)
    enum class Display
    {
        None,
        Text,
        Hex,
        Rgb
    };

    explicit ColorCombo(QWidget *parent = nullptr);

    // Which built-in colours the list shows (standard and system by default).
    void setGroups(Groups groups);
    Groups groups() const { return shownGroups; }

    // How each colour is labelled: nothing but the swatch, its shown name,
    // its value in hexadecimal, or its red, green and blue parts.
    void setDisplay(Display display);
    Display display() const { return shownAs; }

    // The entry that opens the colour dialog; empty removes it.
    void setOtherEntryText(const QString &text);
    QString otherEntryText() const { return otherText; }

    // Template naming new custom colours ("Custom Color %d"); empty: no name.
    void setCustomNameTemplate(const QString &customTemplate) { nameTemplate = customTemplate; }
    QString customNameTemplate() const { return nameTemplate; }

    // The selected colour; the first colour of the list when nothing is selected.
    ColorRef color() const;
    // Selects a colour; one not in the list is added as a custom colour without
    // a name first.
    void setColor(ColorRef color);
    bool contains(ColorRef color) const;

    // Shown names of the built-in colours, all 50 pairs whether shown or not.
    QList<QPair<QString, QString>> colorNames() const;
    QString colorName(const QString &ident) const;
    bool setColorName(const QString &ident, const QString &name); // false: unknown identifier

    QList<ColorRef> customColors() const;
    QString customColorName(int customIndex) const;
    // Adds a custom colour at the end of the list; false (nothing added) when
    // the colour is already listed.
    bool addCustomColor(ColorRef color, const QString &name = QString());
    // Adds a colour named from the template with the number of custom colours + 1.
    bool addNamedCustomColor(ColorRef color);
    // Replaces the custom colours with those given, in their order, leaving out
    // repeats and colours the built-in list shows; the number kept.
    int setCustomColors(const QList<ColorRef> &colors);
    void clearCustomColors();

    // Reads the palette file's names and custom colours into the list, keeping
    // the selection. A missing file changes nothing. Empty path: the palette
    // file in the start directory.
    bool loadPalette(const QString &palettePath = QString(), QString *error = nullptr);
    // The same with the palette file already read.
    void applyPalette(const PaletteFile::Contents &contents);

    // The label of a colour as the current display shows it.
    QString labelFor(ColorRef color, const QString &name) const;

signals:
    // The user chose a colour from the list or through the colour dialog.
    void colorChosen(ColorRef color);

private:
    void rebuild();
    void onActivated(int index);
    int otherIndex() const;
    int firstCustomIndex() const;
    int nameIndex(const QString &ident) const;
    void relabel();

    struct Custom
    {
        ColorRef color;
        QString name;
    };

    Groups shownGroups = Groups(StandardColors | SystemColors);
    Display shownAs = Display::Text;
    QString otherText;
    QString nameTemplate = QStringLiteral("Custom Color %d");
    QList<QPair<QString, QString>> names; // built-in identifier, shown name
    QList<Custom> customs;
    QSet<ColorRef> listed; // every colour in the list
    int lastIndex = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ColorCombo::Groups)
