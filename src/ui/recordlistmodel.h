#pragma once

#include "data/recordcursor.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class QItemSelectionModel;

// One column of a record list: its header, where its values come from (a
// field of the cursor's rows, or a function of the row), how they are aligned
// and how a value turns into the text shown.
struct RecordColumn
{
    QString header;
    QString field; // read with the cursor's fieldAt(row, field)
    // Used instead of the field when set: the value for a row of the cursor.
    std::function<QVariant(int row)> value;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The text of a value; without one a blank value shows as nothing and any
    // other as QVariant::toString().
    std::function<QString(const QVariant &)> format;
};

// A read-only list over a record cursor (a Table or a NamedQuery), one row per
// visible record in the cursor's order. The model keeps no copy of the rows: a
// view asks for the cells it shows and the cursor reads them then, so a list
// over a big table costs only the rows on screen. The model resets when the
// cursor reads its rows again (rowsReset). A cursor destroyed before the model
// leaves it an empty list.
//
// The model's selection model keeps the view's current row and the cursor's
// current record in step: moving the cursor moves the view's current row, and
// moving the view's current row (click, keys) moves the cursor. A view shares
// it through QAbstractItemView::setSelectionModel().
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The unformatted value of a cell, in the cursor's natural type.
    static constexpr int ValueRole = Qt::UserRole;

    explicit RecordListModel(RecordCursor *cursor, QObject *parent = nullptr);
    ~RecordListModel() override;

    void setColumns(const QVector<RecordColumn> &columns);
    const QVector<RecordColumn> &columns() const { return cols; }

    QItemSelectionModel *selectionModel() const { return selection; }

    // The cursor's current record, -1 when there is none.
    int currentRow() const;
    // The value of one cell before formatting (see ValueRole).
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void resetRows();
    void followCursor();
    void followView(const QModelIndex &current);

    QPointer<RecordCursor> cursor;
    QVector<RecordColumn> cols;
    QItemSelectionModel *selection;
    bool syncing = false; // one side is being moved to match the other
};
