/*
 * Implements the moves and position reads shared by tables and query results. Each read or move
 * first calls rowsNeeded so put-off rows are in, then works from heldRows and the private pos,
 * atBof and atEof. Moves ask mayMove before leaving the current row and report with afterScroll;
 * setPos calls currentRowChanged each time it is called.
 */
#include "data/recordcursor.h"

RecordCursor::RecordCursor(QObject *parent) : QObject(parent)
{}

RecordCursor::~RecordCursor() = default;

QSqlDatabase RecordCursor::db() const
{
    // The false argument returns the named connection without opening it.
    return QSqlDatabase::database(connection, false);
}

bool RecordCursor::fail(const QString &message) const
{
    error = message;
    return false;
}

void RecordCursor::setPos(int row) const
{
    pos = row;
    // setPos is const so a const read that loads put-off rows can place itself; currentRowChanged
    // is not, hence the cast.
    const_cast<RecordCursor *>(this)->currentRowChanged();
}

void RecordCursor::placeAtStart() const
{
    const int count = heldRows();
    // An empty set gets -1 with bof and eof both true.
    setPos(count == 0 ? -1 : 0);
    setBounds(true, count == 0);
}

bool RecordCursor::bof() const
{
    rowsNeeded();
    return atBof;
}

bool RecordCursor::eof() const
{
    rowsNeeded();
    return atEof;
}

int RecordCursor::recordCount() const
{
    rowsNeeded();
    return heldRows();
}

int RecordCursor::recNo() const
{
    rowsNeeded();
    return pos;
}

void RecordCursor::first()
{
    if (!mayMove())
        return;
    rowsNeeded();
    placeAtStart();
    emit afterScroll();
}

void RecordCursor::last()
{
    if (!mayMove())
        return;
    rowsNeeded();
    const int count = heldRows();
    // On an empty set this gives -1, with bof and eof both true, as placeAtStart does.
    setPos(count - 1);
    setBounds(count == 0, true);
    emit afterScroll();
}

void RecordCursor::next()
{
    if (!mayMove())
        return;
    rowsNeeded();
    if (pos + 1 < heldRows()) {
        setPos(pos + 1);
        setBounds(false, false);
        emit afterScroll();
    } else {
        // The position stays on the last row and no afterScroll is sent.
        atEof = true;
    }
}

void RecordCursor::prior()
{
    if (!mayMove())
        return;
    rowsNeeded();
    if (pos > 0) {
        setPos(pos - 1);
        setBounds(false, false);
        emit afterScroll();
    } else {
        atBof = true;
    }
}

bool RecordCursor::moveTo(int row)
{
    rowsNeeded();
    // rowsNeeded runs first so the range test counts put-off rows; mayMove is asked only for a row
    // inside the range, so a bad row never makes a table store its edit.
    if (row < 0 || row >= heldRows() || !mayMove())
        return false;
    setPos(row);
    setBounds(false, false);
    emit afterScroll();
    return true;
}
