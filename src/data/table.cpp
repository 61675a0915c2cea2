/*
 * Table is a cursor over one schema table: it keeps the visible rows as a list of rowids and reads
 * records by rowid only when a field is asked for. open() just marks the rows pending, and
 * rowsNeeded() runs readRows() before the first lookup, which builds one rowid SELECT from the
 * filter provider, the range and the chosen index's order. Field reads come from the edit buffer
 * in Edit or Insert state, otherwise from a cached record of the current row or of the last other
 * row read. Changing index, filter or range first posts pending edits through checkBrowse(), then
 * re-reads the rows and emits afterScroll.
 */
#include "data/table.h"

#include "data/datalocation.h"
#include "data/datalog.h"
#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"

#include <QScopeGuard>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace {

QString quoted(const QString &identifier)
{
    return Table::quotedName(identifier);
}

bool isText(const FieldDef &f)
{
    return f.type == FieldType::Alpha || f.type == FieldType::Memo;
}

} // namespace

// Double quotes are SQL's identifier quoting, so a field named like a keyword still works.
QString Table::quotedName(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// An unknown name is logged and gives -1, so callers return a null value rather than failing.
int Table::knownField(const QString &name) const
{
    const int i = def->fieldIndex(name);
    if (i < 0)
        qCWarning(lcData, "Table %s has no field \"%s\"", qPrintable(def->fileName),
                  qPrintable(name));
    return i;
}

// An undefined table is fatal here, so every other member can use def without a null check.
Table::Table(const QString &fileName, QObject *parent)
    : RecordCursor(parent), def(Schema::find(fileName))
{
    if (!def)
        qFatal("Table: no table is defined for \"%s\"", qPrintable(fileName));
}

Table::~Table() = default;

void Table::setConnectionName(const QString &name)
{
    // Closing first drops the rows and the prepared fetch statement that belong to the old
    // connection.
    close();
    connection = name;
}

void Table::setState(State s)
{
    if (st == s)
        return;
    st = s;
    emit stateChanged();
}

QString Table::orderBy() const
{
    // Example: a descending index on an Alpha field a then a Number field b gives "a" COLLATE
    // NOCASE DESC, "b" DESC, rowid. An unknown index name, or none, gives key order, or rowid
    // alone when the key's first field is AutoInc.
    QStringList terms;
    const IndexDef *chosen = nullptr;
    if (!index.isEmpty()) {
        for (const IndexDef &i : def->indexes)
            if (i.name.compare(index, Qt::CaseInsensitive) == 0)
                chosen = &i;
    }
    if (chosen) {
        // The same collation and direction as the index, so the store reads it
        // in order instead of sorting.
        for (int n : chosen->fields) {
            const FieldDef &f = def->fields[n - 1];
            QString term = quoted(f.name);
            if (isText(f))
                term += QStringLiteral(" COLLATE NOCASE");
            if (chosen->descending)
                term += QStringLiteral(" DESC");
            terms << term;
        }
    } else if (def->key && def->fields[def->key->fields.first() - 1].type != FieldType::AutoInc) {
        for (int n : def->key->fields)
            terms << quoted(def->fields[n - 1].name);
    }
    // rowid last: entry order for a table without a key, and a stable order
    // among rows an index holds equal.
    terms << QStringLiteral("rowid");
    return terms.join(QStringLiteral(", "));
}

// Values are appended in the order their "?" appear: the filter's, then the range's. Each
// condition is bracketed so an OR inside it cannot escape the AND. Example: filter a = ? and range
// b >= ? AND b <= ? give WHERE (a = ?) AND (b >= ? AND b <= ?) with three values.
QString Table::selectRowIdsSql(QVariantList *values, QString *filterError) const
{
    QStringList conditions;
    if (filterOn && provider) {
        const SqlFilter f = provider();
        // A filter error is passed back, but a condition given with it is still applied.
        if (!f.error.isEmpty())
            *filterError = f.error;
        if (!f.condition.isEmpty()) {
            conditions << QLatin1Char('(') + f.condition + QLatin1Char(')');
            *values += f.values;
        }
    }
    if (!range.condition.isEmpty()) {
        conditions << QLatin1Char('(') + range.condition + QLatin1Char(')');
        *values += range.values;
    }
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoted(def->name);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY ") + orderBy();
}

bool Table::readRows(qint64 keepRowId, int fallbackRow, bool announce)
{
    // The guard emits rowsReset on every return, the failing ones included, when announce is set.
    const auto announceRows = qScopeGuard([this, announce] {
        if (announce)
            emit rowsReset();
    });
    // Cleared at the start so the deferred read runs once, even when it fails.
    rowsPending = false;
    QVariantList values;
    QString filterError;
    const QString sql = selectRowIdsSql(&values, &filterError);
    SqliteStatement q;
    bool ok = q.prepare(SqliteStatement::handle(db()), sql);
    for (int i = 0; ok && i < values.size(); ++i)
        ok = q.bind(i, values[i]);
    QVector<qint64> ids;
    while (ok && q.step())
        ids.append(q.integer(0));
    // A failed read leaves no rows and no position, and reports through readFailure.
    unreadable = !ok || q.hasError();
    if (unreadable) {
        rowIds.clear();
        setPos(-1);
        setBounds(true, true);
        readFailure(q);
        return false;
    }
    rowIds = std::move(ids);
    // Both cached records are dropped so the next field read fetches current values.
    cachedRowId = -1;
    otherRowId = -1;

    // The kept row stays current if still visible; otherwise fallbackRow is clamped. Example: ten
    // rows and fallback 15 give row 9; fallback -1 gives row 0.
    int row = keepRowId >= 0 ? int(rowIds.indexOf(keepRowId)) : -1;
    // An empty table has no row to fall back to (and no valid bounds).
    if (row < 0 && !rowIds.isEmpty())
        row = std::clamp(fallbackRow, 0, int(rowIds.size()) - 1);
    setPos(rowIds.isEmpty() ? -1 : row);
    setBounds(currentRow() <= 0, rowIds.isEmpty());
    // The rows are read and placed, yet a filter error still makes the call fail.
    if (!filterError.isEmpty())
        return fail(filterError);
    return true;
}

void Table::rowsNeeded() const
{
    // Lookups are const but may need the deferred read; no rowsReset here because open() already
    // emitted it.
    if (rowsPending)
        const_cast<Table *>(this)->readRows(-1, 0, false);
}

bool Table::mayMove()
{
    return isOpen() && checkBrowse();
}

bool Table::rowsUnreadable() const
{
    rowsNeeded();
    return unreadable;
}

void Table::readFailure(const SqliteStatement &statement) const
{
    error = QStringLiteral("Cannot read table %1: %2").arg(def->fileName, statement.error());
    // Masking turns an extended code from step() into its primary code, so every CORRUPT or NOTADB
    // variant counts as damage.
    const int code = statement.errorCode() & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The next start checks every page and offers the repair.
        noteDamageSeen(db().databaseName());
        error += QStringLiteral("\nThe tables will be checked for damage at the next start.");
    }
    emit const_cast<Table *>(this)->readFailed(error);
}

