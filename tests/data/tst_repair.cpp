// Repairing a damaged quillory.db: every row the store can still read comes
// back, whichever page was hit, and a repair cut short never leaves the data
// directory with an empty database while the damaged one exists.
#include "checkfixture.h"
#include "clockoverride.h"
#include "data/checkerdb.h"
#include "data/checkerrepair.h"
#include "data/checktables.h"
#include "data/clock.h"
#include "data/datalocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One status record as reported by the check, kept so tests can count how often the repair
// question was asked.
struct Report
{
    int kind;
    QString table;
    QString action;
};
QList<Report> reports;
// The answer record gives to a damage report; init sets it back to true and clears reports.
bool acceptRepair = true;

// Callback for runCheck: it logs every record, answers yes to any kind but damage, and answers
// acceptRepair to damage.
bool record(StatusRecord *r)
{
    reports << Report{r->kind, shortText(r->tableName), shortText(r->action)};
    return r->kind != StatusDamaged || acceptRepair;
}

// The tests expect 1 when the repair question was asked and 0 when the check finished without
// asking it.
int damagedReports()
{
    int n = 0;
    for (const Report &r : reports)
        n += r.kind == StatusDamaged;
    return n;
}

// A failed check here ends only this helper; the calling test records the failure and carries on.
void overwrite(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Small pages spread the rows over many pages. SQLite numbers pages from 1, so page n starts at
// byte (n - 1) × PageSize, and page 3 starts at 2048.
constexpr int PageSize = 1024;
// Few enough rows for the full check of every start, enough for three levels.
constexpr int Locations = 4000;

// A checked database of small pages whose resource table is three levels
// deep (root, inner pages, leaves), with one settings row beside it. The name
// of each location starts with "R", its key and a dash.
void makeWorkspace(const QString &dir, int locations = Locations)
{
    const QString file = databaseFile(dir);
    {
        // The page size is set on a connection that is closed before prepareDatabase runs, since
        // SQLite applies a new page size only to a database not yet written.
        FileConnection db(file);
        QVERIFY(db.exec(QStringLiteral("PRAGMA page_size=%1").arg(PageSize)));
        QVERIFY(db.exec(QStringLiteral("PRAGMA user_version=0")));
    }
    QVERIFY(prepareDatabase(dir));
    FileConnection db(file);
    QVERIFY(db.exec(QStringLiteral("INSERT INTO settings (CompanyName) VALUES ('ME')")));
    // The recursive CTE yields keys 1 to locations. Each name is R, the key, a dash and then x
    // repeated 22 minus the key's digit count, so key 123 gives R123- plus 19 x and every name is
    // 24 characters.
    QVERIFY(
        db.exec(QStringLiteral(
                    "INSERT INTO resource (ResourceUnique, ResNumber, ResName) "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "SELECT i, i % 97, 'R' || i || '-' || substr('%2', 1, 22 - length(i)) FROM n")
                    .arg(locations)
                    .arg(QString(30, QLatin1Char('x')))));
}

// A row counts only if its name still begins with R, its own key and a dash: key 12 needs R12-, so
// a row whose key or name was garbled is left out.
int intactLocations(const QString &file)
{
    FileConnection db(file);
    return db
        .value(QStringLiteral(
            "SELECT count(*) FROM resource WHERE ResName LIKE 'R' || ResourceUnique || '-%'"))
        .toInt();
}

} // namespace

