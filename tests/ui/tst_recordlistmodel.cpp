// The list model over the record cursor, on a real store in a temporary
// folder: its rows follow every way a cursor re-reads its rows, the view's
// current row and the cursor's record follow each other both ways, and a view
// reads only the rows it shows.
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "data/table.h"
#include "datafixture.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>

#include <memory>

// Each test gets a fresh store from init and tears it down in cleanup, so the row order and record
// numbers that the tests compare start the same every time.
class TestRecordListModel : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary store; it is reset last in cleanup because the module and table sit on
    // top of it.
    std::unique_ptr<DataFixture> fx;
    std::unique_ptr<DataModule> data;
    // Table over the emailextras rows. It is reset before the module whose connection it borrows.
    std::unique_ptr<Table> emails;

    // Writes a row through the fixture, not through the table, so an open table or model sees it
    // only after it re-reads its rows.
    void addEmail(qint64 customer, const QString &address)
    {
        fx->insert(QStringLiteral("emailextras"),
                   {QStringLiteral("BusinessUnique"), QStringLiteral("Email")},
                   {customer, address});
    }
    // A single column titled Address showing the Email field. The three empty members are the
    // per-row value function, the alignment and the formatter, in the order columnsShapeTheCells
    // fills them.
    static QVector<RecordColumn> emailColumn()
    {
        return {{QStringLiteral("Address"), QStringLiteral("Email"), {}, {}, {}}};
    }
    // Reads the display text of every row in one column, so it suits only the small stores. On the
    // 20000-row store it would ask for every row.
    static QStringList shown(const QAbstractItemModel &model, int column = 0)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, column).data().toString();
        return out;
    }
    // The row the selection model has as current and selected, -1 for none.
    static int selectedRow(const RecordListModel &model)
    {
        const QItemSelectionModel *s = model.selectionModel();
        // A current index alone is not enough. The row must also be selected, so a current row
        // without a selection counts as -1.
        const int row = s->currentIndex().row();
        return row >= 0 && s->isRowSelected(row) ? row : -1;
    }

