#pragma once

#include "schema.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>

// A record filter in SQL: a WHERE condition over the table's columns with
// positional "?" parameters, evaluated by the store. The provider is asked
// again each time the table (re)reads its rows, so it follows live values
// such as the current location.
struct SqlFilter
{
    QString condition;
    QVariantList values;
};
using FilterProvider = std::function<SqlFilter()>;

// One table of quillory.db seen as a navigable record set: an order (the key,
// a named index or entry order), an optional record filter switched on and off,
// a current record, and an edit buffer for edit/insert/post/cancel. Only the
// rows that pass the filter are visible to navigation and counts.
class Table : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table(const QString &fileName, QObject *parent = nullptr);

    const TableDef &definition() const { return *def; }
    void setConnectionName(const QString &name);

    bool open();
    void close();
    bool isOpen() const { return st != State::Inactive; }
    State state() const { return st; }

    // Order: the documented index name ("idxBusinessName"), empty for the key
    // (entry order for a table without a key).
    void setIndexName(const QString &name);
    QString indexName() const { return index; }

    void setFilterProvider(FilterProvider provider);
    void setFiltered(bool on);
    bool filtered() const { return filterOn; }

    // An extra condition that narrows the visible rows further, for windows
    // that only need a part of a big table (the planner's shown days).
    void setRange(const SqlFilter &range);
    void clearRange();

    void first();
    void next();
    void prior();
    void last();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const { return rowIds.isEmpty(); }
    int recordCount() const { return rowIds.size(); }
    int recNo() const { return pos; } // 0-based; -1 when empty
    bool moveTo(int row);
    // Positions on the first visible record whose field equals the value.
    bool locate(const QString &fieldName, const QVariant &value);
    qint64 currentRowId() const;

    // Field values in their natural types: QString, double, qint64 (money in
    // 1/10000, long integers), QDate, QTime, QDateTime, bool, QByteArray.
    QVariant field(const QString &name) const;
    void setField(const QString &name, const QVariant &value); // Edit or Insert state

    bool edit();
    bool insert(); // a new blank record; defaults apply to fields left unset
    bool post();   // stores the record and stays on it
    void cancel();
    bool remove(); // deletes the current record
    bool refresh();

    QString lastError() const { return error; }

signals:
    // The current record changed (navigation, refresh, post, delete).
    void afterScroll();
    // Stored data changed through this table.
    void afterPost();

private:
    // ... implementation detail
    const TableDef *def;
    QString connection;
    State st = State::Inactive;
    QString index;
    FilterProvider provider;
    bool filterOn = false;
    SqlFilter range;
    QVector<qint64> rowIds;
    int pos = -1;
    QString error;
};
