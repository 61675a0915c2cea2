#pragma once

#include <QDialog>

class CaseEdit;
class QPushButton;
class TCMData;

// The name search window: makes current the first customer, in name order,
// whose name begins with the typed letters.
class TformCustSearch : public QDialog
{
    Q_OBJECT
public:
    explicit TformCustSearch(TCMData *data, QWidget *parent = nullptr);

    void btnSearchClick();
    void btnCancelClick();

private:
    TCMData *cm;
    CaseEdit *eName = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnCancel = nullptr;
};
