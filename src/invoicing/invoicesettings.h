#pragma once

#include "common/outcome.h"

#include <QString>

class Table;

// The invoicing part of the business settings record, as its window edits it.
struct InvoiceSettingsInput
{
    int paymentTerm = 30; // InvoiceTerms, days
    int overdueTerm = 7;  // InvoiceTerms2, days
    QString termsLong;    // rich text
    QString termsShort;   // rich text
    QString nextNumber;   // InvoiceNumberSaved as typed
    QString payee;
};

namespace InvoiceSettings {

QString invalidNumberMessage(); // "Invalid invoice number entry"

// The settings table's current record; the defaults when there is none yet.
InvoiceSettingsInput load(const Table &settings);
// Stores every field in one step; a next number that is not a whole number
// stores nothing.
Outcome save(Table &settings, const InvoiceSettingsInput &input);

// The long terms to and from a file: saved as rich text; a loaded file is
// rich text when it looks like it, else plain text (richText says which).
Outcome saveTermsFile(const QString &path, const QString &richText);
Outcome loadTermsFile(const QString &path, QString *text, bool *richText);

} // namespace InvoiceSettings
