#pragma once

#include "customers/customercheck.h"

#include <QDialog>

class CaseEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class DataModule;

// The customer window, where a customer is typed: adding a new one or editing
// the current one. Saving checks the fields, asks for confirmation and stores
// the record through the data module's customer table.
class CustomerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomerDialog(DataModule *data, QWidget *parent = nullptr);

    // Adding mode with every field empty.
    void startAdding();
    // Editing mode with the fields of a customer record.
    void startEditing(const CustomerInput &input);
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
    void build();
    void setTitle(const QString &text);
    void fill(const CustomerInput &input);
    void showVerdicts(const CustomerCheck &check);

    DataModule *cm;
    CustomerWindowMode currentMode = CustomerWindowMode::Adding;
    QLabel *lblHeading = nullptr;
    CaseEdit *BusinessName = nullptr;
    CaseEdit *Firstname = nullptr;
    CaseEdit *Surname = nullptr;
    CaseEdit *Reference = nullptr;
    CaseEdit *Address1 = nullptr;
    CaseEdit *Address2 = nullptr;
    CaseEdit *Address3 = nullptr;
    CaseEdit *County = nullptr;
    CaseEdit *Postcode = nullptr;
    CaseEdit *Telephone = nullptr;
    CaseEdit *FAX = nullptr;
    CaseEdit *Mobile = nullptr;
    CaseEdit *Email = nullptr;
    QPlainTextEdit *Comments = nullptr;
    QLabel *lblBusinessName = nullptr;
    QLabel *lblFirstname = nullptr;
    QLabel *lblSurname = nullptr;
    QLabel *lblPostcode = nullptr;
    QLabel *lblEmail = nullptr;
    QPushButton *btnSaveNewCustomer = nullptr;
    QPushButton *btnCancel = nullptr;
};
