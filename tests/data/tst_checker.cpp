// The checker's work on real database files: restructuring keeps rows,
// indexes follow the definition, damaged files are rebuilt from readable rows.
#include "checkfixture.h"
#include "clockoverride.h"
#include "data/checker.h"
#include "data/checkerdb.h"
#include "data/checktables.h"
#include "data/clock.h"
#include "data/datalocation.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

using Mutation = std::function<void(TableDef &)>;
// Lets Mutation serve as a QTest data column, so each data row can carry a function that turns the
// current table definition into an older one.
Q_DECLARE_METATYPE(Mutation)

namespace {

// A copy of one progress status, with shortened table and action text, kept so tests can inspect
// it after the check has finished.
struct Report
{
    int kind;
    int current;
    QString table;
    QString action;
};
// Every status from every check within one test, in order; cleared in init and before each rerun.
QList<Report> reports;
QList<bool> answers;                        // answers to the damaged-table question, in order
std::function<bool(const Report &)> stopAt; // true asks the check to stop

// The progress callback. The status is recorded first, so the report that triggers a stop is still
// in the list. A stopAt match answers false, which asks the check to stop. A damaged-table
// question takes the next queued answer, or false when none is left. Every other status answers
// true.
bool record(StatusRecord *r)
{
    reports << Report{r->kind, r->current, shortText(r->tableName), shortText(r->action)};
    if (stopAt && stopAt(reports.last()))
        return false;
    if (r->kind == StatusDamaged)
        return answers.isEmpty() ? false : answers.takeFirst();
    return true;
}

// Matches the clock that init fixes, so the names of side tables and backups made by the check can
// be predicted, for example "plandb_rejected_" followed by this stamp.
const QString stamp = QStringLiteral("20260102_030405");

// Keeps the reports for one table name; callers pass the definition's file name, such as
// "plandb.DB".
QList<Report> reportsFor(const QString &table)
{
    QList<Report> out;
    for (const Report &r : reports)
        if (r.table == table)
            out << r;
    return out;
}

} // namespace

