/*
 * Exercises the named queries of a DataModule against a store filled through the insert helpers
 * below. localSqlToSqlite is checked on its own for how it rewrites query text for SQLite: table
 * files, logical literals and text ordering. The other tests seed customers, events and invoices,
 * set parameters on a NamedQuery, open it and walk its rows with first(), next() and eof(). They
 * check which rows pass, their order, the column names and the Qt type each column reads back as.
 * Parameters must be set before open(), since a missing one makes open() fail.
 */
#include "data/datamodule.h"
#include "datamoduletest.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <memory>

class TestNamedQuery : public DataModuleTest
{
    Q_OBJECT

private:
    // Columns and values pair up by position; BusinessUnique is the customer number that the
    // events' CUSTOMERunique and the invoices' InvCustomerUnique use in these tests.
    void addCustomer(int key, const QString &name, const QString &email)
    {
        fx->insert(QStringLiteral("customer"),
                   {QStringLiteral("BusinessUnique"), QStringLiteral("BusinessName"),
                    QStringLiteral("Email")},
                   {key, name, email});
    }
    // One event; invoiced is 1, 0 or a null QVariant (never set).
    void addEvent(int location, const QString &key, int customer, const QString &barcode,
                  const QString &start, const QString &venue, const QVariant &invoiced,
                  const QString &invoiceNumber = {})
    {
        // ENDTIME is the start's first 11 characters plus 23:00:00, so "2024-05-03 10:00:00" ends
        // at "2024-05-03 23:00:00". An empty invoiceNumber is stored as null, and every event
        // costs 250000 per session, which bookingHistory reads back as qint64.
        fx->insert(QStringLiteral("plandb"),
                   {QStringLiteral("LOCATIONKEY"), QStringLiteral("PLANNERKEY"),
                    QStringLiteral("CUSTOMERunique"), QStringLiteral("INVOICEbarcode"),
                    QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"), QStringLiteral("VENUE"),
                    QStringLiteral("INVOICERAISED"), QStringLiteral("INVOICEnumber"),
                    QStringLiteral("COSTperSESSION")},
                   {location, key, customer, barcode, start,
                    start.left(11) + QStringLiteral("23:00:00"), venue, invoiced,
                    invoiceNumber.isEmpty() ? QVariant() : QVariant(invoiceNumber), 250000});
    }
    void addInvoice(const QString &number, const QString &barcode, int customer)
    {
        // Every invoice is dated 2024-05-01 with total 1234500; invoiceDetails reads these back as
        // a QDate and a qint64.
        fx->insert(QStringLiteral("invoices"),
                   {QStringLiteral("InvNumber"), QStringLiteral("InvBarCode"),
                    QStringLiteral("InvCustomerUnique"), QStringLiteral("InvDate"),
                    QStringLiteral("InvCostTotal")},
                   {number, barcode, customer, QStringLiteral("2024-05-01"), 1234500});
    }
    // Walks the query from its first row until eof() and collects one column as text, leaving the
    // query where eof() stopped it.
    QStringList column(NamedQuery *q, const QString &name)
    {
        QStringList values;
        for (q->first(); !q->eof(); q->next())
            values << q->field(name).toString();
        return values;
    }

private slots:
    void localSqlToSqlite_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("sqlite");
        // Known table files lose .db and go lower case whatever their spelling; a file the
        // translation does not know keeps its name.
        QTest::newRow("file names without case")
            << "select * from plandb.db p, Customer.DB c, RESOURCE.db r"
            << "select * from plandb p, customer c, resource r";
        QTest::newRow("unknown file left alone") << "select * from other.db o"
                                                 << "select * from other.db o";
        // Bare true and false, in any case, become 1 and 0, but text inside single or double
        // quotes and :named parameters keep these words as written.
        QTest::newRow("true and false") << "where (p.invoiceraised=false) or (x=TRUE)"
                                        << "where (p.invoiceraised=0) or (x=1)";
        QTest::newRow("literals untouched") << "where a='true' and b='plandb.db' and c=\"false\""
                                            << "where a='true' and b='plandb.db' and c=\"false\"";
        QTest::newRow("parameters stay named") << "where p.invoicebarcode=:bc and x=:true"
                                               << "where p.invoicebarcode=:bc and x=:true";
        // In ORDER BY, text columns gain COLLATE NOCASE placed before DESC, so ordering ignores
        // case; p.starttime gets nothing added.
        QTest::newRow("text order without case")
            << "SELECT * FROM plandb.db p\norder by p.invoicenumber DESC, p.starttime"
            << "SELECT * FROM plandb p\norder by p.invoicenumber COLLATE NOCASE DESC, p.starttime";
        QTest::newRow("joined order")
            << "SELECT i.* FROM invoices.db i, customer.db c order by i.invnumber DESC, "
               "c.businessname"
            << "SELECT i.* FROM invoices i, customer c order by i.invnumber COLLATE NOCASE DESC, "
               "c.businessname COLLATE NOCASE";
    }
    void localSqlToSqlite()
    {
        QFETCH(QString, local);
        QFETCH(QString, sqlite);
        QCOMPARE(::localSqlToSqlite(local), sqlite);
    }

    void everyQueryRunsOnTheStore_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n :
             {"QueryInvoice1", "QueryInvoice2", "QueryInvoice3", "QueryInvoice4", "QueryInvoice5",
              "QueryInvoice6", "QueryBookHistory", "QueryAppointment", "QueryPrinting"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void everyQueryRunsOnTheStore()
    {
        QFETCH(QString, name);
        // Each query is a child of the module found by its object name, and its lines must equal
        // what DataModule::queryText gives for that name.
        auto *q = data->findChild<NamedQuery *>(name);
        QVERIFY(q);
        QCOMPARE(q->sqlLines(), DataModule::queryText(name));
        // Every parameter gets "1" so each query binds and runs; with no rows seeded it must still
        // open and be empty.
        for (const QString &p : q->paramNames())
            q->setParam(p, QStringLiteral("1"));
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        QVERIFY(q->isOpen());
        QVERIFY(q->isEmpty());
    }

    void notInvoicedEventsInTimeOrder()
    {
        // Invoiced C is dropped, while D from location 2 stays, so the rows are not limited to one
        // location and sort by start time: B, then D, then A.
        addEvent(1, "{A}", 1, "11111111", "2024-05-03 10:00:00", "V", 0);
        addEvent(1, "{B}", 1, "22222222", "2024-05-01 10:00:00", "V", 0);
        addEvent(1, "{C}", 1, "33333333", "2024-05-02 10:00:00", "V", 1);
        addEvent(2, "{D}", 1, "44444444", "2024-05-02 09:00:00", "V", 0);
        QVERIFY(data->uninvoicedEvents()->open());
        QCOMPARE(column(data->uninvoicedEvents(), "invoicebarcode"),
                 QStringList({"22222222", "44444444", "11111111"}));
        // Field names keep the spelling the query text gives, including SUBJECT and
        // GroupEventFlag, which no insert here sets.
        QCOMPARE(data->uninvoicedEvents()->fieldNames(),
                 QStringList({"INVOICEbarcode", "STARTTIME", "ENDTIME", "SUBJECT", "INVOICERAISED",
                              "GroupEventFlag"}));
        data->uninvoicedEvents()->first();
        QCOMPARE(data->uninvoicedEvents()->field("STARTTIME"),
                 QVariant(QDateTime(QDate(2024, 5, 1), QTime(10, 0))));
        // Lookup by name ignores case, and INVOICERAISED, stored as 0, reads back as a bool.
        QCOMPARE(data->uninvoicedEvents()->field("InvoiceRaised"), QVariant(false));
    }

    void parametersAreBoundNotPasted()
    {
        addCustomer(1, "ACME", "a@acme.test");
        addEvent(1, "{A}", 1, "11111111", "2024-05-01 10:00:00", "HALL", 0);
        addEvent(1, "{B}", 1, "11111111", "2024-05-02 10:00:00", "HALL", 0);
        addEvent(1, "{C}", 1, "22222222", "2024-05-03 10:00:00", "HALL", 0);
        NamedQuery *q = data->eventGroup();
        // Only events with barcode 11111111 match, the later start first, and the customer's
        // BusinessName and the cost per session are read from the same query.
        q->setParam("bc", "11111111");
        QVERIFY(q->open());
        QCOMPARE(column(q, "plannerkey"), QStringList({"{B}", "{A}"})); // newest first
        QCOMPARE(q->field("BusinessName").toString(), QStringLiteral("ACME"));
        QCOMPARE(q->field("costpersession").toLongLong(), 250000);

        // The quoted OR clause is bound as one plain value, so it matches no barcode and the query
        // opens empty; param() finds it under a differently cased name and gives the text back
        // unchanged.
        q->setParam("bc", "x' OR '1'='1");
        QVERIFY(q->open());
        QVERIFY(q->isEmpty());
        QCOMPARE(q->param("BC").toString(), QStringLiteral("x' OR '1'='1"));
    }

    void invoiceWithSettingsKeepsEveryColumnTyped()
    {
        addCustomer(7, "ACME", "cust@acme.test");
        // StartTime is 9 × 3600 × 1000 = 32400000 milliseconds, which the query gives back as
        // QTime(9, 0) under StartTime_1.
        fx->insert("settings", {"CompanyName", "Email", "StartTime"},
                   {"MY BUSINESS", "me@business.test", 9 * 3600 * 1000});
        addEvent(1, "{A}", 7, "11111111", "2024-05-01 10:00:00", "HALL", 1, "101");
        addInvoice("101", "11111111", 7);
        addInvoice("102", "99999999", 7);
        NamedQuery *q = data->invoiceDetails();
        // jk selects invoice 101, so 102 with its other barcode stays out and a single row
        // remains.
        q->setParam("jk", "101");
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->field("InvNumber").toString(), QStringLiteral("101"));
        QCOMPARE(q->field("InvDate"), QVariant(QDate(2024, 5, 1)));
        QCOMPARE(q->field("InvCostTotal"), QVariant(qint64(1234500)));
        QCOMPARE(q->field("starttime"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(10, 0))));
        QCOMPARE(q->field("CompanyName").toString(), QStringLiteral("MY BUSINESS"));
        // The customer's and the settings' columns of the same name both stay reachable.
        QCOMPARE(q->field("email").toString(), QStringLiteral("cust@acme.test"));
        // The later column of a repeated name is reached with the suffix _1, while the bare name
        // keeps the first: the customer's Email and the event's STARTTIME.
        QCOMPARE(q->field("Email_1").toString(), QStringLiteral("me@business.test"));
        QCOMPARE(q->field("StartTime_1"), QVariant(QTime(9, 0)));
        QCOMPARE(q->field("PerHourYN"), QVariant(true)); // settings default, a Logical
    }

    void eventLinesOfOneBarcode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("QueryInvoice4") << "QueryInvoice4";
        QTest::newRow("QueryInvoice6") << "QueryInvoice6";
    }
    void eventLinesOfOneBarcode()
    {
        QFETCH(QString, name);
        // Both queries must return only the 11111111 lines by start time: B at PARK on 05-01
        // before A at HALL on 05-03; C has another barcode.
        addEvent(1, "{A}", 1, "11111111", "2024-05-03 10:00:00", "HALL", 1);
        addEvent(1, "{B}", 1, "11111111", "2024-05-01 10:00:00", "PARK", 1);
        addEvent(1, "{C}", 1, "22222222", "2024-05-02 10:00:00", "HALL", 1);
        auto *q = data->findChild<NamedQuery *>(name);
        q->setParam("bc", "11111111");
        QVERIFY(q->open());
        QCOMPARE(column(q, "venue"), QStringList({"PARK", "HALL"}));
    }

    void invoiceListGivesOneRowPerInvoiceAndDistinctVenue()
    {
        addCustomer(1, "ONE VENUE", "");
        addCustomer(2, "TWO VENUES", "");
        // Customer 1 gets four events, all at HALL under 11111111; customer 2 gets three, at HALL,
        // PARK and PARK.
        for (int i = 0; i < 4; ++i)
            addEvent(1, QStringLiteral("{1-%1}").arg(i), 1, "11111111",
                     QStringLiteral("2024-05-0%1 10:00:00").arg(i + 1), "HALL", 1);
        addEvent(1, "{2-a}", 2, "22222222", "2024-05-01 10:00:00", "HALL", 1);
        addEvent(1, "{2-b}", 2, "22222222", "2024-05-02 10:00:00", "PARK", 1);
        addEvent(1, "{2-c}", 2, "22222222", "2024-05-03 10:00:00", "PARK", 1);
        addInvoice("9", "11111111", 1);
        addInvoice("10", "22222222", 2);
        // Invoice 11's barcode has no events, yet it lists once for customer 1's single venue; in
        // the next test invoice 3, whose customer has no events, does not list at all.
        addInvoice("11", "33333333", 1);
        NamedQuery *q = data->invoiceList();
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        // Text order, highest first: "9" above "11" above "10".
        QCOMPARE(column(q, "InvNumber"), QStringList({"9", "11", "10", "10"}));
        QStringList venuesOf10;
        for (q->first(); !q->eof(); q->next())
            if (q->field("InvNumber").toString() == QStringLiteral("10"))
                venuesOf10 << q->field("venue").toString();
        venuesOf10.sort();
        QCOMPARE(venuesOf10, QStringList({"HALL", "PARK"}));
        // locate() moves to a row whose BusinessUnique is 2, and field() then reads that row.
        QVERIFY(q->locate("BusinessUnique", 2));
        QCOMPARE(q->field("businessname").toString(), QStringLiteral("TWO VENUES"));
    }

    void invoiceListStoreFormGivesTheQueryRows()
    {
        addCustomer(1, "ONE", "");
        addCustomer(2, "TWO", "");
        addCustomer(3, "NO EVENTS", "");
        int k = 0;
        // Customers 1 and 2 have events under one barcode, two of them with a blank venue, and
        // customer 4 has an event but no invoice; customer 3's invoice has no events.
        for (auto [customer, venue] : {std::pair{1, "HALL"},
                                       {1, "HALL"},
                                       {1, "PARK"},
                                       {2, "PARK"},
                                       {2, ""},
                                       {2, ""},
                                       {4, "ELSEWHERE"}})
            addEvent(1, QStringLiteral("{%1}").arg(k++), customer, "11111111",
                     "2024-05-01 10:00:00", venue, 1);
        addInvoice("7", "11111111", 1);
        addInvoice("12", "22222222", 2);
        addInvoice("3", "33333333", 3);
        addInvoice("8", "44444444", 1);

        // A query built from the same lines, outside the module, runs their plain translation;
        // invoiceList must run a different SQLite text yet give the same columns, order of invoice
        // numbers and set of rows.
        NamedQuery original("original");
        original.setConnectionName(data->connectionName());
        original.setSqlLines(data->invoiceList()->sqlLines());
        QVERIFY(original.sqliteSql() != data->invoiceList()->sqliteSql());
        QVERIFY2(original.open(), qPrintable(original.lastError()));
        QVERIFY2(data->invoiceList()->open(), qPrintable(data->invoiceList()->lastError()));
        QCOMPARE(data->invoiceList()->fieldNames(), original.fieldNames());
        // Joins every column of a row with | so whole rows can be compared; both lists are sorted
        // because rows sharing an InvNumber need not come in the same order.
        auto rows = [](NamedQuery &q) {
            QStringList out;
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (const QString &c : q.fieldNames())
                    cells << q.field(c).toString();
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        };
        QCOMPARE(column(data->invoiceList(), "InvNumber"), column(&original, "InvNumber"));
        QStringList mine = rows(*data->invoiceList()), theirs = rows(original);
        mine.sort();
        theirs.sort();
        QCOMPARE(mine, theirs);
        QCOMPARE(mine.size(), 6); // 8: HALL, PARK; 7: HALL, PARK; 12: PARK, blank

        // A replaced text runs as written.
        data->invoiceList()->setSqlLines({"SELECT i.InvNumber FROM invoices.db i"});
        // After setSqlLines, sqliteSql() is just the translation of the new lines, with
        // invoices.db becoming invoices.
        QCOMPARE(data->invoiceList()->sqliteSql(),
                 QStringLiteral("SELECT i.InvNumber FROM invoices i"));
    }

    void bookingHistoryOfOneCustomer()
    {
        // Customer 3 has the invoiced events A, B and C and the not invoiced D; E belongs to
        // customer 4.
        addEvent(1, "{A}", 3, "11111111", "2024-05-02 10:00:00", "V", 1, "9");
        addEvent(1, "{B}", 3, "11111111", "2024-05-01 10:00:00", "V", 1, "9");
        addEvent(1, "{C}", 3, "22222222", "2024-05-05 10:00:00", "V", 1, "10");
        addEvent(1, "{D}", 3, "33333333", "2024-05-06 10:00:00", "V", 0);
        addEvent(1, "{E}", 4, "44444444", "2024-05-06 10:00:00", "V", 1, "99");
        NamedQuery *q = data->bookingHistory();
        q->setParam("cust", "3"); // text from a window binds as an integer
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        // Only A, B and C come back, by start time: B on 05-01, A on 05-02, C on 05-05.
        QCOMPARE(column(q, "PLANNERKEY"), QStringList({"{B}", "{A}", "{C}"}));
        q->first();
        QCOMPARE(q->field("COSTperSESSION"), QVariant(qint64(250000)));
        QCOMPARE(q->field("INVOICERAISED"), QVariant(true));
    }

    void oddStoredValuesStillReadBack_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");
        // Each row overwrites one event column with a value of an unexpected kind: the ISO form
        // with T reads as a QDateTime, null stays null, text in a money column reads 0, 90.0 in a
        // LongInt column reads qint64 90, and a real in IMAGE reads as it is.
        QTest::newRow("stamp in ISO form") << "ENDTIME" << QVariant("2024-05-01T11:30:00")
                                           << QVariant(QDateTime(QDate(2024, 5, 1), QTime(11, 30)));
        QTest::newRow("blank stamp") << "ENDTIME" << QVariant() << QVariant();
        QTest::newRow("text in a money field")
            << "EXPENSES" << QVariant("n/a") << QVariant(qint64(0));
        QTest::newRow("real in a long integer field")
            << "SESSIONLENGTH" << QVariant(90.0) << QVariant(qint64(90));
        QTest::newRow("number") << "IMAGE" << QVariant(2.5) << QVariant(2.5);
    }
    void oddStoredValuesStillReadBack()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        addEvent(1, "{A}", 3, "11111111", "2024-05-01 10:00:00", "V", 1, "1");
        // The column name is placed into the statement while the value is bound; with one event
        // seeded, that single row changes.
        fx->exec(QStringLiteral("UPDATE plandb SET \"%1\" = ?").arg(column), {stored});
        NamedQuery *q = data->bookingHistory();
        q->setParam("CUST", 3);
        QVERIFY(q->open());
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->field(column), expected);
        // STARTTIME still reading as a QDateTime shows that one odd column leaves the others'
        // reading intact.
        QCOMPARE(q->field("STARTTIME"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(10, 0))));
    }

    void otherOpenEventsOfACustomer()
    {
        addEvent(1, "{A}", 3, "11111111", "2024-05-02 10:00:00", "V", 0);
        addEvent(1, "{B}", 3, "22222222", "2024-05-01 10:00:00", "V", 0);
        addEvent(1, "{C}", 3, "33333333", "2024-05-03 10:00:00", "V", 1);
        addEvent(1, "{D}", 4, "44444444", "2024-05-03 10:00:00", "V", 0);
        NamedQuery *q = data->linkCandidates();
        // BC names the event's own barcode, which is left out; of customer 3's other events only B
        // is not invoiced, and D belongs to customer 4.
        q->setParam("BC", "11111111");
        q->setParam("CN", 3);
        QVERIFY(q->open());
        QCOMPARE(column(q, "invoicebarcode"), QStringList({"22222222"}));
    }

    void printingPeriodIncludesItsEnds()
    {
        addEvent(2, "{A}", 1, "11111111", "2024-05-01 00:00:00", "V", 0);
        addEvent(2, "{B}", 1, "11111111", "2024-05-07 10:00:00", "V", 0);
        addEvent(2, "{C}", 1, "11111111", "2024-05-08 10:00:00", "V", 0);
        addEvent(1, "{D}", 1, "11111111", "2024-05-03 10:00:00", "V", 0);
        NamedQuery *q = data->printOutEvents();
        // SD and ED bound the period inclusively: A starts exactly at SD and counts, B on the last
        // day counts, C on 05-08 does not, and D is at location 1 rather than LC 2.
        q->setParam("SD", QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        q->setParam("ED", QDateTime(QDate(2024, 5, 7), QTime(23, 0)));
        q->setParam("LC", 2);
        QVERIFY(q->open());
        QCOMPARE(column(q, "plannerkey"), QStringList({"{A}", "{B}"}));
    }

    void replacedTextAndMissingParameters()
    {
        addEvent(1, "{A}", 3, "11111111", "2024-05-02 10:00:00", "V", 0);
        NamedQuery *q = data->uninvoicedEvents();
        q->setSqlLines({"SELECT p.plannerkey FROM plandb.db p", "WHERE p.customerunique=:who"});
        // The new text has :who unset, so open() fails and the error names it; setting WHO in
        // upper case then satisfies it.
        QVERIFY(!q->open());
        QVERIFY2(q->lastError().contains("who"), qPrintable(q->lastError()));
        q->setParam("WHO", 3);
        QVERIFY(q->open());
        QCOMPARE(column(q, "PlannerKey"), QStringList({"{A}"}));
        // unprepare() both closes the query and drops its prepared state.
        q->unprepare();
        QVERIFY(!q->isOpen());
        QVERIFY(!q->isPrepared());

        q->setSqlLines({"SELECT nonsense FROM plandb.db p"});
        QVERIFY(!q->open());
        // A failing statement's error starts with the query's object name, QueryInvoice1 for
        // uninvoicedEvents.
        QVERIFY(q->lastError().startsWith("QueryInvoice1"));
    }

    void navigation()
    {
        for (int i = 1; i <= 3; ++i)
            addEvent(1, QStringLiteral("{%1}").arg(i), 1, "11111111",
                     QStringLiteral("2024-05-0%1 10:00:00").arg(i), "V", 0);
        NamedQuery *q = data->uninvoicedEvents();
        QVERIFY(q->open());
        QCOMPARE(q->recordCount(), 3);
        // A freshly opened query sits on its first row with bof() true; last() also sets eof(),
        // and recNo() counts from zero, so the third row is 2.
        QVERIFY(q->bof());
        q->last();
        QVERIFY(q->eof());
        QCOMPARE(q->recNo(), 2);
        q->prior();
        QCOMPARE(q->recNo(), 1);
        // An unknown column logs this warning and gives an invalid QVariant, as does any column
        // once the query is closed.
        QTest::ignoreMessage(QtWarningMsg, R"(Query QueryInvoice1 has no column "no such column")");
        QVERIFY(!q->field("no such column").isValid());
        q->close();
        QVERIFY(!q->field("starttime").isValid());
    }
};

QTEST_GUILESS_MAIN(TestNamedQuery)
#include "tst_namedquery.moc"
