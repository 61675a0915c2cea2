/*
 * Makes push buttons whose hint becomes the tool tip and description, and whose accessible name is
 * the caption made speakable.
 */
#include "ui/buttons.h"

#include "ui/accessiblenames.h"

#include <QPushButton>

QString spokenCaption(const QString &caption)
{
    QString spoken = caption;
    // Every ampersand goes, so a doubled one meant to show a literal ampersand is dropped too.
    spoken.remove(QLatin1Char('&'));
    spoken.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return spoken;
}

QPushButton *makeButton(const QString &caption, const QString &objectName, const QString &hint,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    Accessibility::setHint(button, hint);
    button->setAccessibleName(spokenCaption(caption));
    button->setAutoDefault(false);
    return button;
}
