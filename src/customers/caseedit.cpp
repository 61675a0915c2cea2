#include "customers/caseedit.h"

#include "common/textroutines.h"

#include <QValidator>

namespace {

// Changes the case of whatever reaches the box, typed, pasted or set.
class CaseValidator : public QValidator
{
public:
    CaseValidator(CaseEdit::Case forced, QObject *parent) : QValidator(parent), forced(forced) {}

    State validate(QString &input, int &) const override
    {
        // Letter by letter, so the text keeps its length and the cursor its place.
        for (QChar &c : input)
            c = forced == CaseEdit::Case::Upper ? c.toUpper() : c.toLower();
        return Acceptable;
    }

private:
    CaseEdit::Case forced;
};

} // namespace

CaseEdit::CaseEdit(QWidget *parent) : QLineEdit(parent)
{}

CaseEdit::CaseEdit(Case forced, QWidget *parent) : QLineEdit(parent)
{
    setForcedCase(forced);
}

void CaseEdit::setForcedCase(Case newCase)
{
    if (newCase == forced)
        return;
    forced = newCase;
    // The edit owns its validator; the old one goes with the old case.
    delete validator();
    setValidator(forced == Case::AsTyped ? nullptr : new CaseValidator(forced, this));
    // Text already in the box takes the new case as well.
    if (forced != Case::AsTyped && !text().isEmpty())
        setText(text());
}

void CaseEdit::normalise()
{
    if (!capitalise)
        return;
    const QString capitalised = CapitaliseWords(text());
    if (capitalised != text())
        setText(capitalised);
}

void CaseEdit::focusOutEvent(QFocusEvent *event)
{
    normalise();
    QLineEdit::focusOutEvent(event);
}
