/*
 * Wraps one sqlite3_stmt taken from the native handle of a Qt SQLite connection, so callers
 * prepare, bind, step and read columns without QSqlQuery in between. The usual order is handle(),
 * prepare(), bind() for each parameter, step() until it returns false, then reset() to run again
 * or finalize(), which the destructor also runs. code and message keep the last SQLite result, and
 * hasError() counts OK, ROW and DONE as success. The column readers act on the current row, so
 * they only mean something after step() returned true.
 */
#include "data/sqlitestatement.h"

#include <QByteArray>
#include <QSqlDriver>

#include <sqlite3.h>

// Copies are deleted, so this object alone owns stmt and finalizing here releases it exactly once.
SqliteStatement::~SqliteStatement()
{
    finalize();
}

sqlite3 *SqliteStatement::handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver's handle is a QVariant holding a sqlite3 pointer; checking the type name returns
    // null for any other driver instead of reading a wrong pointer out of the variant.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

bool SqliteStatement::prepare(sqlite3 *handle, const QString &sql)
{
    // Finalizing first lets one object be prepared again without leaking the earlier statement.
    finalize();
    db = handle;
    if (!db) {
        // A null handle, as handle() gives for a closed connection, is stored as SQLITE_MISUSE so
        // hasError() and error() report it like any SQLite failure.
        code = SQLITE_MISUSE;
        message = QStringLiteral("The database is not open.");
        return false;
    }
    const QByteArray text = sql.toUtf8();
    // The length passed is the UTF-8 byte count, and the tail pointer is null, so only the first
    // statement in the text is compiled.
    code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    if (code != SQLITE_OK) {
        message = QString::fromUtf8(sqlite3_errmsg(db));
        // Keeps isPrepared() false after a failed prepare.
        stmt = nullptr;
        return false;
    }
    return true;
}

void SqliteStatement::finalize()
{
    if (stmt)
        sqlite3_finalize(stmt);
    stmt = nullptr;
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    // Callers count from 0, SQLite parameters from 1: bind(0, x) fills the first "?".
    const int i = index + 1;
    int rc = SQLITE_OK;
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, i);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Every integer type and bool is stored as a 64-bit integer; true binds as 1, false as
            // 0.
            rc = sqlite3_bind_int64(stmt, i, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, i, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
            // when this case ends.
            rc = sqlite3_bind_blob64(stmt, i, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Every other type, QString included, binds as the UTF-8 of whatever QVariant::toString
        // returns for it.
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i, t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    // On success code keeps its earlier value; only a failed bind overwrites it.
    if (rc != SQLITE_OK) {
        code = rc;
        message = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool SqliteStatement::step()
{
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW)
        return true;
    // DONE is the normal end and leaves no message; any other result is replaced by the extended
    // code, which readFailure in table.cpp masks back to the primary code.
    if (code != SQLITE_DONE) {
        code = sqlite3_extended_errcode(db);
        message = QString::fromUtf8(sqlite3_errmsg(db));
    }
    return false;
}

void SqliteStatement::reset()
{
    if (!stmt)
        return;
    // Clearing the bindings after the reset means a later run starts with every parameter NULL;
    // the reset's result is not stored in code.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

bool SqliteStatement::hasError() const
{
    // ROW and DONE are outcomes of a successful step, so after a complete run hasError() is false.
    return code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
}

SqliteStatement::ColumnType SqliteStatement::type(int column) const
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Real;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt, column);
}

int SqliteStatement::columnCount() const
{
    // Only this reader checks for an unprepared statement; the others need a prepared one.
    return stmt ? sqlite3_column_count(stmt) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt, column));
}

QString SqliteStatement::declaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(stmt, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    // Non-text falls back to value(): an integer 42 gives "42", SQL NULL gives a null QString.
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        return value(column).toString();
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // The explicit byte count reads the text exactly as stored, without looking for a terminator.
    return QString::fromUtf8(chars, sqlite3_column_bytes(stmt, column));
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        return {};
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // The view points into SQLite's own memory, so it is only good until the next step, reset or
    // finalize.
    return QByteArrayView(chars, sqlite3_column_bytes(stmt, column));
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        // Integers always come back as qint64, whatever their size.
        return qint64(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return QVariant();
    }
}