// Holding the clock override in std::optional lets init install a fixed time and cleanup remove
// it, so each override lasts exactly one test.
class TestRepair : public QObject
{
    Q_OBJECT
    std::optional<ClockOverride> clock;

private slots:
    void init()
    {
        reports.clear();
        acceptRepair = true;
        clock.emplace(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    }
    void cleanup() { clock.reset(); }

    void repairKeepsEveryReadableRow_data();
    void repairKeepsEveryReadableRow();
    void interruptedRepairIsFinishedOrOfferedAgain_data();
    void interruptedRepairIsFinishedOrOfferedAgain();
    void damageInABigTableIsFound_data();
    void damageInABigTableIsFound();
};

void TestRepair::repairKeepsEveryReadableRow_data()
{
    // The page hit (a dbstat query giving its page number, or none for the
    // file header) and the query counting the rows that are lost with it.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lost");
    // Fourth leaf of the ResourceUnique index by page number; the empty loss query means no rows
    // may be lost.
    QTest::newRow("index page") << "SELECT pageno FROM dbstat WHERE name = "
                                   "'resource_idxResourceUnique' AND pagetype = 'leaf' "
                                   "ORDER BY pageno LIMIT 1 OFFSET 3"
                                << "";
    // The 41st table leaf in tree order; the rows lost are the cells stored on it.
    QTest::newRow("leaf page") << "SELECT pageno FROM dbstat WHERE name = 'resource' AND "
                                  "pagetype = 'leaf' ORDER BY path LIMIT 1 OFFSET 40"
                               << "SELECT ncell FROM dbstat WHERE pageno = %1";
    // The first internal page below the root; the rows lost are the cells of every leaf whose
    // dbstat path starts with its path, that is, all leaves under it.
    QTest::newRow("inner page") << "SELECT pageno FROM dbstat WHERE name = 'resource' AND "
                                   "pagetype = 'internal' AND path <> '/' ORDER BY path "
                                   "LIMIT 1"
                                << "SELECT sum(ncell) FROM dbstat WHERE name = 'resource' AND "
                                   "pagetype = 'leaf' AND path LIKE (SELECT path FROM dbstat "
                                   "WHERE pageno = %1) || '%'";
    // No page here: the 100-byte file header is zeroed instead, and no rows may be lost.
    QTest::newRow("file header") << ""
                                 << "";
}

void TestRepair::repairKeepsEveryReadableRow()
{
    QFETCH(QString, page);
    QFETCH(QString, lost);
    QTemporaryDir tmp;
    makeWorkspace(tmp.path());
    const QString file = databaseFile(tmp.path());
    qint64 pageNo = 0;
    int lostRows = 0;
    {
        FileConnection db(file);
        // dbstat is an optional SQLite module; without it the count reads as invalid and the test
        // is skipped.
        if (!db.value(QStringLiteral("SELECT count(*) FROM dbstat")).isValid())
            QSKIP("the store offers no page statistics");
        if (!page.isEmpty()) {
            pageNo = db.value(page).toLongLong();
            QVERIFY2(pageNo > 1, qPrintable(page));
        }
        // Losses are counted before the damage, while the page can still be read.
        if (!lost.isEmpty())
            lostRows = db.value(lost.arg(pageNo)).toInt();
    }
    // With no WAL file, the overwrite hits the only copy of each page.
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    if (pageNo)
        overwrite(file, (pageNo - 1) * PageSize, QByteArray(PageSize, '\xA5'));
    else
        overwrite(file, 0, QByteArray(100, '\0'));

    QCOMPARE(runCheck(tmp.path(), &record), QString());
    QCOMPARE(damagedReports(), 1);
    FileConnection db(file);
    QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(db.value(QStringLiteral("SELECT CompanyName FROM settings")).toString(),
             QStringLiteral("ME"));
    // A page meant to lose rows must hold some, so the loss is real; a 40-cell leaf would leave
    // 3960 rows.
    QVERIFY(!lost.isEmpty() ? lostRows > 0 : lostRows == 0);
    QCOMPARE(intactLocations(file), Locations - lostRows);
    // The total matching the well-formed count shows that no garbled row was kept.
    QCOMPARE(db.value(QStringLiteral("SELECT count(*) FROM resource")).toInt(),
             Locations - lostRows);
}

void TestRepair::interruptedRepairIsFinishedOrOfferedAgain_data()
{
    // What a repair left behind when it was cut short, and whether the next
    // start asks the repair question again.
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<bool>("askedAgain");
    // A building file is later cut to a third of its size. A built one is complete but not yet in
    // place, and it is the one case where the next start finishes without asking.
    QTest::newRow("killed while copying rows") << "building" << true;
    QTest::newRow("killed before the new file took the place") << "built" << false;
    QTest::newRow("disk full while copying rows") << "failed" << true;
    QTest::newRow("database moved aside by an older repair") << "moved" << true;
}

void TestRepair::interruptedRepairIsFinishedOrOfferedAgain()
{
    QFETCH(QString, leftover);
    QFETCH(bool, askedAgain);
    QTemporaryDir tmp;
    makeWorkspace(tmp.path());
    const QString file = databaseFile(tmp.path());
    // Outside the failed case, a copy of the damaged database is placed under this name and the
    // marker records it.
    const QString aside = file + QStringLiteral(".damaged-20260101_000000");
    overwrite(file, 0, QByteArray(100, '\0'));

    if (leftover == QLatin1String("failed")) {
        // The new file cannot be written: the check fails, the damaged file stays.
        QVERIFY(QDir().mkpath(CheckerRepair::buildingFile(file)));
        const QString error = runCheck(tmp.path(), &record);
        QVERIFY2(!error.isEmpty(), "the repair cannot have succeeded");
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFile::exists(CheckerRepair::markerFile(file)));
        // The directory is removed and the reports cleared, so the second check starts clean and
        // its question is counted on its own.
        QVERIFY(QDir().rmdir(CheckerRepair::buildingFile(file)));
        reports.clear();
    } else {
        QFile marker(CheckerRepair::markerFile(file));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        // The marker holds only the aside copy's file name, not its directory.
        marker.write(QFileInfo(aside).fileName().toUtf8());
        marker.close();
        QVERIFY(QFile::copy(file, aside));
        QStringList notes;
        const QString made = leftover == QLatin1String("built") ? CheckerRepair::builtFile(file)
                                                                : CheckerRepair::buildingFile(file);
        QVERIFY(CheckerDb::salvage(file, made, &notes).ok);
        if (leftover == QLatin1String("building"))
            QVERIFY(QFile::resize(made, QFileInfo(made).size() / 3));
        if (leftover == QLatin1String("moved")) {
            // Only the aside copy remains: no marker and no database file.
            QFile::remove(CheckerRepair::markerFile(file));
            QVERIFY(QFile::remove(file));
        }
    }

