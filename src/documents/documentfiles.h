#pragma once

#include "common/outcome.h"
#include "report/reportlayout.h"

#include <QString>

// Where the documents are stored under the start directory, and writing them.
namespace DocumentFiles {

// "PDF/INVOICES/inv<number>.pdf" and "PDF/CREDITNOTES/cred<number>.pdf", the
// number trimmed. A number that is blank or could leave the folder (a path
// separator, "..", a drive colon, a control character) is refused: path is
// left empty and the outcome says why.
Outcome invoicePath(const QString &startDirectory, const QString &invoiceNumber, QString *path);
Outcome creditNotePath(const QString &startDirectory, const QString &invoiceNumber, QString *path);

// Lays the document out and writes every page beside the old file, which the
// new one replaces in one rename. The folder is created when missing. A
// failure leaves the old file as it was (or none when there was none).
Outcome write(const ReportLayout &layout, const QString &path);

} // namespace DocumentFiles
