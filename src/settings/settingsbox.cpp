/*
 * Gives the settings page's edit boxes dialog-style keys and a reset, and builds each concrete box
 * from its form file. Each subclass constructor sets up its generated form and registers its own
 * save and cancel buttons. keyPressEvent then presses those buttons.
 */
#include "settings/settingsbox.h"

#include "ui_addressbox.h"
#include "ui_contactbox.h"
#include "ui_emailbox.h"
#include "ui_namebox.h"
#include "ui_otherbox.h"

#include <QKeyEvent>

SettingsBox::SettingsBox(QWidget *parent) : QGroupBox(parent)
{
    setVisible(false);
}

void SettingsBox::setButtons(QPushButton *saveButton, QPushButton *cancelButton)
{
    save = saveButton;
    cancel = cancelButton;
}

void SettingsBox::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out so the keypad's Enter counts as plain. Combinations with
    // Shift, Ctrl or Alt fall through to QGroupBox.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A focused, enabled button takes priority over save, so Return on Cancel cancels. Return
        // is consumed even when there is neither a focused button nor a save button.
        auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
        if (focused && focused->isEnabled())
            focused->click();
        else if (save)
            save->click();
        return;
    }
    // With no cancel button, Escape passes on to the base class.
    if (plain && event->key() == Qt::Key_Escape && cancel) {
        cancel->click();
        return;
    }
    QGroupBox::keyPressEvent(event);
}

void SettingsBox::clearEdits()
{
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        e->clear();
        // Reset so that a later isModified check sees every edit as untouched.
        e->setModified(false);
    }
}

NameBox::NameBox(QWidget *parent) : SettingsBox(parent), ui(std::make_unique<Ui::NameBox>())
{
    ui->setupUi(this);
    setButtons(ui->btnSaveName, ui->btnCancelName);
}

NameBox::~NameBox() = default;

AddressBox::AddressBox(QWidget *parent)
    : SettingsBox(parent), ui(std::make_unique<Ui::AddressBox>())
{
    ui->setupUi(this);
    setButtons(ui->btnSaveAddress, ui->btnCancelAddress);
}

AddressBox::~AddressBox() = default;

OtherBox::OtherBox(QWidget *parent) : SettingsBox(parent), ui(std::make_unique<Ui::OtherBox>())
{
    ui->setupUi(this);
    setButtons(ui->btnSaveOther, ui->btnCancelOther);
}

OtherBox::~OtherBox() = default;

EmailBox::EmailBox(QWidget *parent) : SettingsBox(parent), ui(std::make_unique<Ui::EmailBox>())
{
    ui->setupUi(this);
    setButtons(ui->btnSaveEmail, ui->btnCancelEmail);
}

EmailBox::~EmailBox() = default;

ContactBox::ContactBox(QWidget *parent)
    : SettingsBox(parent), ui(std::make_unique<Ui::ContactBox>())
{
    ui->setupUi(this);
    setButtons(ui->btnSaveContact, ui->btnCancelContact);
}

ContactBox::~ContactBox() = default;
