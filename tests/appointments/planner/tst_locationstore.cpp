// The location store on a real quillory.db: the first-run default, adding,
// renaming and deleting by key while the chooser's list stays where it is, and
// an addition undone with its unit.
#include "appointments/planner/locationstore.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "data/transactionguard.h"
#include "testdatabase.h"

#include <QTest>

#include <memory>

class TestLocationStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { data = std::make_unique<DataModule>(db.dataDirectory()); }
    void locationsByKey();

private:
    TestDatabase db;
    std::unique_ptr<DataModule> data;
};

void TestLocationStore::locationsByKey()
{
    // Rows were added and deleted before: the default still gets key 1.
    QVERIFY(db.exec("INSERT INTO resource (ResName) VALUES ('OLD')"));
    QVERIFY(db.exec("DELETE FROM resource"));
    LocationStore store(*data);
    QVERIFY(store.ensureDefault());
    QVERIFY(store.ensureDefault()); // once only
    QVERIFY(store.all() == (QList<LocationRecord>{{1, "DEFAULT LOCATION"}}));

    // The chooser's list stays on the location the user highlighted.
    Table *chooser = data->locations();
    QVERIFY(chooser->open());
    QVERIFY(chooser->locate("ResourceUnique", 1));
    LocationRecord kitchen{0, "KITCHEN"};
    QVERIFY(store.append(&kitchen));
    QVERIFY(kitchen.key > 1);
    QCOMPARE(kitchen.name, "KITCHEN");
    LocationRecord annex{0, "ANNEX"};
    {
        TransactionGuard guard(*data);
        QVERIFY(store.append(&annex));
    }
    QVERIFY(!store.find(annex.key));
    QVERIFY(store.append(&annex));
    QVERIFY(store.update({annex.key, "GARDEN"}));
    QCOMPARE(store.find(annex.key)->name, "GARDEN");
    QVERIFY(store.all() == (QList<LocationRecord>{{1, "DEFAULT LOCATION"},
                                                  {kitchen.key, "KITCHEN"},
                                                  {annex.key, "GARDEN"}}));
    QVERIFY(store.remove(kitchen.key));
    QCOMPARE(store.remove(kitchen.key).message(), LocationStore::notOnFile(kitchen.key));
    QCOMPARE(store.update({kitchen.key, "X"}).message(), LocationStore::notOnFile(kitchen.key));
    LocationRecord blank{0, ""};
    QCOMPARE(store.append(&blank).message(), "RESOURCE NAME cannot be left blank");
    LocationRecord blanks{0, "   "};
    QVERIFY(store.append(&blanks)); // only an empty name is refused
    QCOMPARE(chooser->field("ResourceUnique").toInt(), 1);
    QCOMPARE(db.count("resource"), 3);
    // The store's cursor keeps no row between its operations.
    auto *cursor = data->findChild<Table *>("LocationStoreCursor");
    QVERIFY(cursor && cursor->isEmpty() && cursor->state() == Table::State::Browse);
}

QTEST_GUILESS_MAIN(TestLocationStore)
#include "tst_locationstore.moc"
