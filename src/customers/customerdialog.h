#pragma once

#include "customers/customercheck.h"
#include "records/customerrecord.h"

#include <QDialog>

#include <memory>

class DataModule;
namespace Ui {
class CustomerDialog;
}

// The customer window, where a customer is typed: adding a new one or editing
// the current one. Saving checks the fields, asks for confirmation and stores
// the record through the customer store, by the key the window was opened
// with.
class CustomerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomerDialog(DataModule *data, QWidget *parent = nullptr);
    ~CustomerDialog() override;

    // Adding mode with every field empty.
    void startAdding();
    // Editing mode with the fields of a customer record; saving stores them
    // over the record with its key.
    void startEditing(const CustomerRecord &customer);
    CustomerWindowMode mode() const { return currentMode; }

    CustomerInput input() const;

    void btnSaveNewCustomerClick();
    void btnCancelClick();

    // The label colours a check sets.
    static QColor passedColor();
    static QColor failedColor();
    static QColor blankColor();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setTitle(const QString &text);
    void fill(const CustomerInput &input);
    void showVerdicts(const CustomerCheck &check);

    DataModule *cm;
    const std::unique_ptr<Ui::CustomerDialog> ui;
    CustomerWindowMode currentMode = CustomerWindowMode::Adding;
    qint64 editingKey = 0;
};