class TestChecker : public QObject
{
    Q_OBJECT
    std::optional<ClockOverride> clock;

private slots:
    // Resets the shared report and answer lists and fixes the clock, so every stamp the check
    // writes equals stamp.
    void init()
    {
        reports.clear();
        answers.clear();
        clock.emplace(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    }
    // Ends the clock override, so later code sees the real time again.
    void cleanup() { clock.reset(); }

    // Each row gives a table, a mutation that makes its older structure, rows written in that
    // structure, the expected kind of the table's second report, a query with its expected rows,
    // and an optional query on a side table with its expected rows.
    void changedTableIsBroughtToItsDefinition_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Mutation>("older");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("sideQuery");
        QTest::addColumn<QString>("sideExpected");

        // Removes a field together with its check. Checks name fields by 1-based number, so later
        // checks move down by one: removing the field at index 4 (number 5) drops the check on 5
        // and makes a check on 7 refer to 6.
        auto removeField = [](const QString &name) {
            return Mutation([name](TableDef &t) {
                const int i = t.fieldIndex(name);
                t.fields.removeAt(i);
                QList<CheckDef> checks;
                for (CheckDef c : t.checks)
                    if (c.field != i + 1) {
                        if (c.field > i + 1)
                            --c.field;
                        checks << c;
                    }
                t.checks = checks;
            });
        };

        // The older table lacks PortNumber; the row written without it reads the field's default 0
        // once the field is added.
        QTest::newRow("field added, default fills old rows")
            << "settings" << removeField(QStringLiteral("PortNumber"))
            << QStringList{"INSERT INTO settings (SettingsUnique, CompanyName) VALUES (1, 'X')"}
            << int(StatusModify)
            << "SELECT SettingsUnique, CompanyName, PortNumber, InvoiceTerms FROM settings"
            << "1|X|0|30" << QString() << QString();

        // When the missing field is the last one, it is added without copying, and the old row
        // reads 0 for it.
        QTest::newRow("last field added in place")
            << "tempdb" << removeField(QStringLiteral("INVOICERAISED"))
            << QStringList{"INSERT INTO tempdb (CUSTOMERname) VALUES ('A')"} << int(StatusModify)
            << "SELECT rowid, CUSTOMERname, INVOICERAISED FROM tempdb"
            << "1|A|0" << QString() << QString();

        // The older table has one field more, "Old". Only rows with a value in it are kept aside
        // under their key: row 1 with 'keep me' is kept aside, while row 2 with NULL leaves
        // nothing.
        QTest::newRow("field removed, its values kept aside")
            << "emailextras" << Mutation([](TableDef &t) {
                   t.fields << FieldDef{"Old", FieldType::Alpha, 10};
               })
            << QStringList{"INSERT INTO emailextras VALUES (1, 7, 'a@b.c', 'keep me')",
                           "INSERT INTO emailextras VALUES (2, 8, 'd@e.f', NULL)"}
            << int(StatusModify) << "SELECT * FROM emailextras ORDER BY 1"
            << "1|7|a@b.c;2|8|d@e.f"
            << "SELECT Emailunique, Old FROM emailextras_dropped_" + stamp << "1|keep me";

        // The older structure allows 20 characters, and the stored 11 characters "AB12 3CDXYZ"
        // come back as the first 8, "AB12 3CD".
        QTest::newRow("text field made shorter cuts the text")
            << "customer" << Mutation([](TableDef &t) { t.fields[9].size = 20; })
            << QStringList{"INSERT INTO customer (BusinessUnique, Postcode) VALUES "
                           "(4, 'AB12 3CDXYZ')"}
            << int(StatusModify) << "SELECT BusinessUnique, Postcode FROM customer"
            << "4|AB12 3CD" << QString() << QString();

        // The older LOCATIONKEY is text with no check. '3' becomes the integer 3, while 'abc'
        // cannot be a number and moves to the rejected table with its key.
        QTest::newRow("retyped field: numbers kept, non-numbers set aside")
            << "plandb" << Mutation([](TableDef &t) {
                   t.fields[0] = {"LOCATIONKEY", FieldType::Alpha, 10};
                   t.checks.removeFirst();
               })
            << QStringList{"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES ('3', '{a}')",
                           "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES ('abc', '{b}')"}
            << int(StatusModify)
            << "SELECT LOCATIONKEY, typeof(LOCATIONKEY), PLANNERKEY, CAPTION FROM plandb"
            << "3|integer|{a}|1"
            << "SELECT LOCATIONKEY, PLANNERKEY FROM plandb_rejected_" + stamp << "abc|{b}";

        // Money is stored in ten-thousandths: 12.5 becomes 125000.
        QTest::newRow("number to money keeps the amount")
            << "invoices" << Mutation([](TableDef &t) { t.fields[6].type = FieldType::Number; })
            << QStringList{"INSERT INTO invoices (InvID, InvCostTotal) VALUES (1, 12.5)"}
            << int(StatusModify) << "SELECT InvID, InvCostTotal FROM invoices"
            << "1|125000" << QString() << QString();

        // 19.99 becomes 199900 and 0.07 becomes 700. 12.34565 would be 123456.5 ten-thousandths
        // and is stored as 123456, so only four decimals are kept.
        QTest::newRow("number to money by decimal value")
            << "invoices" << Mutation([](TableDef &t) { t.fields[6].type = FieldType::Number; })
            << QStringList{"INSERT INTO invoices (InvID, InvCostTotal) VALUES (1, 19.99)",
                           "INSERT INTO invoices (InvID, InvCostTotal) VALUES (2, 0.07)",
                           "INSERT INTO invoices (InvID, InvCostTotal) VALUES (3, 12.34565)"}
            << int(StatusModify) << "SELECT InvID, InvCostTotal FROM invoices ORDER BY 1"
            << "1|199900;2|700;3|123456" << QString() << QString();

        // A whole number becomes money the same way: 30 becomes 300000.
        QTest::newRow("whole number to money")
            << "invoices" << Mutation([](TableDef &t) { t.fields[6].type = FieldType::LongInt; })
            << QStringList{"INSERT INTO invoices (InvID, InvCostTotal) VALUES (1, 30)"}
            << int(StatusModify) << "SELECT InvID, InvCostTotal FROM invoices"
            << "1|300000" << QString() << QString();

        // The reverse case: money 125000 becomes the real number 12.5 in a number field, and
        // 300000 becomes the text "30" in a text field.
        QTest::newRow("money to number and text by decimal value")
            << "plandb" << Mutation([](TableDef &t) {
                   t.fields[13].type = FieldType::Money;
                   t.fields[9] = {"NOTESextra", FieldType::Money, 0};
               })
            << QStringList{"INSERT INTO plandb (PLANNERKEY, IMAGE, NOTESextra) "
                           "VALUES ('{a}', 125000, 300000)"}
            << int(StatusModify)
            << "SELECT PLANNERKEY, IMAGE, typeof(IMAGE), NOTESextra, typeof(NOTESextra) FROM plandb"
            << "{a}|12.5|real|30|text" << QString() << QString();

        // Text that reads as an amount becomes money ('19.99' becomes 199900); text that does not
        // ('ten') moves to the rejected table with its key.
        QTest::newRow("text to money: amounts kept, the rest set aside")
            << "invoices" << Mutation([](TableDef &t) {
                   t.fields[6] = {"InvCostTotal", FieldType::Alpha, 20};
               })
            << QStringList{"INSERT INTO invoices (InvID, InvCostTotal) VALUES (1, '19.99')",
                           "INSERT INTO invoices (InvID, InvCostTotal) VALUES (2, 'ten')"}
            << int(StatusModify) << "SELECT InvID, InvCostTotal FROM invoices"
            << "1|199900"
            << "SELECT InvID, InvCostTotal FROM invoices_rejected_" + stamp << "2|ten";

        // A size change that can be made in place and a missing index are both handled in the same
        // check.
        QTest::newRow("in-place change and a missing index in one start")
            << "plandb" << Mutation([](TableDef &t) {
                   t.fields[10].size = 40;
                   t.indexes.removeLast();
               })
            << QStringList{"INSERT INTO plandb (PLANNERKEY, SUBJECT) VALUES ('{a}', 'S')"}
            << int(StatusModify)
            << "SELECT PLANNERKEY, SUBJECT, (SELECT count(*) FROM sqlite_master WHERE name = "
               "'plandb_idxPlannerKey') FROM plandb"
            << "{a}|S|1" << QString() << QString();

        // The older first check lacks the minimum; the row with -1 falls below it and moves aside,
        // while 2 stays.
        QTest::newRow("rows below a new minimum set aside")
            << "plandb" << Mutation([](TableDef &t) { t.checks[0].minimum.reset(); })
            << QStringList{"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES (-1, '{a}')",
                           "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES (2, '{b}')"}
            << int(StatusModify) << "SELECT LOCATIONKEY, PLANNERKEY FROM plandb"
            << "2|{b}"
            << "SELECT LOCATIONKEY, PLANNERKEY FROM plandb_rejected_" + stamp << "-1|{a}";

        // Files written when the staging table kept COLOR at 0 or more lose
        // that minimum, so system colours (negative numbers) can be staged.
        QTest::newRow("minimum dropped")
            << "tempdb" << Mutation([](TableDef &t) {
                   // The older structure has a minimum of 0 on field 13. After the check, the
                   // table's statement holds no CHECK at all, and the row with 5 is kept.
                   t.checks.insert(1, CheckDef{13, QVariant::fromValue<qint64>(0), std::nullopt});
               })
            << QStringList{"INSERT INTO tempdb (CUSTOMERname, COLOR) VALUES ('A', 5)"}
            << int(StatusModify)
            << "SELECT CUSTOMERname, COLOR, instr(sql, 'CHECK') > 0 FROM tempdb, sqlite_master "
               "WHERE name = 'tempdb'"
            << "A|5|0" << QString() << QString();

        // The same two changes where the rows have to move to a new table.
        QTest::newRow("copied rows: text cut")
            << "customer" << Mutation([removeField](TableDef &t) {
                   // Removing Reference makes the rows move, so the text is cut during the copy;
                   // Reference reads empty for the copied row.
                   t.fields[9].size = 20;
                   removeField(QStringLiteral("Reference"))(t);
               })
            << QStringList{"INSERT INTO customer (BusinessUnique, Postcode) VALUES "
                           "(4, 'AB12 3CDXYZ')"}
            << int(StatusModify) << "SELECT BusinessUnique, Postcode, Reference FROM customer"
            << "4|AB12 3CD|" << QString() << QString();

        QTest::newRow("copied rows: below a new minimum set aside")
            << "plandb" << Mutation([removeField](TableDef &t) {
                   // The same minimum as above, this time applied while IMAGE's removal moves the
                   // rows.
                   t.checks[0].minimum.reset();
                   removeField(QStringLiteral("IMAGE"))(t);
               })
            << QStringList{"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES (-1, '{a}')",
                           "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES (2, '{b}')"}
            << int(StatusModify) << "SELECT LOCATIONKEY, PLANNERKEY FROM plandb"
            << "2|{b}"
            << "SELECT LOCATIONKEY, PLANNERKEY FROM plandb_rejected_" + stamp << "-1|{a}";

        // The older table has no key. The first two rows are equal in every key field, so 'second'
        // is set aside; 'third' differs in PLANNERKEY and stays.
        QTest::newRow("rows clashing on a new key set aside")
            << "plandb" << Mutation([](TableDef &t) { t.key.reset(); })
            << QStringList{"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                           "INVOICEnumber, INVOICEbarcode, NOTES) VALUES (1, '{a}', 2, '', "
                           "'12345678', 'first')",
                           "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                           "INVOICEnumber, INVOICEbarcode, NOTES) VALUES (1, '{a}', 2, '', "
                           "'12345678', 'second')",
                           "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                           "INVOICEnumber, INVOICEbarcode, NOTES) VALUES (1, '{c}', 2, '', "
                           "'12345678', 'third')"}
            << int(StatusModify) << "SELECT NOTES FROM plandb ORDER BY NOTES"
            << "first;third"
            << "SELECT NOTES FROM plandb_rejected_" + stamp << "second";

        // Files written before blank key fields counted as equal may hold such
        // repeats: the later ones are set aside, in place or while copying.
        const QStringList repeatedBlankKeys{
            "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, NOTES) VALUES (1, '{a}', 'first')",
            "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, NOTES) VALUES (1, '{a}', 'second')",
            "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, INVOICEnumber, NOTES) VALUES (1, "
            "'{a}', 'INV1', 'third')",
            "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, NOTES) VALUES (1, '{a}', 'fourth')"};
        // Only a missing speed index differs, so the table is redone in place (StatusRedo):
        // 'second' and 'fourth' repeat 'first' with a blank invoice number and are set aside,
        // while 'third' has 'INV1'.
        QTest::newRow("repeated blank keys set aside")
            << "plandb" << Mutation([](TableDef &t) { t.extraIndexes.removeLast(); })
            << repeatedBlankKeys << int(StatusRedo) << "SELECT NOTES FROM plandb ORDER BY NOTES"
            << "first;third"
            << "SELECT NOTES FROM plandb_rejected_" + stamp << "second;fourth";
        // The same rows, but removing IMAGE makes them move, so the kind is StatusModify and the
        // repeats are set aside during the copy.
        QTest::newRow("copied rows: repeated blank keys set aside")
            << "plandb" << Mutation([removeField](TableDef &t) {
                   t.extraIndexes.removeLast();
                   removeField(QStringLiteral("IMAGE"))(t);
               })
            << repeatedBlankKeys << int(StatusModify) << "SELECT NOTES FROM plandb ORDER BY NOTES"
            << "first;third"
            << "SELECT NOTES FROM plandb_rejected_" + stamp << "second;fourth";

        // The older default is 8 hours in milliseconds, 28800000. The existing row keeps that
        // value, while the table's statement now carries the current default.
        QTest::newRow("default changed")
            << "settings" << Mutation([](TableDef &t) {
                   t.checks[1].defaultValue = QVariant::fromValue<qint64>(8 * 3600 * 1000);
               })
            << QStringList{"INSERT INTO settings (SettingsUnique, CompanyName) VALUES (1, 'X')"}
            << int(StatusModify)
            << "SELECT CompanyName, StartTime, instr(sql, 'DEFAULT 32400000') > 0 FROM settings, "
               "sqlite_master WHERE name = 'settings'"
            << "X|28800000|1" << QString() << QString();

        // Missing and changed indexes need no copy of the rows, so the table is only redone
        // (StatusRedo).
        QTest::newRow("index missing")
            << "customer" << Mutation([](TableDef &t) { t.indexes.removeLast(); })
            << QStringList{"INSERT INTO customer (BusinessUnique) VALUES (1)"} << int(StatusRedo)
            << "SELECT count(*) FROM sqlite_master WHERE name = 'customer_idxBusinessName'"
            << "1" << QString() << QString();

        // The older index is ascending; after the check the stored index statement has DESC again.
        QTest::newRow("index changed")
            << "invoices" << Mutation([](TableDef &t) { t.indexes[3].descending = false; })
            << QStringList() << int(StatusRedo)
            << "SELECT instr(sql, 'DESC') > 0 FROM sqlite_master WHERE name = "
               "'invoices_idxNumberDesc'"
            << "1" << QString() << QString();

        // An index that the current definition lacks is dropped from the file.
        QTest::newRow("index no longer defined")
            << "customer" << Mutation([](TableDef &t) {
                   t.indexes << IndexDef{"idxOld", {3}, false};
               })
            << QStringList() << int(StatusRedo)
            << "SELECT count(*) FROM sqlite_master WHERE name = 'customer_idxOld'"
            << "0" << QString() << QString();

        // The speed indexes are recreated from extraIndexes just like the defined ones.
        QTest::newRow("speed index missing")
            << "plandb" << Mutation([](TableDef &t) { t.extraIndexes.clear(); }) << QStringList()
            << int(StatusRedo)
            << "SELECT count(*) FROM sqlite_master WHERE name = 'plandb_byLocationStart'"
            << "1" << QString() << QString();
    }
    // Builds the older table, runs the check once with record, then compares reports, rows, the
    // side table and the stored statement, and finally runs the check a second time.
    void changedTableIsBroughtToItsDefinition()
    {
        QFETCH(QString, table);
        QFETCH(Mutation, older);
        QFETCH(QStringList, rows);
        QFETCH(int, kind);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QFETCH(QString, sideQuery);
        QFETCH(QString, sideExpected);

        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(table);
        older(old);
        // replaceTable drops the fresh table and creates the older one with its rows, leaving out
        // speed indexes over fields it lacks.
        QVERIFY(replaceTable(tmp.path(), old, rows));

        QCOMPARE(runCheck(tmp.path(), &record), QString());
        const TableDef &def = *Schema::find(table);
        const QList<Report> mine = reportsFor(def.fileName);
        // The first report for the table is its verification; the second tells how it was brought
        // to its definition.
        QVERIFY(mine.size() >= 2);
        QCOMPARE(mine[0].kind, int(StatusVerify));
        QCOMPARE(mine[1].kind, kind);
        // Every other table may only report at verification level or below, so a change made to a
        // table it does not own would fail here.
        for (const Report &r : reports) // no other table was touched
            if (r.table != def.fileName)
                QVERIFY2(r.kind <= StatusVerify, qPrintable(r.table + QLatin1Char(' ') + r.action));

        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(db.rows(query), expected);
        if (!sideQuery.isEmpty()) {
            QCOMPARE(db.rows(sideQuery), sideExpected);
            // The last word of the side query is the side table's name, for example
            // "plandb_rejected_" plus stamp; the table's last report must name it.
            const QString side = sideQuery.section(QLatin1Char(' '), -1);
            QVERIFY2(mine.last().action.contains(side), qPrintable(mine.last().action));
        }
        // The stored statement must equal the one the definition produces, text for text, which is
        // also what makes the second run find nothing to change.
        QCOMPARE(
            db.rows(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(def.name)),
            Schema::createTableSql(def));

        // The next start finds nothing to do.
        reports.clear();
        // A second run on the file the first one left must report nothing above verification.
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        for (const Report &r : reports)
            QVERIFY2(r.kind <= StatusVerify, qPrintable(r.table + QLatin1Char(' ') + r.action));
    }

