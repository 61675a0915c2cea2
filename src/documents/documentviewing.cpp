/*
 * Decides which stored document the view action opens from the invoice list's filter switches, and
 * supplies that action's fixed messages.
 */
#include "documents/documentviewing.h"

namespace DocumentViewing {

std::optional<Document> decided(const std::array<bool, 8> &switches)
{
    // The CREDIT switch takes precedence over the others. Switch 0 is never read, so with only it
    // on the result is nullopt.
    if (switches[7])
        return Document::CreditNote;
    for (int i = 1; i < 7; ++i)
        if (switches[i])
            return Document::Invoice;
    return std::nullopt;
}

QString noFilesMessage()
{
    return QStringLiteral("No invoice files to view");
}

QString displayErrorMessage()
{
    return QStringLiteral("PDF display error [MAIN2615]");
}

QString notFoundMessage(Document document)
{
    // Lines are broken with carriage returns, as in the credit-note messages.
    return QStringLiteral("PDF File Not Found.\r\r") +
           QStringLiteral("To recreate the PDF file, UPDATE") + QStringLiteral("\r") +
           (document == Document::CreditNote ? QStringLiteral("the credit note and save it again.")
                                             : QStringLiteral("the invoice and save it again."));
}

} // namespace DocumentViewing
