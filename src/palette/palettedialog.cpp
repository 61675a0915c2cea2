/*
 * Builds the palette window around one ColorCombo and links its controls to it and to two files
 * whose paths are fixed at construction. The palette file is read when the dialog is built and
 * again each time it is shown, and it is written on every close, whatever the result. The colour
 * list file is written or read only through the Save and Load buttons. The prefix field, display
 * choice and colour-dialog box pass their changes straight to the combo through signals. The info
 * pane only shows text built from the combo's names or custom colours.
 */
#include "palette/palettedialog.h"

#include "palette/palettefile.h"
#include "ui/accessiblenames.h"
#include "ui/buttons.h"
#include "ui/colorcombo.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString OtherEntry = QStringLiteral("(Other...)");

// Besides linking the label to its control, gives the control an accessible caption without the
// trailing colon, so "Colors:" names the combo "Colors".
QLabel *label(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setBuddy(buddy);
    Accessibility::setCaption(buddy,
                              caption.endsWith(QLatin1Char(':')) ? caption.chopped(1) : caption);
    return l;
}
} // namespace

PaletteDialog::PaletteDialog(const QString &directory, QWidget *parent)
    : QDialog(parent), paletteFile(PaletteFile::palettePath(directory)),
      colorListFile(PaletteFile::colorListPath(directory))
{
    setObjectName(QStringLiteral("FormColorCombo"));
    setWindowTitle(QStringLiteral("Colour Palette"));
    setModal(true);

    colors = new ColorCombo(this);
    colors->setObjectName(QStringLiteral("cbColors"));
    colors->setGroups(ColorCombo::StandardColors | ColorCombo::ExtraColors |
                      ColorCombo::SystemColors);
    colors->setOtherEntryText(OtherEntry);

    // Starts from the default template; readPalette replaces it only when the file has the key.
    prefix = new QLineEdit(PaletteFile::DefaultTemplate, this);
    prefix->setObjectName(QStringLiteral("edPrefix"));

    displayChoice = new QComboBox(this);
    displayChoice->setObjectName(QStringLiteral("cbDisplay"));
    // The item order must match the displays table in onDisplayChanged: index 0 none, 1 text, 2
    // hex, 3 RGB.
    displayChoice->addItems({QStringLiteral("(none)"), QStringLiteral("Text"),
                             QStringLiteral("Hex"), QStringLiteral("RGB")});

    colorDialog = new QCheckBox(QStringLiteral("Display Color Dialog"), this);
    colorDialog->setObjectName(QStringLiteral("chkColorDialog"));
    colorDialog->setAccessibleName(colorDialog->text());
    colorDialog->setChecked(true);

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memoInfo"));
    memo->setReadOnly(true);
    memo->setAccessibleName(QStringLiteral("Information"));

    getColorMap = makeButton(QStringLiteral("Get Color Map:"), QStringLiteral("btnGetColorMap"),
                             QString(), this);
    view = makeButton(QStringLiteral("View"), QStringLiteral("btnView"), QString(), this);
    save = makeButton(QStringLiteral("Save"), QStringLiteral("btnSave"), QString(), this);
    load = makeButton(QStringLiteral("Load"), QStringLiteral("btnLoad"), QString(), this);
    clear = makeButton(QStringLiteral("Clear"), QStringLiteral("btnClear"), QString(), this);

    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Colors:"), colors, this), 0, 0);
    grid->addWidget(colors, 0, 1);
    grid->addWidget(label(QStringLiteral("Custom Color Prefix:"), prefix, this), 1, 0);
    grid->addWidget(prefix, 1, 1);
    grid->addWidget(label(QStringLiteral("Display:"), displayChoice, this), 2, 0);
    grid->addWidget(displayChoice, 2, 1);
    grid->addWidget(colorDialog, 3, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {getColorMap, view, save, load, clear})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(memo);
    layout->addLayout(buttons);

    connect(colors, &ColorCombo::colorChosen, this, &PaletteDialog::onColorChosen);
    // Connected before readPalette runs, so a template read from the file reaches the combo
    // through this signal.
    connect(prefix, &QLineEdit::textChanged, colors, &ColorCombo::setCustomNameTemplate);
    connect(displayChoice, &QComboBox::currentIndexChanged, this, &PaletteDialog::onDisplayChanged);
    connect(colorDialog, &QCheckBox::toggled, this,
            [this](bool on) { colors->setOtherEntryText(on ? OtherEntry : QString()); });
    connect(getColorMap, &QPushButton::clicked, this, &PaletteDialog::btnGetColorMapClick);
    connect(view, &QPushButton::clicked, this, &PaletteDialog::btnViewClick);
    connect(save, &QPushButton::clicked, this, &PaletteDialog::btnSaveClick);
    connect(load, &QPushButton::clicked, this, &PaletteDialog::btnLoadClick);
    connect(clear, &QPushButton::clicked, this, &PaletteDialog::btnClearClick);

    // Set after the connections, so the change from index 0 emits currentIndexChanged and the
    // combo gets the text display.
    displayChoice->setCurrentIndex(1);
    readPalette();
}

