/*
 * Sets a value label's caption as its accessible name, and keeps its shown text and accessible
 * description equal.
 */
#include "ui/valuelabel.h"

#include <QLabel>

namespace ValueLabels {

void setCaption(QLabel *value, const QString &caption)
{
    value->setAccessibleName(caption);
}

void show(QLabel *value, const QString &text)
{
    value->setText(text);
    value->setAccessibleDescription(text);
}

} // namespace ValueLabels
