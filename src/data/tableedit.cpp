// The table's edit buffer: edit, insert, setting fields, storing the record
// (post) or dropping it (cancel), and deleting the current record.
#include "data/table.h"

#include "data/fieldconvert.h"

#include <QSqlError>

namespace {

QString quoted(const QString &identifier)
{
    return Table::quotedName(identifier);
}

// SQLite extended result codes the store reports through nativeErrorCode().
constexpr int ConstraintCheck = 275;
constexpr int ConstraintPrimaryKey = 1555;
constexpr int ConstraintUnique = 2067;

} // namespace

// Converts the value to its stored form first, so a value that does not fit leaves the buffer and
// the changed flags as they were; post() writes only the fields marked changed.
bool Table::setField(const QString &name, const QVariant &value)
{
    if (st != State::Edit && st != State::Insert)
        return fail(QStringLiteral("Table %1 is not in edit or insert mode.").arg(def->fileName));
    const int i = knownField(name);
    if (i < 0)
        return fail(QStringLiteral("Field %1 not found in table %2.").arg(name, def->fileName));
    QVariant stored;
    QString convertError;
    if (!FieldConvert::toStorage(def->fields[i], value, &stored, &convertError))
        return fail(convertError);
    buffer[i] = stored;
    changed[i] = true;
    // Announces the definition's spelling of the name, which can differ in case from the caller's.
    emit fieldChanged(def->fields[i].name);
    return true;
}

bool Table::setMoney(const QString &name, Money value)
{
    return setField(name, QVariant::fromValue(value));
}

bool Table::edit()
{
    if (!isOpen())
        return fail(QStringLiteral("Table %1 is not open.").arg(def->fileName));
    if (st == State::Edit || st == State::Insert)
        return true;
    if (isEmpty())
        return insert();
    // The buffer starts as the current record's stored values, so post() writes only what
    // setField() then marks changed.
    if (!fetchRow(currentRowId(), &buffer))
        return fail(
            QStringLiteral("The current record of %1 no longer exists.").arg(def->fileName));
    changed.fill(false, def->fields.size());
    setState(State::Edit);
    return true;
}

bool Table::insert()
{
    if (!isOpen())
        return fail(QStringLiteral("Table %1 is not open.").arg(def->fileName));
    if (!checkBrowse())
        return false;
    // Reads pending rows first, so currentRow() gives a real position for cancel() to return to
    // and for post() to fall back to.
    rowsNeeded();
    rowBeforeInsert = currentRow();
    buffer.fill(QVariant(), def->fields.size());
    changed.fill(false, def->fields.size());
    setState(State::Insert);
    // Listeners get afterScroll so they show the blank record being inserted.
    emit afterScroll();
    return true;
}

// For a failed check it looks for a buffered field below its check's minimum (checkFor takes
// one-based field numbers, hence i + 1), so -5 against a minimum of 0 reads "must be at least 0".
// Other checks keep the store's text, and a key or unique clash gets its own message.
QString Table::describeStoreError(const QSqlQuery &query) const
{
    const QSqlError e = query.lastError();
    const int code = e.nativeErrorCode().toInt();
    if (code == ConstraintCheck) {
        for (int i = 0; i < def->fields.size(); ++i) {
            const CheckDef *c = def->checkFor(i + 1);
            if (!c || !c->minimum || buffer[i].isNull())
                continue;
            if (buffer[i].toLongLong() < c->minimum->toLongLong())
                return QStringLiteral("Field value below minimum: %1 must be at least %2.")
                    .arg(def->fields[i].name, c->minimum->toString());
        }
        return QStringLiteral("A value was refused by a check of table %1: %2")
            .arg(def->fileName, e.databaseText());
    }
    if (code == ConstraintPrimaryKey || code == ConstraintUnique)
        return QStringLiteral("Key violation: table %1 already has a record with this key.")
            .arg(def->fileName);
    return QStringLiteral("Cannot store the record in %1: %2").arg(def->fileName, e.databaseText());
}

