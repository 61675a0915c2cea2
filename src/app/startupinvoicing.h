#pragma once

class MainWindow;
class QObject;
struct StartupContext;

// The Invoices Editor page and the windows created at start-up that its
// buttons open: the invoice search, the invoice settings, the viewing and
// e-mailing options and the e-mailing window; and the page's requests to the
// invoice creation, editing, deletion, late-payment and credit windows.
namespace StartupInvoicing {
void installInvoicesPage(MainWindow &mainWindow, StartupContext &context);
QObject *createEmailOptions(StartupContext &context);    // "TFormEmailOptions"
QObject *createSearchInvoice(StartupContext &context);   // "TFormSearchInvoice"
QObject *createEmailing(StartupContext &context);        // "TFormEmailing"
QObject *createInvoiceSettings(StartupContext &context); // "TformInvoiceSettings"
} // namespace StartupInvoicing
