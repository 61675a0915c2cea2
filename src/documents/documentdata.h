#pragma once

#include "common/money.h"
#include "records/invoicerecord.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// What the documents print of the business settings record.
struct BusinessDetails
{
    QString companyName, companyNumber, vatRegNumber;
    QString address1, address2, address3, postCode;
    QString payeeName;
    QString termsShort; // rich text
    QString termsLong;  // rich text
    QImage logo;

    bool showsCompanyNumber() const { return !companyNumber.trimmed().isEmpty(); }
    bool showsVat() const { return !vatRegNumber.trimmed().isEmpty(); }
};

// The invoice's customer as the documents print it.
struct CustomerDetails
{
    QString businessName, reference, firstName, surname;
    QString address1, address2, address3, postCode;

    // The reference trimmed, or "n/a" when there is none (invoices).
    QString invoiceReference() const;
    // First name and surname, each trimmed, joined by a space.
    QString contact() const;
};

// One detail line: an event of the invoice's group.
struct DocumentLine
{
    QDateTime start;
    QString subject;
    Money expenses;
    Money cost;
};

// Everything an invoice or credit note prints.
struct DocumentData
{
    BusinessDetails business;
    CustomerDetails customer;
    InvoiceRecord invoice;
    QList<DocumentLine> lines;
    // The invoice counts as paid (the stamp replaces the terms); the caller
    // decides from the window's choice or the stored flag.
    bool paid = false;
};

namespace DocumentText {
QString date(const QDate &date);             // the short date format
QString dateTime(const QDateTime &dateTime); // short date and long time
// The lines of an address as stored, without the blank ones, so the lines
// that follow a blank one close up.
QStringList addressLines(const QStringList &lines);
} // namespace DocumentText
