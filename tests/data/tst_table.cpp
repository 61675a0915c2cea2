/*
 * Exercises Table over several store tables: opening, and navigation with bof and eof; index and
 * key order; the Browse, Insert and Edit states around post and cancel; uniqueness and minimum
 * checks; filters and ranges; the forms values take when stored and read back; and the signals
 * that follow the current record. Each test seeds rows first, then opens a fresh Table on the test
 * connection. Where storage matters, it compares the Table's view with the column values read back
 * by plain SQL. The refused posts here leave the Table in its editing state with the user's
 * values, so a test can change a field and post again.
 */
#include "data/datamodule.h"
#include "data/table.h"
#include "datamoduletest.h"

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>
#include <QTime>

#include <memory>

class TestTable : public DataModuleTest
{
    Q_OBJECT

private:
    // Builds the Table on the test connection without opening it, so callers can set a filter
    // provider first; an empty index name means key order.
    std::unique_ptr<Table> table(const QString &file, const QString &index = {})
    {
        auto t = std::make_unique<Table>(file);
        t->setConnectionName(data->connectionName());
        t->setIndexName(index);
        return t;
    }
    void addCustomer(const QString &name)
    {
        fx->insert(QStringLiteral("customer"), {QStringLiteral("BusinessName")}, {name});
    }
    // Walks from the first row until eof, so the table is left at eof afterwards.
    QStringList namesInOrder(Table &t, const QString &fieldName)
    {
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.field(fieldName).toString();
        return names;
    }

private slots:
    void navigationWalksEveryRowOnceWithBofAndEof()
    {
        for (const char *n : {"CHARLIE", "ALPHA", "BRAVO"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QCOMPARE(t->recordCount(), 3);
        // A freshly opened table with rows stands on row 0 with bof set and eof clear.
        QVERIFY(t->bof());
        QVERIFY(!t->eof());
        // Key order: BusinessUnique as given by the store.
        QCOMPARE(namesInOrder(*t, QStringLiteral("BusinessName")),
                 QStringList({"CHARLIE", "ALPHA", "BRAVO"}));
        QVERIFY(t->eof());
        t->last();
        // Field names are matched without regard to case.
        QCOMPARE(t->field(QStringLiteral("businessname")).toString(), QStringLiteral("BRAVO"));
        t->prior();
        t->prior();
        QCOMPARE(t->recNo(), 0);
        // Two priors from the last of three rows reach row 0 without setting bof; only the third
        // prior sets it, and recNo stays 0.
        QVERIFY(!t->bof());
        t->prior();
        QVERIFY(t->bof());
        QCOMPARE(t->recNo(), 0);
    }

    void emptyTableHasNoCurrentRecord()
    {
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QVERIFY(t->isEmpty());
        QVERIFY(t->bof() && t->eof());
        QCOMPARE(t->recNo(), -1);
        QVERIFY(!t->field(QStringLiteral("BusinessName")).isValid());
        // With no current record there is nothing to remove, and the refusal leaves an error
        // message.
        QVERIFY(!t->remove());
        QVERIFY(!t->lastError().isEmpty());
    }

    void openingAMissingTableFails()
    {
        // Dropping the table makes open fail; the error names the file exactly as the Table was
        // given it.
        fx->exec(QStringLiteral("DROP TABLE resource"));
        auto t = table(QStringLiteral("resource.db"));
        QVERIFY(!t->open());
        QVERIFY(!t->isOpen());
        QVERIFY(t->lastError().contains(QStringLiteral("resource.db")));
    }

    void indexOrder_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("expected");
        // Text order, highest first: "9" sorts above "10".
        QTest::newRow("idxNumberDesc")
            << "idxNumberDesc" << QStringList{"A2", "a1", "9", "10", "1"};
        // Ascending text order: digits compare as characters, so 10 comes before 9, and a1 comes
        // before A2 because 1 is below 2, whatever the letter's case.
        QTest::newRow("idxInvNumber") << "idxInvNumber" << QStringList{"1", "10", "9", "a1", "A2"};
        // With no index the rows come in key order, which here is the order of entry.
        QTest::newRow("key") << QString() << QStringList{"10", "9", "a1", "1", "A2"};
    }
    void indexOrder()
    {
        QFETCH(QString, index);
        QFETCH(QStringList, expected);
        for (const char *n : {"10", "9", "a1", "1", "A2"})
            fx->insert(QStringLiteral("invoices"), {QStringLiteral("InvNumber")},
                       {QString::fromLatin1(n)});
        auto t = table(QStringLiteral("invoices.DB"), index);
        QVERIFY(t->open());
        QCOMPARE(namesInOrder(*t, QStringLiteral("InvNumber")), expected);
    }

    void equalIndexValuesKeepEntryOrder()
    {
        for (const char *n : {"SAME", "OTHER", "same", "SAME"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"), QStringLiteral("idxBusinessName"));
        QVERIFY(t->open());
        QList<qint64> keys;
        for (t->first(); !t->eof(); t->next())
            keys << t->field(QStringLiteral("BusinessUnique")).toLongLong();
        // The keys are 1 SAME, 2 OTHER, 3 same and 4 SAME. OTHER sorts first, then the three names
        // that count as equal, SAME and same alike, in key order.
        QCOMPARE(keys, QList<qint64>({2, 1, 3, 4}));
    }

    void choosingAnIndexKeepsTheCurrentRecord()
    {
        for (const char *n : {"B", "C", "A"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        // Key order is B, C, A, so row 1 is C; by name the order becomes A, B, C and C moves to
        // row 2.
        t->moveTo(1); // C
        QVERIFY(t->setIndexName(QStringLiteral("idxBusinessName")));
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("C"));
        QCOMPARE(t->recNo(), 2);
        QVERIFY(!t->setIndexName(QStringLiteral("noSuchIndex")));
        QVERIFY(t->lastError().contains(QStringLiteral("noSuchIndex")));
    }

    void entryOrderForTheStagingTable()
    {
        for (const char *n : {"Z", "A", "M"})
            fx->insert(QStringLiteral("tempdb"), {QStringLiteral("CUSTOMERname")},
                       {QString::fromLatin1(n)});
        auto t = table(QStringLiteral("tempdb.DB"));
        QVERIFY(t->open());
        // The staging table lists rows in the order they were entered, not by name.
        QCOMPARE(namesInOrder(*t, QStringLiteral("CUSTOMERname")), QStringList({"Z", "A", "M"}));
    }

    void insertLeavesBlankFieldsToTheirDefaults()
    {
        auto t = table(QStringLiteral("settings.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        QVERIFY(t->setField(QStringLiteral("CompanyName"), QStringLiteral("ACME")));
        // A blank string counts as unset, so VATRate takes its default of 0.
        QVERIFY(t->setField(QStringLiteral("VATRate"), QString())); // blank: default applies
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        // A successful post returns the table to Browse on the stored record.
        QCOMPARE(t->state(), Table::State::Browse);
        QCOMPARE(t->field(QStringLiteral("CompanyName")).toString(), QStringLiteral("ACME"));
        QCOMPARE(t->field(QStringLiteral("VATRate")).toString(), QStringLiteral("0"));
        QCOMPARE(t->field(QStringLiteral("StartTime")).toTime(), QTime(9, 0));
        QCOMPARE(t->field(QStringLiteral("BasicCost")).toLongLong(), 0);
        QCOMPARE(t->field(QStringLiteral("PerHourYN")), QVariant(true));
        QCOMPARE(t->field(QStringLiteral("InvoiceTerms")).toLongLong(), 30);
        QCOMPARE(t->field(QStringLiteral("InvoiceTerms2")).toLongLong(), 7);
        QCOMPARE(t->field(QStringLiteral("PortNumber")).toLongLong(), 0);
        // EndTime has no default and stays null.
        QVERIFY(t->field(QStringLiteral("EndTime")).isNull());

        // A record with nothing set at all stores its defaults too.
        QVERIFY(t->insert());
        QVERIFY(t->post());
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->field(QStringLiteral("InvoiceTerms")).toLongLong(), 30);
    }

    void plannerDefaults()
    {
        auto t = table(QStringLiteral("plandb.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        t->setField(QStringLiteral("PLANNERKEY"), QStringLiteral("{K}"));
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        // Only the planner key is set; CAPTION and LOCATIONKEY come from their defaults.
        QCOMPARE(t->field(QStringLiteral("CAPTION")), QVariant(true));
        QCOMPARE(t->field(QStringLiteral("LOCATIONKEY")).toLongLong(), 0);
    }

    // Two events alike in every key field are refused whether or not a field
    // of the key is blank; a record differing in one key field is stored.
    void keyIsUniqueWhateverItHolds_data()
    {
        // Each row names the key fields to leave blank (null) in both records.
        QTest::addColumn<QStringList>("blanks");
        QTest::newRow("nothing blank") << QStringList();
        QTest::newRow("blank invoice number") << QStringList{"INVOICEnumber"};
        QTest::newRow("blank invoice number and barcode")
            << QStringList{"INVOICEnumber", "INVOICEbarcode"};
        QTest::newRow("blank planner key and customer")
            << QStringList{"PLANNERKEY", "CUSTOMERunique"};
        QTest::newRow("all blank but the location")
            << QStringList{"PLANNERKEY", "CUSTOMERunique", "INVOICEnumber", "INVOICEbarcode"};
    }
    void keyIsUniqueWhateverItHolds()
    {
        QFETCH(QStringList, blanks);
        const QList<std::pair<QString, QVariant>> key = {
            {QStringLiteral("LOCATIONKEY"), 2},
            {QStringLiteral("PLANNERKEY"), QStringLiteral("{K}")},
            {QStringLiteral("CUSTOMERunique"), 7},
            {QStringLiteral("INVOICEnumber"), QStringLiteral("INV1")},
            {QStringLiteral("INVOICEbarcode"), QStringLiteral("12345678")}};
        auto t = table(QStringLiteral("plandb.DB"));
        QVERIFY(t->open());
        // Starts an insert and fills the five key fields, with a null for each blanked one, plus a
        // subject to tell the records apart. A failed check returns from the lambda only.
        auto insertEvent = [&](const QString &subject) {
            QVERIFY(t->insert());
            for (const auto &[name, value] : key)
                QVERIFY(t->setField(name, blanks.contains(name) ? QVariant() : value));
            QVERIFY(t->setField(QStringLiteral("SUBJECT"), subject));
        };

        insertEvent(QStringLiteral("FIRST"));
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        insertEvent(QStringLiteral("SECOND"));
        // Null key fields count as equal here, so even the all-blank case is a duplicate.
        QVERIFY(!t->post());
        QVERIFY2(t->lastError().startsWith(QStringLiteral("Key violation")),
                 qPrintable(t->lastError()));
        // The refused record stays in Insert with its values, ready for a changed key field.
        QCOMPARE(t->state(), Table::State::Insert);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM plandb")).toInt(), 1);

        // One key field made different: stored beside the first.
        const QString differing = blanks.isEmpty() ? QStringLiteral("PLANNERKEY") : blanks.first();
        // With nothing blank, {L} replaces {K}; otherwise the field's real value from the key list
        // replaces its null.
        const QVariant other = blanks.isEmpty()
                                   ? QVariant(QStringLiteral("{L}"))
                                   : std::find_if(key.begin(), key.end(), [&](auto &k) {
                                         return k.first == differing;
                                     })->second;
        QVERIFY(t->setField(differing, other));
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT count(*) FROM plandb")).toInt(), 2);

        // Edited back to the first one's key: refused, still editing.
        QVERIFY(t->locate(QStringLiteral("SUBJECT"), QStringLiteral("SECOND")));
        QVERIFY(t->edit());
        // Setting the field back, to {K} or to null, makes the two keys alike again.
        QVERIFY(t->setField(differing,
                            blanks.isEmpty() ? QVariant(QStringLiteral("{K}")) : QVariant()));
        QVERIFY(!t->post());
        QVERIFY2(t->lastError().startsWith(QStringLiteral("Key violation")),
                 qPrintable(t->lastError()));
        QCOMPARE(t->state(), Table::State::Edit);
    }

    void alphaIsCutToItsSizeMemoIsNot()
    {
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        const QString longName = QString(45, QLatin1Char('N'));
        const QString longComment = QString(300, QLatin1Char('c'));
        t->setField(QStringLiteral("BusinessName"), longName);                  // Alpha 40
        t->setField(QStringLiteral("Postcode"), QStringLiteral("AB12 3CDXYZ")); // Alpha 8
        t->setField(QStringLiteral("Comments"), longComment);                   // Memo
        QVERIFY(t->post());
        // The 45 N characters store as 40 and the postcode as its first 8, while the 300-character
        // memo is kept whole.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT BusinessName FROM customer")).toString(),
                 longName.left(40));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Postcode FROM customer")).toString(),
                 QStringLiteral("AB12 3CD"));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Comments FROM customer")).toString(),
                 longComment);

        // A character outside the basic plane that would be split at the cut is left out.
        QVERIFY(t->edit());
        // AB12 3C is 7 UTF-16 units and the emoji 2 more, so a cut at 8 would split it and the
        // whole character is dropped. SMITH plus the emoji is 7 units and is kept whole.
        t->setField(QStringLiteral("Postcode"), QStringLiteral("AB12 3C\U0001F600"));
        t->setField(QStringLiteral("Surname"), QStringLiteral("SMITH\U0001F600"));
        QVERIFY(t->post());
        QCOMPARE(t->field(QStringLiteral("Postcode")).toString(), QStringLiteral("AB12 3C"));
        QCOMPARE(t->field(QStringLiteral("Surname")).toString(), QStringLiteral("SMITH\U0001F600"));
    }

    void minimumRefusesAndKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("plandb LOCATIONKEY") << "plandb.DB"
                                            << "LOCATIONKEY" << QVariant(-1);
        QTest::newRow("settings InvoiceTerms") << "settings.DB"
                                               << "InvoiceTerms" << QVariant(-1);
        QTest::newRow("settings InvoiceTerms2") << "settings.DB"
                                                << "InvoiceTerms2" << QVariant(-5);
        QTest::newRow("custextras CostPerSession") << "custextras.db"
                                                   << "CostPerSession" << QVariant(qint64(-1));
    }
    void minimumRefusesAndKeepsTheEdit()
    {
        QFETCH(QString, file);
        QFETCH(QString, fieldName);
        QFETCH(QVariant, value);
        auto t = table(file);
        QVERIFY(t->open());

        // A new record: refused, still inserting, with the user's value.
        QVERIFY(t->insert());
        QVERIFY(t->setField(fieldName, value));
        QVERIFY(!t->post());
        QVERIFY2(t->lastError().contains(fieldName), qPrintable(t->lastError()));
        QCOMPARE(t->state(), Table::State::Insert);
        QCOMPARE(t->field(fieldName).toLongLong(), value.toLongLong());
        QVERIFY(t->isEmpty());
        // A value at or above the minimum, here 3, then posts.
        QVERIFY(t->setField(fieldName, 3));
        QVERIFY2(t->post(), qPrintable(t->lastError()));

        // An existing record: refused, still editing, nothing stored.
        QVERIFY(t->edit());
        QVERIFY(t->setField(fieldName, value));
        QVERIFY(!t->post());
        QCOMPARE(t->state(), Table::State::Edit);
        QCOMPARE(t->field(fieldName).toLongLong(), value.toLongLong());
        // Cancel drops the refused value and shows the stored 3 again.
        t->cancel();
        QCOMPARE(t->field(fieldName).toLongLong(), 3);
    }

    void postWithoutEditIsAnError()
    {
        addCustomer(QStringLiteral("A"));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        // Posting from Browse fails, and setField is refused there too, which leaves the stored
        // name.
        QVERIFY(!t->post());
        QVERIFY(t->lastError().contains(QStringLiteral("not in edit or insert mode")));
        QVERIFY(!t->setField(QStringLiteral("BusinessName"), QStringLiteral("B")));
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("A"));
    }

    void cancelRestores()
    {
        addCustomer(QStringLiteral("A"));
        addCustomer(QStringLiteral("B"));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        t->last();
        QVERIFY(t->edit());
        t->setField(QStringLiteral("BusinessName"), QStringLiteral("CHANGED"));
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("CHANGED"));
        t->cancel();
        QCOMPARE(t->state(), Table::State::Browse);
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("B"));

        QVERIFY(t->insert());
        t->setField(QStringLiteral("BusinessName"), QStringLiteral("NEW"));
        // Cancelling an insert discards the new record and puts the cursor back on B, the record
        // that was current before it.
        t->cancel();
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("B"));
        QCOMPARE(fx->scalar(QStringLiteral("SELECT COUNT(*) FROM customer")).toInt(), 2);
    }

    void postStaysOnTheStoredRecord()
    {
        for (const char *n : {"B", "D", "F"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"), QStringLiteral("idxBusinessName"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        t->setField(QStringLiteral("BusinessName"), QStringLiteral("E"));
        QVERIFY(t->post());
        // By name the rows are B, D, E, F, so the new E, key 4, sits at row 2.
        QCOMPARE(t->recNo(), 2);
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("E"));
        QCOMPARE(t->field(QStringLiteral("BusinessUnique")).toLongLong(), 4);

        // An edit that moves the record in the order follows it.
        t->first(); // B
        QVERIFY(t->edit());
        t->setField(QStringLiteral("BusinessName"), QStringLiteral("Z"));
        QVERIFY(t->post());
        // Renamed to Z, the former B moves to the end: D, E, F, Z puts it at row 3.
        QCOMPARE(t->recNo(), 3);
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("Z"));
    }

    void editingARecordDeletedMeanwhileFails()
    {
        addCustomer(QStringLiteral("A"));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QVERIFY(t->edit());
        t->setField(QStringLiteral("BusinessName"), QStringLiteral("B"));
        // The row is deleted behind the Table's back while it is editing.
        fx->exec(QStringLiteral("DELETE FROM customer"));
        QVERIFY(!t->post());
        QVERIFY(t->lastError().contains(QStringLiteral("no longer exists")));
        QCOMPARE(t->state(), Table::State::Edit);
        t->cancel();
        // Refresh rereads the store, where the table is now empty.
        QVERIFY(t->refresh());
        QVERIFY(t->isEmpty());
    }

    void fieldAtReadsAnyVisibleRowWithoutMoving()
    {
        for (const char *n : {"C", "A", "B"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"), QStringLiteral("idxBusinessName"));
        QVERIFY(t->open());
        QSignalSpy scrolled(t.get(), &Table::afterScroll);
        // By name the rows are A (key 2), B (key 3) and C (key 1), so row 2 is C and row 1 has key
        // 3, while row 3 is past the end.
        QCOMPARE(t->fieldAt(2, QStringLiteral("BusinessName")).toString(), QStringLiteral("C"));
        QCOMPARE(t->fieldAt(1, QStringLiteral("BusinessUnique")).toLongLong(), 3);
        QVERIFY(!t->fieldAt(3, QStringLiteral("BusinessName")).isValid());
        QCOMPARE(t->recNo(), 0);
        QCOMPARE(scrolled.size(), 0);

        t->last(); // C
        QVERIFY(t->edit());
        t->setField(QStringLiteral("Surname"), QStringLiteral("JONES"));
        QVERIFY(t->post());
        t->first();
        // After the edit is posted, fieldAt reads the stored surname.
        QCOMPARE(t->fieldAt(2, QStringLiteral("Surname")).toString(), QStringLiteral("JONES"));
    }

    void navigatingWhileEditingStoresFirst()
    {
        addCustomer(QStringLiteral("A"));
        addCustomer(QStringLiteral("B"));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QVERIFY(t->edit());
        t->setField(QStringLiteral("Surname"), QStringLiteral("SMITH"));
        // Moving while editing posts the edit first, so the cursor is back in Browse on row 1 and
        // the store holds the surname.
        t->next();
        QCOMPARE(t->state(), Table::State::Browse);
        QCOMPARE(t->recNo(), 1);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Surname FROM customer WHERE BusinessUnique=1"))
                     .toString(),
                 QStringLiteral("SMITH"));
    }

    void deleteMovesToTheNextRecord_data()
    {
        QTest::addColumn<int>("deleteAt");
        QTest::addColumn<QString>("thenCurrent");
        // Deleting moves to the next row by name, or to the previous one when the last row is
        // deleted.
        QTest::newRow("first") << 0 << "B";
        QTest::newRow("middle") << 1 << "C";
        QTest::newRow("last") << 2 << "B";
    }
    void deleteMovesToTheNextRecord()
    {
        QFETCH(int, deleteAt);
        QFETCH(QString, thenCurrent);
        for (const char *n : {"A", "B", "C"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"), QStringLiteral("idxBusinessName"));
        QVERIFY(t->open());
        QVERIFY(t->moveTo(deleteAt));
        QVERIFY(t->remove());
        QCOMPARE(t->recordCount(), 2);
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), thenCurrent);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT COUNT(*) FROM customer")).toInt(), 2);
    }

    void filterNarrowsNavigationAndCount()
    {
        // Each key is the row count before its insert, so the five events get {0} to {4}, and
        // three of them are at location 2.
        for (int loc : {1, 2, 2, 3, 2})
            fx->insert(QStringLiteral("plandb"),
                       {QStringLiteral("LOCATIONKEY"), QStringLiteral("PLANNERKEY")},
                       {loc, QStringLiteral("{%1}").arg(
                                 fx->scalar("SELECT COUNT(*) FROM plandb").toInt())});
        auto t = table(QStringLiteral("plandb.DB"));
        int asked = 0;
        t->setFilterProvider([&asked]() -> SqlFilter {
            ++asked;
            return {QStringLiteral("LOCATIONKEY = ?"), {2}, {}};
        });
        QVERIFY(t->open());
        QCOMPARE(t->recordCount(), 5);
        QCOMPARE(asked, 0); // not asked while filtering is off
        QVERIFY(t->setFiltered(true));
        QCOMPARE(t->recordCount(), 3);
        for (t->first(); !t->eof(); t->next())
            QCOMPARE(t->field(QStringLiteral("LOCATIONKEY")).toInt(), 2);
        QVERIFY(t->setFiltered(false));
        QCOMPARE(t->recordCount(), 5);
    }

    void failedFilterShowsNothingAndSaysWhy()
    {
        addCustomer(QStringLiteral("A"));
        auto t = table(QStringLiteral("customer.DB"));
        t->setFilterProvider([] { return SqlFilter::failed(QStringLiteral("no good")); });
        QVERIFY(t->open());
        // A failing provider makes setFiltered return false with the provider's message; the table
        // stays open but shows no rows.
        QVERIFY(!t->setFiltered(true));
        QCOMPARE(t->lastError(), QStringLiteral("no good"));
        QVERIFY(t->isEmpty());
        QVERIFY(t->isOpen());
    }

    // A post that the filter no longer lets through moves the table to
    // another record; the key of the record stored is still known.
    void postedRowIdFollowsTheRecordStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed") << QStringLiteral("AB") << true;
        QTest::newRow("filtered out") << QStringLiteral("ZED") << false;
    }
    void postedRowIdFollowsTheRecordStored()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        addCustomer(QStringLiteral("AA"));
        auto t = table(QStringLiteral("customer.DB"));
        t->setFilterProvider([] {
            return SqlFilter{QStringLiteral("BusinessName LIKE 'A%'"), {}, {}};
        });
        QVERIFY(t->open());
        QVERIFY(t->setFiltered(true));
        // Nothing has been posted yet, so no key is known.
        QCOMPARE(t->postedRowId(), qint64(-1));
        QVERIFY(t->insert());
        QVERIFY(t->setField(QStringLiteral("BusinessName"), name));
        QVERIFY(t->post());
        const qint64 stored =
            fx->scalar("SELECT BusinessUnique FROM customer WHERE BusinessName = ?", {name})
                .toLongLong();
        QCOMPARE(t->postedRowId(), stored);
        // AB passes the name filter and stays current. ZED does not, so the table shows another
        // record, yet postedRowId still gives ZED's key.
        QCOMPARE(t->field(QStringLiteral("BusinessUnique")).toLongLong() == stored, listed);
    }

    void rangeNarrowsFurther()
    {
        const QDateTime day(QDate(2024, 3, 4), QTime(10, 0));
        // Events alternate between locations 1 and 2, one day apart, so location 1 gets the events
        // on days 0, 2 and 4 from the base time.
        for (int i = 0; i < 6; ++i)
            fx->insert(QStringLiteral("plandb"),
                       {QStringLiteral("LOCATIONKEY"), QStringLiteral("PLANNERKEY"),
                        QStringLiteral("STARTTIME")},
                       {1 + i % 2, QStringLiteral("{%1}").arg(i),
                        day.addDays(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        auto t = table(QStringLiteral("plandb.DB"));
        t->setFilterProvider([] { return SqlFilter{QStringLiteral("LOCATIONKEY = ?"), {1}, {}}; });
        QVERIFY(t->open());
        QVERIFY(t->setFiltered(true));
        QCOMPARE(t->recordCount(), 3);
        // The range narrows within the filter, and both conditions apply together.
        QVERIFY(t->setRange({QStringLiteral("STARTTIME >= ? AND STARTTIME < ?"),
                             {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-08")},
                             {}}));
        // Only day 2 falls in the range: day 0 is before its start, and day 4 at 10:00 sorts after
        // the bare end date when compared as text.
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->field(QStringLiteral("STARTTIME")).toDateTime(), day.addDays(2));
        // Clearing the range keeps the filter, so three rows return.
        QVERIFY(t->clearRange());
        QCOMPARE(t->recordCount(), 3);
    }

    void locateFindsTheFirstVisibleMatch()
    {
        for (const char *n : {"A", "B", "C", "B"})
            addCustomer(QString::fromLatin1(n));
        auto t = table(QStringLiteral("customer.DB"));
        QVERIFY(t->open());
        QVERIFY(t->locate(QStringLiteral("BusinessName"), QStringLiteral("B")));
        // The first match in visible order wins: row 1 rather than the second B on row 3.
        QCOMPARE(t->recNo(), 1);
        // Matching is case-sensitive, and a miss leaves the cursor where it was.
        QVERIFY(!t->locate(QStringLiteral("BusinessName"), QStringLiteral("b")));
        QCOMPARE(t->recNo(), 1);
        // The first visible row with a key above 2 is key 3, C.
        QVERIFY(t->locateWhere({QStringLiteral("BusinessUnique > ?"), {2}, {}}));
        QCOMPARE(t->field(QStringLiteral("BusinessName")).toString(), QStringLiteral("C"));
    }

    void storedForms_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("readBack");
        QTest::newRow("Date") << "InvDate" << QVariant(QDate(2024, 2, 29)) << QVariant("2024-02-29")
                              << QVariant(QDate(2024, 2, 29));
        QTest::newRow("Money count") << "InvCostTotal" << QVariant(qint64(1234567))
                                     << QVariant(1234567) << QVariant(qint64(1234567));
        QTest::newRow("Money value") << "InvCostTotal" << QVariant::fromValue(Money::fromCount(-50))
                                     << QVariant(-50) << QVariant(qint64(-50));
        // A double is taken as whole money units, so 12.5 stores as 12.5 × 10000 = 125000; an
        // integer or a Money value is stored as its count.
        QTest::newRow("Money units")
            << "InvCostTotal" << QVariant(12.5) << QVariant(125000) << QVariant(qint64(125000));
        // A logical stores as 1 and reads back as a bool; numeric text stores as a number.
        QTest::newRow("Logical") << "InvPaidYN" << QVariant(true) << QVariant(1) << QVariant(true);
        QTest::newRow("Long integer text")
            << "InvNumberSessions" << QVariant("42") << QVariant(42) << QVariant(qint64(42));
    }
    void storedForms()
    {
        QFETCH(QString, fieldName);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, readBack);
        auto t = table(QStringLiteral("invoices.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        QVERIFY2(t->setField(fieldName, value), qPrintable(t->lastError()));
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        const QVariant raw =
            fx->scalar(QStringLiteral("SELECT \"%1\" FROM invoices").arg(fieldName));
        // Comparing the raw value as text ignores which variant type the store returns.
        QCOMPARE(raw.toString(), stored.toString());
        QCOMPARE(t->field(fieldName), readBack);
    }

    // The palette's system colours are stored as 0x80000000 plus their index,
    // negative as a 32-bit number: the staging table takes them as the events
    // table does.
    void systemColoursAreStored_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("staged event") << "tempdb.DB";
        QTest::newRow("event") << "plandb.DB";
    }
    void systemColoursAreStored()
    {
        QFETCH(QString, file);
        // The qint32 cast makes the value negative before it widens to 64 bits, and it must read
        // back unchanged from either table.
        const qint64 btnFace = qint32(0x8000000F);
        auto t = table(file);
        QVERIFY(t->open());
        QVERIFY(t->insert());
        QVERIFY(t->setField(QStringLiteral("COLOR"), btnFace));
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        QCOMPARE(t->field(QStringLiteral("COLOR")).toLongLong(), btnFace);
    }

    void timesAndStampsAreStoredInTheirTextAndCountForms()
    {
        auto t = table(QStringLiteral("tempdb.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        t->setField(QStringLiteral("EVENTdate"), QDate(2024, 12, 31));
        t->setField(QStringLiteral("STARTTIME"), QTime(9, 30));
        QVERIFY(t->post());
        // On the staging table a time stores as milliseconds since midnight: 9:30 is 9.5 × 3600 ×
        // 1000 = 34200000.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT STARTTIME FROM tempdb")).toLongLong(),
                 qint64(9.5 * 3600 * 1000));
        QCOMPARE(t->field(QStringLiteral("STARTTIME")).toTime(), QTime(9, 30));

        auto p = table(QStringLiteral("plandb.DB"));
        QVERIFY(p->open());
        QVERIFY(p->insert());
        p->setField(QStringLiteral("PLANNERKEY"), QStringLiteral("{X}"));
        p->setField(QStringLiteral("STARTTIME"), QDateTime(QDate(2024, 1, 2), QTime(8, 7, 6)));
        QVERIFY(p->post());
        // On the events table a date and time store as text in yyyy-MM-dd HH:mm:ss form.
        QCOMPARE(fx->scalar(QStringLiteral("SELECT STARTTIME FROM plandb")).toString(),
                 QStringLiteral("2024-01-02 08:07:06"));
        QCOMPARE(p->field(QStringLiteral("STARTTIME")).toDateTime(),
                 QDateTime(QDate(2024, 1, 2), QTime(8, 7, 6)));
    }

    void aValueOfTheWrongKindIsRefusedWhenSet()
    {
        auto t = table(QStringLiteral("invoices.DB"));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        // Text that is not a number is refused at setField, before any post, with the field named
        // in the error.
        QVERIFY(!t->setField(QStringLiteral("InvNumberSessions"), QStringLiteral("twelve")));
        QVERIFY(t->lastError().contains(QStringLiteral("InvNumberSessions")));
        QVERIFY(!t->setField(QStringLiteral("InvDate"), QStringLiteral("31/31/2024")));
        // The expected warning must appear or the test fails; it also keeps the warning out of the
        // log.
        QTest::ignoreMessage(QtWarningMsg, R"(Table invoices.DB has no field "NoSuchField")");
        QVERIFY(!t->setField(QStringLiteral("NoSuchField"), 1));
    }

    void signalsFollowTheCurrentRecord()
    {
        addCustomer(QStringLiteral("A"));
        addCustomer(QStringLiteral("B"));
        auto t = table(QStringLiteral("customer.DB"));
        // Spies attached before open also count the move that opening makes: open and the first
        // next announce two moves, and the second next announces none.
        QSignalSpy scrolled(t.get(), &Table::afterScroll);
        QSignalSpy changedField(t.get(), &Table::fieldChanged);
        QVERIFY(t->open());
        t->next();
        t->next(); // already at the end: no move
        QCOMPARE(scrolled.size(), 2);
        t->edit();
        t->setField(QStringLiteral("Email"), QStringLiteral("a@b.c"));
        // Setting a field announces the field's name as the first argument.
        QCOMPARE(changedField.size(), 1);
        QCOMPARE(changedField.first().first().toString(), QStringLiteral("Email"));
    }
};

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
