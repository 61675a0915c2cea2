#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The structure of the ten tables: fields, keys, secondary indexes, defaults and
// minimums. The table check compares quillory.db against this, and the data
// module uses it to convert and cut values when they are stored.

enum class FieldType : int
{
    Alpha = 257,
    Number = 258,
    Money = 259,
    Date = 260,
    Memo = 262,
    Graphic = 266,
    LongInt = 267,
    Time = 268,
    Timestamp = 269,
    Logical = 270,
    AutoInc = 271,
};

struct FieldDef
{
    QString name;
    FieldType type;
    int size = 0; // characters for Alpha, in-record length for Memo, else 0
};

struct IndexDef
{
    QString name;      // index name; empty for the key
    QList<int> fields; // 1-based field numbers, in key order
    bool descending = false;
    // Extra indexes only: compare text with case, as "=" in a query does, so
    // lookups by barcode or invoice number can use them.
    bool exactCase = false;
    // Extra indexes only: no two rows may hold the same values, blank fields
    // included (see Schema::createIndexSql).
    bool unique = false;
    // Extra indexes only: an SQL condition on the table's columns that limits
    // the index to the rows meeting it (empty: every row).
    QString where{};
};

// A default and/or a minimum of one field. Values are in the field's natural
// form: qint64 for integers, money counts and times (milliseconds), bool,
// QString for text.
struct CheckDef
{
    int field = 0; // 1-based
    std::optional<QVariant> minimum;
    std::optional<QVariant> defaultValue;
};

struct TableDef
{
    QString name;     // SQL table name, e.g. "customer"
    QString fileName; // the table file name, e.g. "customer.DB"
    QString languageDriver;
    QList<FieldDef> fields;
    std::optional<IndexDef> key; // tempdb has none
    QList<IndexDef> indexes;     // secondary indexes, in defined order
    QList<CheckDef> checks;      // in field order
    int keyBlockSize = 2048;
    // Indexes the store keeps for speed beyond the defined ones. They are not
    // part of the definition records; the table check creates and keeps them.
    QList<IndexDef> extraIndexes{};

    int fieldIndex(const QString &fieldName) const; // 0-based, -1 when absent (no case)
    const FieldDef *field(const QString &fieldName) const;
    const CheckDef *checkFor(int fieldNumber) const;
};

namespace Schema {
// The ten tables, in the order the table check registers them.
const QList<TableDef> &tables();
// Finds a table by SQL name or by file name, without regard to letter case
// ("plandb", "plandb.DB" and "plandb.db" are the same table).
const TableDef *find(const QString &nameOrFile);

// SQL for the store (SQLite).
QString declaredType(const FieldDef &field);
QString createTableSql(const TableDef &table, const QString &sqlName = QString());
QStringList createIndexSql(const TableDef &table);
QString indexSqlName(const TableDef &table, const IndexDef &index);
} // namespace Schema
