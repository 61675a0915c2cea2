#pragma once

#include <QLineEdit>

// A one-line edit box that forces capitals or lower case as text is typed or
// set, and optionally capitalises its words when the keyboard focus leaves it.
class CaseEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Case forcedCase READ forcedCase WRITE setForcedCase)
    Q_PROPERTY(bool capitaliseOnExit READ capitalisesOnExit WRITE setCapitaliseOnExit)
public:
    enum class Case
    {
        AsTyped,
        Upper,
        Lower
    };
    Q_ENUM(Case)

    // Text as typed until a forced case is set (the form designer's way).
    explicit CaseEdit(QWidget *parent = nullptr);
    explicit CaseEdit(Case forced, QWidget *parent = nullptr);

    void setForcedCase(Case forced);
    Case forcedCase() const { return forced; }

    void setCapitaliseOnExit(bool on) { capitalise = on; }
    bool capitalisesOnExit() const { return capitalise; }

    // Gives the text what leaving the box gives it (its words capitalised
    // when that is set), for a save that runs while the focus is still here.
    void normalise();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    Case forced = Case::AsTyped;
    bool capitalise = false;
};
