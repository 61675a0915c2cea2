/*
 * Prints the current invoice customer's address label. It checks the invoices table has a record,
 * reads the customer by the invoice's customer key, opens the label file in the session's start
 * directory, fills the sender from the business settings and the addressee from the customer, then
 * prints after confirmation. Each failure shows an error prompt and ends the attempt, and a
 * std::exception anywhere in the label steps gets one generic message. printDialog wraps the
 * platform print dialog.
 */
#include "invoicing/labelprinting.h"

#include "customers/customerstore.h"
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/table.h"
#include "documents/labels/labelbackend.h"
#include "documents/labels/labeltexts.h"
#include "settings/settingsstore.h"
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
    // The invoice's customer by its key: the customer page stays where it is.
    const std::optional<CustomerRecord> customer = CustomerStore(*data).read(
        invoices->field(QStringLiteral("InvCustomerUnique")).toLongLong());
    if (!customer) {
        Prompts::error(QStringLiteral("Unable to locate customer details"));
        return;
    }
    // The customer checks run before this test, so their errors are still shown when there is no
    // back end.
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
        // The business settings are read only once the label file has opened.
        const BusinessSettings business = SettingsStore(data->settings()).read();
        // All seven are set, whatever fails on the way.
        int failures = 0;
        const LabelTexts::Sender sender{business.companyName, business.address1, business.address2,
                                        business.address3, business.postCode};
        const LabelTexts::Addressee addressee{customer->businessName, customer->address1,
                                              customer->address2, customer->address3,
                                              customer->postcode};
        // Every object's text is attempted and failures are counted rather than stopping at the
        // first. Two failed objects, for example, give failures = 2 and a single error prompt, and
        // nothing is printed.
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
    // Accepted means the user chose to print; cancelling gives false.
    return Prompts::showModal(&dialog) == QDialog::Accepted;
}

} // namespace LabelPrinting
