#pragma once

#include <QString>

class QWidget;

// What assistive technology hears of a control: its caption as its name and
// its hint as its description.
namespace Accessibility {

// Names a control by its caption. A combo box is named by its caption too,
// not by the entry it shows: on some desktops Qt gives a combo box the shown
// entry as its name, so combo boxes get an interface of ours that keeps the
// caption (the entry stays its value).
void setCaption(QWidget *control, const QString &caption);

// The control's hint: its tool tip, and its description as one line.
void setHint(QWidget *control, const QString &hint);

// The text a hint is read as: its lines joined by spaces.
QString spokenHint(const QString &hint);

} // namespace Accessibility
