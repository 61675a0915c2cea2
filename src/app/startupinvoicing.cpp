#include "app/startupinvoicing.h"

#include "app/mainwindow.h"
#include "app/startupwindows.h"
#include "data/datamodule.h"
#include "documents/documentchoicedialog.h"
#include "documents/emaildialog.h"
#include "documents/labelprinting.h"
#include "invoicing/invoicesearchdialog.h"
#include "invoicing/invoicesettingsdialog.h"
#include "invoicing/invoicespage.h"

namespace StartupInvoicing {

namespace {

InvoicesPage *invoicesPage(MainWindow *mainWindow)
{
    return qobject_cast<InvoicesPage *>(mainWindow->pagePanel(MainPage::Invoices));
}

template <class Window>
Window *held(StartupContext &context, QPointer<Window> AppWindows::*slot, Window *window)
{
    context.mainWindow->windows().*slot = window;
    return window;
}

} // namespace

void installInvoicesPage(MainWindow &mainWindow, StartupContext &context)
{
    MainWindow *main = &mainWindow;
    DataModule *data = context.data;
    SessionState *session = mainWindow.session();
    auto *page = new InvoicesPage(data, session);
    page->setWindows(&mainWindow.windows());
    mainWindow.setPagePanel(MainPage::Invoices, page);
    QObject::connect(main, &MainWindow::invoicesPageOpening, page, &InvoicesPage::pageOpening);
    QObject::connect(main, &MainWindow::labelPrintAvailable, page,
                     &InvoicesPage::setLabelPrintAvailable);

    QObject::connect(page, &InvoicesPage::settingsRequested, page, [main] {
        if (auto *settings = requiredWindow(&main->windows(), &AppWindows::invoiceSettings,
                                            "TformInvoiceSettings"))
            settings->showSettings();
    });
    const QString start = context.startDirectory;
    QObject::connect(page, &InvoicesPage::viewRequested, page, [main, data, session, start] {
        if (auto *choice =
                requiredWindow(&main->windows(), &AppWindows::documentChoice, "TFormEmailOptions"))
            choice->view(data, session->invoiceStatusSwitches, start);
    });
    QObject::connect(page, &InvoicesPage::emailRequested, page, [main, data, session, page] {
        auto *emailing = requiredWindow(&main->windows(), &AppWindows::emailing, "TFormEmailing");
        if (!emailing)
            return;
        emailing->emailCurrentInvoice(data, *session);
        // Sending marks an undelivered invoice delivered.
        page->refreshInvoices();
    });
    QObject::connect(page, &InvoicesPage::labelPrintRequested, page, [main, data, session] {
        LabelPrinting::printCurrentInvoiceLabel(data, main->labelBackend(), *session);
    });
}

QObject *createEmailOptions(StartupContext &context)
{
    return held(context, &AppWindows::documentChoice, new DocumentChoiceDialog(context.mainWindow));
}

QObject *createSearchInvoice(StartupContext &context)
{
    auto *search = new InvoiceSearchDialog(context.data->invoices(), context.mainWindow);
    if (InvoicesPage *page = invoicesPage(context.mainWindow))
        QObject::connect(search, &InvoiceSearchDialog::invoiceFound, page,
                         &InvoicesPage::editInvoiceRequested);
    return held(context, &AppWindows::invoiceSearch, search);
}

QObject *createEmailing(StartupContext &context)
{
    auto *emailing = new EmailDialog(context.mainWindow);
    if (DocumentChoiceDialog *choice = context.mainWindow->windows().documentChoice)
        emailing->setChoiceDialog(choice);
    return held(context, &AppWindows::emailing, emailing);
}

QObject *createInvoiceSettings(StartupContext &context)
{
    return held(
        context, &AppWindows::invoiceSettings,
        new InvoiceSettingsDialog(context.data, context.startDirectory, context.mainWindow));
}

} // namespace StartupInvoicing
