#pragma once

#include <QDialog>
#include <QString>

class ColorCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The colour palette window: edits the custom colours and the shown colour
// names every colour list offers, and keeps them in the palette file beside
// the program. Opened modally from the settings page.
class PaletteDialog : public QDialog
{
    Q_OBJECT
public:
    // directory: where the palette and colour list files live (the start
    // directory when empty).
    explicit PaletteDialog(const QString &directory = QString(), QWidget *parent = nullptr);

    QString palettePath() const { return paletteFile; }
    QString colorListPath() const { return colorListFile; }

    void done(int result) override;

    // Handlers of the buttons.
    void btnGetColorMapClick();
    void btnViewClick();
    void btnSaveClick();
    void btnLoadClick();
    void btnClearClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readPalette();
    bool writePalette();
    void onDisplayChanged(int index);
    void onColorChosen(quint32 color);

    QString paletteFile;
    QString colorListFile;
    ColorCombo *colors;
    QLineEdit *prefix;
    QComboBox *displayChoice;
    QCheckBox *colorDialog;
    QPlainTextEdit *memo;
    QPushButton *getColorMap;
    QPushButton *view;
    QPushButton *save;
    QPushButton *load;
    QPushButton *clear;
};
