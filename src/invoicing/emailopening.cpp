/*
 * Gathers what the e-mail window opens with for the invoices table's current record, and records
 * the delivery after a send. prepare() checks that the document's PDF exists, reads the customer
 * by the invoice's customer key, and builds the recipients from the stored address followed by the
 * rows of the extras table. It also picks the title and message text for the filter switches.
 * fillFromSettings() fills the server part of a send request from the settings record and an
 * optional mail.ini. markDelivered() finds the invoice again by its id before writing.
 */
#include "invoicing/emailopening.h"

#include "common/inifile.h"
#include "customers/customerstore.h"
#include "data/datamodule.h"
#include "documents/documentfiles.h"
#include "invoicing/invoicecursor.h"
#include "records/invoicerecord.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace EmailOpening {

QString noFilesMessage()
{
    return QStringLiteral("No Invoice files to email");
}

QString customerNotFoundMessage()
{
    return QStringLiteral("Customer Email not found");
}

QString customerEmailMissingMessage()
{
    return QStringLiteral("Customer Email not found. Please go to the\r") +
           QStringLiteral("customer details section and add an email") + QStringLiteral("\r") +
           QStringLiteral("address to continue.");
}

QString optionsHeading()
{
    return QStringLiteral("EMAILING OPTIONS");
}

QString optionsOkHint()
{
    return QStringLiteral("selects the invoice or the credit note\r\nto email to the customer");
}

QString updateFailedMessage()
{
    return QStringLiteral("Unable to update invoice after emailing [IM314]");
}

namespace {

// The customer's extra addresses in table (key) order, trimmed.
QStringList extraAddresses(DataModule *data, qint64 customer)
{
    QStringList list;
    QSqlQuery q(data->database());
    q.prepare(QStringLiteral("SELECT \"Email\" FROM \"emailextras\" WHERE \"BusinessUnique\" = ? "
                             "ORDER BY \"Emailunique\""));
    q.addBindValue(customer);
    // A failed query yields no extras, so the mail still goes to the customer's own address alone.
    if (!q.exec())
        return list;
    while (q.next()) {
        const QString address = q.value(0).toString().trimmed();
        // Blank rows are skipped, so an empty stored address never becomes a recipient.
        if (!address.isEmpty())
            list << address;
    }
    return list;
}

} // namespace

Outcome prepare(DataModule *data, DocumentViewing::Document document,
                const std::array<bool, 8> &switches, const QString &startDirectory, Setup *out)
{
    Table *invoices = data->invoices();
    const QString number = invoices->field(QStringLiteral("InvNumber")).toString();
    QString path;
    const Outcome named = document == DocumentViewing::Document::CreditNote
                              ? DocumentFiles::creditNotePath(startDirectory, number, &path)
                              : DocumentFiles::invoicePath(startDirectory, number, &path);
    // Fails with the same not-found message for the document kind whether the number cannot make a
    // file name or the named file is absent.
    if (!named || !QFileInfo(path).isFile())
        return Outcome::failure(DocumentViewing::notFoundMessage(document));

    Setup setup;
    setup.invoiceId = InvoiceCursor::currentId(*invoices);
    setup.attachment = QFileInfo(path).absoluteFilePath();

    // The invoice's customer by its key: the customer page stays where it is.
    const std::optional<CustomerRecord> customer = CustomerStore(*data).read(
        invoices->field(QStringLiteral("InvCustomerUnique")).toLongLong());
    if (!customer)
        return Outcome::failure(customerNotFoundMessage());
    if (customer->email.trimmed().isEmpty())
        return Outcome::failure(customerEmailMissingMessage());

    // The main address goes in as stored, checked only for blankness, ahead of the extras.
    setup.recipients << customer->email;
    setup.recipients << extraAddresses(data, customer->key);

    const MailTexts::Choice choice =
        MailTexts::forSwitches(switches, document == DocumentViewing::Document::CreditNote);
    setup.title = choice.title;
    // An empty file name for the chosen switches means no message text: text keeps its default and
    // textRead stays false.
    if (!choice.fileName.isEmpty()) {
        const QString file = QDir(MailTexts::folder(startDirectory)).filePath(choice.fileName);
        // A file that is missing or unreadable leaves the message empty; one
        // too large to be a message text is not read, and the user is told.
        const QFileInfo info(file);
        if (info.isFile()) {
            QString reason;
            setup.textRead = MailTexts::read(file, &setup.text, &reason);
            // textProblem is set only when the size explains the failure, with read()'s reason
            // after a line break.
            if (!setup.textRead && info.size() > MailTexts::MaxFileBytes)
                setup.textProblem = QStringLiteral("The message text file %1 was not loaded.\r%2")
                                        .arg(QDir::toNativeSeparators(file), reason);
        }
    }
    *out = setup;
    // Reached only when every check passed; each earlier failure leaves *out as the caller had it.
    return Outcome::success();
}

void fillFromSettings(const SettingsStore &settings, const QString &startDirectory,
                      MailSendRequest *request)
{
    const BusinessSettings stored = settings.read();
    request->server.host = stored.host.trimmed();
    request->server.user = stored.userId.trimmed();
    request->server.port = stored.portNumber;
    request->fromAddress = stored.fromAddress.trimmed();
    request->replyTo = stored.replyTo.trimmed();

    IniFile ini;
    // A missing or unloadable mail.ini leaves extraCaFile as the request already had it.
    if (ini.load(QDir(startDirectory).filePath(QStringLiteral("mail.ini")))) {
        const QString ca =
            ini.value(QStringLiteral("Mail"), QStringLiteral("Extra CA File")).trimmed();
        // absoluteFilePath keeps an absolute name and resolves a relative one against the start
        // directory, e.g. "certs/ca.pem" becomes the start directory's certs/ca.pem.
        if (!ca.isEmpty())
            request->server.extraCaFile = QDir(startDirectory).absoluteFilePath(ca);
    }
}

bool markDelivered(DataModule &data, qint64 invoiceId, const QDate &today)
{
    InvoiceCursor invoice(data, invoiceId);
    // An invoice no longer found gives false without reading the list again.
    if (!invoice.found())
        return false;
    // An invoice already delivered returns true with no write, so its first delivery date and
    // method stay.
    if (invoice.record().delivered)
        return true;
    const bool stored = invoice.storeFields({
        {QStringLiteral("InvDeliveredYN"), true},
        {QStringLiteral("InvDeliveryDate"), today},
        {QStringLiteral("InvDeliveryMethodID"), InvoiceMethods::ByEmail},
    });
    // The list is read again whether or not the store succeeded; only the result reports the
    // store.
    InvoiceCursor::refreshList(data);
    return stored;
}

} // namespace EmailOpening
