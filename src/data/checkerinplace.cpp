// Changing a table whose rows can stay where they are: text fields made
// shorter or longer, defaults and minimums changed. Only the rows that need it
// are touched, so even a very large table changes in moments.
#include "data/checkerdb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace CheckerDb::detail {

namespace {

// Declared types that store their values the same way.
QString storageFamily(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.startsWith(QLatin1String("VARCHAR(")) || type.startsWith(QLatin1String("MEMOTEXT(")))
        return QStringLiteral("TEXT");
    return type;
}

QList<int> keyPositions(const TableDef &def)
{
    QList<int> pk(def.fields.size(), 0);
    if (def.key) {
        if (def.fields[def.key->fields.first() - 1].type == FieldType::AutoInc)
            pk[def.key->fields.first() - 1] = 1;
        else
            for (int i = 0; i < def.key->fields.size(); ++i)
                pk[def.key->fields[i] - 1] = i + 1;
    }
    return pk;
}

bool hasAutoIncrement(const TableDef &def)
{
    for (const FieldDef &f : def.fields)
        if (f.type == FieldType::AutoInc)
            return true;
    return false;
}

// The definition of field i as the table's statement writes it.
QString columnDefinition(const TableDef &def, int i)
{
    const QString sql = Schema::createTableSql(def);
    const int open = sql.indexOf(QLatin1String("(\n  "));
    const int close = sql.lastIndexOf(QLatin1String("\n)"));
    return sql.mid(open + 4, close - open - 4).split(QStringLiteral(",\n  ")).value(i);
}

