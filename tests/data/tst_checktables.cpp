/*
 * Exercises CheckTables, the table checker, through its progress callback. Each test builds a data
 * directory in a temporary folder, runs the check with a callback, and compares the recorded
 * reports, the returned error text and the resulting database file. The anonymous namespace holds
 * the state record() fills, a list of Report copies and an optional answer function deciding
 * whether each report lets the run go on, so init() must clear both before every test. The clock
 * is fixed in init() so the suffix of moved-aside damaged files is predictable, and cleanup()
 * releases it. Several tests corrupt the file on purpose, by truncation, garbage or one
 * overwritten page, and check which rows survive.
 */
#include "checkfixture.h"
#include "clockoverride.h"
#include "data/checktables.h"
#include "data/clock.h"
#include "data/datalocation.h"
#include "data/schema.h"
#include "dbprep/engineconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// What the progress callback saw.
struct Report
{
    // Compared against the Status kinds; total and current give the table count and position, e.g.
    // total 10 and current 1 for the first table of a fresh directory.
    int kind;
    int total;
    int current;
    // Table and action pass through shortText before being stored, so tests compare them as plain
    // strings such as "resource.db" or "customer.DB".
    QString table;
    QString action;
};
// Holds every report of the latest run in arrival order, so tests index it directly: reports[1] is
// the first report after the start.
QList<Report> reports;
// When empty, record() lets every run continue; a test sets it to return false on a chosen report,
// which asks the checker to stop.
std::function<bool(const Report &)> answer;

bool record(StatusRecord *r)
{
    const Report rep{r->kind, r->total, r->current, shortText(r->tableName), shortText(r->action)};
    // Each callback call appends exactly one Report, so the list length equals the number of
    // calls.
    reports << rep;
    return answer ? answer(rep) : true;
}

// Set by nestedCheck to either "no error" or the message the inner call threw.
QString nestedResult;

// Starts a second CheckTables from inside the callback at the first verify report, while the outer
// run is still active, and stores how that inner call ended. It returns true so the outer run
// continues to its end.
bool nestedCheck(StatusRecord *r)
{
    if (r->kind == StatusVerify && r->current == 1) {
        try {
            CheckTables(checkOptions(QDir::tempPath(), nullptr));
            nestedResult = QStringLiteral("no error");
        } catch (const CheckTablesError &e) {
            nestedResult = e.message();
        }
    }
    return true;
}

bool throwingCallback(StatusRecord *r)
{
    // A plain std::runtime_error, not a CheckTablesError, lets errorDuringRunPassesOn check that
    // the checker does not wrap foreign exceptions.
    if (r->kind == StatusVerify && r->current == 2)
        throw std::runtime_error("callback failed");
    return true;
}

// Overwrites one page of a database file with garbage.
void spoilPage(const QString &file, qint64 page, int pageSize)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page 3 with 4096-byte pages starts at offset (3 - 1) * 4096 =
    // 8192.
    QVERIFY(f.seek((page - 1) * pageSize));
    // A full page of one repeated byte replaces the page contents while its neighbours stay
    // untouched.
    f.write(QByteArray(pageSize, '\xA5'));
}

QStringList filesIn(const QString &dir, const QString &pattern)
{
    // Lists regular files only, matched by a wildcard such as "*.damaged-*", to find moved-aside
    // copies.
    return QDir(dir).entryList({pattern}, QDir::Files);
}

QList<int> kindsOf(const QList<Report> &list)
{
    // Reduces the reports to their kinds so a whole sequence can be compared in one QCOMPARE.
    QList<int> kinds;
    for (const Report &r : list)
        kinds << r.kind;
    return kinds;
}

} // namespace

