#pragma once

#include "invoicing/invoicesettings.h"

#include <QDialog>

#include <memory>

class DataModule;
namespace Ui {
class InvoiceSettingsDialog;
}

// "INVOICE SETTINGS": the payment and overdue terms, the long and short terms
// texts, the next invoice number and the payee of the settings record.
// Nothing is stored until UPDATE; CANCEL discards every change.
class InvoiceSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    InvoiceSettingsDialog(DataModule *data, const QString &startDirectory,
                          QWidget *parent = nullptr);
    ~InvoiceSettingsDialog() override;

    // Opened by the invoice list's "&SETTINGS": fills the boxes from the
    // record and shows the window modally.
    int showSettings();

    InvoiceSettingsInput input() const;

    void btnloadbodyClick();
    void btnsavebodyClick();
    void btnclearClick();
    void btnprinttermsClick();
    void btnUpdateClick();
    // Leaving the number or the payee box: the number must be a whole number.
    bool dbeInvoiceSavedExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const InvoiceSettingsInput &in);

    std::unique_ptr<Ui::InvoiceSettingsDialog> ui;
    DataModule *cm;
    QString startDir;
    bool checking = false;
};
