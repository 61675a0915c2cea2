#include "customers/formhelpers.h"

#include "palette/contrast.h"
#include "ui/accessiblenames.h"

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
        Accessibility::setCaption(field, accessible);
    return label;
}

void name(QWidget *widget, const QString &objectName, const QString &hint,
          const QString &accessibleName)
{
    widget->setObjectName(objectName);
    if (!hint.isEmpty())
        Accessibility::setHint(widget, hint);
    if (!accessibleName.isEmpty())
        Accessibility::setCaption(widget, accessibleName);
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
    // What the label is drawn on: the background of the widget it sits in.
    const QWidget *under = label->parentWidget() ? label->parentWidget() : label;
    const QColor background = under->palette().color(under->backgroundRole());
    QPalette p = label->palette();
    if (Contrast::readable(color, background)) {
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::Window, background);
        label->setAutoFillBackground(false);
    } else {
        // A colour that would not read as text (yellow on light grey) marks
        // the label instead: it fills the label behind black or white text.
        p.setColor(QPalette::Window, color);
        p.setColor(QPalette::WindowText, Contrast::textOn(color));
        label->setAutoFillBackground(true);
    }
    label->setPalette(p);
}

QColor labelColor(const QLabel *label)
{
    const QPalette &p = label->palette();
    return label->autoFillBackground() ? p.color(QPalette::Window) : p.color(QPalette::WindowText);
}

} // namespace FormHelpers
