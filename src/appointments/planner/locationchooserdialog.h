#pragma once

#include "appointments/planner/resources.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordListModel;
class QWidget;
class SessionState;
class Table;

// The location chooser "SELECT THE RESOURCE": lists the resources in key
// order, selects the one whose diary the planner shows, and adds, renames and
// deletes resources. Closes with Accepted after SELECT, Rejected after CANCEL.
class LocationChooserDialog : public QDialog
{
    Q_OBJECT
public:
    LocationChooserDialog(Table *resourceTable, SessionState *flags, QWidget *parent = nullptr);

    // Re-reads the resource table (and makes the default resource on a fresh
    // store), keeping the highlighted resource.
    void loadResources();
    // The highlighted row, -1 when none. The grid highlights the resource
    // table's current record.
    int currentRow() const;
    void setCurrentRow(int row);

    void btnSelectClick();
    void btnCancelClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSaveResClick();
    void btnCancelResClick();

signals:
    // SELECT chose a resource: the planner title follows its name.
    void resourceSelected(int key, const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class EditMode
    {
        None,
        Adding,
        Editing
    };

    void updateButtons();
    void openEditBox(const QString &title, const QString &name);
    void closeEditBox();
    void selectKey(int key);
    int keyAt(int row) const;
    QString nameAt(int row) const;

    Table *table;
    SessionState *session;
    EditMode mode = EditMode::None;

    RecordListModel *model;
    QTableView *grid;
    QPushButton *selectButton;
    QPushButton *editButton;
    QPushButton *deleteButton;
    QPushButton *cancelButton;
    QWidget *editBox;
    QPushButton *saveResButton;
    QLabel *editTitle;
    QLineEdit *nameEdit;
};