    // Whatever was left, the second check succeeds, leaves no marker, building or built file, and
    // keeps all locations intact, since header damage loses none.
    QCOMPARE(runCheck(tmp.path(), &record), QString());
    QCOMPARE(damagedReports(), askedAgain ? 1 : 0);
    QVERIFY(!QFile::exists(CheckerRepair::markerFile(file)));
    QVERIFY(!QFile::exists(CheckerRepair::buildingFile(file)));
    QVERIFY(!QFile::exists(CheckerRepair::builtFile(file)));
    QCOMPARE(intactLocations(file), Locations);
    FileConnection db(file);
    QCOMPARE(db.value(QStringLiteral("SELECT CompanyName FROM settings")).toString(),
             QStringLiteral("ME"));
}

void TestRepair::damageInABigTableIsFound_data()
{
    // The page hit, how the last session ended, and whether rows go with the page.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lastSession");
    QTest::addColumn<bool>("rowsLost");
    // Third leaf of the ResNumber index by page number, shared by the two cases that lose no rows.
    const QString indexPage = QStringLiteral(
        "SELECT pageno FROM dbstat WHERE name = 'resource_idxResNumber' AND pagetype = 'leaf' "
        "ORDER BY pageno LIMIT 1 OFFSET 2");
    QTest::newRow("leaf page, closed cleanly")
        << "SELECT pageno FROM dbstat WHERE name = 'resource' AND pagetype = 'leaf' "
           "ORDER BY path LIMIT 1 OFFSET 20"
        << "clean" << true;
    QTest::newRow("index page, killed") << indexPage << "killed" << false;
    QTest::newRow("index page, read error seen") << indexPage << "read error" << false;
}

// A table too big for the full check of every start: its damage is still
// found (and the repair offered) at the next start.
void TestRepair::damageInABigTableIsFound()
{
    QFETCH(QString, page);
    QFETCH(QString, lastSession);
    QFETCH(bool, rowsLost);
    constexpr int Big = 8000;
    QTemporaryDir tmp;
    makeWorkspace(tmp.path(), Big);
    const QString file = databaseFile(tmp.path());
    qint64 pageNo = 0;
    {
        FileConnection db(file);
        if (!db.value(QStringLiteral("SELECT count(*) FROM dbstat")).isValid())
            QSKIP("the store offers no page statistics");
        pageNo = db.value(page).toLongLong();
        QVERIFY(pageNo > 1);
    }
    overwrite(file, (pageNo - 1) * PageSize, QByteArray(PageSize, '\xA5'));
    QTemporaryDir copy;
    QString dir = tmp.path();
    if (lastSession == QLatin1String("killed")) {
        // The files as a killed session leaves them: a committed change still
        // in the journal, never copied back into the database file.
        FileConnection db(file);
        // With automatic checkpoints off, the update stays in the WAL file.
        QVERIFY(db.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        QVERIFY(db.exec(QStringLiteral("UPDATE settings SET CompanyName = 'US'")));
        QVERIFY(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
        // Both files are copied while this connection is still open, because closing the last
        // connection normally checkpoints the WAL into the database and deletes it; the check then
        // runs on the copy.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            QVERIFY(QFile::copy(file + suffix, databaseFile(copy.path()) + suffix));
        dir = copy.path();
    } else if (lastSession == QLatin1String("read error")) {
        // Notes that a read error was seen; the check must consume the note, as the assertion
        // after it shows.
        noteDamageSeen(file);
    }

    QCOMPARE(runCheck(dir, &record), QString());
    QCOMPARE(damagedReports(), 1);
    const QString checked = databaseFile(dir);
    QVERIFY(!QFile::exists(damageSeenFile(checked)));
    if (rowsLost)
        QVERIFY(intactLocations(checked) < Big);
    else
        QCOMPARE(intactLocations(checked), Big);
    FileConnection db(checked);
    QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // US shows that the change held only in the WAL survived the check; the other cases keep ME.
    QCOMPARE(db.value(QStringLiteral("SELECT CompanyName FROM settings")).toString(),
             lastSession == QLatin1String("killed") ? QStringLiteral("US") : QStringLiteral("ME"));
}

QTEST_GUILESS_MAIN(TestRepair)
#include "tst_repair.moc"