private slots:
    void init()
    {
        fx = std::make_unique<DataFixture>();
        data = std::make_unique<DataModule>(fx->path());
        QVERIFY2(data->isConnected(), qPrintable(data->lastError()));
        emails = std::make_unique<Table>(QStringLiteral("emailextras.DB"));
        // Without this the table would not use the module's connection to the temporary store.
        emails->setConnectionName(data->connectionName());
        addEmail(1, QStringLiteral("c@one.co"));
        addEmail(2, QStringLiteral("b@two.co"));
        addEmail(1, QStringLiteral("a@one.co"));
    }
    void cleanup()
    {
        emails.reset();
        data.reset();
        fx.reset();
    }

    void followsTheTableRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        const QStringList all{"c@one.co", "b@two.co", "a@one.co"};
        QTest::newRow("open") << "open" << all << 0;
        QTest::newRow("order") << "order" << QStringList{"c@one.co", "a@one.co", "b@two.co"} << 0;
        QTest::newRow("filter") << "filter" << QStringList{"c@one.co", "a@one.co"} << 0;
        QTest::newRow("range") << "range" << QStringList{"b@two.co"} << 0;
        QTest::newRow("insert") << "insert"
                                << QStringList{"c@one.co", "b@two.co", "a@one.co", "d@new.co"} << 3;
        QTest::newRow("edit") << "edit" << QStringList{"c@one.co", "b@changed.co", "a@one.co"} << 1;
        QTest::newRow("remove") << "remove" << QStringList{"c@one.co", "a@one.co"} << 1;
        QTest::newRow("refresh after a side write")
            << "refresh" << QStringList{"c@one.co", "b@two.co"} << 1;
        QTest::newRow("close") << "close" << QStringList{} << -1;
    }
    void followsTheTableRows()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        QFETCH(int, current);

        // The model is built before the table opens, so it starts empty and must notice the open
        // by itself. The tester checks every signal it sends during the change.
        RecordListModel model(emails.get());
        model.setColumns(emailColumn());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0); // not open yet
        QVERIFY(emails->open());
        // Every case starts away from row 0, so the expected 0 in open, order, filter and range
        // shows the cursor really moved back.
        emails->moveTo(1);

        if (change == "order") {
            QVERIFY(emails->setIndexName(QStringLiteral("idxEmailBusinessUnique")));
            emails->first();
        } else if (change == "filter") {
            emails->setFilterProvider([] {
                return SqlFilter{QStringLiteral("BusinessUnique = ?"), {1}, {}};
            });
            QVERIFY(emails->setFiltered(true));
        } else if (change == "range") {
            QVERIFY(emails->setRange({QStringLiteral("BusinessUnique = ?"), {2}, {}}));
        } else if (change == "insert") {
            QVERIFY(emails->insert());
            QVERIFY(emails->setField(QStringLiteral("Email"), QStringLiteral("d@new.co")));
            QVERIFY(emails->post());
        } else if (change == "edit") {
            QVERIFY(emails->edit());
            QVERIFY(emails->setField(QStringLiteral("Email"), QStringLiteral("b@changed.co")));
            QVERIFY(emails->post());
        } else if (change == "remove") {
            QVERIFY(emails->remove());
        } else if (change == "refresh") {
            // This write goes around the table. Only refresh can bring the removal into the model.
            fx->exec(QStringLiteral("DELETE FROM emailextras WHERE Email = 'a@one.co'"));
            QVERIFY(emails->refresh());
        } else if (change == "close") {
            emails->close();
        } else {
            // Catches a case name in the data table that matches none of the branches above.
            QCOMPARE(change, QStringLiteral("open"));
            emails->first();
        }

        QCOMPARE(shown(model), rows);
        // The record number is checked in three places: the cursor, the model's own current row
        // and the selection model.
        QCOMPARE(emails->recNo(), current);
        QCOMPARE(model.currentRow(), current);
        QCOMPARE(selectedRow(model), current);
    }

    void followsTheQueryResult()
    {
        NamedQuery query(QStringLiteral("Emails"));
        query.setConnectionName(data->connectionName());
        query.setSqlLines({"SELECT e.Email, e.BusinessUnique FROM emailextras.db e",
                           "WHERE e.BusinessUnique = :who ORDER BY e.Email"});
        RecordListModel model(&query);
        // The second column shows the customer number as text, so it reads "1" for both rows.
        model.setColumns(
            {{"Address", "Email", {}, {}, {}}, {"Customer", "BusinessUnique", {}, {}, {}}});
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        query.setParam(QStringLiteral("who"), 1);
        QVERIFY(query.open());
        QCOMPARE(shown(model), (QStringList{"a@one.co", "c@one.co"}));
        QCOMPARE(shown(model, 1), (QStringList{"1", "1"}));
        // Opening the query selects its first row even though the view never asked for it.
        QCOMPARE(selectedRow(model), 0);

        // Opened again with another customer: the rows of the new result.
        query.setParam(QStringLiteral("who"), 2);
        // Opening again with :who = 2 must replace the two rows with one, not append to them.
        QVERIFY(query.open());
        QCOMPARE(shown(model), QStringList{"b@two.co"});

        query.close();
        QCOMPARE(model.rowCount(), 0);
        // Closing clears the selection as well as the rows.
        QCOMPARE(selectedRow(model), -1);
    }

    void currentRowFollowsBothWays_data()
    {
        QTest::addColumn<bool>("overQuery");
        QTest::newRow("table") << false;
        QTest::newRow("query") << true;
    }
    // The same checks run over a table and over a query. In both cases the model is built after
    // the cursor is open, so it must pick up the rows and current record already there.
    void currentRowFollowsBothWays()
    {
        QFETCH(bool, overQuery);
        NamedQuery query(QStringLiteral("Emails"));
        query.setConnectionName(data->connectionName());
        // Built in both cases but opened only for the query case. The table case reads only
        // emails.
        query.setSqlLines({"SELECT Email FROM emailextras.db"});
        std::unique_ptr<RecordListModel> model;
        if (overQuery) {
            QVERIFY(query.open());
            model = std::make_unique<RecordListModel>(&query);
        } else {
            QVERIFY(emails->open());
            model = std::make_unique<RecordListModel>(emails.get());
        }
        model->setColumns(emailColumn());
        const auto cursorRow = [&] {
            return overQuery ? query.recNo() : emails->recNo();
        };
        // Both cursors start on record 0, and the model starts with that row selected.
        QCOMPARE(selectedRow(*model), 0);

        // The view moves: the cursor follows.
        model->selectionModel()->setCurrentIndex(model->index(2, 0),
                                                 QItemSelectionModel::ClearAndSelect);
        QCOMPARE(cursorRow(), 2);
        // The cursor moves: the view follows.
        if (overQuery)
            query.moveTo(1);
        else
            emails->prior();
        // From record 2, prior() and moveTo(1) both land on record 1, so one expected value covers
        // both cases.
        QCOMPARE(selectedRow(*model), 1);
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("b@two.co"));
    }

    // The table is left in Edit on record 1 with an unsaved change, so it cannot move away from
    // that record.
    void viewStaysWithARecordThatCannotBeLeft()
    {
        QVERIFY(emails->open());
        RecordListModel model(emails.get());
        model.setColumns(emailColumn());
        emails->moveTo(1);
        QVERIFY(emails->edit());
        QVERIFY(emails->setField(QStringLiteral("Email"), QStringLiteral("x@two.co")));
        // The record goes away behind the table's back, so storing the edit
        // fails and the table stays on it.
        fx->exec(QStringLiteral("DELETE FROM emailextras WHERE Email = 'b@two.co'"));

        // The view asks for row 0. The cursor refuses to move, and the model must put the
        // selection back on row 1 rather than leave it on the row the view asked for.
        model.selectionModel()->setCurrentIndex(model.index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
        QCOMPARE(emails->recNo(), 1);
        QCOMPARE(emails->state(), Table::State::Edit);
        QCOMPARE(selectedRow(model), 1);
    }

    void columnsShapeTheCells()
    {
        fx->exec(QStringLiteral("UPDATE emailextras SET Email = NULL WHERE Email = 'b@two.co'"));
        QVERIFY(emails->open());
        RecordListModel model(emails.get());
        model.setColumns({
            {"Address", "Email", {}, {}, {}},
            {"Customer",
             "BusinessUnique",
             {},
             Qt::AlignRight | Qt::AlignVCenter,
             [](const QVariant &v) {
                 // The formatter only changes the text. ValueRole still returns the raw field, as
                 // the check on 2 below shows.
                 return QStringLiteral("#%1").arg(v.toLongLong());
             }},
            {"Row", {}, [](int row) { return QVariant(row * 10); }, {}, {}},
        });
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Customer"));
        QCOMPARE(model.index(1, 0).data().toString(), QString()); // a blank field shows as nothing
        QVERIFY(model.index(1, 0).data(RecordListModel::ValueRole).isNull());
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("#2"));
        QCOMPARE(model.index(1, 1).data(RecordListModel::ValueRole).toLongLong(), 2);
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("20"));
        // The model gives read-only cells. Moving between rows is the only way the view acts on
        // the cursor.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void destroyedCursorLeavesAnEmptyList()
    {
        auto query = std::make_unique<NamedQuery>(QStringLiteral("Emails"));
        query->setConnectionName(data->connectionName());
        query->setSqlLines({"SELECT Email FROM emailextras.db"});
        QVERIFY(query->open());
        RecordListModel model(query.get());
        model.setColumns(emailColumn());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        // Deleting the cursor under a live model must empty the model without the tester finding
        // an inconsistent signal.
        query.reset();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
    }

    void viewReadsOnlyTheRowsItShows()
    {
        // The 20000 inserts run as one transaction, which keeps setup short.
        fx->exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 20000; ++i)
            addEmail(3, QStringLiteral("n%1@many.co").arg(i, 5, 10, QLatin1Char('0')));
        fx->exec(QStringLiteral("COMMIT"));
        QVERIFY(emails->open());

        QSet<int> asked;
        RecordListModel model(emails.get());
        model.setColumns({{"Address", "Email", {}, {}, {}},
                          {"Row",
                           {},
                           [&](int row) {
                               // Records every row the view asks a value for. The size of this set
                               // shows how much of the table was read.
                               asked.insert(row);
                               return QVariant(row);
                           },
                           {},
                           {}}});
        QTableView view;
        RecordListView::attach(&view, &model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(model.rowCount(), 20003);
        // At least one row must have been read, but far fewer than 100 of the 20003.
        QVERIFY2(!asked.isEmpty() && asked.size() < 100, qPrintable(QString::number(asked.size())));
        QVERIFY(asked.contains(0));

        // Going to the last record shows it and reads little more.
        asked.clear();
        emails->last();
        // Moving the cursor to the last record makes the view's current row follow it to 20002.
        QCOMPARE(view.currentIndex().row(), 20002);
        QTest::qWait(10);
        // Forces a paint, so the rows around the new position are asked for before the checks.
        view.viewport()->repaint();
        QVERIFY(asked.contains(20002));
        QVERIFY2(asked.size() < 100, qPrintable(QString::number(asked.size())));

        // A click on a row moves the table there.
        const QModelIndex above = view.indexAt(QPoint(5, view.viewport()->height() / 2));
        QVERIFY(above.isValid());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(above).center());
        QCOMPARE(emails->recNo(), above.row());
        // The table now holds the clicked record: its Email matches the text the model shows for
        // that row.
        QCOMPARE(emails->field(QStringLiteral("Email")), model.index(above.row(), 0).data());
    }
};

QTEST_MAIN(TestRecordListModel)
#include "tst_recordlistmodel.moc"
