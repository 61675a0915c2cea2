#include "customers/formhelpers.h"

#include <QLabel>

namespace FormHelpers {

QLabel *fieldLabel(const QString &caption, QWidget *field, const QString &objectName,
                   QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->setBuddy(field);
    QString accessible = caption;
    if (accessible.endsWith(QLatin1Char(':')))
        accessible.chop(1);
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(accessible);
    return label;
}

void name(QWidget *widget, const QString &objectName, const QString &hint,
          const QString &accessibleName)
{
    widget->setObjectName(objectName);
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName);
}

QLabel *heading(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    makeHeading(label);
    return label;
}

void makeHeading(QLabel *label)
{
    // Relative to the desktop's font, so a form file can hold no fixed size.
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
}

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QColor labelColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace FormHelpers
