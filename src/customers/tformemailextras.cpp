/*
 * Lets the user list, add, change and delete the extra email addresses in the TableEmailExtras
 * table of the shared data object. One dialog holds two panels that take turns: a browse panel
 * with a one-column grid, and an edit panel with a single address field. prepareFor sets the
 * customer key used for inserts and loads the grid. Moving through the grid moves the table's
 * current record, which Edit and Delete then act on. Save and Update hand the text to ExtraEmails
 * and show its message for any outcome other than Done; they return to the browse panel unless the
 * outcome is Invalid, which keeps the edit panel open.
 */
#include "tformemailextras.h"

#include "caseedit.h"
#include "extraemails.h"
#include "formhelpers.h"
#include "prompt.h"
#include "tcmdata.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormEmailExtras::TFormEmailExtras(TCMData *data, QWidget *parent) : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TFormEmailExtras"));
    setWindowTitle(QStringLiteral("CUSTOMER EXTRAS"));
    setModal(true);

    // Browse panel.
    pnlBrowse = new QWidget(this);
    pnlBrowse->setObjectName(QStringLiteral("pnlBrowse"));
    // The grid starts with zero rows and one column; refreshList sets the row count from the table
    // each time it runs.
    gridEmails = new QTableWidget(0, 1, pnlBrowse);
    FormHelpers::name(gridEmails, QStringLiteral("gridEmails"), QString(),
                      QStringLiteral("Extra Email Addresses"));
    gridEmails->setHorizontalHeaderLabels({QStringLiteral("Extra Email Addresses")});
    // Cells are read-only, so addresses change only through the edit panel and ExtraEmails, never
    // by typing into the grid.
    gridEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEmails->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEmails->verticalHeader()->hide();
    gridEmails->horizontalHeader()->setStretchLastSection(true);
    // Only the new row of currentCellChanged is used; the lambda drops the column and the previous
    // cell.
    connect(gridEmails, &QTableWidget::currentCellChanged, this,
            [this](int row) { selectRow(row); });

    btnInsert = FormHelpers::button(QStringLiteral("Insert"), QStringLiteral("btnInsert"),
                                    QStringLiteral("insert email"), pnlBrowse);
    btnEdit = FormHelpers::button(QStringLiteral("Edit"), QStringLiteral("btnEdit"),
                                  QStringLiteral("edit email"), pnlBrowse);
    btnDelete = FormHelpers::button(QStringLiteral("Delete"), QStringLiteral("btnDelete"),
                                    QStringLiteral("delete email"), pnlBrowse);
    btnClose = FormHelpers::button(QStringLiteral("Close"), QStringLiteral("btnClose"),
                                   QStringLiteral("close window"), pnlBrowse);
    connect(btnInsert, &QPushButton::clicked, this, &TFormEmailExtras::btnInsertClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFormEmailExtras::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFormEmailExtras::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TFormEmailExtras::btnCloseClick);
    auto *browseButtons = new QHBoxLayout;
    browseButtons->addWidget(btnInsert);
    browseButtons->addWidget(btnEdit);
    browseButtons->addWidget(btnDelete);
    browseButtons->addStretch();
    browseButtons->addWidget(btnClose);
    auto *browseLayout = new QVBoxLayout(pnlBrowse);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->addWidget(gridEmails);
    browseLayout->addLayout(browseButtons);

    // Edit panel.
    pnlEdit = new QWidget(this);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    lblEditHeading = new QLabel(pnlEdit);
    lblEditHeading->setObjectName(QStringLiteral("lblEditHeading"));
    eEmail = new CaseEdit(CaseEdit::Case::Lower, pnlEdit);
    FormHelpers::name(eEmail, QStringLiteral("eEmail"));
    btnSave = FormHelpers::button(QStringLiteral("Save"), QStringLiteral("btnSave"),
                                  QStringLiteral("save the customer email"), pnlEdit);
    btnUpdate = FormHelpers::button(QStringLiteral("Update"), QStringLiteral("btnUpdate"),
                                    QStringLiteral("update the customer email"), pnlEdit);
    btnCancel = FormHelpers::button(QStringLiteral("Cancel"), QStringLiteral("btnCancel"),
                                    QStringLiteral("cancel customer extras"), pnlEdit);
    connect(btnSave, &QPushButton::clicked, this, &TFormEmailExtras::btnSaveClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TFormEmailExtras::btnUpdateClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFormEmailExtras::btnCancelClick);
    auto *emailRow = new QHBoxLayout;
    emailRow->addWidget(FormHelpers::fieldLabel(QStringLiteral("Email:"), eEmail,
                                                QStringLiteral("lblEmail"), pnlEdit));
    emailRow->addWidget(eEmail);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(btnSave);
    editButtons->addWidget(btnUpdate);
    editButtons->addWidget(btnCancel);
    auto *editLayout = new QVBoxLayout(pnlEdit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(lblEditHeading);
    editLayout->addLayout(emailRow);
    editLayout->addLayout(editButtons);
    editLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormHelpers::heading(QStringLiteral("CUSTOMER EXTRAS"),
                                           QStringLiteral("lblHeading"), this));
    auto *sub = new QLabel(QStringLiteral("Other Email Addresses"), this);
    sub->setObjectName(QStringLiteral("lblSubHeading"));
    sub->setAlignment(Qt::AlignCenter);
    layout->addWidget(sub);
    layout->addWidget(pnlBrowse);
    layout->addWidget(pnlEdit);
    resize(460, 340);
    // Only the browse panel is visible at first. Rows are loaded by prepareFor, so the grid stays
    // empty until it is called.
    showBrowse();
}

