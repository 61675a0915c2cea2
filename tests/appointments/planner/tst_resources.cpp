// Locations kept in the resource table: the first-run default, adding,
// renaming and deleting with the default-resource rule.
#include "appointments/planner/resources.h"
#include "plannerfixture.h"

// Each slot that needs a store builds its own PlannerFixture, so no rows carry over from one test
// to another.
class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void freshStoreGetsTheDefaultResource();
    void addRenameRemoveInKeyOrder();
    void deleteRules_data();
    void deleteRules();
    void onlyAnEmptyNameIsRefused();
};

void ResourcesTest::freshStoreGetsTheDefaultResource()
{
    PlannerFixture db;
    // Rows were added and deleted before: the default still gets key 1.
    db.exec("INSERT INTO resource (ResName) VALUES ('OLD')");
    db.exec("DELETE FROM resource");
    Table *t = db.table("resource.db");
    QVERIFY(Resources::ensureDefault(*t));
    // The repeat call reports success too, while the list check below shows it added no second
    // row.
    QVERIFY(Resources::ensureDefault(*t)); // once only
    const QVector<ResourceEntry> list = Resources::list(*t);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].key, Resources::DefaultKey);
    QCOMPARE(list[0].name, Resources::firstRunName());
}

void ResourcesTest::addRenameRemoveInKeyOrder()
{
    PlannerFixture db;
    Table *t = db.table("resource.db");
    QVERIFY(Resources::ensureDefault(*t));
    int kitchen = 0;
    int garden = 0;
    QVERIFY(Resources::add(*t, "KITCHEN", &kitchen));
    QVERIFY(Resources::add(*t, "ANNEX", &garden));
    // Keys continue from the default's key 1, so two adds in a row give 2 and 3; garden receives
    // the key of the row first named ANNEX.
    QCOMPARE(kitchen, 2);
    QCOMPARE(garden, 3);
    // Renaming keeps key 3, so the row stays last in the key-ordered list.
    QVERIFY(Resources::rename(*t, garden, "GARDEN"));

    QVector<ResourceEntry> list = Resources::list(*t);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[1].name, QStringLiteral("KITCHEN"));
    QCOMPARE(list[2].name, QStringLiteral("GARDEN"));

    // Deleting a resource leaves its events in the diary.
    db.addEvent(kitchen, "{K}", "2024-09-02 10:00", "2024-09-02 11:00");
    QVERIFY(Resources::remove(*t, kitchen));
    list = Resources::list(*t);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[1].key, garden);
    // The event under key 2 still counts once after its resource is gone.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM plandb WHERE LOCATIONKEY = ?", {kitchen}).toInt(), 1);

    QString error;
    // Once key 2 is removed, both remove and rename fail, here with the error out-parameter
    // supplied.
    QVERIFY(!Resources::remove(*t, kitchen, &error));
    QVERIFY(!Resources::rename(*t, kitchen, "X", &error));
}

void ResourcesTest::deleteRules_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("refused");
    // With two rows the default, key 1, is refused and key 2 is not; with one row left, deleting
    // is disabled and refused even for key 2.
    QTest::newRow("default of two") << 2 << 1 << true << true;
    QTest::newRow("second of two") << 2 << 2 << true << false;
    QTest::newRow("last one left") << 1 << 2 << false << true;
    QTest::newRow("none") << 0 << 0 << false << true;
}

void ResourcesTest::deleteRules()
{
    QFETCH(int, count);
    QFETCH(int, key);
    QTEST(Resources::deleteEnabled(count), "enabled");
    QTEST(Resources::deleteCheck(count, key) == Resources::DeleteCheck::RefuseDefault, "refused");
}

void ResourcesTest::onlyAnEmptyNameIsRefused()
{
    PlannerFixture db;
    Table *t = db.table("resource.db");
    QString error;
    // A null key out-parameter is accepted; the refusal still fills error.
    QVERIFY(!Resources::add(*t, "", nullptr, &error));
    QCOMPARE(error, QStringLiteral("RESOURCE NAME cannot be left blank"));
    // The refused add leaves the table empty.
    QCOMPARE(t->recordCount(), 0);
    // A name of spaces only is accepted and stored untrimmed.
    QVERIFY(Resources::add(*t, "   "));
    QCOMPARE(Resources::list(*t).value(0).name, QStringLiteral("   "));
}

QTEST_GUILESS_MAIN(ResourcesTest)
#include "tst_resources.moc"
