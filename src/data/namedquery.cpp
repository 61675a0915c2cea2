/*
 * Runs a named query against SQLite. Local SQL, with table-file names and true/false words, is
 * rewritten into SQLite text, and named parameters turn into positional ones. Open prepares once,
 * binds each occurrence in stored form and reads every result row into memory for the cursor to
 * move through. Changing the connection, the SQL lines or the stored form unprepares, so the next
 * open prepares the new text. Parameter values are kept by lower-case name until open binds them,
 * converted by a declared field type when one was set and otherwise by their own type.
 */
#include "data/namedquery.h"

#include "common/money.h"
#include "data/datalog.h"
#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace {

// Splits SQL text into pieces outside and inside string literals and quoted
// names, so rewriting never touches what a literal says.
struct Piece
{
    QString text;
    bool literal;
};

QList<Piece> splitLiterals(const QString &sql)
{
    // A quote opens a literal that ends at the next lone matching quote; a doubled quote stays
    // inside, so 'it''s' is one literal. An unclosed literal runs to the end of the text.
    QList<Piece> pieces;
    QString current;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (!current.isEmpty())
                pieces.append({current, false});
            current.clear();
            int j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            pieces.append({sql.mid(i, j - i + 1), true});
            i = j + 1;
        } else {
            current += c;
            ++i;
        }
    }
    if (!current.isEmpty())
        pieces.append({current, false});
    return pieces;
}

QString joinPieces(const QList<Piece> &pieces)
{
    QString out;
    for (const Piece &p : pieces)
        out += p.text;
    return out;
}