void TFormEmailExtras::prepareFor(qint64 key)
{
    // The key is kept for btnSaveClick, which passes it to ExtraEmails::insert; Update and Delete
    // act on the table's current record instead.
    customer = key;
    eEmail->clear();
    // Any half-finished edit is dropped and the browse panel shown before the list is reloaded for
    // the new key.
    showBrowse();
    refreshList();
}

bool TFormEmailExtras::isEditing() const
{
    // isHidden reflects only the explicit hide or show of the panel, so the answer is right even
    // before the dialog itself is shown.
    return !pnlEdit->isHidden();
}

void TFormEmailExtras::showBrowse()
{
    // inserting goes back to true whenever the browse panel returns; showEdit sets it to the real
    // mode.
    inserting = true;
    pnlEdit->hide();
    pnlBrowse->show();
}

void TFormEmailExtras::showEdit(bool insert)
{
    inserting = insert;
    lblEditHeading->setText(insert ? QStringLiteral("Inserting Email Address")
                                   : QStringLiteral("Updating Email Address"));
    btnSave->setVisible(insert);
    btnUpdate->setVisible(!insert);
    // Only the visible one of Save and Update is the default button, so Enter in the field
    // triggers the action that matches the mode.
    btnSave->setDefault(insert);
    btnUpdate->setDefault(!insert);
    pnlBrowse->hide();
    pnlEdit->show();
    eEmail->setFocus();
}

void TFormEmailExtras::refreshList()
{
    const Table &table = *cm->TableEmailExtras;
    const int rows = table.recordCount();
    // Signals are blocked while the rows are rebuilt and the current cell is set, so none of it
    // reaches selectRow and moves the table's record. For example, with 3 rows and recNo 1, grid
    // row 1 becomes current and the table stays where it was.
    const QSignalBlocker block(gridEmails);
    gridEmails->clearContents();
    gridEmails->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        gridEmails->setItem(
            r, 0, new QTableWidgetItem(table.fieldAt(r, QStringLiteral("Email")).toString()));
    // A negative recNo, as with an empty table, leaves no row current.
    if (table.recNo() >= 0)
        gridEmails->setCurrentCell(table.recNo(), 0);
}

void TFormEmailExtras::selectRow(int row)
{
    // Row -1 comes when the grid has no current cell. It is ignored, and so is the row already
    // current, so moveTo runs only for a real change.
    if (row >= 0 && row != cm->TableEmailExtras->recNo())
        cm->TableEmailExtras->moveTo(row);
}

void TFormEmailExtras::btnInsertClick()
{
    eEmail->clear();
    showEdit(true);
}

void TFormEmailExtras::btnEditClick()
{
    const Table &table = *cm->TableEmailExtras;
    // Editing needs a current record to load into the field. With none, the message comes from
    // ExtraEmails and the browse panel stays.
    if (table.isEmpty()) {
        Prompts::error(ExtraEmails::editMessageWhenEmpty());
        return;
    }
    eEmail->setText(table.field(QStringLiteral("Email")).toString());
    showEdit(false);
}

void TFormEmailExtras::btnDeleteClick()
{
    Table &table = *cm->TableEmailExtras;
    if (table.isEmpty()) {
        Prompts::error(ExtraEmails::deleteMessage(ExtraEmails::Outcome::NothingThere));
        return;
    }
    // Deleting asks first; a refusal changes nothing and skips the refresh.
    if (!Prompts::confirm(ExtraEmails::deleteQuestion()))
        return;
    const ExtraEmails::Outcome outcome = ExtraEmails::remove(table);
    // Any outcome other than Done is reported. The list is reloaded in every case, so the grid
    // follows the table as it now is.
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::deleteMessage(outcome));
    refreshList();
}

void TFormEmailExtras::btnCloseClick()
{
    accept();
}

void TFormEmailExtras::btnSaveClick()
{
    const ExtraEmails::Outcome outcome =
        ExtraEmails::insert(*cm->TableEmailExtras, customer, eEmail->text());
    // Invalid is only a warning and keeps the edit panel and the typed text for correction. Any
    // other failure is an error and, like success, clears the field and goes back to the list.
    if (outcome == ExtraEmails::Outcome::Invalid) {
        Prompts::warning(ExtraEmails::insertMessage(outcome));
        return;
    }
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::insertMessage(outcome));
    eEmail->clear();
    showBrowse();
    refreshList();
}

void TFormEmailExtras::btnUpdateClick()
{
    // This acts on the table's current record, the one btnEditClick loaded into the field; the
    // outcomes are handled as in btnSaveClick.
    const ExtraEmails::Outcome outcome = ExtraEmails::update(*cm->TableEmailExtras, eEmail->text());
    if (outcome == ExtraEmails::Outcome::Invalid) {
        Prompts::warning(ExtraEmails::updateMessage(outcome));
        return;
    }
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::updateMessage(outcome));
    eEmail->clear();
    showBrowse();
    refreshList();
}

void TFormEmailExtras::btnCancelClick()
{
    // Nothing is written, so the grid is not reloaded.
    eEmail->clear();
    showBrowse();
}
