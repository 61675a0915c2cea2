#pragma once

#include "data/resultcolumns.h"
#include "data/schema.h"
#include "data/sqlitestatement.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// A named query of the data module: its text, kept line by line in the store's
// local SQL as written and turned into SQLite by localSqlToSqlite; named
// parameters that are always bound, never pasted; and a navigable result whose
// values come in the same natural types as the tables' fields.
//
// Column names match without regard to case. A name that occurs twice in the
// result (the customer's and the settings' "Email" in one row) keeps its first
// column under the plain name; later ones are named "Email_1", "Email_2", ...
class NamedQuery : public QObject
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
    bool isOpen() const { return active; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return atEof; }
    bool bof() const { return atBof; }
    bool isEmpty() const { return rows.rowCount() == 0; }
    int recordCount() const { return rows.rowCount(); }
    int recNo() const { return pos; }
    bool moveTo(int row);
    // First row (from the top) whose column equals the value, compared in the
    // column's natural type; text with case.
    bool locate(const QString &column, const QVariant &value);

    // A name the open result does not have warns and reads as null.
    QVariant field(const QString &column) const;
    QVariant fieldAt(int row, const QString &column) const;
    QStringList fieldNames() const { return columns; }

    QString lastError() const { return error; }

signals:
    void afterScroll();
    // The result was read again (open) or dropped (close): its rows may all
    // have changed. Comes before the afterScroll of an open.
    void rowsReset();

private:
    int columnIndex(const QString &column) const;
    bool bindParams(QString *message);
    void setPos(int row);

    QString connection;
    QStringList lines;
    QString storeForm;
    QHash<QString, FieldType> paramTypes; // lower-case names
    QHash<QString, QVariant> params;      // lower-case names
    std::unique_ptr<SqliteStatement> query;
    bool prepared = false;
    bool active = false;
    QStringList columns;
    ResultColumns rows;
    int pos = -1;
    bool atBof = true;
    bool atEof = true;
    QString error;
};

// Turns the local-SQL text into SQLite: table file names
// ("plandb.db", "Customer.DB") become table names without regard to case,
// true/false become 1/0, and text columns in ORDER BY sort without regard to
// case as the tables' indexes do. Parameters stay named. String literals are
// left alone.
QString localSqlToSqlite(const QString &text);
