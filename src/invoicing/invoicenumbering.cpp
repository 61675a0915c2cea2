/*
 * Keeps the settings counter InvoiceNumberSaved one ahead of the invoice numbers that are saved.
 * wholeNumber reads a number as signed ASCII digits within 32-bit range. counterStep compares the
 * saved number + 1 with the counter to choose between advancing, asking and failing.
 * advanceCounter reads the counter, asks confirm only in the Ask case, and edits and posts the
 * settings row.
 */
#include "invoicing/invoicenumbering.h"

#include "data/table.h"

#include <limits>

namespace InvoiceNumbering {

namespace {
const QString counterField = QStringLiteral("InvoiceNumberSaved");
}

std::optional<qint64> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits are accepted, with a sign allowed first only when more follows: "+7"
        // gives 7, while "-" alone fails.
        if (!(c.isDigit() && c.unicode() < 128) &&
            !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // The counter is a long integer field.
    if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return n;
}

QString proposedNumber(qint64 counter)
{
    return QString::number(counter);
}

CounterStep counterStep(const QString &savedNumber, qint64 counter)
{
    const auto n = wholeNumber(savedNumber);
    // Refusing the 32-bit maximum keeps next inside the counter's range.
    if (!n || *n >= std::numeric_limits<qint32>::max())
        return {CounterStep::Fail, 0};
    const qint64 next = *n + 1;
    // Saved "41" with counter 40 gives next 42 > 40, so Advance; with counter 42, next 42 is not
    // above it, so Ask.
    return {next > counter ? CounterStep::Advance : CounterStep::Ask, next};
}

QString lowerNumberQuestion()
{
    return QStringLiteral("The stored invoice number is higher/equal to the\r") +
           QStringLiteral("one to be saved and will overwrite it, with") + QStringLiteral("\r") +
           QStringLiteral("any created invoice starting at this new position. ") +
           QStringLiteral("\r") +
           QStringLiteral("The possible consequence is that duplicate invoices") +
           QStringLiteral("\r") + QStringLiteral("may be created.") + QStringLiteral("\r") +
           QStringLiteral("\r") + QStringLiteral("Save it anyway: Are you Sure?");
}

QString updateFailedMessage()
{
    return QStringLiteral("Error updating the invoice number [EI294:58]");
}

Outcome advanceCounter(Table &settings, const QString &savedNumber,
                       const std::function<bool(const QString &)> &confirm)
{
    if (settings.isEmpty())
        return Outcome::failure(updateFailedMessage());
    const qint64 counter = settings.field(counterField).toLongLong();
    const CounterStep step = counterStep(savedNumber, counter);
    if (step.kind == CounterStep::Fail)
        return Outcome::failure(updateFailedMessage());
    // Answering No is not a failure: the counter simply stays.
    if (step.kind == CounterStep::Ask && !confirm(lowerNumberQuestion()))
        return Outcome::success();
    if (!settings.edit() || !settings.setField(counterField, step.next) || !settings.post()) {
        // Cancelling drops a half-made edit so the settings row is not left in edit mode.
        settings.cancel();
        return Outcome::failure(updateFailedMessage());
    }
    return Outcome::success();
}

} // namespace InvoiceNumbering