// The parts of a CREATE TABLE statement between its outer parentheses, split
// at the commas that stand outside parentheses and quotes; what follows the
// closing parenthesis (WITHOUT ROWID, STRICT) comes back in tail.
QStringList statementItems(const QString &sql, QString *tail)
{
    QStringList items;
    const int open = sql.indexOf(QLatin1Char('('));
    if (open < 0)
        return items;
    int depth = 0;
    QChar quote;
    QString item;
    for (int i = open + 1; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`') ||
                   c == QLatin1Char('[')) {
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth-- == 0) {
                items << item.simplified();
                *tail = sql.mid(i + 1).simplified();
                return items;
            }
        } else if (c == QLatin1Char(',') && depth == 0) {
            items << item.simplified();
            item.clear();
            continue;
        }
        item += c;
    }
    return {}; // no closing parenthesis: not a statement this code understands
}

bool isConstraint(const QString &item)
{
    static const char *const words[] = {"PRIMARY ", "UNIQUE", "CHECK", "FOREIGN ", "CONSTRAINT "};
    for (const char *w : words)
        if (item.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// A column as the table's statement writes it, less what a change in place
// may alter: the size of a text field, the default and the minimum.
QString columnShape(const QString &item)
{
    static const QRegularExpression size(QStringLiteral("^(\\S+ (VARCHAR|MEMOTEXT))\\(\\d+\\)"));
    static const QRegularExpression dflt(
        QStringLiteral(" DEFAULT ('([^']|'')*'|-?[0-9.]+)(?= CHECK|$)"));
    static const QRegularExpression check(QStringLiteral(" CHECK \\(.*\\)$"));
    QString s = item;
    s.replace(size, QStringLiteral("\\1"));
    s.remove(check);
    s.remove(dflt);
    return s;
}

// Whether the stored statement and the definition agree on everything a
// change in place keeps: each stored column's name, type family, collation
// and key part, the table's key with its order and collation, no other
// constraint, and rows stored with a rowid. A stored key with a collation or
// order of its own has an index built in that order; swapping the statement
// under it would leave the index out of step with its rows.
bool sameShape(const TableDef &def, const StoredTable &stored, int storedColumns)
{
    QString storedTail, definedTail;
    const QStringList have = statementItems(stored.sql, &storedTail);
    const QStringList want = statementItems(Schema::createTableSql(def), &definedTail);
    if (have.isEmpty() || !storedTail.isEmpty() || have.size() < storedColumns)
        return false;
    for (int i = 0; i < storedColumns; ++i)
        if (isConstraint(have[i]) || columnShape(have[i]) != columnShape(want.value(i)))
            return false;
    QStringList storedConstraints = have.mid(storedColumns);
    QStringList definedConstraints;
    for (const QString &item : want)
        if (isConstraint(item))
            definedConstraints << item;
    return storedConstraints == definedConstraints;
}

} // namespace

QList<Column> columnsOf(QSqlDatabase &db, const QString &table)
{
    QList<Column> cols;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        while (q.next())
            cols.append({q.value(1).toString(), q.value(2).toString().toUpper(), q.value(5).toInt(),
                         q.value(4).toString()});
    return cols;
}

QString literal(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return QString::number(v.toLongLong());
}

qint64 scalar(QSqlDatabase &db, const QString &sql, bool *ok)
{
    QSqlQuery q(db);
    const bool good = q.exec(sql) && q.next();
    if (ok)
        *ok = good;
    return good ? q.value(0).toLongLong() : 0;
}

StoreTuning::StoreTuning(QSqlDatabase &database)
    : db(database), cacheSize(scalar(database, QStringLiteral("PRAGMA cache_size")))
{
    QSqlQuery q(db);
    // 64 MB while copying: the copy reads and writes in rowid order, so a
    // larger cache saves little and stays with the process afterwards.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    q.exec(QStringLiteral("PRAGMA threads=2"));
}

StoreTuning::~StoreTuning()
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA cache_size=%1").arg(cacheSize));
    q.exec(QStringLiteral("PRAGMA threads=0"));
    q.exec(QStringLiteral("PRAGMA shrink_memory"));
}

bool canChangeInPlace(const TableDef &def, const StoredTable &stored, const QList<Column> &old)
{
    if (stored.name != def.name || old.size() > def.fields.size())
        return false;
    if (stored.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive) !=
        hasAutoIncrement(def))
        return false;
    const QList<int> pk = keyPositions(def);
    for (int i = 0; i < old.size(); ++i) {
        const FieldDef &f = def.fields[i];
        if (old[i].name != f.name || old[i].pk != pk[i] ||
            storageFamily(old[i].type) != storageFamily(Schema::declaredType(f)))
            return false;
    }
    for (qsizetype i = old.size(); i < def.fields.size(); ++i)
        if (pk[i] != 0 || def.fields[i].type == FieldType::AutoInc)
            return false;
    return sameShape(def, stored, int(old.size()));
}

Result changeInPlace(QSqlDatabase &db, const TableDef &def, const StoredTable &stored,
                     const QList<Column> &old, const QString &stamp, QStringList *notes)
{
    const QString what =
        QStringLiteral("Table %1 could not be brought to its new structure").arg(def.fileName);
    const QString table = quoted(def.name);
    Result r;
    if (!db.transaction())
        return failure(what, db.lastError());
    auto abort = [&]() {
        if (r.ok)
            r = failure(what, db.lastError());
        db.rollback();
        return r;
    };

    // Rows below a minimum keep their place in a table of their own.
    // A minimum the stored statement already has needs no look at the rows.
    QStringList fits;
    for (const CheckDef &c : def.checks) {
        if (!c.minimum || c.field > old.size()) // new fields hold their default
            continue;
        const QString name = quoted(def.fields[c.field - 1].name);
        if (!stored.sql.contains(
                QStringLiteral("CHECK (%1 IS NULL OR %1 >= %2)").arg(name, literal(*c.minimum))))
            fits << QStringLiteral("(%1 IS NULL OR %1 >= %2)").arg(name, literal(*c.minimum));
    }
    if (!fits.isEmpty()) {
        const QString fit = fits.join(QStringLiteral(" AND "));
        const qint64 refused =
            scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(table, fit));
        if (refused > 0) {
            const QString rejected =
                uniqueTableName(db, def.name + QStringLiteral("_rejected_") + stamp);
            if (!run(db,
                     QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE NOT (%3)")
                         .arg(quoted(rejected), table, fit),
                     &r, what) ||
                !run(db, QStringLiteral("DELETE FROM %1 WHERE NOT (%2)").arg(table, fit), &r, what))
                return abort();
            notes->append(
                QStringLiteral("%1 rows that do not fit the new structure kept unchanged in %2")
                    .arg(refused)
                    .arg(rejected));
        }
    }

    // Text longer than its field is cut to the field's size, in one pass over
    // the fields that became shorter.
    QStringList sets, longer;
    for (int i = 0; i < old.size(); ++i) {
        const FieldDef &f = def.fields[i];
        const QString was = old[i].type;
        const bool wasShorter =
            was.startsWith(QLatin1String("VARCHAR(")) && was.mid(8).chopped(1).toInt() <= f.size;
        if (f.type != FieldType::Alpha || wasShorter)
            continue;
        sets << QStringLiteral("%1 = substr(%1, 1, %2)").arg(quoted(f.name)).arg(f.size);
        longer << QStringLiteral("length(%1) > %2").arg(quoted(f.name)).arg(f.size);
    }
    if (!sets.isEmpty()) {
        QSqlQuery cut(db);
        if (!cut.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(table, sets.join(QStringLiteral(", ")),
                               longer.join(QStringLiteral(" OR "))))) {
            r = failure(what, cut.lastError());
            return abort();
        }
        if (cut.numRowsAffected() > 0)
            notes->append(QStringLiteral("text cut to the new field size in %1 rows")
                              .arg(cut.numRowsAffected()));
    }

    // Rows stored before a field was added read that field's default from the
    // statement; before the default changes they get the old value written out.
    for (int i = 0; i < old.size(); ++i) {
        const CheckDef *check = def.checkFor(i + 1);
        const QString now =
            check && check->defaultValue ? literal(*check->defaultValue) : QString();
        if (old[i].defaultText.isEmpty() || old[i].defaultText == now)
            continue;
        if (!run(db,
                 QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 IS (%3)")
                     .arg(table, quoted(old[i].name), old[i].defaultText),
                 &r, what))
            return abort();
    }

    // New fields go after the stored ones; existing rows take their default.
    for (qsizetype i = old.size(); i < def.fields.size(); ++i) {
        if (!run(db,
                 QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(table, columnDefinition(def, int(i))),
                 &r, what))
            return abort();
        notes->append(QStringLiteral("field %1 added").arg(def.fields[i].name));
    }

    // The new statement replaces the stored one; the rows already match it.
    const qint64 version = scalar(db, QStringLiteral("PRAGMA schema_version"));
    if (!run(db, QStringLiteral("PRAGMA writable_schema=ON"), &r, what))
        return abort();
    QSqlQuery edit(db);
    edit.prepare(
        QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"));
    edit.addBindValue(Schema::createTableSql(def));
    edit.addBindValue(stored.name);
    const bool edited = edit.exec() && edit.numRowsAffected() == 1;
    if (!edited)
        r = failure(what, edit.lastError());
    edit.finish();
    Result ignored;
    run(db, QStringLiteral("PRAGMA schema_version=%1").arg(version + 1), &ignored, what);
    run(db, QStringLiteral("PRAGMA writable_schema=OFF"), &ignored, what);
    // Reading the table again proves the new statement is understood.
    if (!edited || !run(db, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table), &r, what))
        return abort();
    if (!db.commit())
        return abort();
    notes->prepend(QStringLiteral("every row kept in place"));
    return r;
}

} // namespace CheckerDb::detail
