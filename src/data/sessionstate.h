#pragma once

#include <QObject>
#include <QString>

#include <array>

// What the whole session shares: where the program started, whether the label
// printer is usable, whether the business charges VAT, the current location
// and the invoice list's state. One instance lives for the whole run, owned
// by the main window; pages read it and are told of a new location by signal.
class SessionState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString startDirectory;                      // no trailing separator
    bool labelPrinterReady = false;              // the label printer is usable
    QString locationKey = QStringLiteral("1");   // key of the current location
    bool invoicesPageOpen = false;               // the invoices page is open
    std::array<bool, 8> invoiceStatusSwitches{}; // the invoice list's eight switches

    // The business is VAT registered. The settings logic is its one writer
    // (SettingsStore::updateVatRegistration), from the stored VAT number.
    bool vatRegistered() const { return vat; }
    void setVatRegistered(bool registered) { vat = registered; }

    void setLocationKey(const QString &key)
    {
        if (locationKey == key)
            return;
        locationKey = key;
        emit locationKeyChanged(key);
    }

signals:
    void locationKeyChanged(const QString &key);

private:
    bool vat = false;
};
