#include "ui/buttons.h"

#include <QPushButton>

QString spokenCaption(const QString &caption)
{
    QString spoken = caption;
    spoken.remove(QLatin1Char('&'));
    spoken.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return spoken;
}

QPushButton *makeButton(const QString &caption, const QString &objectName, const QString &hint,
                        QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAccessibleName(spokenCaption(caption));
    button->setAutoDefault(false);
    return button;
}
