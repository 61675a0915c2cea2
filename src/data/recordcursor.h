#pragma once

#include "common/money.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A navigable set of records with a current one: what a table and a named
// query's result have in common, and what a list over either needs. The rows
// are numbered from 0 in the set's order; recNo() is the current one, -1 when
// the set is empty or closed.
//
// Moving follows one pattern for every kind of set: first() and last() go to
// the ends; next() and prior() step one row and, at an end, stay where they
// are and set eof() or bof(); moveTo() goes to any row. Every move to a row
// announces itself with afterScroll; a step past an end does not.
class RecordCursor : public QObject
{
    Q_OBJECT
public:
    explicit RecordCursor(QObject *parent = nullptr);
    ~RecordCursor() override;

    virtual bool isOpen() const = 0;

    void first();
    void next();
    void prior();
    void last();
    // false for a row outside the set, or when the set cannot leave its
    // current record.
    bool moveTo(int row);
    bool bof() const;
    bool eof() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const;
    int recNo() const; // 0-based; -1 when empty

    // Positions on the first row whose field equals the value.
    virtual bool locate(const QString &name, const QVariant &value) = 0;

    // Values in their natural types (see FieldConvert); a blank value is a
    // null QVariant. Names match without case; a name the set does not have
    // warns and reads as null.
    virtual QVariant field(const QString &name) const { return fieldAt(recNo(), name); }
    // The value of any row, for lists showing many rows; reading it does not
    // move the cursor.
    virtual QVariant fieldAt(int row, const QString &name) const = 0;
    Money money(const QString &name) const { return Money::fromCount(field(name).toLongLong()); }

    QString lastError() const { return error; }

signals:
    // The current record changed.
    void afterScroll();
    // The rows were read again or dropped: their number, order and values may
    // all have changed. Comes before the afterScroll of the same change.
    void rowsReset();

protected:
    // The number of rows as held now; rowsNeeded() has been called.
    virtual int heldRows() const = 0;
    // Reads rows whose reading was put off (a table reads its rows when they
    // are first needed).
    virtual void rowsNeeded() const {}
    // Whether the cursor may leave its current record now (a table stores an
    // edit first, and stays when that fails).
    virtual bool mayMove() { return true; }
    // Called whenever the current row changes (a table forgets the record it
    // read).
    virtual void currentRowChanged() {}

    // The current row without reading put-off rows.
    int currentRow() const { return pos; }
    void setPos(int row) const;
    // Puts the cursor on the first row (or nowhere for an empty set) with bof
    // and eof as at the start of the set.
    void placeAtStart() const;
    void setBounds(bool bof, bool eof) const
    {
        atBof = bof;
        atEof = eof;
    }
    bool fail(const QString &message) const;

    QSqlDatabase db() const;

    QString connection;
    mutable QString error;

private:
    // Rows and position are mutable: a set reading its put-off rows on a
    // const call places itself on them.
    mutable int pos = -1;
    mutable bool atBof = true;
    mutable bool atEof = true;
};
