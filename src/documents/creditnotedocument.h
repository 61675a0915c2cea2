#pragma once

#include "documents/documentdata.h"
#include "report/reportlayout.h"

// The credit note (TFormCreditNote): the invoice's header without the payment
// box and payee, its event lines, and the credited totals.
class CreditNoteDocument
{
public:
    QString objectName() const { return QStringLiteral("TFormCreditNote"); }
    ReportLayout layout(const DocumentData &data) const;
};

// The terms and conditions (TFormTerms): the business header and the long
// terms, flowing over as many pages as they need.
class TermsDocument
{
public:
    QString objectName() const { return QStringLiteral("TFormTerms"); }
    ReportLayout layout(const BusinessDetails &business) const;
};
