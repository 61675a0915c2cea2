#pragma once

#include "common/money.h"
#include "records/businesssettings.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

class SessionState;
class Table;

// What the five edit boxes of the settings page hold, as typed.
struct NameBoxInput
{
    QString companyName, companyNumber, vatRegNumber, vatRate;
};
struct AddressBoxInput
{
    QString address1, address2, address3, county, postCode;
};
struct OtherBoxInput
{
    QString startTime, endTime, cost;
    bool perHour = true;
};
// The password is not part of the box's record fields: it goes to the secret
// store, and Password holds only what the caller decides (see mailpassword.h).
struct EmailBoxInput
{
    QString host, port, userId, fromName, fromAddress, replyTo;
};
struct ContactBoxInput
{
    QString phone, fax, mobile, email, contactName, skype, aol, msn, yahoo;
};

// The result of saving a box: stored, or the message to show (error, OK).
struct SaveOutcome
{
    bool saved = false;
    QString message;
    static SaveOutcome ok() { return {true, QString()}; }
    static SaveOutcome refused(const QString &text) { return {false, text}; }
};

// The business settings record: the first record of the settings table in key
// order. Reads fill the boxes; saves check a box, then put the record into
// editing, set the box's fields and store it in one step. Every value is
// converted and checked before the record is touched, so a refused save leaves
// nothing pending that a later save of another box could store.
class SettingsStore
{
public:
    explicit SettingsStore(Table *settings);

    Table *table() const { return t; }
    bool hasRecord() const;

    // The record as stored now, for everything that reads the settings
    // (documents, labels, mail, invoicing, booking); the table is opened when
    // it is closed. With no record yet, each field reads as value() gives it.
    BusinessSettings read() const;

    // A field of the record; with no record yet, the field's default (or blank).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;

    NameBoxInput nameBox() const;
    AddressBoxInput addressBox() const;
    OtherBoxInput otherBox() const;
    EmailBoxInput emailBox() const;
    ContactBoxInput contactBox() const;

    SaveOutcome saveName(const NameBoxInput &in);
    SaveOutcome saveAddress(const AddressBoxInput &in);
    SaveOutcome saveOther(const OtherBoxInput &in);
    // passwordField: the value Password is to hold (a marker or blank).
    SaveOutcome saveEmail(const EmailBoxInput &in, const QString &passwordField);
    SaveOutcome saveContact(const ContactBoxInput &in);
    SaveOutcome savePasswordField(const QString &passwordField);
    SaveOutcome saveLogo(const QByteArray &picture);

    // The business is VAT registered: VATregNumber is not blank when trimmed.
    bool vatRegistered() const;
    // Takes the VAT registration of the record into the session.
    void updateVatRegistration(SessionState &session) const;
    // Charging per hour; with no record yet, the field's default.
    bool perHour() const;
    // The cost caption of the stored record: per hour only when a record
    // says so, per session otherwise (also with no record yet).
    QString storedCostCaption() const;

    // Box texts of stored values: the long time format ("09:00:00"). The cost
    // shows as MoneyText::plain() gives it ("12.5", "0") and is read by
    // MoneyText::readLocalDecimal().
    static QString timeText(const QVariant &time);
    static QString costCaption(bool perHour);

    // Readings of typed text; nullopt when the text cannot be read.
    static std::optional<QTime> readTime(const QString &text);
    static std::optional<qint64> readWholeNumber(const QString &text);
    // A mail port: 1 to 65535, or 0 for the mail server's default.
    static std::optional<int> readPort(const QString &text);

    // Checks of the boxes that have them (no store access). A port out of
    // range, and an address that is invalid or longer than its field, each
    // count as a fault.
    static SaveOutcome checkName(const NameBoxInput &in);
    static int countEmailFaults(const EmailBoxInput &in);
    static QString faultMessage(int count);

private:
    // The field's default in the table's definition; blank when it has none.
    QVariant defaultValue(const QString &field) const;

    struct Assignment
    {
        QString field;
        QVariant value;
    };
    SaveOutcome store(const QList<Assignment> &fields);

    Table *t;
};
