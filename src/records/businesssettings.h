#pragma once

#include "common/money.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

// The business settings record (the one row of the settings table) in C++
// types. The store fills it; the documents, labels, mail and invoicing read
// their values from it.
struct BusinessSettings
{
    qint64 key = 0; // SettingsUnique; 0 while no record is stored
    QString companyName;
    QString companyNumber;
    QString vatRegNumber; // blank: not VAT registered
    QString vatRate;      // a percentage as typed ("17.5")
    QString address1, address2, address3;
    QString postCode;
    QString county;
    QString phoneNumber, faxNumber, mobileNumber;
    QString email;
    QString msn, skype, aol, yahoo, icq;
    QString contactName;
    QTime startTime; // the working day
    QTime endTime;
    Money basicCost; // the default charge
    bool perHour = false;
    qint64 invoiceNumberSaved = 0; // the next invoice number
    int invoiceTerms = 0;          // payment term, days
    int invoiceTerms2 = 0;         // overdue term, days
    QString payeeName;
    QString termsAndConditions; // rich text
    QString termsAndCondShort;  // rich text
    QByteArray logo;            // the picture file's bytes
    QString host;
    QString userId;
    int portNumber = 0;
    QString fromAddress;
    QString fromName;
    QString replyTo;
    QString password; // what the field holds: a marker, never the password

    bool operator==(const BusinessSettings &) const = default;

    // VATregNumber is not blank once trimmed.
    bool vatRegistered() const;

    // Reads every bound field through a field getter; a blank value reads as
    // an empty text, zero, No or a null time.
    static BusinessSettings fromFields(const std::function<QVariant(const QString &)> &field);
};
