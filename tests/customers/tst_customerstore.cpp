/*
 * Checks the customer store against a real database. It reads, updates and appends a customer by
 * key while the page's customer table sits in several positions, refuses keys that are not on
 * file, and cuts texts to their field widths. Each test gets a fresh CustomerDb from init and
 * drops it in cleanup. keyNotOnFile asserts that the second customer added gets key 2. The store
 * is built from db->data(), which also owns the page's customer table, and the checks after each
 * write show that the page's cursor was not touched.
 */
#include "customerdb.h"
#include "customers/customerstore.h"
#include "data/table.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// The customer store reads and writes a customer by its key on a cursor of its
// own: the customer page's table stays on the customer the user left it on,
// however it is positioned or narrowed.
class TestCustomerStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writesByKeyWhereverThePageIs_data();
    void writesByKeyWhereverThePageIs();
    void keyNotOnFile_data();
    void keyNotOnFile();
    void textsAreCutToTheirFields();

private:
    // Rebuilt for every test function and every data row, because init and cleanup run around each
    // one.
    std::unique_ptr<CustomerDb> db;
};

void TestCustomerStore::init()
{
    db = std::make_unique<CustomerDb>();
    QVERIFY(db->ok());
}

void TestCustomerStore::cleanup()
{
    db.reset();
}

void TestCustomerStore::writesByKeyWhereverThePageIs_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown"); // the page's current customer; empty: none
    // The rows cover a page at either end, a page moved by a search, a page filtered so the
    // written customer is out of its range, and a closed page.
    QTest::newRow("on the first customer") << "first"
                                           << "AARDVARK LTD";
    QTest::newRow("on the last customer") << "last"
                                          << "ZEBRA LTD";
    QTest::newRow("found by a name search") << "search"
                                            << "ZEBRA LTD";
    // The range filter hides MIDDLE LTD, the customer the store reads and writes, so the page
    // cannot reach that row at all.
    QTest::newRow("narrowed to another customer") << "narrowed"
                                                  << "AARDVARK LTD";
    QTest::newRow("not open") << "closed"
                              << "";
}

void TestCustomerStore::writesByKeyWhereverThePageIs()
{
    QFETCH(QString, page);
    QFETCH(QString, shown);

    db->addCustomer(QStringLiteral("AARDVARK LTD"));
    // Every read and write below goes through this key. MIDDLE LTD sits between the other two in
    // name order, so neither end of the page is on it.
    const qint64 key = db->addCustomer(QStringLiteral("MIDDLE LTD"), {{"Reference", "PO-1"},
                                                                      {"Firstname", "Mary"},
                                                                      {"Surname", "Smith"},
                                                                      {"Address1", "1 HIGH ST"},
                                                                      {"County", "KENT"},
                                                                      {"Postcode", "AB1 2CD"},
                                                                      {"Telephone", "0123"},
                                                                      {"FAX", "0456"},
                                                                      {"Mobile", "0789"},
                                                                      {"Email", "mary@middle.test"},
                                                                      {"Comments", "pays late"}});
    db->addCustomer(QStringLiteral("ZEBRA LTD"));
    QVERIFY(db->openTables());
    Table *customers = db->data()->customers();
    if (page == "first")
        customers->first();
    else if (page == "last")
        customers->last();
    else if (page == "search")
        QVERIFY(CustomerStore::locateByNamePrefix(*customers, QStringLiteral("ZE")));
    else if (page == "narrowed")
        QVERIFY(customers->setRange({QStringLiteral("BusinessName <> 'MIDDLE LTD'"), {}, {}}));
    else
        customers->close();
    // The row, key and spy are taken after the page is positioned, so the closing checks compare
    // against exactly this state.
    const int row = customers->recNo();
    const qint64 shownKey = CustomerStore::currentKey(*customers);
    QCOMPARE(customers->isOpen() ? customers->field("BusinessName").toString() : QString(), shown);
    // Any scroll of the page's cursor while the store works would emit afterScroll, and the test
    // requires that it never fires.
    QSignalSpy moved(customers, &Table::afterScroll);

    CustomerStore store(*db->data());
    std::optional<CustomerRecord> read = store.read(key);
    QVERIFY(read);
    QCOMPARE(read->key, key);
    QCOMPARE(read->businessName, QStringLiteral("MIDDLE LTD"));
    QCOMPARE(read->reference, QStringLiteral("PO-1"));
    QCOMPARE(read->firstName, QStringLiteral("Mary"));
    QCOMPARE(read->surname, QStringLiteral("Smith"));
    QCOMPARE(read->address1, QStringLiteral("1 HIGH ST"));
    QCOMPARE(read->county, QStringLiteral("KENT"));
    QCOMPARE(read->postcode, QStringLiteral("AB1 2CD"));
    QCOMPARE(read->telephone, QStringLiteral("0123"));
    QCOMPARE(read->fax, QStringLiteral("0456"));
    QCOMPARE(read->mobile, QStringLiteral("0789"));
    QCOMPARE(read->email, QStringLiteral("mary@middle.test"));
    QCOMPARE(read->comments, QStringLiteral("pays late"));

    // The change mixes a new value, spaces at both ends and an emptied text. The round trip that
    // follows therefore shows that each is kept as given.
    CustomerRecord changed = *read;
    changed.surname = QStringLiteral("Jones");
    changed.address2 = QStringLiteral(" THE GREEN ");
    changed.email = QString();
    const Outcome updated = store.update(changed);
    QVERIFY2(updated, qPrintable(updated.message()));
    QCOMPARE(store.read(key), std::optional<CustomerRecord>(changed));
    const QVariantMap row2 = db->row("customer", "BusinessUnique = ?", {key});
    QCOMPARE(row2.value("Surname").toString(), QStringLiteral("Jones"));
    QCOMPARE(row2.value("Address2").toString(), QStringLiteral(" THE GREEN "));
    // Had the update gone to the page's current row instead of by key, AARDVARK LTD would now
    // carry the new surname. In the "first" and "narrowed" rows, that is where the page sits.
    QCOMPARE(db->count("customer", "BusinessName = 'AARDVARK LTD' AND Surname = 'Jones'"), 0);

    CustomerRecord added;
    added.businessName = QStringLiteral("NEWCOMER LTD");
    added.postcode = QStringLiteral("ZZ9 9ZZ");
    const Outcome appended = store.append(added);
    QVERIFY2(appended, qPrintable(appended.message()));
    // append fills in the new key on the record passed to it, and that key must be above every key
    // given so far.
    QVERIFY(added.key > key);
    QCOMPARE(store.read(added.key), std::optional<CustomerRecord>(added));
    // The three customers added above plus the appended one.
    QCOMPARE(db->count("customer"), 4);

    // The page is where the user left it.
    QCOMPARE(customers->isOpen(), page != "closed");
    QCOMPARE(CustomerStore::currentKey(*customers), shownKey);
    if (customers->isOpen()) {
        QCOMPARE(customers->recNo(), row);
        QCOMPARE(customers->field("BusinessName").toString(), shown);
        QCOMPARE(customers->state(), Table::State::Browse);
    }
    QCOMPARE(moved.count(), 0);
}

