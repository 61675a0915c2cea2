#pragma once

#include <QLineEdit>

// A one-line edit box that forces capitals or lower case as text is typed or
// set, and optionally capitalises its words when the keyboard focus leaves it.
class CaseEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Case
    {
        AsTyped,
        Upper,
        Lower
    };

    explicit CaseEdit(Case forced = Case::AsTyped, QWidget *parent = nullptr);

    void setCapitaliseOnExit(bool on) { capitalise = on; }
    bool capitalisesOnExit() const { return capitalise; }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool capitalise = false;
};
