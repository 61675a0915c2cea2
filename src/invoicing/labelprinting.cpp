#include "invoicing/labelprinting.h"

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "documents/labels/labelbackend.h"
#include "documents/labels/labeltexts.h"
#include "ui/prompt.h"

#include <QDir>
#include <QPrintDialog>

#include <exception>

namespace LabelPrinting {

void printCurrentInvoiceLabel(DataModule *data, LabelBackend *backend, const SessionState &session)
{
    Table *invoices = data->invoices();
    if (!invoices->isOpen() || invoices->isEmpty()) {
        Prompts::error(QStringLiteral("No Invoices to Print"));
        return;
    }
    Table *customers = data->customers();
    const QVariant customer = invoices->field(QStringLiteral("InvCustomerUnique"));
    if (customer.isNull() || !customers->isOpen() ||
        !customers->locate(QStringLiteral("BusinessUnique"), customer)) {
        Prompts::error(QStringLiteral("Unable to locate customer details"));
        return;
    }
    if (!backend)
        return; // label printing is off: its button is disabled
    try {
        const QString labelFile =
            QDir(session.startDirectory).filePath(QStringLiteral("customerlbl.lwl"));
        if (!backend->openLabel(labelFile)) {
            const QString reason = backend->lastError();
            Prompts::error(QStringLiteral("Unable to open Label file") +
                           (reason.isEmpty() ? QString() : QLatin1Char('\r') + reason));
            return;
        }
        Table *settings = data->settings();
        if (!settings->isOpen())
            settings->open();
        // All seven are set, whatever fails on the way.
        int failures = 0;
        auto s = [settings](const char *field) {
            return settings->isEmpty() ? QString()
                                       : settings->field(QLatin1String(field)).toString();
        };
        auto c = [customers](const char *field) {
            return customers->field(QLatin1String(field)).toString();
        };
        const LabelTexts::Sender sender{s("CompanyName"), s("Address1"), s("Address2"),
                                        s("Address3"), s("PostCode")};
        const LabelTexts::Addressee addressee{c("BusinessName"), c("Address1"), c("Address2"),
                                              c("Address3"), c("Postcode")};
        for (const auto &[object, text] : LabelTexts::forCustomer(sender, addressee))
            failures += backend->setObjectText(object, text) ? 0 : 1;
        if (failures > 0) {
            Prompts::error(QStringLiteral("Unable to set label details"));
            return;
        }
        if (!Prompts::confirm(QStringLiteral("Print Customer Address Label: Are you sure?")))
            return;
        if (!backend->print(1, true))
            Prompts::error(QStringLiteral("Unable to print or print error"));
    } catch (const std::exception &) {
        Prompts::error(QStringLiteral("Error with Labelling"));
    }
}

bool printDialog(QPrinter *printer)
{
    QPrintDialog dialog(printer);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    return Prompts::showModal(&dialog) == QDialog::Accepted;
}

} // namespace LabelPrinting
