#include "ui/recordlistmodel.h"

#include "data/namedquery.h"
#include "data/table.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QScopedValueRollback>

// What the model needs of a cursor. A cursor that is destroyed before the
// model leaves it an empty list.
class RecordListModel::Cursor
{
public:
    virtual ~Cursor() = default;
    virtual QObject *object() const = 0;
    virtual int count() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
    virtual int current() const = 0;
    virtual void moveTo(int row) = 0;
};

class RecordListModel::TableCursor : public RecordListModel::Cursor
{
public:
    explicit TableCursor(Table *t) : table(t) {}
    QObject *object() const override { return table; }
    int count() const override { return table ? table->recordCount() : 0; }
    QVariant value(int row, const QString &field) const override
    {
        return table ? table->fieldAt(row, field) : QVariant();
    }
    int current() const override { return table ? table->recNo() : -1; }
    void moveTo(int row) override
    {
        if (table)
            table->moveTo(row);
    }

    QPointer<Table> table;
};

class RecordListModel::QueryCursor : public RecordListModel::Cursor
{
public:
    explicit QueryCursor(NamedQuery *q) : query(q) {}
    QObject *object() const override { return query; }
    int count() const override { return query ? query->recordCount() : 0; }
    QVariant value(int row, const QString &field) const override
    {
        return query ? query->fieldAt(row, field) : QVariant();
    }
    int current() const override { return query ? query->recNo() : -1; }
    void moveTo(int row) override
    {
        if (query)
            query->moveTo(row);
    }

    QPointer<NamedQuery> query;
};

RecordListModel::RecordListModel(Table *table, QObject *parent)
    : QAbstractTableModel(parent), cursor(std::make_unique<TableCursor>(table)),
      selection(new QItemSelectionModel(this, this))
{
    if (table) {
        connect(table, &Table::rowsReset, this, &RecordListModel::resetRows);
        connect(table, &Table::afterScroll, this, &RecordListModel::followCursor);
    }
    watch();
}

RecordListModel::RecordListModel(NamedQuery *query, QObject *parent)
    : QAbstractTableModel(parent), cursor(std::make_unique<QueryCursor>(query)),
      selection(new QItemSelectionModel(this, this))
{
    if (query) {
        connect(query, &NamedQuery::rowsReset, this, &RecordListModel::resetRows);
        connect(query, &NamedQuery::afterScroll, this, &RecordListModel::followCursor);
    }
    watch();
}

RecordListModel::~RecordListModel() = default;

void RecordListModel::watch()
{
    if (QObject *source = cursor->object())
        connect(source, &QObject::destroyed, this, &RecordListModel::resetRows);
    connect(selection, &QItemSelectionModel::currentRowChanged, this, &RecordListModel::followView);
    followCursor();
}

void RecordListModel::setColumns(const QVector<RecordColumn> &columns)
{
    beginResetModel();
    cols = columns;
    endResetModel();
    followCursor();
}

int RecordListModel::currentRow() const
{
    return cursor->current();
}

QVariant RecordListModel::value(int row, int column) const
{
    if (row < 0 || column < 0 || column >= cols.size())
        return QVariant();
    const RecordColumn &c = cols[column];
    return c.value ? c.value(row) : cursor->value(row, c.field);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : cursor->count();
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
    const int row = cursor->current();
    if (row < 0 || row >= rowCount() || cols.isEmpty()) {
        selection->clear();
        return;
    }
    const int column = qBound(0, selection->currentIndex().column(), int(cols.size()) - 1);
    const QModelIndex at = index(row, column);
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
        if (cursor->current() != current.row())
            cursor->moveTo(current.row());
    }
    // A table that cannot leave its record (storing the edit failed) stays
    // where it is, and so does the view.
    if (cursor->current() != current.row())
        followCursor();
}
