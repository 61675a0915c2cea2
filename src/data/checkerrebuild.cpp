// Restructuring a table and rebuilding a damaged database file, keeping rows.
#include "data/checkerdb.h"

#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

#include <sqlite3.h>

namespace CheckerDb {

using namespace detail;

namespace {

// Alpha and Memo are the text field types. A change between them needs no value conversion, only a
// cut to the field's size when the target is Alpha.
bool isTextType(FieldType t)
{
    return t == FieldType::Alpha || t == FieldType::Memo;
}

// Maps an SQL function argument to a QVariant of its storage class: integers become qint64, text
// is decoded from UTF-8 using its byte length, and blobs are copied. NULL and any other class give
// an invalid QVariant.
QVariant argument(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    default:
        return QVariant();
    }
}

// Arguments: the value, the old and new field type codes, the new field size.
bool convertArguments(sqlite3_value **argv, QVariant *converted)
{
    // argv[1] and argv[2] are the integer FieldType codes that conversion() writes with int(from)
    // and int(field.type). The old size plays no part, so it is 0.
    const FieldDef from{QString(), FieldType(sqlite3_value_int(argv[1])), 0};
    const FieldDef to{QString(), FieldType(sqlite3_value_int(argv[2])), sqlite3_value_int(argv[3])};
    // The return value says whether the value keeps its meaning. convertFunction uses the
    // converted value, while convertibleFunction uses only this flag.
    return FieldConvert::convertStored(from, to, argument(argv[0]), converted);
}

// quillory_convert(value, from, to, size): the value in the new field's form
// (blank when it has none).
void convertFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    QVariant v;
    // A failed conversion and a conversion that yields a null value both produce SQL NULL.
    if (!convertArguments(argv, &v) || v.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    // The QVariant's type picks the SQL storage class. Anything that is not a double, a string or
    // a byte array is stored through toLongLong as a 64-bit integer.
    switch (v.typeId()) {
    case QMetaType::Double:
        sqlite3_result_double(context, v.toDouble());
        break;
    case QMetaType::QString: {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes the store copy the bytes, which is needed because text is
        // destroyed when this case block ends.
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray blob = v.toByteArray();
        sqlite3_result_blob(context, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_result_int64(context, v.toLongLong());
    }
}

// quillory_convertible(value, from, to, size): 1 when the value keeps its
// meaning in the new field, else 0.
void convertibleFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    QVariant v;
    // The converted value is thrown away; only the success flag becomes the result.
    sqlite3_result_int(context, convertArguments(argv, &v) ? 1 : 0);
}

// Registers both four-argument functions on this connection's handle. SQLITE_DETERMINISTIC
// declares that equal arguments always give equal results. Returns false when there is no handle
// or either registration fails.
bool registerConversions(QSqlDatabase &db)
{
    sqlite3 *handle = SqliteStatement::handle(db);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return handle &&
           sqlite3_create_function_v2(handle, "quillory_convert", 4, flags, nullptr,
                                      &convertFunction, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(handle, "quillory_convertible", 4, flags, nullptr,
                                      &convertibleFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The value of an old column in the new field's form, and the condition under
// which that conversion keeps the value's meaning. Text to text is cut in SQL;
// every other change of type goes through the value conversion.
std::pair<QString, QString> conversion(const FieldDef &field, const Column &old)
{
    // When the declared types match, ignoring case, the column is copied unchanged and the empty
    // second string means no fit condition is added.
    const QString x = quoted(old.name);
    if (old.type.compare(Schema::declaredType(field), Qt::CaseInsensitive) == 0)
        return {x, QString()};
    // If typeFromDeclared does not recognise old.type, from stays Alpha and the column's values
    // are handled as text.
    FieldType from = FieldType::Alpha; // an unknown declared type: take its values as they are
    FieldConvert::typeFromDeclared(old.type, &from);
    if (isTextType(from) && field.type == FieldType::Alpha)
        return {QStringLiteral("substr(%1, 1, %2)").arg(x).arg(field.size), {}};
    if (isTextType(from) && field.type == FieldType::Memo)
        return {x, {}};
    // The same four arguments feed both functions, so the value expression and its fit condition
    // always judge the same conversion.
    const QString args =
        QStringLiteral("%1, %2, %3, %4").arg(x).arg(int(from)).arg(int(field.type)).arg(field.size);
    return {QStringLiteral("quillory_convert(%1)").arg(args),
            QStringLiteral("quillory_convertible(%1)").arg(args)};
}

// Copies rows one by one so that a row breaking the key or a minimum goes to
// the rejected table instead of failing the whole copy.
bool copyRowByRow(QSqlDatabase &db, const QString &from, const QString &to,
                  const QString &insertCols, const QString &selectExprs, const QString &fit,
                  const QString &rejected, qint64 *kept, qint64 *refused, Result *r)
{
    // The complete list of rowids is collected, and its query goes out of scope at the closing
    // brace before any insert runs.
    QList<qint64> rowids;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted(from)))) {
            *r = failure(QStringLiteral("Rows of %1 could not be read").arg(from), q.lastError());
            return false;
        }
        while (q.next())
            rowids << q.value(0).toLongLong();
    }
    QSqlQuery ins(db), rej(db);
    // A row whose fit condition is false inserts zero rows without error, and a row that breaks
    // the key or a check makes exec fail. In both cases numRowsAffected is not 1, so the row is
    // set aside.
    ins.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE rowid = ? AND %5")
                    .arg(quoted(to), insertCols, selectExprs, quoted(from), fit));
    // The rejected table was created from the source with WHERE 0, so it has the same columns and
    // SELECT * fits it.
    rej.prepare(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE rowid = ?")
                    .arg(quoted(rejected), quoted(from)));
    for (qint64 id : rowids) {
        ins.addBindValue(id);
        if (ins.exec() && ins.numRowsAffected() == 1) {
            ++*kept;
            continue;
        }
        rej.addBindValue(id);
        if (!rej.exec()) {
            *r = failure(QStringLiteral("A row of %1 could not be set aside").arg(from),
                         rej.lastError());
            return false;
        }
        ++*refused;
    }
    return true;
}

} // namespace

