#pragma once

class MainWindow;
class QObject;
struct StartupContext;

// The Invoices Editor page and the windows created at start-up that its
// buttons open: the invoice search, the invoice settings, the viewing and
// e-mailing options and the e-mailing window. The invoice creation, editing,
// deletion, late-payment and credit windows connect to the page's requests
// where they are created.
namespace StartupInvoicing {
void installInvoicesPage(MainWindow &mainWindow, StartupContext &context);
QObject *createEmailOptions(StartupContext &context);    // "TFormEmailOptions"
QObject *createSearchInvoice(StartupContext &context);   // "TFormSearchInvoice"
QObject *createEmailing(StartupContext &context);        // "TFormEmailing"
QObject *createInvoiceSettings(StartupContext &context); // "TformInvoiceSettings"
} // namespace StartupInvoicing