// alias (lower case) -> table, from the FROM clause ("plandb p, customer c").
QHash<QString, const TableDef *> fromAliases(const QString &code)
{
    QHash<QString, const TableDef *> aliases;
    // Captures the text from FROM up to WHERE, ORDER BY, GROUP BY or the end. Each comma item's
    // first word must name a known table, and both the table name and the item's last word, the
    // alias, map to it in lower case.
    static const QRegularExpression fromClause(
        QStringLiteral("\\bfrom\\b(.*?)(?=\\bwhere\\b|\\border\\s+by\\b|\\bgroup\\s+by\\b|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = fromClause.match(code);
    if (!m.hasMatch())
        return aliases;
    for (const QString &item : m.captured(1).split(QLatin1Char(','))) {
        const QStringList words = item.simplified().split(QLatin1Char(' '));
        if (words.isEmpty())
            continue;
        const TableDef *t = Schema::find(words.first());
        if (!t)
            continue;
        aliases.insert(t->name.toLower(), t);
        if (words.size() > 1)
            aliases.insert(words.last().toLower(), t);
    }
    return aliases;
}

const FieldDef *columnField(const QString &expression,
                            const QHash<QString, const TableDef *> &aliases)
{
    const QString e = expression.trimmed();
    const int dot = e.indexOf(QLatin1Char('.'));
    // A qualified name looks only in its aliased table; an unqualified one takes the first table,
    // in the hash's order, that has the field.
    if (dot > 0) {
        const TableDef *t = aliases.value(e.left(dot).toLower());
        return t ? t->field(e.mid(dot + 1)) : nullptr;
    }
    for (const TableDef *t : aliases)
        if (const FieldDef *f = t->field(e))
            return f;
    return nullptr;
}

// Text columns in ORDER BY sort without regard to case, as the tables' indexes do.
QString orderByWithoutCase(const QString &code, const QHash<QString, const TableDef *> &aliases)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m;
    int at = -1;
    // The last ORDER BY is used, and every comma term after it up to the end of the text is
    // examined.
    for (auto it = orderBy.globalMatch(code); it.hasNext();) {
        m = it.next();
        at = int(m.capturedEnd());
    }
    if (at < 0)
        return code;
    QStringList terms;
    for (const QString &term : code.mid(at).split(QLatin1Char(','))) {
        // Only a plain column with an optional direction is rewritten, keeping its spacing, so
        // name desc becomes name COLLATE NOCASE desc; expressions stay as written.
        static const QRegularExpression parts(
            QStringLiteral("^(\\s*)([\\w.]+)(\\s+(?:asc|desc))?(\\s*)$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch p = parts.match(term);
        const FieldDef *f = p.hasMatch() ? columnField(p.captured(2), aliases) : nullptr;
        if (f && (f->type == FieldType::Alpha || f->type == FieldType::Memo))
            terms << p.captured(1) + p.captured(2) + QStringLiteral(" COLLATE NOCASE") +
                         p.captured(3) + p.captured(4);
        else
            terms << term;
    }
    return code.left(at) + terms.join(QLatin1Char(','));
}

const QRegularExpression &paramPattern()
{
    // The lookbehind rejects a colon or word character before the colon, so :name is a parameter
    // but ::text or a:b is not.
    static const QRegularExpression p(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    return p;
}

QVariant storedParam(const QVariant &value, std::optional<FieldType> type)
{
    // With a declared type the value goes through toStorage and is passed on unchanged when it
    // cannot convert; without one, the value's own type chooses the stored form.
    if (type) {
        QVariant stored;
        if (FieldConvert::toStorage(FieldDef{QString(), *type, 0}, value, &stored, nullptr))
            return stored;
        return value;
    }
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return FieldConvert::timestampText(value.toDateTime());
    case QMetaType::QDate:
        return FieldConvert::dateText(value.toDate());
    case QMetaType::QTime:
        return qint64(value.toTime().msecsSinceStartOfDay());
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    default:
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().count();
        return value;
    }
}

} // namespace

QString localSqlToSqlite(const QString &text)
{
    static const QRegularExpression tableFile(QStringLiteral("\\b([A-Za-z_]\\w*)\\.db\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A bool word is left alone right after a colon, a point or a word character, so :true stays a
    // parameter.
    static const QRegularExpression boolWord(QStringLiteral("(?<![:.\\w])(true|false)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<Piece> pieces = splitLiterals(text);
    for (Piece &p : pieces) {
        if (p.literal)
            continue;
        QString out;
        int last = 0;
        // customer.db becomes the schema's table name when Schema::find knows it; otherwise the
        // text stays as written.
        for (auto it = tableFile.globalMatch(p.text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const TableDef *t = Schema::find(m.captured(1) + QStringLiteral(".db"));
            out += p.text.mid(last, m.capturedStart() - last);
            out += t ? t->name : m.captured(0);
            last = int(m.capturedEnd());
        }
        out += p.text.mid(last);
        QString replaced;
        last = 0;
        for (auto it = boolWord.globalMatch(out); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            replaced += out.mid(last, m.capturedStart() - last);
            replaced += m.captured(1).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("1")
                            : QStringLiteral("0");
            last = int(m.capturedEnd());
        }
        replaced += out.mid(last);
        p.text = replaced;
    }
    // ORDER BY comes last in a query: rewrite it when no literal follows it.
    if (!pieces.isEmpty() && !pieces.last().literal) {
        // Aliases are gathered from every code piece joined by spaces, so a FROM clause placed
        // before a literal still counts.
        QString code;
        for (const Piece &p : pieces)
            if (!p.literal)
                code += p.text + QLatin1Char(' ');
        pieces.last().text = orderByWithoutCase(pieces.last().text, fromAliases(code));
    }
    return joinPieces(pieces);
}

NamedQuery::NamedQuery(const QString &name, QObject *parent) : RecordCursor(parent)
{
    setObjectName(name);
}

NamedQuery::~NamedQuery() = default;

void NamedQuery::setConnectionName(const QString &name)
{
    // Each setter also closes, so rows read with the old text never outlive the change.
    unprepare();
    connection = name;
}

void NamedQuery::setSqlLines(const QStringList &l)
{
    unprepare();
    lines = l;
    // Clearing storeForm makes sqliteSql translate the new lines instead of an older SQLite text.
    storeForm.clear();
}

void NamedQuery::setStoreForm(const QString &sqlite)
{
    unprepare();
    storeForm = sqlite;
}

QString NamedQuery::sql() const
{
    return lines.join(QLatin1Char('\n'));
}

QString NamedQuery::sqliteSql() const
{
    // A stored SQLite form takes precedence over translating the local lines.
    if (!storeForm.isEmpty())
        return storeForm;
    return localSqlToSqlite(sql());
}

void NamedQuery::setParamType(const QString &name, FieldType type)
{
    // Keys are kept in lower case, matching how bindParams looks them up.
    paramTypes.insert(name.toLower(), type);
}

void NamedQuery::setParam(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    params.insert(key, value);
}

QVariant NamedQuery::param(const QString &name) const
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return params.value(key);
}

QStringList NamedQuery::paramNames() const
{
    QStringList names;
    // Names come in text order with one entry per occurrence, so a parameter used twice fills two
    // positions.
    for (const Piece &p : splitLiterals(sqliteSql())) {
        if (p.literal)
            continue;
        for (auto it = paramPattern().globalMatch(p.text); it.hasNext();)
            names << it.next().captured(1);
    }
    return names;
}

bool NamedQuery::prepare()
{
    if (prepared)
        return true;
    error.clear();
    // Named parameters become positional ones bound in text order.
    QList<Piece> pieces = splitLiterals(sqliteSql());
    for (Piece &p : pieces)
        if (!p.literal)
            p.text.replace(paramPattern(), QStringLiteral("?"));
    query = std::make_unique<SqliteStatement>();
    // On failure the message names the query and the statement is dropped, so prepared stays false
    // and the next open tries again.
    if (!query->prepare(SqliteStatement::handle(db()), joinPieces(pieces))) {
        error = QStringLiteral("%1: %2").arg(objectName(), query->error());
        query.reset();
        return false;
    }
    prepared = true;
    return true;
}

void NamedQuery::unprepare()
{
    close();
    query.reset();
    prepared = false;
}

bool NamedQuery::bindParams(QString *message)
{
    const QStringList names = paramNames();
    // Position i matches the i-th occurrence in paramNames; a name without a value stops binding
    // with a message.
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names[i].toLower();
        if (!params.contains(key)) {
            *message = QStringLiteral("%1: no value for parameter %2.").arg(objectName(), names[i]);
            return false;
        }
        std::optional<FieldType> type;
        if (paramTypes.contains(key))
            type = paramTypes.value(key);
        if (!query->bind(i, storedParam(params.value(key), type))) {
            *message = QStringLiteral("%1: %2").arg(objectName(), query->error());
            return false;
        }
    }
    return true;
}

bool NamedQuery::open()
{
    // Closing first means a reopen starts from empty columns and rows.
    close();
    if (!prepare())
        return false;
    if (!bindParams(&error)) {
        // The statement is reset so a later open can bind and step it again.
        query->reset();
        return false;
    }

    // Result column names (repeats numbered) and the schema types they were
    // declared with.
    QVector<std::optional<FieldType>> types;
    const int count = query->columnCount();
    for (int c = 0; c < count; ++c) {
        const QString base = query->columnName(c);
        QString name = base;
        // Repeated names get a number, compared without regard to case: id, id, id become id,
        // id_1, id_2.
        for (int n = 1; columns.contains(name, Qt::CaseInsensitive); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        columns << name;
        FieldType t;
        // Columns that are not table fields, such as expressions, get no type.
        if (FieldConvert::typeFromDeclared(query->declaredType(c), &t))
            types << t;
        else
            types << std::nullopt;
    }
    rows.reset(types);
    // Every row is read now; step stops at the end or on an error, and hasError tells the two
    // apart.
    while (query->step())
        rows.append(*query);
    const bool failed = query->hasError();
    if (failed)
        error = QStringLiteral("%1: %2").arg(objectName(), query->error());
    query->reset();
    if (failed) {
        // A failed read closes the query, dropping the rows read so far, while error keeps the
        // message.
        close();
        return false;
    }
    // Only a complete read marks the query active; rowsReset and afterScroll follow the move to
    // the start.
    active = true;
    placeAtStart();
    emit rowsReset();
    emit afterScroll();
    return true;
}

void NamedQuery::close()
{
    // rowsReset is sent only when the query was open, so closing a closed query stays silent.
    const bool wasOpen = active;
    if (query)
        query->reset();
    active = false;
    columns.clear();
    rows.clear();
    setPos(-1);
    setBounds(true, true);
    if (wasOpen)
        emit rowsReset();
}

bool NamedQuery::locate(const QString &column, const QVariant &value)
{
    const int c = columnIndex(column);
    if (c < 0)
        return false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant v = rows.value(r, c);
        // Null matches only null; otherwise equal values or equal text match, so a stored 5 finds
        // the text 5.
        const bool same = v.isNull()
                              ? value.isNull()
                              : !value.isNull() && (v == value || v.toString() == value.toString());
        if (same)
            return moveTo(r);
    }
    return false;
}

int NamedQuery::columnIndex(const QString &column) const
{
    // Returns the first column whose name matches without regard to case, or -1 when none does.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant NamedQuery::fieldAt(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // A closed query has no columns to read; an open one without this column
    // is read with a wrong name.
    if (c < 0 && active)
        qCWarning(lcData, "Query %s has no column \"%s\"", qPrintable(objectName()),
                  qPrintable(column));
    return rows.value(row, c);
}
