/*
 * Implements the read-only table over a RecordCursor. rowCount asks the cursor for its record
 * count, and data() reads each cell through value(), which prefers a column's value function over
 * the cursor's fieldAt. The model's QItemSelectionModel is linked both ways: afterScroll runs
 * followCursor to select the cursor's row, and currentRowChanged runs followView to move the
 * cursor. The syncing flag stops each side from re-triggering the other.
 */
#include "ui/recordlistmodel.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>

RecordListModel::RecordListModel(RecordCursor *source, QObject *parent)
    : QAbstractTableModel(parent), cursor(source), selection(new QItemSelectionModel(this, this))
{
    if (source) {
        connect(source, &RecordCursor::rowsReset, this, &RecordListModel::resetRows);
        connect(source, &RecordCursor::afterScroll, this, &RecordListModel::followCursor);
        connect(source, &QObject::destroyed, this, &RecordListModel::resetRows);
    }
    connect(selection, &QItemSelectionModel::currentRowChanged, this, &RecordListModel::followView);
    // Selects the cursor's current record from the start, or clears the selection when there is
    // none.
    followCursor();
}

RecordListModel::~RecordListModel() = default;

void RecordListModel::setColumns(const QVector<RecordColumn> &columns)
{
    beginResetModel();
    cols = columns;
    endResetModel();
    // The model reset clears the selection, so the cursor's row is selected again under the new
    // columns.
    followCursor();
}

int RecordListModel::currentRow() const
{
    return cursor ? cursor->recNo() : -1;
}

QVariant RecordListModel::value(int row, int column) const
{
    // Only negative rows are rejected here; any upper bound on the row is left to the value
    // function or to the cursor's fieldAt.
    if (row < 0 || column < 0 || column >= cols.size())
        return QVariant();
    const RecordColumn &c = cols[column];
    if (c.value)
        return c.value(row);
    return cursor ? cursor->fieldAt(row, c.field) : QVariant();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !cursor ? 0 : cursor->recordCount();
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(cols.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const RecordColumn &c = cols[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), index.column());
        if (c.format)
            return c.format(v);
        return v.isNull() ? QString() : v.toString();
    }
    case ValueRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    default:
        // Other roles never touch the cursor.
        return QVariant();
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < cols.size())
        return cols[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void RecordListModel::resetRows()
{
    beginResetModel();
    endResetModel();
    // A reset clears the selection; the cursor's record is current again.
    followCursor();
}

void RecordListModel::followCursor()
{
    if (syncing)
        return;
    const QScopedValueRollback<bool> guard(syncing, true);
    const int row = currentRow();
    // There is nothing to select when there is no cursor record, the record lies beyond the row
    // count, or there are no columns; for example, recNo -1 clears the selection.
    if (row < 0 || row >= rowCount() || cols.isEmpty()) {
        selection->clear();
        return;
    }
    // Keeps the view's current column, clamped to the column range. With 3 columns, a column of -1
    // (no current index) becomes 0, and 5 becomes 2.
    const int column = qBound(0, selection->currentIndex().column(), int(cols.size()) - 1);
    const QModelIndex at = index(row, column);
    // The row is already current and selected, so no selection change is emitted.
    if (selection->currentIndex() == at && selection->isRowSelected(row))
        return;
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RecordListModel::followView(const QModelIndex &current)
{
    if (syncing || !current.isValid())
        return;
    {
        const QScopedValueRollback<bool> guard(syncing, true);
        // syncing is held while the cursor moves, so the afterScroll the move emits does not
        // reselect a row midway.
        if (cursor && currentRow() != current.row())
            cursor->moveTo(current.row());
    }
    // A table that cannot leave its record (storing the edit failed) stays
    // where it is, and so does the view.
    if (currentRow() != current.row())
        followCursor();
}
