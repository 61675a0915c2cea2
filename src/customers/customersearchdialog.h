#pragma once

#include <QDialog>

class CaseEdit;
class QPushButton;
class DataModule;

// The name search window: makes current the first customer, in name order,
// whose name begins with the typed letters.
class CustomerSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomerSearchDialog(DataModule *data, QWidget *parent = nullptr);

    void btnSearchClick();
    void btnCancelClick();

private:
    DataModule *cm;
    CaseEdit *eName = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnCancel = nullptr;
};
