#pragma once

#include <QString>

class QLabel;

// A value shown read-only beside its caption. The caption is the label's
// accessible name, so desktop automation finds the value by it, and the value
// is its accessible description: a screen reader announces both ("Customer
// Name:", then "ACME LTD") instead of the caption alone.
namespace ValueLabels {

void setCaption(QLabel *value, const QString &caption);
void show(QLabel *value, const QString &text);

} // namespace ValueLabels