// Each private slot is a test; Qt runs init() before and cleanup() after every one of them.
class TestCheckTables : public QObject
{
    Q_OBJECT
    std::optional<ClockOverride> clock;

private slots:
    // Resets the shared report state and fixes the clock before each test, so reports from one
    // test never leak into the next and file suffixes repeat.
    void init()
    {
        reports.clear();
        answer = nullptr;
        clock.emplace(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    }
    // Drops the override so the next test starts from a fresh one made in init().
    void cleanup() { clock.reset(); }

    // Each row is a CheckOptions whose first entry is not a bool: no entries at all, a string
    // first, or a qint32 first.
    void optionsMustStartWithAFlag_data()
    {
        QTest::addColumn<CheckOptions>("options");
        QTest::newRow("empty") << CheckOptions();
        QTest::newRow("text first") << CheckOptions{QStringLiteral("data"), false};
        QTest::newRow("integer first") << CheckOptions{qint32(0), QStringLiteral("data")};
    }
    void optionsMustStartWithAFlag()
    {
        QFETCH(CheckOptions, options);
        try {
            // The call must throw for every row; returning normally reaches the QFAIL below.
            CheckTables(options);
            QFAIL("no error");
        } catch (const CheckTablesError &e) {
            QCOMPARE(e.message(), QStringLiteral("CheckTables invalid parameter"));
        }
    }

    // The inner check started during the outer run must be refused with the busy message, and
    // prepareDatabase must succeed afterwards, showing the busy state is released once the outer
    // run ends.
    void nestedCheckIsRefused()
    {
        QTemporaryDir tmp;
        nestedResult.clear();
        CheckTables(checkOptions(tmp.path(), &nestedCheck));
        QCOMPARE(nestedResult, QStringLiteral("TBLSCN.DLL is busy"));
        // and a later check runs again
        QVERIFY(prepareDatabase(tmp.path()));
    }

    // A foreign exception thrown by the callback must reach the caller unchanged; catching a
    // CheckTablesError here fails the test.
    void errorDuringRunPassesOn()
    {
        QTemporaryDir tmp;
        try {
            CheckTables(checkOptions(tmp.path(), &throwingCallback));
            QFAIL("no error");
        } catch (const CheckTablesError &) {
            QFAIL("the error should pass on unchanged");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("callback failed"));
        }
        // After the throw, no database connection with the checker's name prefix may stay
        // registered, and a new run must still succeed.
        for (const QString &name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith(QLatin1String("quillory-check")), qPrintable(name));
        QVERIFY(prepareDatabase(tmp.path()));
    }

