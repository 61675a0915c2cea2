#pragma once

#include "data/recordcursor.h"
#include "data/resultcolumns.h"
#include "data/schema.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class SqliteStatement;

// A named query of the data module: its text, kept line by line in the store's
// local SQL as written and turned into SQLite by localSqlToSqlite; named
// parameters that are always bound, never pasted; and a navigable result whose
// values come in the same natural types as the tables' fields.
//
// Column names match without regard to case. A name that occurs twice in the
// result (the customer's and the settings' "Email" in one row) keeps its first
// column under the plain name; later ones are named "Email_1", "Email_2", ...
class NamedQuery : public RecordCursor
{
    Q_OBJECT
public:
    explicit NamedQuery(const QString &name, QObject *parent = nullptr);
    ~NamedQuery() override;

    QString name() const { return objectName(); }
    void setConnectionName(const QString &name);

    // Setting a new text closes the query and releases its prepared state.
    void setSqlLines(const QStringList &lines);
    QStringList sqlLines() const { return lines; }
    QString sql() const; // the lines joined with line breaks
    // The text the store runs: an equivalent store form when one is set for
    // the current text, else localSqlToSqlite(sql()).
    QString sqliteSql() const;
    // An SQLite text giving the same columns, rows and order as the current
    // lines, written for speed; dropped when the lines are replaced.
    void setStoreForm(const QString &sqlite);

    // The type a parameter is bound as (text, integer, date and time, ...).
    // Without one, a value binds by its own type: QDateTime as a stored
    // timestamp, QDate as a stored date, bool as 0/1, Money as its count.
    void setParamType(const QString &name, FieldType type);
    // Names match without regard to case.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    QStringList paramNames() const; // as written in the text, in order

    bool prepare();
    void unprepare();
    bool isPrepared() const { return prepared; }
    bool open(); // prepares when needed, binds, runs and reads the result
    void close();
    // Opening reads the result again and closing drops it, each announced
    // with rowsReset; navigation is RecordCursor's.
    bool isOpen() const override { return active; }

    // First row (from the top) whose column equals the value, compared in the
    // column's natural type; text with case.
    bool locate(const QString &column, const QVariant &value) override;

    // A name the open result does not have warns and reads as null.
    QVariant fieldAt(int row, const QString &column) const override;
    QStringList fieldNames() const { return columns; }

protected:
    int heldRows() const override { return rows.rowCount(); }

private:
    int columnIndex(const QString &column) const;
    bool bindParams(QString *message);

    QStringList lines;
    QString storeForm;
    QHash<QString, FieldType> paramTypes; // lower-case names
    QHash<QString, QVariant> params;      // lower-case names
    std::unique_ptr<SqliteStatement> query;
    bool prepared = false;
    bool active = false;
    QStringList columns;
    ResultColumns rows;
};

// Turns the local-SQL text into SQLite: table file names
// ("plandb.db", "Customer.DB") become table names without regard to case,
// true/false become 1/0, and text columns in ORDER BY sort without regard to
// case as the tables' indexes do. Parameters stay named. String literals are
// left alone.
QString localSqlToSqlite(const QString &text);
