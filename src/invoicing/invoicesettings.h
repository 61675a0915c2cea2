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

// The file types the terms file dialogs offer: rich text is kept as HTML.
QString termsOpenFilter(); // HTML and text files
QString termsSaveFilter(); // HTML first, then text
// A file name the user gave without a suffix gets ".html".
QString termsSavePath(const QString &chosen);

// "The file is in Rich Text Format ..."
QString rtfRefusedMessage();

// The long terms to a file: a ".txt" file gets the plain text, any other the
// rich text as HTML, which loads back the same. The file is replaced in one
// step; only a regular file (or none) is written.
Outcome saveTermsFile(const QString &path, const QString &richText);
// The long terms from a file: HTML (by its suffix, or by how it starts) is
// rich text, any other text plain text (richText says which), read as UTF-8
// or, when it is not valid UTF-8, as Windows-1252. RTF, which cannot be read
// as rich text, is refused with its own message; a file that is no regular
// file or holds no text with "There was a problem while opening the file".
Outcome loadTermsFile(const QString &path, QString *text, bool *richText);

} // namespace InvoiceSettings
