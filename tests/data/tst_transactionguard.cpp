/*
 * Tests that a TransactionGuard turns several Table writes on one DataModule into one unit.
 * raiseInvoice stores an invoice, edits every event and updates settings under one guard. The
 * tests make it fail at each step in turn, by an SQLite trigger raising ABORT or by a value below
 * a field's minimum. They then check that the file, every open cursor and the module's transaction
 * flag are back to the seeded state. init builds a fresh database and module for each test, and
 * cleanup destroys the module before the database.
 */
#include "data/datamodule.h"
#include "data/transactionguard.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

// One multi-record operation of the kind invoice creation is: store an invoice,
// mark each event of its group invoiced, and count the invoice number on in
// the settings record. It shows the invoice list on the way, as the invoice
// page does after storing.
static Outcome raiseInvoice(DataModule &data, int secondLocation)
{
    // Made before any write, so every step below belongs to the unit. If it could not begin, for
    // example on a locked file, its error text is returned and nothing has been touched.
    TransactionGuard guard(data);
    if (!guard.isActive())
        return Outcome::failure(guard.errorText());

    Table *invoices = data.invoices();
    // Each early return leaves the guard uncommitted. The tests expect its destruction to undo
    // whatever this function had already posted.
    if (!invoices->insert() || !invoices->setField("InvNumber", "INV1") ||
        !invoices->setField("InvBarCode", "12345678") ||
        !invoices->setField("InvCustomerUnique", 1) ||
        !invoices->setField("InvDate", QDate(2024, 9, 2)) || !invoices->post())
        return Outcome::failure(invoices->lastError());
    // Opened mid-unit, so on a later failure this cursor has already read the uncommitted invoice.
    // The failure test checks that it then shows no rows.
    if (!data.invoiceList()->open())
        return Outcome::failure(data.invoiceList()->lastError());

    Table *events = data.events();
    // Walks both seeded events, A and B. A failure on the second one comes after the first was
    // already posted inside the unit.
    for (events->first(); !events->eof(); events->next()) {
        if (!events->edit() || !events->setField("INVOICERAISED", true))
            return Outcome::failure(events->lastError());
        // Only event B gets the location. A secondLocation of -1 therefore fails on that row,
        // after the other event has been stored.
        if (events->field("PLANNERKEY").toString() == "B" &&
            !events->setField("LOCATIONKEY", secondLocation))
            return Outcome::failure(events->lastError());
        if (!events->post())
            return Outcome::failure(events->lastError());
    }

    Table *settings = data.settings();
    // The last write of the unit. A refusal here means every earlier write must be undone.
    if (!settings->edit() || !settings->setField("InvoiceNumberSaved", 2) || !settings->post())
        return Outcome::failure(settings->lastError());
    // commit's own Outcome is returned, so a failure at commit reaches the caller like any other
    // step.
    return guard.commit();
}

class TestTransactionGuard : public QObject
{
    Q_OBJECT

private:
    // Both members are rebuilt in init. cleanup resets data first, so the module is gone before
    // its files are.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<DataModule> data;

