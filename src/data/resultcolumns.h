#pragma once

#include "data/schema.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <vector>

class SqliteStatement;

// The rows of a query result kept column by column in compact form: integers,
// money, flags, times, dates and timestamps as 64-bit numbers, numbers as
// doubles, text as strings, anything else as a variant. A large list (every
// invoice with its venues) then costs a few dozen bytes a row, not a variant
// per cell. Values go in in their stored form and come out in the natural
// types of their field (see FieldConvert).
class ResultColumns
{
public:
    // One entry per column: the field type it was declared with, if any.
    void reset(const QVector<std::optional<FieldType>> &types);
    void append(const QVector<QVariant> &storedRow);
    // The statement's current row, read straight into the columns: integers,
    // text and timestamps of the expected kind go in without a variant each.
    void append(const SqliteStatement &row);
    void clear();

    int rowCount() const { return rows; }
    int columnCount() const { return int(columns.size()); }
    QVariant value(int row, int column) const;

private:
    enum class Kind
    {
        Integer,
        Real,
        Text,
        Day,
        Stamp,
        Any
    };
    struct Column
    {
        std::optional<FieldType> type;
        Kind kind = Kind::Any;
        std::vector<bool> null;
        QVector<qint64> integers; // Integer, Day (julian day), Stamp (yyyymmddhhmmss)
        QVector<double> reals;
        QVector<QString> texts;
        QVector<QVariant> any;
        QHash<int, QVariant> odd; // stored values that do not fit the column's kind
    };
    void put(Column &c, int row, const QVariant &stored);

    QVector<Column> columns;
    int rows = 0;
};