    // Returning false at the third verify report ends the run with the stop message, yet the
    // finish report still arrives. In a fresh directory the first two tables, custextras and
    // customer, were created before the stop and remain.
    void stopEndsTheRunAndFails()
    {
        QTemporaryDir tmp;
        answer = [](const Report &r) {
            return !(r.kind == StatusVerify && r.current == 3);
        };
        QCOMPARE(runCheck(tmp.path(), &record),
                 QStringLiteral("The table check was stopped by the user"));
        QCOMPARE(reports.last().kind, int(StatusFinish));
        int afterStop = 0;
        // Counts reports whose position is past the stopping table.
        for (const Report &r : reports)
            if (r.current > 3)
                ++afterStop;
        QCOMPARE(afterStop, 1); // only the finish report
        FileConnection db(databaseFile(tmp.path()));
        // Names starting with "sqlite" are SQLite's internal tables and are excluded.
        QCOMPARE(db.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                          "AND name NOT LIKE 'sqlite%' ORDER BY name")),
                 QStringList({"custextras", "customer"}));
    }

    // Dropping one table from a prepared database must lead to exactly one report beyond verify,
    // kind 3 for resource, and the customer row inserted beforehand must survive.
    void missingTableIsCreatedAlone()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        {
            FileConnection db(databaseFile(tmp.path()));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO customer (BusinessName) VALUES ('A')")));
            QVERIFY(db.exec(QStringLiteral("DROP TABLE resource")));
        }
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        // Collects "kind table" strings for every report past verify, e.g. "3 resource.db".
        QStringList touched;
        for (const Report &r : reports)
            if (r.kind > StatusVerify)
                touched << QString::number(r.kind) + QLatin1Char(' ') + r.table;
        QCOMPARE(touched, QStringList{QStringLiteral("3 resource.db")});
        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.value(QStringLiteral("SELECT BusinessName FROM customer")).toString(),
                 QStringLiteral("A"));
    }

    // Two paths the checker cannot use: one below a regular file, which cannot be created, and the
    // regular file itself, which exists but is no folder.
    void unusableDataDirectory_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("error");
        QTest::newRow("below a file") << "plain.txt/data"
                                      << "The data directory %1 could not be created";
        QTest::newRow("a file") << "plain.txt"
                                << "The data directory %1 is not a folder";
    }
    void unusableDataDirectory()
    {
        QFETCH(QString, relative);
        QFETCH(QString, error);
        QTemporaryDir tmp;
        QFile plain(tmp.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep");
        plain.close();
        const QString dir = tmp.filePath(relative);
        // The %1 placeholder takes the full path, so the message must name the exact directory.
        QCOMPARE(runCheck(dir, &record), error.arg(dir));
        // The file must keep its content, so the checker may not delete or overwrite it to make
        // room for the directory.
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(plain.readAll(), QByteArray("keep"));
    }

    // With locking_mode EXCLUSIVE, the write keeps a lock held by the other connection, so the
    // check must fail with a locked message and must not take the file for damaged: no ".damaged-"
    // copy appears. Once the block closes that connection, a second check succeeds and the row is
    // kept.
    void lockedDatabaseFailsClearly()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        {
            FileConnection other(databaseFile(tmp.path()));
            QVERIFY(other.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
            QVERIFY(other.exec(QStringLiteral("INSERT INTO customer (BusinessName) VALUES ('A')")));
            const QString error = runCheck(tmp.path(), &record);
            QVERIFY2(error.contains(QLatin1String("locked by another program")), qPrintable(error));
            QVERIFY(filesIn(tmp.path(), QStringLiteral("*.damaged-*")).isEmpty());
        }
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.value(QStringLiteral("SELECT BusinessName FROM customer")).toString(),
                 QStringLiteral("A"));
    }

    void garbageFileIsMovedAsideAndRebuilt()
    {
        QTemporaryDir tmp;
        // Twenty bytes repeated 300 times give a 6000-byte file that is not a database.
        const QByteArray garbage = QByteArray("this is no database ").repeated(300);
        QFile f(databaseFile(tmp.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
        f.close();

        answer = [](const Report &r) {
            // Accepts damage only for the database file itself, so the repair of the whole file
            // goes ahead.
            return r.kind != StatusDamaged || r.table == "quillory.db";
        };
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        // Damage of the whole file is reported right after start, at position 1, and its action
        // names the copy with the suffix from the fixed clock.
        QCOMPARE(reports[1].kind, int(StatusDamaged));
        QCOMPARE(reports[1].current, 1);
        QVERIFY2(reports[1].action.contains(QLatin1String("quillory.db.damaged-20260102_030405")),
                 qPrintable(reports[1].action));

        QFile aside(tmp.filePath(QStringLiteral("quillory.db.damaged-20260102_030405")));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy must match the garbage byte for byte, and the rebuilt file must hold all 10
        // tables.
        QCOMPARE(aside.readAll(), garbage);
        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite%'"))
                     .toInt(),
                 10);
    }

    // Refusing the damage report stops the run with the stop message, while finish still arrives;
    // the 5000-byte file keeps its size and no copy is made.
    void refusedRepairLeavesTheFileAlone()
    {
        QTemporaryDir tmp;
        QFile f(databaseFile(tmp.path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
        f.close();
        answer = [](const Report &r) {
            return r.kind != StatusDamaged;
        };
        QCOMPARE(runCheck(tmp.path(), &record),
                 QStringLiteral("The table check was stopped by the user"));
        QCOMPARE(reports.last().kind, int(StatusFinish));
        QCOMPARE(QFileInfo(f).size(), 5000);
        QVERIFY(filesIn(tmp.path(), QStringLiteral("*.damaged-*")).isEmpty());
    }

    void truncatedFileKeepsItsReadableRows()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        {
            FileConnection db(databaseFile(tmp.path()));
            QVERIFY(db.exec(QStringLiteral("INSERT INTO customer (BusinessName) VALUES ('KEEP')")));
            QVERIFY(db.exec(QStringLiteral("BEGIN")));
            // 3000 rows of about 100 characters each spread plandb over many pages, so halving the
            // file cuts off a share of them.
            for (int i = 0; i < 3000; ++i)
                QVERIFY(db.exec(QStringLiteral("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, "
                                               "NOTES) VALUES (1, '{%1}', '%2')")
                                    .arg(i)
                                    .arg(QString(100, QLatin1Char('n')))));
            QVERIFY(db.exec(QStringLiteral("COMMIT")));
        }
        const QString file = databaseFile(tmp.path());
        // With no WAL file every committed row sits in the main file, so resizing it really
        // removes data.
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        const qint64 size = QFileInfo(file).size();
        // Halving, e.g. a 400000-byte file to 200000, keeps only the first half of the pages.
        QVERIFY(QFile::resize(file, size / 2));

        answer = [](const Report &) {
            return true;
        };
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        QCOMPARE(reports[1].kind, int(StatusDamaged));
        // The moved-aside copy is the truncated file itself, so its size equals the halved size.
        QCOMPARE(
            QFileInfo(tmp.filePath(QStringLiteral("quillory.db.damaged-20260102_030405"))).size(),
            size / 2);
        FileConnection db(databaseFile(tmp.path()));
        QCOMPARE(db.value(QStringLiteral("SELECT BusinessName FROM customer")).toString(),
                 QStringLiteral("KEEP"));
        const int events = db.value(QStringLiteral("SELECT count(*) FROM plandb")).toInt();
        // After the repair some, but not all, plandb rows must be readable.
        QVERIFY2(events > 0 && events < 3000, qPrintable(QString::number(events)));
    }

    // Spoils one inner leaf page of customer, found through the dbstat table, and expects one
    // damage report for customer at position 2, a moved-aside copy and a repaired file passing
    // integrity_check, with exactly that leaf's rows lost and settings untouched.
    void damagedTableIsRepairedKeepingReadableRows()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        const QString file = databaseFile(tmp.path());
        qint64 leaf = 0;
        int pageSize = 0;
        int onLeaf = 0;
        {
            FileConnection db(file);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO settings (CompanyName) VALUES ('ME')")));
            QVERIFY(db.exec(QStringLiteral("BEGIN")));
            for (int i = 0; i < 400; ++i)
                QVERIFY(db.exec(QStringLiteral("INSERT INTO customer (BusinessName, Address1) "
                                               "VALUES ('C%1', '%2')")
                                    .arg(i)
                                    .arg(QString(40, QLatin1Char('a')))));
            QVERIFY(db.exec(QStringLiteral("COMMIT")));
            const QStringList leaves = db.column(QStringLiteral(
                "SELECT pageno FROM dbstat WHERE name = 'customer' AND pagetype = 'leaf' "
                "ORDER BY pageno"));
            // Without dbstat the query yields no pages; fewer than three leaves leave no inner
            // page to spoil, so the test is skipped.
            if (leaves.size() < 3)
                QSKIP("the store offers no page statistics");
            // With e.g. 9 leaves, index 4 picks the middle one, away from the first and last.
            leaf = leaves[leaves.size() / 2].toLongLong();
            onLeaf =
                db.value(QStringLiteral("SELECT ncell FROM dbstat WHERE pageno = %1").arg(leaf))
                    .toInt();
            pageSize = db.value(QStringLiteral("PRAGMA page_size")).toInt();
        }
        spoilPage(file, leaf, pageSize);

        answer = [](const Report &) {
            return true;
        };
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        QList<Report> damaged;
        for (const Report &r : reports)
            if (r.kind == StatusDamaged)
                damaged << r;
        QCOMPARE(damaged.size(), 1);
        QCOMPARE(damaged[0].table, QStringLiteral("customer.DB"));
        QCOMPARE(damaged[0].current, 2);
        QVERIFY(QFile::exists(tmp.filePath(QStringLiteral("quillory.db.damaged-20260102_030405"))));

        FileConnection db(file);
        QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        QCOMPARE(db.value(QStringLiteral("SELECT CompanyName FROM settings")).toString(),
                 QStringLiteral("ME"));
        // every row but those of the spoilt page
        QVERIFY(onLeaf > 0);
        QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM customer")).toInt(), 400 - onLeaf);
        // The highest key, 400, is still present, so the newest rows outside the spoilt page were
        // kept.
        QCOMPARE(db.value(QStringLiteral("SELECT max(BusinessUnique) FROM customer")).toInt(), 400);
    }

    // A directory that does not exist yet is created, and each of the 10 tables gets a verify and
    // then a create report in schema order.
    void freshDirectoryGetsEveryTable()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/data");
        QCOMPARE(runCheck(dir, &record), QString());
        QVERIFY(QFile::exists(dir + QStringLiteral("/quillory.db")));

        // start, then Verify and Create for each table in order, then finish
        QCOMPARE(reports.first().kind, int(StatusStart));
        QCOMPARE(reports.last().kind, int(StatusFinish));
        QStringList created;
        for (const Report &r : reports) {
            // Total stays 10 for every report, start and finish included.
            QCOMPARE(r.total, 10);
            if (r.kind == StatusCreate)
                created << r.table;
        }
        QCOMPARE(created, QStringList({"custextras.DB", "customer.DB", "emailextras.DB",
                                       "invoicecharges.DB", "invoices.DB", "location.DB",
                                       "plandb.DB", "resource.db", "settings.DB", "tempdb.DB"}));
        QCOMPARE(reports[1].kind, int(StatusVerify));
        QCOMPARE(reports[1].current, 1);
        QCOMPARE(reports[2].kind, int(StatusCreate));

        FileConnection db(databaseFile(dir));
        // The new file must use write-ahead logging.
        QCOMPARE(db.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // Each stored CREATE statement must equal the Schema text exactly, and every regular and
        // extra index must exist once under its SQL name.
        for (const TableDef &t : Schema::tables()) {
            QCOMPARE(
                db.value(
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(t.name))
                    .toString(),
                Schema::createTableSql(t));
            for (const IndexDef &i : t.indexes + t.extraIndexes)
                QVERIFY2(db.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                 "type = 'index' AND name = '%1'")
                                      .arg(Schema::indexSqlName(t, i)))
                                 .toInt() == 1,
                         qPrintable(Schema::indexSqlName(t, i)));
        }
    }

    // A prepared database yields only start, ten verify reports and finish, with no create or
    // damage.
    void upToDateDatabaseIsOnlyVerified()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        reports.clear();
        QCOMPARE(runCheck(tmp.path(), &record), QString());
        QList<int> expected{StatusStart};
        for (int i = 0; i < 10; ++i)
            expected << StatusVerify;
        expected << StatusFinish;
        QCOMPARE(kindsOf(reports), expected);
        // Index 0 is start, so reports[3] is the third verify and reports[8] the eighth, resource.
        QCOMPARE(reports[3].current, 3);
        QCOMPARE(reports[3].table, QStringLiteral("emailextras.DB"));
        QCOMPARE(reports[8].table, QStringLiteral("resource.db"));
    }

    // Without an alias the data directory is the program directory plus "/data"; after an alias is
    // written to the default config file, it follows the alias path instead.
    void dataDirectoryFollowsTheAlias()
    {
        QTemporaryDir config;
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // Points the configuration search at a temporary folder for the length of this test.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCOMPARE(dataDirectory(QStringLiteral("/opt/app")), QStringLiteral("/opt/app/data"));
        QVERIFY(EngineConfig::writeAlias(EngineConfig::defaultFile(), "Quillory", "QSQLITE",
                                         EngineConfig::programParameters("/srv/quillory/data")));
        QCOMPARE(dataDirectory(QStringLiteral("/opt/app")), QStringLiteral("/srv/quillory/data"));
        QCOMPARE(databaseFile(QStringLiteral("/srv/quillory/data")),
                 QStringLiteral("/srv/quillory/data/quillory.db"));
        // A null saved value means the variable was unset before, so it is unset again rather than
        // set empty.
        if (saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved);
    }

    // Inserting only CompanyName must fill the other settings columns from the table defaults.
    void newSettingsRecordGetsDefaults()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        FileConnection db(databaseFile(tmp.path()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO settings (CompanyName) VALUES ('X')")));
        // A raw QSqlQuery reads several columns of the one row in a single statement.
        QSqlQuery q(db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT VATRate, StartTime, BasicCost, PerHourYN, "
                                      "InvoiceTerms, InvoiceTerms2, PortNumber FROM settings")));
        QVERIFY(q.next());
        // VATRate is compared as text, so its stored form must read "0".
        QCOMPARE(q.value(0).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(1).toLongLong(), 32400000);
        QCOMPARE(q.value(2).toLongLong(), 0);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toInt(), 30);
        QCOMPARE(q.value(5).toInt(), 7);
        QCOMPARE(q.value(6).toInt(), 0);
    }
};

// Runs the tests without a GUI application object, as they use only files and databases.
QTEST_GUILESS_MAIN(TestCheckTables)
#include "tst_checktables.moc"
