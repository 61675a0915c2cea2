#pragma once

class DataModule;
class LabelBackend;
class QPrinter;
class SessionState;

// "&LABEL PRINT" on the invoice list: the address label of the current
// invoice's customer, through the label back end made at start-up.
namespace LabelPrinting {

// For the invoices table's current record; every outcome is told through the
// prompt seam. Nothing is written to the tables.
void printCurrentInvoiceLabel(DataModule *data, LabelBackend *backend, const SessionState &session);

// The platform's print dialog for the printer, shown through the prompt seam;
// true to print.
bool printDialog(QPrinter *printer);

} // namespace LabelPrinting