    // A copying restructure backs the database up first; once the check is
    // done one notice names what was set aside, where, and the backup.
    void setAsideRowsAreToldWithTheBackup()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("plandb"));
        old.fields[0] = {"LOCATIONKEY", FieldType::Alpha, 10};
        old.checks.removeFirst();
        // Of the three values, only '3' converts to a number, so 'abc' and 'x' make the "2 rows"
        // in the notice.
        QVERIFY(replaceTable(tmp.path(), old,
                             {"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES ('3', '{a}')",
                              "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES ('abc', '{b}')",
                              "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) VALUES ('x', '{c}')"}));
        const QString file = databaseFile(tmp.path());

        QString notice;
        // The overload with a notice fills it once the whole check is done.
        CheckTables(checkOptions(tmp.path(), &record), &notice);
        // The backup sits beside the database file, named after it with ".backup-" and the stamp.
        const QString backup = file + QStringLiteral(".backup-") + stamp;
        QCOMPARE(notice.split(QLatin1Char('\n')),
                 QStringList({"Rows that could not be kept in their tables were set aside in "
                              "quillory.db:",
                              "plandb: 2 rows set aside in table plandb_rejected_" + stamp,
                              "The database as it was before is kept in " + backup}));
        {
            // The backup is the database as it was: every row, old structure.
            FileConnection copy(backup);
            QCOMPARE(copy.rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            QCOMPARE(copy.rows(QStringLiteral("SELECT LOCATIONKEY FROM plandb ORDER BY 1")),
                     QStringLiteral("3;abc;x"));
        }

        // A check with nothing to set aside says nothing.
        CheckTables(checkOptions(tmp.path(), &record), &notice);
        // notice still held the first text when the second check began, so an empty result shows
        // that the check overwrites it rather than adding to it.
        QCOMPARE(notice, QString());
    }

    // A healthy table whose stored statement differs from its definition in a
    // way a change in place cannot keep: its key's collation or order, one
    // constraint more, rows stored without rowids. It is restructured once,
    // keeps every row, its indexes agree with its rows, and the next start
    // finds nothing to do.
    void storedShapeIsRestructuredOnce_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("expected");

        // Builds one event row whose key fields are all filled: customer 7, a blank invoice number
        // and a fixed barcode, with the given location, key and notes.
        auto event = [](int location, const char *key, const char *notes) {
            return QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, "
                                  "INVOICEnumber, INVOICEbarcode, NOTES) VALUES "
                                  "(%1, '%2', 7, '', 'xxxxxxxx', '%3')")
                .arg(location)
                .arg(QLatin1String(key), QLatin1String(notes));
        };
        // Keys whose order differs with and without case, and across locations.
        const QStringList events{event(1, "{z}", "zero"), event(2, "{a}", "one"),
                                 event(2, "{B}", "two"), event(2, "{c}", "three")};
        // Finds one row through every key field, using "{B}", the key whose order changes with
        // case.
        const QString eventLookup = "SELECT NOTES FROM plandb WHERE LOCATIONKEY = 2 AND "
                                    "PLANNERKEY = '{B}' AND CUSTOMERunique = 7 AND "
                                    "INVOICEnumber = '' AND INVOICEbarcode = 'xxxxxxxx'";
        // In each row, "from" is a piece of the defined statement and "to" replaces it in the
        // stored one.
        QTest::newRow("key field compared without case")
            << "plandb"
            << "\"PLANNERKEY\" VARCHAR(40)"
            << "\"PLANNERKEY\" VARCHAR(40) COLLATE NOCASE" << events << eventLookup << "two";
        QTest::newRow("key field descending")
            << "plandb"
            << "PRIMARY KEY (\"LOCATIONKEY\","
            << "PRIMARY KEY (\"LOCATIONKEY\" DESC," << events << eventLookup << "two";
        // The defined statement ends with a newline and ")", so appending WITHOUT ROWID there
        // changes only how the rows are stored.
        QTest::newRow("rows stored without rowids")
            << "plandb"
            << "\n)"
            << "\n) WITHOUT ROWID" << events << eventLookup << "two";
        QTest::newRow("one unique constraint more")
            << "invoices"
            << "\"InvNumber\" VARCHAR(16)"
            << "\"InvNumber\" VARCHAR(16) UNIQUE"
            << QStringList{"INSERT INTO invoices (InvID, InvNumber) VALUES (1, 'A1')",
                           "INSERT INTO invoices (InvID, InvNumber) VALUES (2, 'A2')"}
            << "SELECT InvID FROM invoices WHERE InvNumber = 'A2'"
            << "2";
    }
    void storedShapeIsRestructuredOnce()
    {
        QFETCH(QString, table);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        QFETCH(QString, lookup);
        QFETCH(QString, expected);

        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        const TableDef &def = *Schema::find(table);
        const QString defined = Schema::createTableSql(def);
        // Fails early if the defined statement has changed and the piece to replace is no longer
        // in it.
        QVERIFY(defined.contains(from));
        {
            FileConnection db(databaseFile(tmp.path()));
            QVERIFY(db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(table)));
            // The table is rebuilt from the altered statement, the defined indexes are created,
            // and then the rows are filled in, so only the statement differs from its definition.
            QVERIFY(db.exec(QString(defined).replace(from, to)));
            for (const QString &sql : Schema::createIndexSql(def))
                QVERIFY(db.exec(sql));
            for (const QString &sql : rows)
                QVERIFY(db.exec(sql));
        }

        QCOMPARE(runCheck(tmp.path(), &record), QString());
        const QList<Report> mine = reportsFor(def.fileName);
        QVERIFY(mine.size() >= 2);
        // StatusModify shows that the table was copied into its defined shape, since a change in
        // place cannot remove these differences.
        QCOMPARE(mine[1].kind, int(StatusModify));
        for (const Report &r : reports)
            QVERIFY2(r.kind != StatusDamaged, qPrintable(r.action));
        {
            FileConnection db(databaseFile(tmp.path()));
            QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            // Every row survives the copy, and the lookup through the key still finds its row.
            QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)),
                     QString::number(rows.size()));
            QCOMPARE(db.rows(lookup), expected);
            QCOMPARE(
                db.rows(
                    QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table)),
                defined);
        }
        reports.clear();
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        for (const Report &r : reports)
            QVERIFY2(r.kind <= StatusVerify, qPrintable(r.table + QLatin1Char(' ') + r.action));
    }

    // A request to stop while a table is copied interrupts the copy: the
    // table is rolled back whole, the check fails, and the next one does it.
    void stopDuringACopyRollsTheTableBack()
    {
        // 3000 rows with locations i % 5 and keys "{1}" to "{3000}", enough that the copy reports
        // progress more than once.
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("plandb"));
        old.fields.removeAt(13); // IMAGE: a removed field makes the rows move
        QStringList rows{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 3000) INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) "
                         "SELECT i % 5, '{' || i || '}' FROM n"};
        QVERIFY(replaceTable(tmp.path(), old, rows));

        // With an interval of 0 the copy reports to the callback while it runs; the default is
        // restored afterwards so later tests are unaffected.
        Checker::setPumpInterval(0);
        int modifies = 0;
        // The first StatusModify report for plandb.DB comes before the copy and the second from
        // inside it; returning true at the second makes record answer false, which asks the check
        // to stop.
        stopAt = [&modifies](const Report &r) {
            return r.kind == StatusModify && r.table == QLatin1String("plandb.DB") &&
                   ++modifies == 2; // the first report again, from inside the copy
        };
        const QString error = runCheck(tmp.path(), &record);
        stopAt = nullptr;
        Checker::setPumpInterval(Checker::DefaultPumpInterval);
        // The stopped check fails, and stopAt is cleared first so the rerun below is not stopped.
        QVERIFY(!error.isEmpty());
        QCOMPARE(modifies, 2);
        {
            FileConnection db(databaseFile(tmp.path()));
            QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM plandb")),
                     QStringLiteral("3000"));
            QCOMPARE(db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'plandb'")),
                     Schema::createTableSql(old));
            // After the rollback the file holds all 3000 rows in the old statement and no table
            // named plandb_ followed by anything; the ESCAPE makes the underscore match only
            // itself.
            QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                            "'plandb\\_%' ESCAPE '\\' AND type = 'table'")),
                     QStringLiteral("0"));
        }
        reports.clear();
        // The next check completes the change, and all 3000 rows are still there.
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM plandb")), QStringLiteral("3000"));
    }

    // A restructure that copies a table first asks the disk for the room it
    // needs and refuses to start without it, the table untouched; with the
    // room, the space of the old table goes back to the disk afterwards.
    void copyNeedsRoomAndGivesItBack_data()
    {
        // 1 MiB of free space is less than the file; 2 to the power of 40 bytes is room enough.
        QTest::addColumn<qint64>("free");
        QTest::newRow("disk short") << qint64(1024 * 1024);
        QTest::newRow("room enough") << (qint64(1) << 40);
    }
    void copyNeedsRoomAndGivesItBack()
    {
        QFETCH(qint64, free);
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("plandb"));
        old.fields.removeAt(13); // IMAGE: a removed field makes the rows move
        // Each row carries 200 'n' characters in NOTES, which pushes the file past 700 KiB, as
        // checked below.
        QVERIFY(replaceTable(tmp.path(), old,
                             {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 3000) INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, NOTES) "
                              "SELECT i % 5, '{' || i || '}', printf('%.200c', 'n') FROM n"}));
        const QString file = databaseFile(tmp.path());
        const qint64 sizeBefore = QFileInfo(file).size();
        QVERIFY(sizeBefore > 700 * 1024);

        QStringList asked;
        // The probe replaces the real free-space query and records each directory asked; the check
        // must ask exactly once, for the data directory.
        Checker::setFreeSpaceProbe([&](const QString &dir) {
            asked << dir;
            return free;
        });
        const QString error = runCheck(tmp.path(), &record);
        Checker::setFreeSpaceProbe(nullptr);
        QCOMPARE(asked, QStringList{tmp.path()});
        // Neither a refused nor a completed check leaves a compact file behind.
        QVERIFY(!QFile::exists(CheckerDb::compactFile(file)));
        FileConnection db(file);
        QCOMPARE(db.rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(db.rows(QStringLiteral("SELECT count(*) FROM plandb")), QStringLiteral("3000"));
        // When the room is short the check fails before touching the table: the error gives the
        // needed and free sizes, the old statement stays, and no backup is written.
        if (free < sizeBefore) {
            QVERIFY2(error.startsWith(QStringLiteral(
                         "There is not enough free disk space to change plandb.DB to its new "
                         "structure: it needs about ")),
                     qPrintable(error));
            QVERIFY2(error.endsWith(QStringLiteral(", and 1 MB are free")), qPrintable(error));
            QCOMPARE(db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'plandb'")),
                     Schema::createTableSql(old));
            QVERIFY(!QFile::exists(CheckerDb::backupFile(file, stamp)));
            return;
        }
        QCOMPARE(error, QString());
        QCOMPARE(db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'plandb'")),
                 Schema::createTableSql(*Schema::find(QStringLiteral("plandb"))));
        // A free-page count of 0 shows that the old table's pages were handed back to the disk;
        // the file may grow by at most a tenth, for example from 800000 to 880000 bytes.
        QCOMPARE(db.rows(QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
        QVERIFY2(QFileInfo(file).size() <= sizeBefore * 11 / 10,
                 qPrintable(QStringLiteral("%1 bytes after, %2 before")
                                .arg(QFileInfo(file).size())
                                .arg(sizeBefore)));
    }

    // A database reached through a symbolic link is changed where the link
    // points: the copying restructure and the compacting after it replace
    // that file, the link stays a link, and backups lie beside the file.
    void linkedDatabaseStaysLinked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("absolute link") << "absolute";
        QTest::newRow("relative link") << "relative";
        QTest::newRow("link to a link") << "chain";
    }
    void linkedDatabaseStaysLinked()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        // store holds the real file, and data holds only the link the check is given.
        const QString store = tmp.filePath(QStringLiteral("store"));
        const QString data = tmp.filePath(QStringLiteral("data"));
        QVERIFY(prepareDatabase(store));
        QVERIFY(QDir().mkpath(data));
        TableDef old = *Schema::find(QStringLiteral("plandb"));
        old.fields.removeAt(13); // IMAGE: a removed field makes the rows move
        QVERIFY(replaceTable(store, old,
                             {"INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, NOTES) "
                              "VALUES (1, '{a}', 'kept')"}));
        const QString target = databaseFile(store);
        const QString link = databaseFile(data);
        if (kind == QLatin1String("absolute")) {
            QVERIFY(QFile::link(target, link));
        } else if (kind == QLatin1String("relative")) {
            // A relative target, resolved from the link's own directory:
            // data/../store/quillory.db.
            QVERIFY(::symlink("../store/quillory.db", QFile::encodeName(link).constData()) == 0);
        } else {
            // A chain: the link in data points to middle.db, which in turn points to the real
            // file.
            const QString middle = tmp.filePath(QStringLiteral("middle.db"));
            QVERIFY(QFile::link(target, middle));
            QVERIFY(QFile::link(middle, link));
        }

        QCOMPARE(runCheck(data, &record), QString());
        // The path in data is still a link resolving to the target, and the target is a plain
        // file: the new database was put in its place, not over the link.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
        QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
        // The backup lies beside the real file and not beside the link, and no compact file is
        // left near the link.
        QVERIFY(QFile::exists(CheckerDb::backupFile(target, stamp)));
        QVERIFY(!QFile::exists(CheckerDb::backupFile(link, stamp)));
        QVERIFY(!QFile::exists(CheckerDb::compactFile(link)));
        {
            // The file the link names holds the new structure and the row.
            FileConnection db(target);
            QCOMPARE(db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'plandb'")),
                     Schema::createTableSql(*Schema::find(QStringLiteral("plandb"))));
            QCOMPARE(db.rows(QStringLiteral("SELECT NOTES FROM plandb")), QStringLiteral("kept"));
        }
        // The next start finds nothing to do.
        reports.clear();
        QCOMPARE(runCheck(data, &record), QString());
        for (const Report &r : reports)
            QVERIFY2(r.kind <= StatusVerify, qPrintable(r.table + QLatin1Char(' ') + r.action));
    }

    // A row stored before a field was added reads the field's default from
    // the table's statement: changing that default later must not change it.
    void laterDefaultChangeKeepsValuesOfOlderRows()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("tempdb"));
        // The older tempdb lacks its last field and that field's check, so the check adds the
        // field with its default in effect at that time.
        old.fields.removeLast();
        old.checks.removeLast();
        QVERIFY(replaceTable(tmp.path(), old, {"INSERT INTO tempdb (CUSTOMERname) VALUES ('A')"}));
        QCOMPARE(runCheck(tmp.path(), &record), QString());

        TableDef later = *Schema::find(QStringLiteral("tempdb"));
        // A later definition with only the last field's default changed, to true.
        later.checks.last().defaultValue = true;
        const QString connection = QStringLiteral("later-default");
        {
            // The restructure is run through CheckerDb directly on a connection of its own, using
            // the catalog entry the file holds now; its note must say the change was made in
            // place.
            QVERIFY(CheckerDb::open(connection, databaseFile(tmp.path())).ok);
            QSqlDatabase db = QSqlDatabase::database(connection);
            CheckerDb::Catalog catalog;
            QVERIFY(CheckerDb::readCatalog(db, &catalog).ok);
            QStringList notes;
            const CheckerDb::Result r = CheckerDb::restructure(
                db, later, catalog.value(QStringLiteral("tempdb")), stamp, &notes);
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(notes.first().contains(QLatin1String("in place")));
            // The handle is closed and leaves scope before removeDatabase, so no open QSqlDatabase
            // remains for that connection.
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        FileConnection db(databaseFile(tmp.path()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO tempdb (CUSTOMERname) VALUES ('B')")));
        // Row A, stored before the field existed, still reads 0; only the new row B gets the later
        // default 1.
        QCOMPARE(db.rows(QStringLiteral("SELECT CUSTOMERname, INVOICERAISED FROM tempdb")),
                 QStringLiteral("A|0;B|1"));
    }

    void numberingGoesOnAfterRestructure()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("customer"));
        // The older customer table differs only in field 9's size. 'A' takes number 1, 'B' is
        // stored as 9 and then deleted.
        old.fields[9].size = 20;
        QVERIFY(replaceTable(tmp.path(), old,
                             {"INSERT INTO customer (BusinessName) VALUES ('A')",
                              "INSERT INTO customer (BusinessUnique, BusinessName) VALUES (9, 'B')",
                              "DELETE FROM customer WHERE BusinessUnique = 9"}));
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        FileConnection db(databaseFile(tmp.path()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO customer (BusinessName) VALUES ('C')")));
        // After the restructure the next number is 10, not 2: numbering goes on from the highest
        // number ever used, which a deleted row does not reset.
        QCOMPARE(db.rows(QStringLiteral("SELECT BusinessUnique, BusinessName FROM customer")),
                 QStringLiteral("1|A;10|C"));
    }
};

// Runs the suite without a GUI application object.
QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
