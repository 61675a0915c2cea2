/*
 * Drives the resource chooser window: a grid over the resource table shows resource names and
 * highlights the table's current record, and the buttons select, add, rename or delete resources
 * through the Resources helpers. Showing the window closes any name box, re-reads the table and
 * highlights the session's location. NEW and EDIT open the name box and set mode, which SAVE reads
 * to add or rename before closing the box and re-reading. SELECT writes the chosen key into the
 * session, emits resourceSelected and accepts.
 */
#include "appointments/planner/locationchooserdialog.h"

#include "data/sessionstate.h"
#include "data/table.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The key field identifies a resource and is what the session stores as its location; the name
// field is the one the grid shows and the name box edits.
const QString KeyField = QStringLiteral("ResourceUnique");
const QString NameField = QStringLiteral("ResName");

} // namespace

LocationChooserDialog::LocationChooserDialog(Table *resourceTable, SessionState *flags,
                                             QWidget *parent)
    : QDialog(parent), table(resourceTable), session(flags)
{
    setObjectName(QStringLiteral("TFormResource"));
    setWindowTitle(QStringLiteral("SELECT THE RESOURCE"));
    setModal(true);

    auto *heading = new QLabel(QStringLiteral("SELECT THE RESOURCE"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *info = new QLabel(
        QStringLiteral("Highlight the resource you wish to view and click SELECT"), this);
    info->setObjectName(QStringLiteral("lblInfo"));

    model = new RecordListModel(table, this);
    // A single column, the name: keys are read from the table through keyAt, never from the grid.
    model->setColumns({{QStringLiteral("Resource Description"), NameField, {}, {}, {}}});
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("dbgResource"));
    grid->setAccessibleName(QStringLiteral("Resource Description"));
    RecordListView::attach(grid, model);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, currentRow's first selected row is the only one.
    grid->setSelectionMode(QAbstractItemView::SingleSelection);

    selectButton = makeButton(QStringLiteral("SELECT"), QStringLiteral("btnSelect"),
                              QStringLiteral("select the resource to use"), this);
    cancelButton = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                              QStringLiteral("cancel selecting resource"), this);
    // While the name box is closed, Return presses CANCEL; openEditBox moves the default to SAVE
    // and closeEditBox moves it back.
    cancelButton->setDefault(true);
    auto *newButton = makeButton(QStringLiteral("NEW"), QStringLiteral("btnNew"),
                                 QStringLiteral("new resource"), this);
    editButton = makeButton(QStringLiteral("EDIT"), QStringLiteral("btnEdit"),
                            QStringLiteral("edit the resource"), this);
    deleteButton = makeButton(QStringLiteral("DELETE"), QStringLiteral("btnDelete"),
                              QStringLiteral("delete the resource"), this);

    // The name box for NEW and EDIT.
    editBox = new QWidget(this);
    editBox->setObjectName(QStringLiteral("pnlResourceEdit"));
    editTitle = new QLabel(editBox);
    editTitle->setObjectName(QStringLiteral("lblResourceEdit"));
    editTitle->setFont(bold);
    auto *nameLabel = new QLabel(QStringLiteral("Resource Name:"), editBox);
    nameEdit = new QLineEdit(editBox);
    nameEdit->setObjectName(QStringLiteral("edResName"));
    nameEdit->setMaxLength(30);
    nameEdit->setToolTip(
        QStringLiteral("Specify the name of the resource. \nThis field cannot be blank."));
    nameEdit->setAccessibleName(QStringLiteral("Resource Name:"));
    nameLabel->setBuddy(nameEdit);
    saveResButton = makeButton(QStringLiteral("SAVE"), QStringLiteral("btnSaveRes"),
                               QStringLiteral("save changes"), editBox);
    auto *cancelRes = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancelRes"),
                                 QStringLiteral("cancel edit"), editBox);
    auto *editLayout = new QGridLayout(editBox);
    editLayout->addWidget(editTitle, 0, 0, 1, 3);
    editLayout->addWidget(nameLabel, 1, 0);
    editLayout->addWidget(nameEdit, 1, 1, 1, 2);
    editLayout->addWidget(saveResButton, 2, 1);
    editLayout->addWidget(cancelRes, 2, 2);
    editBox->hide();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {selectButton, newButton, editButton, deleteButton, cancelButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(info);
    layout->addWidget(grid, 1);
    layout->addWidget(editBox);
    layout->addLayout(buttons);

    // Names are entered in capitals.
    connect(nameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText puts the cursor at the end, so the position is restored to let typing in the
        // middle of a name carry on in place.
        const int at = nameEdit->cursorPosition();
        nameEdit->setText(text.toUpper());
        nameEdit->setCursorPosition(at);
    });
    connect(selectButton, &QPushButton::clicked, this, &LocationChooserDialog::btnSelectClick);
    connect(cancelButton, &QPushButton::clicked, this, &LocationChooserDialog::btnCancelClick);
    connect(newButton, &QPushButton::clicked, this, &LocationChooserDialog::btnNewClick);
    connect(editButton, &QPushButton::clicked, this, &LocationChooserDialog::btnEditClick);
    connect(deleteButton, &QPushButton::clicked, this, &LocationChooserDialog::btnDeleteClick);
    connect(saveResButton, &QPushButton::clicked, this, &LocationChooserDialog::btnSaveResClick);
    connect(cancelRes, &QPushButton::clicked, this, &LocationChooserDialog::btnCancelResClick);
    // The buttons follow the highlight however it changes: mouse, keyboard, or the table moving
    // its current record.
    connect(model->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocationChooserDialog::updateButtons);
}