bool Table::fetchRow(qint64 rowId, QVector<QVariant> *values) const
{
    // The vector is sized and nulled first, so a miss leaves every field null.
    values->fill(QVariant(), def->fields.size());
    // Prepared once, with columns in schema order so column i is field i; close() discards it, and
    // a failed prepare is discarded so the next call tries again.
    if (!fetchStatement) {
        QStringList cols;
        for (const FieldDef &f : def->fields)
            cols << quoted(f.name);
        fetchStatement = std::make_unique<SqliteStatement>();
        if (!fetchStatement->prepare(
                SqliteStatement::handle(db()),
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                    .arg(cols.join(QStringLiteral(", ")), quoted(def->name)))) {
            error = fetchStatement->error();
            fetchStatement.reset();
            return false;
        }
    }
    fetchStatement->bind(0, rowId);
    const bool found = fetchStatement->step();
    // A rowid that no longer exists just gives DONE: the call returns false without a failure
    // report.
    if (!found && fetchStatement->hasError())
        readFailure(*fetchStatement);
    if (found)
        for (int i = 0; i < def->fields.size(); ++i)
            (*values)[i] = fetchStatement->value(i);
    // Reset at once, so the statement holds no read snapshot between calls.
    fetchStatement->reset();
    return found;
}

bool Table::open()
{
    if (isOpen())
        return true;
    error.clear();
    QSqlDatabase d = db();
    if (!d.isOpen())
        return fail(QStringLiteral("The database is not open."));
    // The existence check ignores case; rows are not read here but on the first lookup, since
    // rowsPending is set.
    if (!d.tables().contains(def->name, Qt::CaseInsensitive))
        return fail(QStringLiteral("Table %1 does not exist.").arg(def->fileName));
    st = State::Browse;
    rowsPending = true;
    emit stateChanged();
    emit rowsReset();
    emit afterScroll();
    return true;
}

void Table::close()
{
    if (!isOpen())
        return;
    // Pending edits are dropped, not posted.
    buffer.clear();
    changed.clear();
    rowIds.clear();
    rowsPending = false;
    unreadable = false;
    fetchStatement.reset();
    setPos(-1);
    setBounds(true, true);
    setState(State::Inactive);
    emit rowsReset();
}

bool Table::checkBrowse()
{
    // Leaving Edit or Insert posts the record; a failed post stops the caller.
    if (st == State::Edit || st == State::Insert)
        return post();
    return true;
}

// An empty name selects key order; an unknown name fails before anything changes.
bool Table::setIndexName(const QString &name)
{
    if (!name.isEmpty()) {
        bool known = false;
        for (const IndexDef &i : def->indexes)
            known = known || i.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            return fail(
                QStringLiteral("Index %1 does not exist for table %2.").arg(name, def->fileName));
    }
    if (!isOpen()) {
        index = name;
        return true;
    }
    if (!checkBrowse())
        return false;
    index = name;
    // The current record stays current by rowid if still visible, else the first row.
    const bool ok = readRows(currentRowId(), 0);
    emit afterScroll();
    return ok;
}

