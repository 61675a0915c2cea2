#pragma once

#include <QGroupBox>

#include <memory>

class QPushButton;
namespace Ui {
class NameBox;
class AddressBox;
class OtherBox;
class EmailBox;
class ContactBox;
} // namespace Ui

// One of the small edit boxes of the settings page: captioned edits over a
// save and a cancel button, laid out in the box's form file. Hidden until the
// page opens it. The page is no dialog, so the box gives the keys their dialog
// meaning itself: Return saves (or presses the button that has the focus) and
// Escape cancels.
class SettingsBox : public QGroupBox
{
    Q_OBJECT
public:
    QPushButton *saveButton() const { return save; }
    QPushButton *cancelButton() const { return cancel; }

    // Empties every edit of the box and marks it unchanged.
    void clearEdits();

protected:
    explicit SettingsBox(QWidget *parent);
    void setButtons(QPushButton *saveButton, QPushButton *cancelButton);
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
};

// The business name, registration numbers and VAT rate.
class NameBox : public SettingsBox
{
    Q_OBJECT
public:
    explicit NameBox(QWidget *parent = nullptr);
    ~NameBox() override;
    const std::unique_ptr<Ui::NameBox> ui;
};

// The business address.
class AddressBox : public SettingsBox
{
    Q_OBJECT
public:
    explicit AddressBox(QWidget *parent = nullptr);
    ~AddressBox() override;
    const std::unique_ptr<Ui::AddressBox> ui;
};

// Business hours, the charge rate and the default charging method.
class OtherBox : public SettingsBox
{
    Q_OBJECT
public:
    explicit OtherBox(QWidget *parent = nullptr);
    ~OtherBox() override;
    const std::unique_ptr<Ui::OtherBox> ui;
};

// The outgoing mail account, with the import from the mail program.
class EmailBox : public SettingsBox
{
    Q_OBJECT
public:
    explicit EmailBox(QWidget *parent = nullptr);
    ~EmailBox() override;
    const std::unique_ptr<Ui::EmailBox> ui;
};

// Phone numbers, e-mail and messenger names.
class ContactBox : public SettingsBox
{
    Q_OBJECT
public:
    explicit ContactBox(QWidget *parent = nullptr);
    ~ContactBox() override;
    const std::unique_ptr<Ui::ContactBox> ui;
};
