#pragma once

#include "common/money.h"
#include "data/recordcursor.h"
#include "data/schema.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

// A record filter in SQL: a WHERE condition over the table's columns with
// positional "?" parameters, evaluated by the store. The provider is asked
// again each time the table (re)reads its rows, so it follows live values
// such as the current location.
struct SqlFilter
{
    QString condition;   // empty: every row
    QVariantList values; // stored forms (see FieldConvert)
    // A filter whose reference value cannot be used (not an integer, say):
    // the table shows no rows and reports this text as its error.
    QString error;

    static SqlFilter failed(const QString &message) { return {QStringLiteral("0"), {}, message}; }
    static SqlFilter nothing() { return {QStringLiteral("0"), {}, {}}; }
};
using FilterProvider = std::function<SqlFilter()>;

class SqliteStatement;

// One table of quillory.db seen as a navigable record set: an order (the key,
// a named index, or entry order for a table without a key), an optional record
// filter switched on and off, an optional range, a current record, and an edit
// buffer for edit/insert/post/cancel. Only the rows that pass the filter and the
// range are visible to navigation and counts.
//
// The table holds the rowids of the visible rows in order and reads the values
// of a record only when asked for them. Opening reads no rows: they are read
// when first needed, so a table opened and then filtered reads them once.
class Table : public RecordCursor
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    explicit Table(const QString &fileName, QObject *parent = nullptr);
    ~Table() override;

    const TableDef &definition() const { return *def; }
    void setConnectionName(const QString &name);

    bool open();
    void close(); // an unposted edit is discarded
    bool isOpen() const override { return st != State::Inactive; }
    State state() const { return st; }

    // Order: an index name ("idxBusinessName"); empty for the key
    // (entry order for a table without a key). Keeps the current record.
    bool setIndexName(const QString &name);
    QString indexName() const { return index; }

    // Filtering on or off re-reads the rows and goes to the first record.
    void setFilterProvider(FilterProvider provider);
    bool setFiltered(bool on);
    bool filtered() const { return filterOn; }
    // Re-reads the rows with the filter's current reference values and goes to
    // the first record (does nothing while filtering is off).
    bool refilter();

    // An extra condition that narrows the visible rows further, whether or not
    // filtering is on, for windows that only need a part of a big table (the
    // planner's shown days). Goes to the first record.
    bool setRange(const SqlFilter &range);
    bool clearRange();

    // Navigation (see RecordCursor). In Edit or Insert state a move stores the
    // record first; when storing fails the table stays where it is.
    // The last reading of the visible rows failed: the table shows none of
    // them, and lastError() says why.
    bool rowsUnreadable() const;
    // Positions on the first visible record (in the current order) whose field
    // equals the value (text compared with case), or that meets the condition.
    bool locate(const QString &fieldName, const QVariant &value) override;
    bool locateWhere(const SqlFilter &condition);
    qint64 currentRowId() const;

    // Field values in their natural types (see FieldConvert): QString, double,
    // qint64 (money in 1/10000, long integers), QDate, QTime, QDateTime, bool,
    // QByteArray; a blank field is a null QVariant. Names match without case;
    // an unknown name warns and reads as null.
    // A record read stays as read until the table moves, stores or is
    // refreshed: after changing rows through another object, call refresh().
    QVariant field(const QString &name) const override;
    // The value of a field of any visible row, for lists showing many rows.
    QVariant fieldAt(int row, const QString &name) const override;
    // Edit or Insert state only; false with lastError() when the table is not
    // editing, the field is unknown or the value does not fit its type.
    bool setField(const QString &name, const QVariant &value);
    bool setMoney(const QString &name, Money value);

    bool edit();   // on an empty table: insert
    bool insert(); // a new blank record; defaults apply to fields left blank
    bool post();   // stores the record and stays on it
    // The rowid of the record the last successful post() stored (for a table
    // keyed by an autoincrement field, its key), whether or not the record
    // still passes the filter and the range; -1 before any post. An operation
    // learns what it wrote from here, never from the current record, which a
    // filtered table may have moved to another row.
    qint64 postedRowId() const { return lastPostedRowId; }
    void cancel();
    bool remove();  // deletes the current record and moves to the next one
    bool refresh(); // re-reads the rows, staying on the current record

    // afterScroll (see RecordCursor) follows navigation, open, refresh, post,
    // delete, insert and cancel; rowsReset follows open, close, order, filter,
    // range, post, delete and refresh. The first read after opening, done when
    // the rows are first needed, is announced by open() itself.
    // A table or column name as an SQL identifier.
    static QString quotedName(const QString &identifier);

signals:
    // A field of the record being edited changed through setField().
    void fieldChanged(const QString &name);
    // A record was stored or deleted through this table.
    void afterPost();
    void afterDelete();
    void stateChanged();
    // The store could not read the visible rows or a record (a damaged page,
    // say): message names the table and carries the store's own words. The
    // table then shows fewer rows or blank fields than it holds, so whoever
    // shows the table tells the user instead of showing it as empty.
    void readFailed(const QString &message);

protected:
    int heldRows() const override { return int(rowIds.size()); }
    void rowsNeeded() const override;
    bool mayMove() override;
    void currentRowChanged() override { cachedRowId = -1; }

private:
    // The index of a field by name; a name the table does not have is a
    // mistake in the calling code and warns.
    int knownField(const QString &name) const;
    QString selectRowIdsSql(QVariantList *values, QString *filterError) const;
    QString orderBy() const;
    bool readRows(qint64 keepRowId, int fallbackRow, bool announce = true);
    bool fetchRow(qint64 rowId, QVector<QVariant> *values) const;
    bool checkBrowse();
    void setState(State s);
    // Records and announces a failed read of the store.
    void readFailure(const SqliteStatement &statement) const;
    QString describeStoreError(const QSqlQuery &query) const;

    const TableDef *def;
    State st = State::Inactive;
    QString index;
    FilterProvider provider;
    bool filterOn = false;
    SqlFilter range;
    // The visible rows, read when first needed after opening (hence mutable).
    mutable bool rowsPending = false;
    mutable QVector<qint64> rowIds;
    mutable bool unreadable = false;

    mutable qint64 cachedRowId = -1;
    mutable QVector<QVariant> cached; // stored forms of the current record
    mutable qint64 otherRowId = -1;   // the last row read by fieldAt()
    mutable QVector<QVariant> other;
    mutable std::unique_ptr<SqliteStatement> fetchStatement;

    QVector<QVariant> buffer; // stored forms while editing
    QVector<bool> changed;
    int rowBeforeInsert = -1;
    qint64 lastPostedRowId = -1;
};