void LocationChooserDialog::showEvent(QShowEvent *event)
{
    // A box left open from an earlier showing is closed first, which also resets mode; without a
    // session the default resource is highlighted.
    closeEditBox();
    loadResources();
    selectKey(session ? session->locationKey.toInt() : Resources::DefaultKey);
    QDialog::showEvent(event);
}

void LocationChooserDialog::keyPressEvent(QKeyEvent *event)
{
    // While a name is being typed, Escape closes the name box alone; the
    // window stays open. (Return saves it: SAVE is the default button then.)
    if (editBox->isVisible() && event->key() == Qt::Key_Escape) {
        btnCancelResClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LocationChooserDialog::loadResources()
{
    // The key, not the row, is remembered: rows can shift once the table is re-read, and -1
    // (nothing highlighted) makes selectKey go to the first resource.
    const int key = currentRow() >= 0 ? keyAt(currentRow()) : -1;
    // Rows may have changed behind the table's back since it last read them.
    if (table->isOpen())
        table->refresh();
    QString error;
    // A read failure is reported but the window carries on, highlighting whatever the table now
    // holds.
    if (!Resources::ensureDefault(*table, &error))
        Prompts::error(QStringLiteral("Unable to read the resources.\n") + error);
    selectKey(key);
    // Called directly because the row count, which DELETE depends on, can change without the
    // selection changing.
    updateButtons();
}

int LocationChooserDialog::currentRow() const
{
    const QModelIndexList chosen = model->selectionModel()->selectedRows();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

void LocationChooserDialog::setCurrentRow(int row)
{
    // A row out of range, such as -1, clears the highlight instead of moving the table.
    if (row >= 0 && row < model->rowCount())
        table->moveTo(row); // the grid follows the table
    else
        model->selectionModel()->clearSelection();
}

int LocationChooserDialog::keyAt(int row) const
{
    // toInt gives 0 when the field holds no number.
    return table->fieldAt(row, KeyField).toInt();
}

QString LocationChooserDialog::nameAt(int row) const
{
    return table->fieldAt(row, NameField).toString();
}

void LocationChooserDialog::selectKey(int key)
{
    // A closed or empty table has nothing to highlight, so the call does nothing.
    if (!table->isOpen() || table->isEmpty())
        return;
    // A negative key or one no longer in the table, e.g. after its resource was deleted, falls
    // back to the first resource.
    if (key < 0 || !table->locate(KeyField, key))
        table->first();
}

void LocationChooserDialog::updateButtons()
{
    // SELECT and EDIT need a highlighted row; DELETE is enabled from the row count alone, and
    // btnDeleteClick checks the key again.
    const bool highlighted = currentRow() >= 0;
    selectButton->setEnabled(highlighted);
    editButton->setEnabled(highlighted);
    deleteButton->setEnabled(Resources::deleteEnabled(model->rowCount()));
}

void LocationChooserDialog::openEditBox(const QString &title, const QString &name)
{
    editTitle->setText(title);
    nameEdit->setText(name);
    editBox->show();
    // Return while typing the name saves it, and never presses CANCEL.
    saveResButton->setDefault(true);
    nameEdit->setFocus();
}

void LocationChooserDialog::closeEditBox()
{
    nameEdit->clear();
    editBox->hide();
    mode = EditMode::None;
    cancelButton->setDefault(true);
}

void LocationChooserDialog::btnSelectClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Key and name come from the same row and are read before the session or any listener reacts
    // to the choice.
    const ResourceEntry chosen{keyAt(row), nameAt(row)};
    // Without a session the choice reaches the caller only through the signal.
    if (session)
        session->setLocationKey(QString::number(chosen.key));
    emit resourceSelected(chosen.key, chosen.name);
    accept();
}

void LocationChooserDialog::btnCancelClick()
{
    closeEditBox();
    reject();
}

void LocationChooserDialog::btnNewClick()
{
    // The mode is set before the box opens; SAVE decides between adding and renaming from it.
    mode = EditMode::Adding;
    openEditBox(QStringLiteral("ADDING RESOURCES"), QString());
}

void LocationChooserDialog::btnEditClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // No key is kept here: SAVE renames the resource highlighted at the moment it is pressed.
    mode = EditMode::Editing;
    openEditBox(QStringLiteral("EDITING THE RESOURCE"), nameAt(row));
}

void LocationChooserDialog::btnSaveResClick()
{
    const QString name = nameEdit->text();
    // The name is checked before any write; on refusal the box stays open with its text, so it can
    // be corrected.
    if (!Resources::nameAccepted(name)) {
        Prompts::error(Resources::blankNameMessage());
        return;
    }
    QString error;
    int key = -1;
    bool ok = false;
    if (mode == EditMode::Adding) {
        // add hands back the new resource's key so it can be highlighted after the table is
        // re-read.
        ok = Resources::add(*table, name, &key, &error);
    } else if (mode == EditMode::Editing && currentRow() >= 0) {
        key = keyAt(currentRow());
        ok = Resources::rename(*table, key, name, &error);
    }
    // With mode None neither branch runs, so ok stays false without an error being shown: the box
    // closes and the table is re-read with key -1, highlighting the first resource.
    if (!ok && mode != EditMode::None) {
        Prompts::error(QStringLiteral("Unable to save the resource.\n") + error);
        return;
    }
    // loadResources restores the earlier highlight; the selectKey after it then moves the
    // highlight to the resource just added or renamed.
    closeEditBox();
    loadResources();
    selectKey(key);
}

void LocationChooserDialog::btnCancelResClick()
{
    closeEditBox();
}

void LocationChooserDialog::btnDeleteClick()
{
    const int row = currentRow();
    // With nothing highlighted the default key is passed on, and only a RefuseDefault answer stops
    // the deletion before the question is asked.
    const int key = row >= 0 ? keyAt(row) : Resources::DefaultKey;
    if (Resources::deleteCheck(model->rowCount(), key) == Resources::DeleteCheck::RefuseDefault) {
        Prompts::error(Resources::defaultRefusedMessage());
        return;
    }
    if (!Prompts::confirm(Resources::deleteQuestion()))
        return;
    // After a failed delete the table is re-read so the grid shows the resources as they now
    // stand.
    if (!Resources::remove(*table, key)) {
        Prompts::error(Resources::deleteFailedMessage());
        loadResources();
        return;
    }
    // The diary of a deleted resource is no longer shown: the current
    // location goes back to the default one.
    if (session && session->locationKey.trimmed() == QString::number(key))
        session->setLocationKey(QString::number(Resources::DefaultKey));
    // Re-read first so the deleted resource is gone before the highlight returns to the first row.
    loadResources();
    selectKey(-1); // the first resource is highlighted again
}
