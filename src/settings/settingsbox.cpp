#include "settings/settingsbox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SettingsBox::SettingsBox(const QString &objectName, const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    form = new QFormLayout;
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    save = new QPushButton(QStringLiteral("Save"), this);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    save->setAccessibleName(save->text());
    cancel->setAccessibleName(cancel->text());
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setVisible(false);
}

QString SettingsBox::hint(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

QLineEdit *SettingsBox::addEdit(const QString &caption, const QString &objectName,
                                const QStringList &hintLines)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setToolTip(hint(hintLines));
    addRow(caption, edit);
    lineEdits << edit;
    return edit;
}

void SettingsBox::addRow(const QString &caption, QWidget *field, const QString &labelName)
{
    auto *label = new QLabel(caption, this);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    label->setBuddy(field);
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(caption);
    form->addRow(label, field);
}

void SettingsBox::addWidget(QWidget *widget)
{
    form->addRow(widget);
}

void SettingsBox::setButtons(const QString &saveName, const QString &saveHint,
                             const QString &cancelName, const QString &cancelHint)
{
    save->setObjectName(saveName);
    save->setToolTip(saveHint);
    cancel->setObjectName(cancelName);
    cancel->setToolTip(cancelHint);
}

void SettingsBox::clearEdits()
{
    for (QLineEdit *e : lineEdits) {
        e->clear();
        e->setModified(false);
    }
}
