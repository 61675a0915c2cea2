#pragma once

#include <QObject>
#include <QString>

#include <array>

// The run-time flags the main window holds and other windows read and write.
// One instance lives for the whole run, owned by the main window.
class RunTimeFlags : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString defaultdirectory;              // start directory, no trailing separator
    bool dymo = false;                     // the label printer is usable
    bool cbVAT = false;                    // the business is VAT registered
    bool repaintyn = false;                // the splash has been removed
    QString elocation = QStringLiteral("1"); // key of the current location
    bool cbEditingSettings = false;        // a settings edit box is open
    bool cbinvedit = false;                // the invoices page is open
    std::array<bool, 8> jvscheck{};        // jvscheck0 ... jvscheck7: invoice list switches

    void setElocation(const QString &key)
    {
        if (elocation == key)
            return;
        elocation = key;
        emit elocationChanged(key);
    }

signals:
    void elocationChanged(const QString &key);
};
