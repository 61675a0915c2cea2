#pragma once

#include "common/outcome.h"

#include <QString>

#include <functional>
#include <optional>

class Table;

// Invoice numbers: the settings counter InvoiceNumberSaved holds the next one.
namespace InvoiceNumbering {

// The whole number a text reads as (surrounding spaces allowed); nullopt
// for anything else ("12a", "", "1.5").
std::optional<qint64> wholeNumber(const QString &text);

// The number the creation window proposes: the counter's decimal digits.
QString proposedNumber(qint64 counter);

// What saving an invoice numbered savedNumber does to the counter.
struct CounterStep
{
    enum Kind
    {
        Advance, // store next without asking
        Ask,     // the number is not above the counter: ask before storing next
        Fail     // the number is not a whole number: the counter stays
    } kind = Fail;
    qint64 next = 0; // the saved number + 1
};
CounterStep counterStep(const QString &savedNumber, qint64 counter);

// The question asked before the counter goes back.
QString lowerNumberQuestion();
// Shown when the counter cannot be updated after a save.
QString updateFailedMessage();

// Updates the settings counter after an invoice numbered savedNumber has been
// saved. confirm is asked the question when the number is not above the
// counter; on No the counter stays. The invoice itself is not touched.
Outcome advanceCounter(Table &settings, const QString &savedNumber,
                       const std::function<bool(const QString &question)> &confirm);

} // namespace InvoiceNumbering
