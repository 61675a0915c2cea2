#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement run straight on the connection's SQLite handle, for the
// hot paths (the visible rows' rowids, one record by rowid, the planner's
// shown days), where going through QSqlQuery costs more than the store's own
// work.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // The SQLite handle of an open QSQLITE connection, or null.
    static sqlite3 *handle(const QSqlDatabase &db);

    bool prepare(sqlite3 *db, const QString &sql);
    bool isPrepared() const { return stmt != nullptr; }
    void finalize();

    // Binds a value in its stored form (null, integer, real, text, blob); 0-based.
    bool bind(int index, const QVariant &value);
    // true while a row is ready; false at the end or on an error (see error()).
    bool step();
    void reset(); // ends the run and clears the bindings

    // The kind of value a column holds in the current row.
    enum class ColumnType
    {
        Integer,
        Real,
        Text,
        Blob,
        Null
    };
    ColumnType type(int column) const;

    qint64 integer(int column) const;
    QVariant value(int column) const; // stored form; null for SQL NULL
    bool isNull(int column) const;
    // The value as text: stored text as it is, anything else as
    // value(column).toString() gives it (a null string for SQL NULL).
    QString text(int column) const;
    // The bytes of stored text (UTF-8), valid until the next step; empty for
    // anything but text.
    QByteArrayView utf8(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    QString declaredType(int column) const; // empty for an expression

    bool hasError() const; // the last prepare, bind or step failed
    int errorCode() const { return code; }
    QString error() const { return message; }

private:
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    int code = 0;
    QString message;
};