Result restructure(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                   const QString &stamp, QStringList *notes)
{
    const QString what =
        QStringLiteral("Table %1 could not be brought to its new structure").arg(def.fileName);
    const QList<Column> old = columnsOf(db, stored.name);
    if (old.isEmpty())
        return failure(what, db.lastError());
    // When the change can be made in place, no rows are copied and none of the steps below run.
    if (canChangeInPlace(def, stored, old))
        return changeInPlace(db, def, stored, old, stamp, notes);
    // The rows are copied into a new table: give the copy room to work in.
    const StoreTuning tuning(db);
    if (!registerConversions(db))
        return failure(what, db.lastError());

    QStringList insertCols, selectExprs, fits, dropped;
    // Fields are matched to old columns by name, ignoring case. checkFor receives i + 1, so checks
    // are numbered from 1.
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields[i];
        auto it = std::find_if(old.begin(), old.end(), [&f](const Column &c) {
            return c.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (it == old.end())
            continue; // a new field: its default fills the existing rows
        auto [expr, fit] = conversion(f, *it);
        insertCols << quoted(f.name);
        selectExprs << expr;
        if (!fit.isEmpty())
            fits << fit;
        const CheckDef *check = def.checkFor(i + 1);
        // A minimum becomes part of the fit condition, with NULL allowed. For example, a minimum
        // of 0 on an unchanged "qty" gives ("qty" IS NULL OR "qty" >= 0), using literal's
        // rendering of the minimum.
        if (check && check->minimum)
            fits << QStringLiteral("(%1 IS NULL OR %1 >= %2)").arg(expr, literal(*check->minimum));
    }
    // Old columns with no field in def are the ones being removed.
    for (const Column &c : old)
        if (def.fieldIndex(c.name) < 0)
            dropped << quoted(c.name);

    QString from = stored.name;
    // The temporary table is dropped before it is created, so a table already under that name
    // cannot block the CREATE.
    const QString temp = def.name + QStringLiteral("__restructure");
    const QString fit = fits.isEmpty() ? QStringLiteral("1") : fits.join(QStringLiteral(" AND "));
    const QString cols = insertCols.join(QStringLiteral(", "));
    const QString exprs = selectExprs.join(QStringLiteral(", "));

    Result r;
    if (!db.transaction())
        return failure(what, db.lastError());
    // abort keeps an error already recorded in r and only otherwise takes the connection's last
    // error. It then rolls back the single transaction, so every table made so far disappears with
    // it.
    auto abort = [&db, &r, &what]() {
        if (r.ok)
            r = failure(what, db.lastError());
        db.rollback();
        return r;
    };

    bool hasSequence = false;
    // Apostrophes are doubled so the name stays inside the SQL string literal. hasSequence tells
    // whether the table has a row in sqlite_sequence.
    const qint64 oldSequence =
        scalar(db,
               QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '%1' COLLATE NOCASE")
                   .arg(QString(from).replace(QLatin1Char('\''), QLatin1String("''"))),
               &hasSequence);

    if (!run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(temp)), &r, what) ||
        !run(db, Schema::createTableSql(def, temp), &r, what))
        return abort();
    // Rows stored without rowids are first read into a plain table, so that
    // they can be copied and set aside one by one like any other.
    const bool withoutRowid = isWithoutRowid(stored.sql);
    // A WITHOUT ROWID table has no rowid. Copying it with CREATE TABLE AS gives each row one,
    // which the ORDER BY rowid and copyRowByRow below rely on.
    if (withoutRowid) {
        from = uniqueTableName(db, def.name + QStringLiteral("__rows"));
        if (!run(db,
                 QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2")
                     .arg(quoted(from), quoted(stored.name)),
                 &r, what))
            return abort();
    }

    if (!dropped.isEmpty()) {
        // For example, removed columns "a" and "b" give "a" IS NOT NULL OR "b" IS NOT NULL, which
        // matches only rows that would lose a value.
        const QString anyValue =
            dropped.join(QStringLiteral(" IS NOT NULL OR ")) + QStringLiteral(" IS NOT NULL");
        const qint64 withValues = scalar(
            db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(quoted(from), anyValue));
        if (withValues > 0) {
            const QString side =
                uniqueTableName(db, def.name + QStringLiteral("_dropped_") + stamp);
            if (!run(db,
                     QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE %3")
                         .arg(quoted(side), quoted(from), anyValue),
                     &r, what))
                return abort();
            notes->append(QStringLiteral("%1 rows with values in removed fields kept in %2")
                              .arg(withValues)
                              .arg(side));
        }
    }

    const QString rejected = uniqueTableName(db, def.name + QStringLiteral("_rejected_") + stamp);
    qint64 kept = 0, refused = 0;
    QSqlQuery bulk(db);
    // The first attempt copies every fitting row in one statement. Rows whose condition is false
    // are simply not selected, and they are counted and saved afterwards.
    if (bulk.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 ORDER BY rowid")
                      .arg(quoted(temp), cols, exprs, quoted(from), fit))) {
        kept = bulk.numRowsAffected();
        if (fit != QLatin1String("1")) {
            refused = scalar(
                db,
                QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(quoted(from), fit));
            if (refused > 0 &&
                !run(db,
                     QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE NOT (%3)")
                         .arg(quoted(rejected), quoted(from), fit),
                     &r, what))
                return abort();
        }
    } else if ((bulk.lastError().nativeErrorCode().toInt() & 0xff) != 19 /*CONSTRAINT*/) {
        r = failure(what, bulk.lastError());
        return abort();
    } else {
        // Some row breaks the new key or a check: sort the rows out one by one.
        bulk.finish();
        // The temporary table is emptied so the row-by-row copy starts from nothing, and the
        // rejected table is created empty with the source's columns.
        if (!run(db, QStringLiteral("DELETE FROM %1").arg(quoted(temp)), &r, what) ||
            !run(db,
                 QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 0")
                     .arg(quoted(rejected), quoted(from)),
                 &r, what) ||
            !copyRowByRow(db, from, temp, cols, exprs, fit, rejected, &kept, &refused, &r))
            return abort();
        // The rejected table was made before knowing whether any row would need it, so it is
        // dropped again when none did.
        if (refused == 0 &&
            !run(db, QStringLiteral("DROP TABLE %1").arg(quoted(rejected)), &r, what))
            return abort();
    }
    bulk.finish();
    if (refused > 0)
        notes->append(
            QStringLiteral("%1 rows that do not fit the new structure kept unchanged in %2")
                .arg(refused)
                .arg(rejected));

    // The rowid copy, if one was made, and the original table are dropped before the new table
    // takes def.name.
    if ((withoutRowid &&
         !run(db, QStringLiteral("DROP TABLE %1").arg(quoted(stored.name)), &r, what)) ||
        !run(db, QStringLiteral("DROP TABLE %1").arg(quoted(from)), &r, what) ||
        !run(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(temp), quoted(def.name)),
             &r, what))
        return abort();
    // Keep numbering after the highest number ever given, as before.
    if (hasSequence &&
        !run(db,
             QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = '%2'")
                 .arg(oldSequence)
                 .arg(def.name),
             &r, what))
        return abort();
    // When the update above found no row for def.name, the old counter is inserted so numbering
    // still continues after it.
    if (hasSequence &&
        scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE "
                                  "name = '%1'")
                       .arg(def.name)) == 0 &&
        !run(db,
             QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)")
                 .arg(def.name)
                 .arg(oldSequence),
             &r, what))
        return abort();
    // Repeated keys are set aside before createIndexes, since a unique index cannot be created
    // over duplicate values.
    for (const IndexDef &index : def.extraIndexes)
        if (index.unique && !setAsideRepeatedKeys(db, def, index, stamp, notes, &r))
            return abort();
    // The commit comes last, so a failure in any step, including the side tables, undoes all of
    // them together.
    if (!createIndexes(db, def, &r) || !db.commit())
        return abort();
    // The kept count goes first in the notes, ahead of the side-table messages.
    notes->prepend(QStringLiteral("%1 rows kept").arg(kept));
    return r;
}

} // namespace CheckerDb