void PaletteDialog::showEvent(QShowEvent *event)
{
    // Returns the display to text and rereads the palette file at every showing, so the combo
    // follows the file as it is when the dialog opens.
    displayChoice->setCurrentIndex(1);
    readPalette();
    QDialog::showEvent(event);
}

void PaletteDialog::readPalette()
{
    PaletteFile::Contents contents;
    QString error;
    // On a read error the user is told, and the controls stay as they are.
    if (!PaletteFile::read(paletteFile, &contents, &error)) {
        Prompts::error(QStringLiteral("Unable to read the colour palette file %1:\r%2")
                           .arg(QFileInfo(paletteFile).fileName(), error));
        return;
    }
    // A missing file is not an error; the defaults set up in the constructor remain.
    if (!contents.exists)
        return;
    // Setting the prefix first sends the template to the combo before the palette is applied.
    if (contents.hasTemplate)
        prefix->setText(contents.customTemplate);
    colors->applyPalette(contents);
}

bool PaletteDialog::writePalette()
{
    QString error;
    if (PaletteFile::write(paletteFile, prefix->text(), colors->colorNames(),
                           colors->customColors(), &error))
        return true;
    Prompts::error(QStringLiteral("Unable to save the colour palette file %1:\r%2")
                       .arg(QFileInfo(paletteFile).fileName(), error));
    return false;
}

void PaletteDialog::done(int result)
{
    // Writes on accept and reject alike. A failed write shows an error but the dialog still
    // closes.
    writePalette();
    QDialog::done(result);
}

void PaletteDialog::onDisplayChanged(int index)
{
    static const ColorCombo::Display displays[] = {
        ColorCombo::Display::None, ColorCombo::Display::Text, ColorCombo::Display::Hex,
        ColorCombo::Display::Rgb};
    // Index -1, which is sent when the combo has no current item, is ignored, as is any index past
    // the table.
    if (index >= 0 && index < 4)
        colors->setDisplay(displays[index]);
}

void PaletteDialog::onColorChosen(quint32 color)
{
    // The title shows the colour text, e.g. "Color: clBtnFace" or "Color: $00C0DCC0".
    setWindowTitle(QStringLiteral("Color: %1").arg(Colors::colorToString(color)));
}

void PaletteDialog::btnGetColorMapClick()
{
    QStringList lines;
    for (const auto &pair : colors->colorNames())
        lines << pair.first + QLatin1Char('=') + pair.second;
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void PaletteDialog::btnViewClick()
{
    QStringList lines;
    for (ColorRef c : colors->customColors())
        lines << Colors::colorToString(c);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void PaletteDialog::btnSaveClick()
{
    QString error;
    // Writes signed decimal values, one colour per line, through PaletteFile::writeColorList.
    if (!PaletteFile::writeColorList(colorListFile, colors->customColors(), &error))
        Prompts::error(QStringLiteral("Unable to save the colour list file %1:\r%2")
                           .arg(QFileInfo(colorListFile).fileName(), error));
}

void PaletteDialog::btnLoadClick()
{
    // A missing list file is silently ignored and leaves the custom colours unchanged.
    if (!QFileInfo::exists(colorListFile))
        return;
    QList<ColorRef> loaded;
    QString error;
    if (!PaletteFile::readColorList(colorListFile, &loaded, &error)) {
        Prompts::error(QStringLiteral("Unable to read the colour list file %1:\r%2")
                           .arg(QFileInfo(colorListFile).fileName(), error));
        return;
    }
    // Reached only after a full read, so a failed read leaves the combo's custom colours as they
    // were.
    colors->setCustomColors(loaded);
}

void PaletteDialog::btnClearClick()
{
    colors->clearCustomColors();
}