// Builds the statement from the changed fields only: an UPDATE of the current rowid in Edit state,
// an INSERT in Insert state.
bool Table::post()
{
    if (st != State::Edit && st != State::Insert)
        return fail(QStringLiteral("Table %1 is not in edit or insert mode.").arg(def->fileName));
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < def->fields.size(); ++i) {
        if (!changed[i])
            continue;
        // A blank field of a new record is left out, so its default applies.
        if (st == State::Insert && buffer[i].isNull())
            continue;
        cols << quoted(def->fields[i].name);
        values << buffer[i];
    }

    QSqlQuery q(db());
    qint64 rowId = currentRowId();
    if (st == State::Edit) {
        // Nothing changed: no statement runs and no rows are re-read, but postedRowId() still
        // names the edited record.
        if (cols.isEmpty()) {
            lastPostedRowId = rowId;
            setState(State::Browse);
            return true;
        }
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quoted(def->name), sets.join(QStringLiteral(", "))));
        // The rowid is bound last to match the WHERE clause's final placeholder.
        values << rowId;
    } else if (cols.isEmpty()) {
        q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(def->name)));
    } else {
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(def->name), cols.join(QStringLiteral(", ")),
                           QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(describeStoreError(q)); // the record stays in its edit state
    // No row was updated, so the record was deleted after it was read; the table stays in Edit
    // state.
    if (st == State::Edit && q.numRowsAffected() == 0)
        return fail(
            QStringLiteral("The record being edited in %1 no longer exists.").arg(def->fileName));

    if (st == State::Insert) {
        rowId = q.lastInsertId().toLongLong();
    } else {
        // Changing an autoincrement key changes the rowid it stands for.
        const int autoField = def->key ? def->key->fields.first() - 1 : -1;
        // Key field numbers are one-based. The rowid follows the buffer only when the key's first
        // field is an autoincrement that was set to a value.
        if (autoField >= 0 && def->fields[autoField].type == FieldType::AutoInc &&
            changed[autoField] && !buffer[autoField].isNull())
            rowId = buffer[autoField].toLongLong();
    }
    // This is the position kept when the stored record is not visible. For an insert it is the row
    // current before it (0 when there was none); for an edit it is the same row. Inserting a
    // record outside the filter while on row 3 leaves the table on row 3.
    const int fallback = st == State::Insert ? qMax(rowBeforeInsert, 0) : currentRow();
    lastPostedRowId = rowId;
    buffer.clear();
    changed.clear();
    error.clear();
    setState(State::Browse);
    // Browse is set before re-reading, so handlers of the re-read's signals see no open edit.
    readRows(rowId, fallback);
    emit afterPost();
    emit afterScroll();
    return true;
}

// Discards the buffer without touching the store; outside Edit or Insert it does nothing and sends
// no signal.
void Table::cancel()
{
    if (st != State::Edit && st != State::Insert)
        return;
    const bool wasInsert = st == State::Insert;
    buffer.clear();
    changed.clear();
    // Forgets the cached record so the next field() reads it from the store again.
    cachedRowId = -1;
    setState(State::Browse);
    // After an insert it goes back to the row current before it, if that row still exists.
    if (wasInsert && rowBeforeInsert >= 0 && rowBeforeInsert < rowIds.size())
        setPos(rowBeforeInsert);
    emit afterScroll();
}

bool Table::remove()
{
    // A record not yet stored is dropped instead of deleted.
    if (st == State::Insert) {
        cancel();
        return true;
    }
    if (!isOpen())
        return fail(QStringLiteral("Table %1 is not open.").arg(def->fileName));
    if (isEmpty())
        return fail(QStringLiteral("Cannot delete from %1: it has no records.").arg(def->fileName));
    QSqlQuery q(db());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(def->name)));
    q.addBindValue(currentRowId());
    if (!q.exec())
        return fail(QStringLiteral("Cannot delete the record from %1: %2")
                        .arg(def->fileName, q.lastError().databaseText()));
    buffer.clear();
    changed.clear();
    setState(State::Browse);
    // The row that followed takes the deleted one's place (or the new last).
    const int row = currentRow();
    readRows(-1, row);
    emit afterDelete();
    emit afterScroll();
    return true;
}

bool Table::refresh()
{
    if (!isOpen())
        return fail(QStringLiteral("Table %1 is not open.").arg(def->fileName));
    if (!checkBrowse())
        return false;
    // Before the first read there is no current record to keep, so it reads and goes to the first
    // row. Otherwise it keeps the current record, or its row number when that record is gone.
    const bool ok = rowsPending ? readRows(-1, 0) : readRows(currentRowId(), currentRow());
    emit afterScroll();
    return ok;
}
