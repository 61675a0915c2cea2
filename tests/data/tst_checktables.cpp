#include "checktables.h"
#include "datalocation.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// What the progress callback saw.
struct Report
{
    int kind;
    int total;
    int current;
    QString table;
    QString action;
};
QList<Report> reports;
std::function<bool(const Report &)> answer;

bool record(StatusRecord *r)
{
    const Report rep{r->kind, r->total, r->current, shortText(r->tableName), shortText(r->action)};
    reports << rep;
    return answer ? answer(rep) : true;
}

QString runCheck(const QString &dir)
{
    try {
        CheckTables(checkOptions(dir, &record));
    } catch (const CheckTablesError &e) {
        return e.message();
    }
    return QString();
}

// A plain connection of the test's own to the database file.
class Db
{
public:
    explicit Db(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    ~Db()
    {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name); }
    bool exec(const QString &sql)
    {
        QSqlQuery q(db());
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    QVariant value(const QString &sql)
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec(sql);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private:
    QString name = QStringLiteral("test-") + QString::number(quintptr(this));
};

QList<int> kindsOf(const QList<Report> &list)
{
    QList<int> kinds;
    for (const Report &r : list)
        kinds << r.kind;
    return kinds;
}

} // namespace

class TestCheckTables : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        reports.clear();
        answer = nullptr;
    }

    void freshDirectoryGetsEveryTable()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/data");
        QCOMPARE(runCheck(dir), QString());
        QVERIFY(QFile::exists(dir + QStringLiteral("/quillory.db")));

        // start, then Verify and Create for each table in order, then finish
        QCOMPARE(reports.first().kind, int(StatusStart));
        QCOMPARE(reports.last().kind, int(StatusFinish));
        QStringList created;
        for (const Report &r : reports) {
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

        Db db(databaseFile(dir));
        QCOMPARE(db.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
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

    void upToDateDatabaseIsOnlyVerified()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        reports.clear();
        QCOMPARE(runCheck(tmp.path()), QString());
        QList<int> expected{StatusStart};
        for (int i = 0; i < 10; ++i)
            expected << StatusVerify;
        expected << StatusFinish;
        QCOMPARE(kindsOf(reports), expected);
        QCOMPARE(reports[3].current, 3);
        QCOMPARE(reports[3].table, QStringLiteral("emailextras.DB"));
        QCOMPARE(reports[8].table, QStringLiteral("resource.db"));
    }

    void newSettingsRecordGetsDefaults()
    {
        QTemporaryDir tmp;
        QVERIFY(prepareDatabase(tmp.path()));
        Db db(databaseFile(tmp.path()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO settings (CompanyName) VALUES ('X')")));
        QSqlQuery q(db.db());
        QVERIFY(q.exec(QStringLiteral("SELECT VATRate, StartTime, BasicCost, PerHourYN, "
                                      "InvoiceTerms, InvoiceTerms2, PortNumber FROM settings")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(1).toLongLong(), 32400000);
        QCOMPARE(q.value(2).toLongLong(), 0);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toInt(), 30);
        QCOMPARE(q.value(5).toInt(), 7);
        QCOMPARE(q.value(6).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCheckTables)
#include "tst_checktables.moc"
