#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The caption a screen reader hears for a button: the caption without its
// mnemonic marks, its line breaks read as spaces.
QString spokenCaption(const QString &caption);

// A push button with its caption, object name and hint. The spoken caption is
// its accessible name. It never becomes the default button on its own, so
// Return in a window presses only the button marked as default.
QPushButton *makeButton(const QString &caption, const QString &objectName, const QString &hint,
                        QWidget *parent);
