/*
 * Tests DataModule, which opens the quillory.db SQLite file in a data directory and owns the named
 * Table objects that the windows open. The data directory comes from a "Quillory" alias when one
 * is configured, and otherwise from data below the current directory. Detail tables follow their
 * master through filters: planner events by location key, booking defaults and extra addresses by
 * the current customer, late charges by the current invoice. The invoices use a filter provider
 * set from outside. A key source that yields no integer empties the detail and leaves an error,
 * and unknown field names warn.
 */
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "datamoduletest.h"
#include "dbprep/engineconfig.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class TestDataModule : public DataModuleTest
{
    Q_OBJECT

private:
    // Collects one field over all rows in the table's order. It moves the cursor and leaves it
    // past the last row.
    QStringList values(Table *t, const QString &fieldName)
    {
        QStringList out;
        for (t->first(); !t->eof(); t->next())
            out << t->field(fieldName).toString();
        return out;
    }
    // ZED is inserted before ALPHA, so key order and business-name order differ, which the
    // customer tests rely on.
    void addCustomers()
    {
        for (const char *n : {"ZED", "ALPHA"})
            fx->insert("customer", {"BusinessName"}, {QString::fromLatin1(n)});
        // Customer 1 (ZED): two booking defaults, one extra address; 2 (ALPHA): one and two.
        for (auto [key, subject] : {std::pair{1, "Z1"}, {1, "Z2"}, {2, "A1"}})
            fx->insert("custextras", {"BusinessUnique", "Subject"}, {key, subject});
        // Emails are inserted out of customer order, so a filtered list shows that rows are picked
        // by key, not by position.
        for (auto [key, email] : {std::pair{2, "a1@x.test"}, {1, "z1@x.test"}, {2, "a2@x.test"}})
            fx->insert("emailextras", {"BusinessUnique", "Email"}, {key, email});
    }

private slots:
    void opensQuilloryDbWithAWriteAheadLog()
    {
        QCOMPARE(data->dataDirectory(), fx->path());
        QSqlQuery q(data->database());
        QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(QFile::exists(QDir(fx->path()).filePath("quillory.db")));
    }

    // With a fresh configuration home there is no alias yet, so the module falls back to data
    // under the current directory. Then an alias is written and takes precedence.
    void dataDirectoryFollowsTheAliasElseDataBelowTheStartDirectory()
    {
        QTemporaryDir start;
        QTemporaryDir config;
        QVERIFY(QDir(start.path()).mkdir("data"));
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString before = QDir::currentPath();
        // The current directory is switched to start; it and the environment are restored at the
        // end.
        QDir::setCurrent(start.path());
        {
            // Each DataModule lives in its own block, so it is destroyed before the next step.
            DataModule other;
            // Canonical paths are compared because the temporary directory may be reached through
            // a symbolic link.
            QCOMPARE(QDir(other.dataDirectory()).canonicalPath(),
                     QDir(start.filePath("data")).canonicalPath());
            QVERIFY(other.isConnected());
        }
        // The fallback module created quillory.db in the data directory.
        QVERIFY(QFile::exists(start.filePath("data/quillory.db")));

        // An alias "Quillory" names the fixture's directory instead.
        std::string error;
        QVERIFY(EngineConfig::writeAlias(EngineConfig::defaultFile(), "Quillory", "QSQLITE",
                                         EngineConfig::programParameters(fx->path().toStdString()),
                                         &error));
        {
            DataModule other;
            // The alias's path comes back cleaned, and the settings table opens from it.
            QCOMPARE(other.dataDirectory(), QDir::cleanPath(fx->path()));
            QVERIFY(other.settings()->open());
        }
        QDir::setCurrent(before);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void aMissingDataDirectoryIsReported()
    {
        // A directory that does not exist leaves the module unconnected, names the path in
        // lastError, and no table can open.
        DataModule other(QDir(fx->path()).filePath("nowhere"));
        QVERIFY(!other.isConnected());
        QVERIFY(other.lastError().contains("nowhere"));
        QVERIFY(!other.customers()->open());
    }

    // Each row names a Table child of the module, its definition's file name and its expected
    // indexName(), empty for tables that have none.
    void tableObjects_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("index");
        QTest::newRow("TableCustomer") << "TableCustomer"
                                       << "customer.DB"
                                       << "idxBusinessName";
        QTest::newRow("TableInvoices") << "TableInvoices"
                                       << "invoices.DB"
                                       << "idxNumberDesc";
        QTest::newRow("TableSettings") << "TableSettings"
                                       << "settings.DB"
                                       << "";
        QTest::newRow("PlannerTable") << "PlannerTable"
                                      << "plandb.DB"
                                      << "";
        QTest::newRow("TableTemp") << "TableTemp"
                                   << "tempdb.DB"
                                   << "";
        QTest::newRow("TableLocation") << "TableLocation"
                                       << "location.DB"
                                       << "idxLoc-Custnum-name";
        QTest::newRow("TableCustExtras") << "TableCustExtras"
                                         << "custextras.DB"
                                         << "idxBusinessUnique";
        QTest::newRow("TableResource") << "TableResource"
                                       << "resource.db"
                                       << "";
        QTest::newRow("TableEmailExtras") << "TableEmailExtras"
                                          << "emailextras.DB"
                                          << "";
        QTest::newRow("TableInvoiceCharges") << "TableInvoiceCharges"
                                             << "invoicecharges.DB"
                                             << "idxdateplusnumber";
    }
    void tableObjects()
    {
        QFETCH(QString, object);
        QFETCH(QString, file);
        QFETCH(QString, index);
        auto *t = data->findChild<Table *>(object);
        QVERIFY(t);
        QCOMPARE(t->definition().fileName, file);
        QCOMPARE(t->indexName(), index);
        QVERIFY(!t->isOpen()); // the windows open them
        QVERIFY2(t->open(), qPrintable(t->lastError()));
        // A freshly opened table starts unfiltered.
        QVERIFY(!t->filtered());
    }

    void plannerSeesOnlyTheCurrentLocation()
    {
        // Six planner rows with locations 1, 2, 2, 3, 2 and 9999. Each PLANNERKEY is built from
        // the row count before its insert, giving {0} to {5}, one per row.
        for (int loc : {1, 2, 2, 3, 2, 9999})
            fx->insert("plandb", {"LOCATIONKEY", "PLANNERKEY"},
                       {loc, QStringLiteral("{%1}").arg(
                                 fx->scalar("SELECT COUNT(*) FROM plandb").toInt())});
        // The module reads the location from this session state, which stays in scope for the
        // whole test.
        SessionState flags;
        flags.setLocationKey("2");
        data->setSessionState(&flags);
        Table *t = data->events();
        QVERIFY(t->open());
        QCOMPARE(t->recordCount(), 6);
        QVERIFY(t->setFiltered(true));
        QCOMPARE(t->recordCount(), 3);
        QCOMPARE(values(t, "LOCATIONKEY"), QStringList({"2", "2", "2"}));

        // A new location follows while the filter is on.
        flags.setLocationKey("3");
        // Changing the session state's location refilters at once, with no refilter call: only the
        // row with location 3 is left.
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->field("LOCATIONKEY").toInt(), 3);
    }

    void aLocationThatIsNoIntegerShowsNothing()
    {
        fx->insert("plandb", {"LOCATIONKEY", "PLANNERKEY"}, {1, "{A}"});
        QString elocation = "1";
        // The lambda captures elocation by reference, so each refilter reads its latest value.
        data->setLocationSource([&elocation] { return elocation; });
        Table *t = data->events();
        QVERIFY(t->open());
        QVERIFY(t->setFiltered(true));
        QCOMPARE(t->recordCount(), 1);
        elocation = "abc";
        // A location that is no integer fails the refilter with a message quoting the value. The
        // table shows no rows until a valid value is set and refiltered.
        QVERIFY(!t->refilter());
        QCOMPARE(t->lastError(), QStringLiteral("'abc' is not a valid integer value"));
        QCOMPARE(t->recordCount(), 0);
        QVERIFY(!t->field("PLANNERKEY").isValid());
        elocation = "1";
        QVERIFY(t->refilter());
        QCOMPARE(t->recordCount(), 1);
    }

    void movingTheCustomerChangesItsDefaultsAndAddresses()
    {
        addCustomers();
        QVERIFY(data->customers()->open());
        QVERIFY(data->bookingDefaults()->open());
        QVERIFY(data->extraEmails()->open());
        // Both detail tables follow the customer cursor once their filters are on.
        QVERIFY(data->bookingDefaults()->setFiltered(true));
        QVERIFY(data->extraEmails()->setFiltered(true));

        data->customers()->first(); // ALPHA (business-name order), key 2
        QCOMPARE(data->customers()->field("BusinessUnique").toInt(), 2);
        QCOMPARE(values(data->bookingDefaults(), "Subject"), QStringList({"A1"}));
        QCOMPARE(values(data->extraEmails(), "Email"), QStringList({"a1@x.test", "a2@x.test"}));

        data->customers()->next(); // ZED, key 1
        QCOMPARE(values(data->bookingDefaults(), "Subject"), QStringList({"Z1", "Z2"}));
        QCOMPARE(data->extraEmails()->recordCount(), 1);
        QCOMPARE(data->extraEmails()->field("Email").toString(), QStringLiteral("z1@x.test"));

        // A new customer has none yet.
        QVERIFY(data->customers()->insert());
        QVERIFY(data->bookingDefaults()->isEmpty());
        QVERIFY(data->extraEmails()->isEmpty());
        data->customers()->cancel();
        QCOMPARE(data->bookingDefaults()->recordCount(), 2);

        // With the filter off every record shows.
        QVERIFY(data->bookingDefaults()->setFiltered(false));
        // Unfiltered, all three booking defaults of both customers show.
        QCOMPARE(data->bookingDefaults()->recordCount(), 3);
    }

    void aCustomerKeySourceThatIsNoIntegerShowsNothing()
    {
        addCustomers();
        QString custnumb = "2";
        // The customer key is read from this lambda instead of from the customers table.
        data->setCustomerKeySource([&custnumb] { return custnumb; });
        QVERIFY(data->bookingDefaults()->open());
        QVERIFY(data->bookingDefaults()->setFiltered(true));
        QCOMPARE(data->bookingDefaults()->recordCount(), 1);
        custnumb = "";
        // refreshCustomerFilters reads the source again. The empty string fails integer
        // conversion, so the detail empties and lastError quotes the value.
        data->refreshCustomerFilters();
        QVERIFY(data->bookingDefaults()->isEmpty());
        QCOMPARE(data->bookingDefaults()->lastError(),
                 QStringLiteral("'' is not a valid integer value"));
    }

    void movingTheInvoiceChangesItsCharges()
    {
        for (auto [number, barcode] : {std::pair{"1", "11111111"}, {"2", "22222222"}})
            fx->insert("invoices", {"InvNumber", "InvBarCode"}, {number, barcode});
        // Each charge's InvNumber is the first digit of its barcode, so invoice 1 owns the March 1
        // and 2 charges and invoice 2 the March 5 one. The dates are inserted out of order.
        for (auto [date, barcode] : {std::pair{"2024-03-02", "11111111"},
                                     {"2024-03-01", "11111111"},
                                     {"2024-03-05", "22222222"}})
            fx->insert("invoicecharges", {"ChargesDate", "InvBarCode", "InvNumber"},
                       {QString::fromLatin1(date), QString::fromLatin1(barcode),
                        QString::fromLatin1(barcode).left(1)});
        Table *charges = data->lateCharges();
        QVERIFY(charges->open());
        QVERIFY(charges->setFiltered(true));
        QVERIFY(charges->isEmpty()); // no invoice is current

        QVERIFY(data->invoices()->open()); // idxNumberDesc: "2" first
        // Invoice 2 comes first in descending number order and has one charge.
        QCOMPARE(values(charges, "ChargesDate"), QStringList({"2024-03-05"}));
        data->invoices()->next();
        // Invoice 1's two charges come back in date order, although they were inserted the other
        // way round.
        QCOMPARE(values(charges, "ChargesDate"), QStringList({"2024-03-01", "2024-03-02"}));

        data->invoices()->close();
        // Closing the master leaves no current invoice, so the charges are empty again.
        QVERIFY(charges->isEmpty());
    }

    void invoiceFilterIsSetByItsWindow()
    {
        for (auto [number, paid] : {std::pair{"1", 0}, {"2", 1}, {"3", 0}})
            fx->insert("invoices", {"InvNumber", "InvPaidYN"}, {number, paid});
        // The provider's SQL condition keeps only unpaid invoices: paid invoice 2 drops out, and
        // idxNumberDesc puts 3 before 1.
        data->invoices()->setFilterProvider([] {
            return SqlFilter{QStringLiteral("InvPaidYN = 0"), {}, {}};
        });
        QVERIFY(data->invoices()->open());
        QVERIFY(data->invoices()->setFiltered(true));
        QCOMPARE(values(data->invoices(), "InvNumber"), QStringList({"3", "1"}));
    }

    // A misspelt field name is a mistake in the calling code: it warns (and
    // the tests fail on such warnings) instead of reading as a blank field.
    void unknownFieldNamesWarn_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("warning");
        QTest::newRow("table field") << "field"
                                     << R"(Table customer.DB has no field "BusinesName")";
        QTest::newRow("table row") << "fieldAt"
                                   << R"(Table customer.DB has no field "BusinesName")";
        QTest::newRow("table setField") << "setField"
                                        << R"(Table customer.DB has no field "BusinesName")";
        QTest::newRow("query field") << "query"
                                     << R"(Query QueryInvoice1 has no column "BusinesName")";
    }
    void unknownFieldNamesWarn()
    {
        QFETCH(QString, reader);
        QFETCH(QString, warning);
        addCustomers();
        // This planner row gives the uninvoiced-events query a row to read in the query case.
        fx->insert("plandb", {"PLANNERKEY", "INVOICEbarcode"}, {"K", "12345678"});
        Table *customers = data->customers();
        QVERIFY(customers->open());
        // The warning must appear exactly as given; a different or missing one fails the row.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        if (reader == "field") {
            QVERIFY(customers->field("BusinesName").isNull());
        } else if (reader == "fieldAt") {
            QVERIFY(customers->fieldAt(1, "BusinesName").isNull());
        } else if (reader == "setField") {
            QVERIFY(customers->edit());
            // setField also refuses: it returns false and sets lastError, and cancel drops the
            // edit.
            QVERIFY(!customers->setField("BusinesName", "X"));
            QCOMPARE(customers->lastError(),
                     QStringLiteral("Field BusinesName not found in table customer.DB."));
            customers->cancel();
        } else {
            QVERIFY(data->uninvoicedEvents()->open());
            QVERIFY(data->uninvoicedEvents()->field("BusinesName").isNull());
        }
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
