#pragma once

#include <QDialog>

class CaseEdit;
class QLabel;
class QPushButton;
class QTableView;
class RecordListModel;
class QWidget;
class DataModule;

// The extra e-mail addresses of the current customer: a browse panel listing
// them and an edit panel, in the same place, for inserting or updating one.
// The page switches the customer filter of the addresses table on while the
// window is open, so the table holds only this customer's addresses.
class ExtraEmailsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExtraEmailsDialog(DataModule *data, QWidget *parent = nullptr);

    // Starts browsing the customer's addresses with the e-mail field empty.
    void prepareFor(qint64 customer);

    bool isEditing() const;
    bool isInserting() const { return inserting; }

    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();
    void btnSaveClick();
    void btnUpdateClick();
    void btnCancelClick();

private:
    void showBrowse();
    void showEdit(bool insert);

    DataModule *cm;
    qint64 customer = 0;
    bool inserting = true;
    QWidget *pnlBrowse = nullptr;
    QWidget *pnlEdit = nullptr;
    RecordListModel *model = nullptr;
    QTableView *gridEmails = nullptr;
    QLabel *lblEditHeading = nullptr;
    CaseEdit *eEmail = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;
};
