/*
 * A modal window showing two panels in one place. The browse panel lists the data module's extra
 * e-mail address table through a RecordListModel. The edit panel holds one address field, used for
 * inserting or updating an address. showEdit and showBrowse swap the panels and set the inserting
 * flag. prepareFor records which customer new addresses belong to and goes back to browsing. The
 * buttons pass the typed text and the table's current record to ExtraEmails and show its messages
 * through Prompts.
 */
#include "customers/extraemailsdialog.h"

#include "customers/caseedit.h"
#include "customers/extraemails.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ExtraEmailsDialog::ExtraEmailsDialog(DataModule *data, QWidget *parent) : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TFormEmailExtras"));
    setWindowTitle(QStringLiteral("CUSTOMER EXTRAS"));
    setModal(true);

    // Browse panel.
    pnlBrowse = new QWidget(this);
    pnlBrowse->setObjectName(QStringLiteral("pnlBrowse"));
    model = new RecordListModel(cm->extraEmails(), this);
    // A single column, headed "Extra Email Addresses", that shows the Email field of each row.
    model->setColumns(
        {{QStringLiteral("Extra Email Addresses"), QStringLiteral("Email"), {}, {}, {}}});
    gridEmails = new QTableView(pnlBrowse);
    FormHelpers::name(gridEmails, QStringLiteral("gridEmails"), QString(),
                      QStringLiteral("Extra Email Addresses"));
    RecordListView::attach(gridEmails, model);
    // No in-place editing in the grid: every change goes through the edit panel and ExtraEmails,
    // which checks the address.
    gridEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, since edit and delete act on a single current record.
    gridEmails->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEmails->verticalHeader()->hide();
    gridEmails->horizontalHeader()->setStretchLastSection(true);

    btnInsert = makeButton(QStringLiteral("Insert"), QStringLiteral("btnInsert"),
                           QStringLiteral("insert email"), pnlBrowse);
    btnEdit = makeButton(QStringLiteral("Edit"), QStringLiteral("btnEdit"),
                         QStringLiteral("edit email"), pnlBrowse);
    btnDelete = makeButton(QStringLiteral("Delete"), QStringLiteral("btnDelete"),
                           QStringLiteral("delete email"), pnlBrowse);
    btnClose = makeButton(QStringLiteral("Close"), QStringLiteral("btnClose"),
                          QStringLiteral("close window"), pnlBrowse);
    connect(btnInsert, &QPushButton::clicked, this, &ExtraEmailsDialog::btnInsertClick);
    connect(btnEdit, &QPushButton::clicked, this, &ExtraEmailsDialog::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &ExtraEmailsDialog::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &ExtraEmailsDialog::btnCloseClick);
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
    btnSave = makeButton(QStringLiteral("Save"), QStringLiteral("btnSave"),
                         QStringLiteral("save the customer email"), pnlEdit);
    btnUpdate = makeButton(QStringLiteral("Update"), QStringLiteral("btnUpdate"),
                           QStringLiteral("update the customer email"), pnlEdit);
    btnCancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"),
                           QStringLiteral("cancel customer extras"), pnlEdit);
    connect(btnSave, &QPushButton::clicked, this, &ExtraEmailsDialog::btnSaveClick);
    connect(btnUpdate, &QPushButton::clicked, this, &ExtraEmailsDialog::btnUpdateClick);
    connect(btnCancel, &QPushButton::clicked, this, &ExtraEmailsDialog::btnCancelClick);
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
    // Starts in browse state: the edit panel is hidden and inserting is true.
    showBrowse();
}

void ExtraEmailsDialog::prepareFor(qint64 key)
{
    // The key is kept for btnSaveClick, which stores each new address under it. The field is
    // cleared because the same dialog is reused for other customers.
    customer = key;
    eEmail->clear();
    showBrowse();
}

bool ExtraEmailsDialog::isEditing() const
{
    // isHidden reflects only the panel's own hide/show. So this still reports the editing state
    // while the dialog itself is not visible, when isVisible would give false.
    return !pnlEdit->isHidden();
}

void ExtraEmailsDialog::showBrowse()
{
    // inserting is reset to true here. Only showEdit(false) makes it false, so isInserting is
    // false only while an update is being edited.
    inserting = true;
    pnlEdit->hide();
    pnlBrowse->show();
}

void ExtraEmailsDialog::showEdit(bool insert)
{
    inserting = insert;
    lblEditHeading->setText(insert ? QStringLiteral("Inserting Email Address")
                                   : QStringLiteral("Updating Email Address"));
    // Exactly one of Save and Update is shown, and it is the default button, so Enter runs the
    // action that matches the panel's heading.
    btnSave->setVisible(insert);
    btnUpdate->setVisible(!insert);
    btnSave->setDefault(insert);
    btnUpdate->setDefault(!insert);
    pnlBrowse->hide();
    pnlEdit->show();
    eEmail->setFocus();
}

void ExtraEmailsDialog::btnInsertClick()
{
    eEmail->clear();
    showEdit(true);
}

void ExtraEmailsDialog::btnEditClick()
{
    const Table &table = *cm->extraEmails();
    // Checked before reading the Email field, since an empty table has no current record to load.
    if (table.isEmpty()) {
        Prompts::error(ExtraEmails::editMessageWhenEmpty());
        return;
    }
    // The field starts with the current record's address; Update later writes over that same
    // current record.
    eEmail->setText(table.field(QStringLiteral("Email")).toString());
    showEdit(false);
}

void ExtraEmailsDialog::btnDeleteClick()
{
    Table &table = *cm->extraEmails();
    // The empty check comes before the confirmation, so the question is never asked when there is
    // nothing to delete.
    if (table.isEmpty()) {
        Prompts::error(ExtraEmails::deleteMessage(ExtraEmails::Outcome::NothingThere));
        return;
    }
    if (!Prompts::confirm(ExtraEmails::deleteQuestion()))
        return;
    const ExtraEmails::Outcome outcome = ExtraEmails::remove(table);
    // Success shows nothing: the grid stays in browse with the row gone.
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::deleteMessage(outcome));
}

void ExtraEmailsDialog::btnCloseClick()
{
    accept();
}

void ExtraEmailsDialog::btnSaveClick()
{
    const ExtraEmails::Outcome outcome =
        ExtraEmails::insert(*cm->extraEmails(), customer, eEmail->text());
    // An invalid or overlong address keeps the edit panel open with the text, so it can be
    // corrected; this is a warning, not an error.
    if (outcome == ExtraEmails::Outcome::Invalid) {
        Prompts::warning(ExtraEmails::insertMessage(outcome));
        return;
    }
    // When storing fails, the error is shown and the window still returns to browse, and the typed
    // address is discarded.
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::insertMessage(outcome));
    eEmail->clear();
    showBrowse();
}

void ExtraEmailsDialog::btnUpdateClick()
{
    // Writes the field over the table's current record, the one btnEditClick loaded into the
    // field.
    const ExtraEmails::Outcome outcome = ExtraEmails::update(*cm->extraEmails(), eEmail->text());
    if (outcome == ExtraEmails::Outcome::Invalid) {
        Prompts::warning(ExtraEmails::updateMessage(outcome));
        return;
    }
    // NothingThere here means the table had emptied since Edit was pressed; it gets the "No Email
    // Addresses to edit" message.
    if (outcome != ExtraEmails::Outcome::Done)
        Prompts::error(ExtraEmails::updateMessage(outcome));
    eEmail->clear();
    showBrowse();
}

void ExtraEmailsDialog::btnCancelClick()
{
    // Nothing is stored: the typed text is dropped and the table is untouched.
    eEmail->clear();
    showBrowse();
}
