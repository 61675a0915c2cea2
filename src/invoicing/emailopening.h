#pragma once

#include "common/outcome.h"
#include "documents/documentviewing.h"
#include "documents/mail/mailsend.h"
#include "documents/mail/mailtexts.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

class DataModule;
class SettingsStore;
class Table;

// What "&EMAIL" needs before the e-mail window opens, and what a successful
// send writes back: no windows here.
namespace EmailOpening {

// What the window opens with.
struct Setup
{
    qint64 invoiceId = 0;   // the invoice's record number (InvID)
    QString attachment;     // the document's full path
    QStringList recipients; // the customer's address as stored, then the extras trimmed
    QString title;
    bool textRead = false; // the message text file was read
    MailTexts::MessageText text;
    QString textProblem; // the message text file was too large to read: the message to show
};

QString noFilesMessage();              // "No Invoice files to email"
QString customerNotFoundMessage();     // "Customer Email not found"
QString customerEmailMissingMessage(); // ... names the customer details section
QString optionsHeading();              // "EMAILING OPTIONS"
QString optionsOkHint();
QString updateFailedMessage(); // "... [IM314]"

// For the invoices table's current record and the chosen document: checks
// the document file, reads the invoice's customer by its key (the customer
// page is left where it is), gathers the recipients and reads the message
// text of the list's filter. The failure's
// message is the one to show (error, OK).
Outcome prepare(DataModule *data, DocumentViewing::Document document,
                const std::array<bool, 8> &switches, const QString &startDirectory, Setup *out);

// The server, sender and copy address from the settings record, trimmed; the
// password is not read here. An extra authority for the server's certificate
// may be named in "mail.ini" of the start directory ([Mail], "Extra CA File",
// relative to the start directory or absolute).
void fillFromSettings(const SettingsStore &settings, const QString &startDirectory,
                      MailSendRequest *request);

// Marks the invoice with the record number delivered by e-mail today, unless
// it is marked delivered already, and reads the invoice list again; false when
// storing failed. The invoice is found by its number, not by the list's current
// row: the list may have moved while the window was open.
bool markDelivered(DataModule &data, qint64 invoiceId, const QDate &today);

} // namespace EmailOpening