void TestCustomerStore::keyNotOnFile_data()
{
    QTest::addColumn<qint64>("key");
    // Zero and -1 are never keys. Key 2 belonged to a customer removed below, and 99 is past the
    // two keys handed out.
    QTest::newRow("none") << qint64(0);
    QTest::newRow("negative") << qint64(-1);
    QTest::newRow("deleted") << qint64(2);
    QTest::newRow("never given") << qint64(99);
}

void TestCustomerStore::keyNotOnFile()
{
    QFETCH(qint64, key);
    db->addCustomer(QStringLiteral("ACME LTD"));
    const qint64 gone = db->addCustomer(QStringLiteral("GONE LTD"));
    QCOMPARE(gone, qint64(2));
    // The row is deleted behind the store, through the same connection name, so key 2 once existed
    // but no longer does.
    QSqlDatabase side = QSqlDatabase::database(db->data()->connectionName());
    QVERIFY(QSqlQuery(side).exec("DELETE FROM customer WHERE BusinessUnique = 2"));

    CustomerStore store(*db->data());
    QVERIFY(!store.read(key));
    CustomerRecord ghost;
    ghost.key = key;
    ghost.businessName = QStringLiteral("GHOST");
    // An update on a missing key must fail with a message and must not fall back to inserting. The
    // counts show that only the first customer remains and that no GHOST row was made.
    const Outcome updated = store.update(ghost);
    QVERIFY(!updated);
    QVERIFY(!updated.message().isEmpty());
    QCOMPARE(db->count("customer"), 1);
    QCOMPARE(db->count("customer", "BusinessName = 'GHOST'"), 0);
}

// The store keeps texts as given, cut to their fields' widths.
void TestCustomerStore::textsAreCutToTheirFields()
{
    // No tables are opened here, so the store reads and writes without the page's table.
    CustomerStore store(*db->data());
    CustomerRecord c;
    // Worked widths: 45 characters of name come back as 40, and the 10-character post code comes
    // back as its first 8. The 300 characters of comments come back whole.
    c.businessName = QString(45, QLatin1Char('N'));
    c.postcode = QStringLiteral("AB12 3CDEF");
    c.comments = QString(300, QLatin1Char('c'));
    QVERIFY(store.append(c));
    const std::optional<CustomerRecord> read = store.read(c.key);
    QVERIFY(read);
    QCOMPARE(read->businessName, QString(40, QLatin1Char('N')));
    QCOMPARE(read->postcode, QStringLiteral("AB12 3CD"));
    QCOMPARE(read->comments, c.comments); // a memo keeps its text whole
}

QTEST_GUILESS_MAIN(TestCustomerStore)
#include "tst_customerstore.moc"
