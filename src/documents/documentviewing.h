#pragma once

#include <QString>

#include <array>
#include <optional>

// Which stored document "&VIEW" opens, and its messages.
namespace DocumentViewing {

enum class Document
{
    Invoice,
    CreditNote
};

// The invoice list's switches: [0] no filter, [1]..[7] the status filters,
// [7] "CREDIT". The credit note with "CREDIT" on, the invoice with another
// filter on; nullopt with no filter on: the user is asked.
std::optional<Document> decided(const std::array<bool, 8> &switches);

QString noFilesMessage();      // "No invoice files to view"
QString displayErrorMessage(); // "PDF display error [MAIN2615]"
QString notFoundMessage(Document document);

} // namespace DocumentViewing