    // Every table of the module out of editing, on a record that exists.
    void verifyCursorsConsistent()
    {
        // Every Table the module owns as a child is checked, whether or not the test used it.
        const auto tables = data->findChildren<Table *>();
        for (Table *t : tables) {
            if (!t->isOpen())
                continue;
            // A table left in Insert or Edit state would store its pending change on its next
            // move, outside any unit.
            QVERIFY2(t->state() == Table::State::Browse, qPrintable(t->objectName()));
            if (t->isEmpty())
                continue;
            // The current row must still exist in the file. A rowid from an insert that was rolled
            // back would count 0.
            const qint64 id = t->currentRowId();
            QVERIFY2(db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE rowid = ?")
                                    .arg(t->definition().name),
                                {id})
                             .toInt() == 1,
                     qPrintable(t->objectName()));
        }
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        db->insert("customer", TestRows::customer("ACME"));
        const QDateTime start(QDate(2024, 9, 2), QTime(10, 0));
        // Two events, keyed A and B, so raiseInvoice edits two rows and the triggers can refuse
        // either one.
        for (const char *key : {"A", "B"})
            db->insert("plandb", TestRows::event(1, key, 1, start, start.addSecs(3600)));
        // InvoiceNumberSaved starts at 1 and raiseInvoice sets 2. Reading 1 afterwards shows the
        // settings write was undone.
        db->insert("settings", {{"CompanyName", "ACME"}, {"InvoiceNumberSaved", 1}});
        data = std::make_unique<DataModule>(db->dataDirectory());
        // invoiceList is left closed here. It is open in a test only if raiseInvoice reached its
        // insert.
        for (Table *t : {data->customers(), data->invoices(), data->events(), data->settings()})
            QVERIFY2(t->open(), qPrintable(t->lastError()));
    }
    void cleanup()
    {
        data.reset();
        db.reset();
    }

    // Each row fails raiseInvoice at a different step. An empty trigger means none is installed.
    void failureAtAnyStepStoresNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("secondLocation");
        QTest::addColumn<QString>("message");

        QTest::newRow("invoice refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON invoices BEGIN "
               "SELECT RAISE(ABORT, 'no invoices today'); END"
            << 1 << "Cannot store the record in invoices.DB: no invoices today";
        QTest::newRow("first event refused")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON plandb WHEN OLD.PLANNERKEY = 'A' BEGIN "
               "SELECT RAISE(ABORT, 'event A is locked'); END"
            << 1 << "Cannot store the record in plandb.DB: event A is locked";
        QTest::newRow("second event refused by a trigger")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON plandb WHEN OLD.PLANNERKEY = 'B' BEGIN "
               "SELECT RAISE(ABORT, 'event B is locked'); END"
            << 1 << "Cannot store the record in plandb.DB: event B is locked";
        // No trigger here: -1 is written to event B's LOCATIONKEY and the minimum check rejects
        // it.
        QTest::newRow("second event below its minimum")
            << QString() << -1 << "Field value below minimum: LOCATIONKEY must be at least 0.";
        QTest::newRow("settings refused, the last step")
            << "CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN "
               "SELECT RAISE(ABORT, 'settings are read-only'); END"
            << 1 << "Cannot store the record in settings.DB: settings are read-only";
    }
    void failureAtAnyStepStoresNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(int, secondLocation);
        QFETCH(QString, message);
        if (!trigger.isEmpty())
            QVERIFY2(db->exec(trigger), qPrintable(db->lastError()));

        const Outcome outcome = raiseInvoice(*data, secondLocation);
        // A failed Outcome converts to false, and its message is the one from the step that
        // failed.
        QVERIFY(!outcome);
        QCOMPARE(outcome.message(), message);
        // The transaction must already be over after the early return, or the retry below would be
        // refused as a second unit.
        QVERIFY(!data->inTransaction());

        // Nothing of the unit reached the file.
        QCOMPARE(db->count("invoices"), 0);
        QCOMPARE(db->count("plandb", "INVOICERAISED = 1"), 0);
        // Both events still hold location 1, so the -1 written to event B was not kept.
        QCOMPARE(db->count("plandb", "LOCATIONKEY = 1"), 2);
        QCOMPARE(db->scalar("SELECT InvoiceNumberSaved FROM settings").toInt(), 1);

        // No cursor shows a row or value that was undone, and none holds an
        // edit a later move would store.
        verifyCursorsConsistent();
        QCOMPARE(data->invoices()->recordCount(), 0);
        QVERIFY(data->invoices()->field("InvNumber").isNull());
        QCOMPARE(data->events()->recordCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(data->events()->fieldAt(row, "INVOICERAISED").toBool(), false);
        QCOMPARE(data->settings()->field("InvoiceNumberSaved").toInt(), 1);
        // The list is open only when the invoice insert succeeded, and then it must not show the
        // undone invoice.
        if (data->invoiceList()->isOpen())
            QCOMPARE(data->invoiceList()->recordCount(), 0);

        // The module takes the next unit as usual.
        QVERIFY(db->exec("DROP TRIGGER IF EXISTS refuse"));
        const Outcome retried = raiseInvoice(*data, 1);
        QVERIFY2(retried.ok(), qPrintable(retried.message()));
        QCOMPARE(db->count("invoices"), 1);
        QCOMPARE(db->count("plandb", "INVOICERAISED = 1"), 2);
    }

    void committedUnitIsStoredAndShown()
    {
        const Outcome outcome = raiseInvoice(*data, 1);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QVERIFY(outcome.message().isEmpty());
        QVERIFY(!data->inTransaction());
        QCOMPARE(db->count("invoices", "InvNumber = 'INV1'"), 1);
        QCOMPARE(db->count("plandb", "INVOICERAISED = 1"), 2);
        QCOMPARE(db->scalar("SELECT InvoiceNumberSaved FROM settings").toInt(), 2);
        // After commit the cursors keep the stored values: the invoice cursor stays on the new
        // row, and the list opened mid-unit shows it.
        QCOMPARE(data->invoices()->field("InvNumber").toString(), QStringLiteral("INV1"));
        QCOMPARE(data->invoiceList()->recordCount(), 1);
        // A second commit has nothing left to store.
        TransactionGuard guard(*data);
        QVERIFY(guard.commit());
        QVERIFY(!guard.commit());
    }

    void leavingTheScopeUncommittedRollsBack()
    {
        Table *customers = data->customers();
        {
            TransactionGuard guard(*data);
            QVERIFY(guard.isActive());
            QVERIFY(customers->insert());
            QVERIFY(customers->setField("BusinessName", "NEWCO"));
            QVERIFY(customers->post());
            // 2 is the seeded customer plus the one just posted, already visible inside the unit.
            QCOMPARE(customers->recordCount(), 2);
            // Put into editing and left so: dropped with the unit.
            QVERIFY(customers->edit());
            QVERIFY(customers->setField("BusinessName", "RENAMED"));
        }
        // Leaving the block uncommitted leaves only the seeded row in the file. The cursor is back
        // in Browse on ACME, and the pending rename is dropped.
        QCOMPARE(db->count("customer"), 1);
        QCOMPARE(customers->state(), Table::State::Browse);
        QCOMPARE(customers->recordCount(), 1);
        QCOMPARE(customers->field("BusinessName").toString(), QStringLiteral("ACME"));
        // A move would post any pending edit. The count below shows none was left to store.
        customers->next();
        QCOMPARE(db->count("customer", "BusinessName = 'RENAMED'"), 0);
    }

    void implicitPostOnNavigationBelongsToTheUnit()
    {
        Table *events = data->events();
        events->first();
        {
            TransactionGuard guard(*data);
            QVERIFY(events->edit());
            QVERIFY(events->setField("SUBJECT", "MOVED ON"));
            events->next(); // stores the edit first
            QCOMPARE(events->state(), Table::State::Browse);
            QCOMPARE(db->count("plandb", "SUBJECT = 'MOVED ON'"), 0); // not yet committed
            // An explicit rollback before the scope ends makes isActive false.
            guard.rollback();
            QVERIFY(!guard.isActive());
        }
        QCOMPARE(db->count("plandb", "SUBJECT = 'MOVED ON'"), 0);
        events->first();
        // The test expects a null SUBJECT, so the cursor shows the undone row rather than its
        // posted copy.
        QVERIFY(events->field("SUBJECT").isNull());
        verifyCursorsConsistent();
    }

    void secondGuardIsRefused()
    {
        TransactionGuard outer(*data);
        QVERIFY(outer.isActive());
        {
            TransactionGuard inner(*data);
            // Only one unit at a time: a guard made while another is active starts nothing. Its
            // commit only repeats the refusal.
            QVERIFY(!inner.isActive());
            QCOMPARE(inner.errorText(), QStringLiteral("A transaction is already in progress."));
            const Outcome refused = inner.commit();
            QVERIFY(!refused);
            QCOMPARE(refused.message(), QStringLiteral("A transaction is already in progress."));
        }
        // The refused guard leaves the outer unit untouched.
        QVERIFY(data->inTransaction());
        // Writes made after the refused guard is gone still belong to the outer unit and are
        // stored by its commit.
        QVERIFY(data->customers()->edit());
        QVERIFY(data->customers()->setField("Comments", "KEPT"));
        QVERIFY(data->customers()->post());
        QVERIFY(outer.commit());
        QCOMPARE(db->count("customer", "Comments = 'KEPT'"), 1);
    }

    void lockedDatabaseFailsBeforeAnyWrite()
    {
        // With no busy wait, the module's connection fails at once instead of retrying while db
        // holds the lock.
        QSqlQuery(data->database()).exec("PRAGMA busy_timeout=0");
        // db's separate connection takes the write lock, so the module's first attempt to write is
        // refused with "database is locked".
        QVERIFY(db->exec("BEGIN IMMEDIATE"));
        const Outcome outcome = raiseInvoice(*data, 1);
        QVERIFY(!outcome);
        QCOMPARE(outcome.message(), QStringLiteral("database is locked"));
        QVERIFY(!data->inTransaction());
        // Ends db's transaction, so the checks below read the file without it.
        QVERIFY(db->exec("ROLLBACK"));
        QCOMPARE(data->invoices()->recordCount(), 0);
        verifyCursorsConsistent();
    }
};

QTEST_GUILESS_MAIN(TestTransactionGuard)
#include "tst_transactionguard.moc"