void Table::setFilterProvider(FilterProvider p)
{
    provider = std::move(p);
}

bool Table::setFiltered(bool on)
{
    // While closed only the flag is stored; open() reads rows with it later.
    if (!isOpen()) {
        filterOn = on;
        return true;
    }
    if (!checkBrowse())
        return false;
    filterOn = on;
    const bool ok = readRows(-1, 0);
    emit afterScroll();
    return ok;
}

// Runs the provider again; a closed or unfiltered table has nothing to re-read and counts as
// success.
bool Table::refilter()
{
    if (!isOpen() || !filterOn)
        return true;
    return setFiltered(true);
}

bool Table::setRange(const SqlFilter &r)
{
    // A failed post keeps the old range; while closed the range is stored for later.
    if (isOpen() && !checkBrowse())
        return false;
    range = r;
    if (!isOpen())
        return true;
    const bool ok = readRows(-1, 0);
    emit afterScroll();
    return ok;
}

bool Table::clearRange()
{
    return setRange(SqlFilter());
}

bool Table::locate(const QString &fieldName, const QVariant &value)
{
    const FieldDef *f = def->field(fieldName);
    if (!f)
        return fail(
            QStringLiteral("Field %1 not found in table %2.").arg(fieldName, def->fileName));
    QVariant stored;
    QString convertError;
    // The value is converted to its stored form so it compares with what the column holds.
    if (!FieldConvert::toStorage(*f, value, &stored, &convertError))
        return fail(convertError);
    // A null stored value is searched with IS NULL, since = NULL never matches.
    if (stored.isNull())
        return locateWhere({quoted(f->name) + QStringLiteral(" IS NULL"), {}, {}});
    return locateWhere({quoted(f->name) + QStringLiteral(" = ?"), {stored}, {}});
}

bool Table::locateWhere(const SqlFilter &condition)
{
    // Returns false with no error when nothing visible matches.
    rowsNeeded();
    if (!isOpen() || rowIds.isEmpty() || !checkBrowse())
        return false;
    // The matching visible rows in no particular order (so the store can use
    // the best index for the condition), then the first of them in our order.
    QVariantList values;
    QString filterError;
    QString sql = selectRowIdsSql(&values, &filterError);
    // orderBy() always puts ORDER BY last, so cutting at its last occurrence leaves the bare
    // SELECT with its WHERE.
    sql.truncate(sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    sql += (sql.contains(QStringLiteral(" WHERE ")) ? QStringLiteral(" AND (")
                                                    : QStringLiteral(" WHERE (")) +
           condition.condition + QLatin1Char(')');
    // The condition's values follow the filter and range values, matching the "?" order.
    values += condition.values;
    SqliteStatement q;
    bool ok = q.prepare(SqliteStatement::handle(db()), sql);
    for (int i = 0; ok && i < values.size(); ++i)
        ok = q.bind(i, values[i]);
    QSet<qint64> matches;
    while (ok && q.step())
        matches.insert(q.integer(0));
    if (!ok || q.hasError())
        return fail(q.error());
    if (matches.isEmpty())
        return false;
    // Scanning rowIds picks the first match in the current order, not in the store's order.
    for (int row = 0; row < rowIds.size(); ++row)
        if (matches.contains(rowIds[row]))
            return moveTo(row);
    return false;
}

qint64 Table::currentRowId() const
{
    rowsNeeded();
    const int row = currentRow();
    // -1 when there is no current row.
    return row >= 0 && row < rowIds.size() ? rowIds[row] : -1;
}

QVariant Table::field(const QString &name) const
{
    const int i = knownField(name);
    if (i < 0)
        return QVariant();
    // In Edit or Insert the buffer, not the stored record, is read.
    if (st == State::Edit || st == State::Insert)
        return FieldConvert::fromStorage(def->fields[i], buffer.value(i));
    const qint64 id = currentRowId();
    if (id < 0)
        return QVariant();
    // The current record is fetched once per rowid and reused for every field.
    if (cachedRowId != id) {
        if (!fetchRow(id, &cached))
            return QVariant();
        cachedRowId = id;
    }
    return FieldConvert::fromStorage(def->fields[i], cached.value(i));
}

QVariant Table::fieldAt(int row, const QString &name) const
{
    rowsNeeded();
    // The current row goes through field() so edits show; while inserting, the stored row at that
    // position is read instead.
    if (row == currentRow() && st != State::Insert)
        return field(name);
    const int i = knownField(name);
    if (i < 0 || row < 0 || row >= rowIds.size())
        return QVariant();
    if (otherRowId != rowIds[row]) {
        // Cleared before fetching so a failed fetch cannot leave the cache claiming a row whose
        // values were nulled.
        otherRowId = -1;
        if (!fetchRow(rowIds[row], &other))
            return QVariant();
        otherRowId = rowIds[row];
    }
    return FieldConvert::fromStorage(def->fields[i], other.value(i));
}
