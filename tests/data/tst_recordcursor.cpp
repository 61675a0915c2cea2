// Navigation shared by tables and named queries: the same moves over a
// filtered table and over a query giving the same rows bring out the same
// rows, ends and announcements.
#include "data/namedquery.h"
#include "data/recordcursor.h"
#include "data/table.h"
#include "datamoduletest.h"

#include <QSignalSpy>

#include <memory>

// Each test seeds plandb, opens the same rows once as a filtered Table and once as a NamedQuery,
// and drives both through the RecordCursor interface, so any difference between the two shows as a
// failed comparison.
class TestRecordCursor : public DataModuleTest
{
    Q_OBJECT

private:
    // Events of four locations, entered out of key order.
    void addEvents()
    {
        // Location 2 gets D, A, F and C, location 1 only B and location 3 only E. The cost is
        // 10000 times the key letter's place in the alphabet, so {C} gives 3 × 10000 = 30000.
        const QList<QPair<int, QString>> events{{2, "{D}"}, {1, "{B}"}, {2, "{A}"},
                                                {3, "{E}"}, {2, "{F}"}, {2, "{C}"}};
        for (const auto &[location, key] : events)
            fx->insert(QStringLiteral("plandb"),
                       {QStringLiteral("LOCATIONKEY"), QStringLiteral("PLANNERKEY"),
                        QStringLiteral("COSTperSESSION")},
                       {location, key, 10000 * (key.at(1).unicode() - 'A' + 1)});
    }

    // The events of one location in key order, seen through the table's
    // record filter.
    std::unique_ptr<Table> filteredTable(int location)
    {
        auto t = std::make_unique<Table>(QStringLiteral("plandb.DB"));
        t->setConnectionName(data->connectionName());
        // The location is captured by value and bound to the placeholder rather than written into
        // the clause.
        t->setFilterProvider([location] {
            return SqlFilter{QStringLiteral("LOCATIONKEY = ?"), {location}, {}};
        });
        // Filtering is switched on only after opening; failing either step aborts, since every
        // later comparison would be meaningless.
        if (!t->open() || !t->setFiltered(true))
            qFatal("the events table cannot be read: %s", qPrintable(t->lastError()));
        return t;
    }

    // The same rows through a named query.
    std::unique_ptr<NamedQuery> query(int location)
    {
        auto q = std::make_unique<NamedQuery>(QStringLiteral("QueryLocation"));
        q->setConnectionName(data->connectionName());
        // Ordering by planner key gives A, C, D, F, the same order the traces expect of the table.
        q->setSqlLines({"SELECT  p.plannerkey, p.costpersession", "FROM  plandb.db p",
                        "WHERE  (p.locationkey=:LC)", "order by p.plannerkey"});
        q->setParam(QStringLiteral("LC"), location);
        if (!q->open())
            qFatal("the query cannot be read: %s", qPrintable(q->lastError()));
        return q;
    }

    // Where the cursor stands: its record's key (or "-"), its row, bof and
    // eof, and how many times it announced a move since the last look.
    static QString where(RecordCursor &cursor, QSignalSpy &scrolls)
    {
        // With no current record the key reads empty and prints as "-"; otherwise only the letter
        // between the braces is kept, so row 1 with neither flag set after one move gives "C@1 --
        // 1".
        const QString key = cursor.field(QStringLiteral("PLANNERKEY")).toString();
        const QString text = QStringLiteral("%1@%2 %3%4 %5")
                                 .arg(key.isEmpty() ? QStringLiteral("-") : key.mid(1, 1))
                                 .arg(cursor.recNo())
                                 .arg(cursor.bof() ? QLatin1Char('B') : QLatin1Char('-'))
                                 .arg(cursor.eof() ? QLatin1Char('E') : QLatin1Char('-'))
                                 .arg(scrolls.size());
        // Clearing makes each count cover only the moves since the previous look.
        scrolls.clear();
        return text;
    }

    // Runs the moves on the cursor and returns where it stood after each,
    // starting with where it stands before the first.
    static QStringList walk(RecordCursor &cursor, const QStringList &moves)
    {
        // The spy starts here, so the first entry of every trace reports zero announcements.
        QSignalSpy scrolls(&cursor, &RecordCursor::afterScroll);
        QStringList trace{where(cursor, scrolls)};
        for (const QString &move : moves) {
            if (move == QLatin1String("first")) {
                cursor.first();
            } else if (move == QLatin1String("next")) {
                cursor.next();
            } else if (move == QLatin1String("prior")) {
                cursor.prior();
            } else if (move == QLatin1String("last")) {
                cursor.last();
            } else if (move.startsWith(QLatin1String("to"))) {
                // "to-1" asks for row -1. A failed check returns a one-line message in place of
                // the trace, so the caller's comparison fails and shows it.
                const bool moved = cursor.moveTo(move.mid(2).toInt());
                // A refused move announces nothing.
                if (moved != (scrolls.size() == 1))
                    return {QStringLiteral("moveTo said %1 and announced %2 moves")
                                .arg(moved)
                                .arg(scrolls.size())};
            } else {
                qFatal("unknown move %s", qPrintable(move));
            }
            trace << where(cursor, scrolls);
        }
        return trace;
    }

private slots:
    void sameMovesSameRows_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QStringList>("moves");
        // Each entry reads letter@row, then the bof and eof flags, then the announcements since
        // the previous entry. Next at the last row only sets eof, silently, and first from there
        // announces and sets bof.
        QTest::addColumn<QStringList>("trace");

        // Location 2 holds A, C, D and F; location 7 nothing.
        QTest::newRow("forward past the end")
            << 2 << QStringList{"next", "next", "next", "next", "next", "first"}
            << QStringList{"A@0 B- 0", "C@1 -- 1", "D@2 -- 1", "F@3 -- 1",
                           "F@3 -E 0", "F@3 -E 0", "A@0 B- 1"};
        // Reaching row 0 by prior leaves bof clear; only a further prior sets it, without moving
        // or announcing.
        QTest::newRow("back past the start")
            << 2 << QStringList{"last", "prior", "prior", "prior", "prior", "prior"}
            << QStringList{"A@0 B- 0", "F@3 -E 1", "D@2 -- 1", "C@1 -- 1",
                           "A@0 -- 1", "A@0 B- 0", "A@0 B- 0"};
        // Prior at the start changes nothing, while prior from eof leaves the last row for D
        // rather than just clearing eof.
        QTest::newRow("turning at the ends")
            << 2 << QStringList{"prior", "next", "last", "next", "prior"}
            << QStringList{"A@0 B- 0", "A@0 B- 0", "C@1 -- 1", "F@3 -E 1", "F@3 -E 0", "D@2 -- 1"};
        // Rows 4 and -1 are refused and leave the cursor on D. moveTo lands on the last row
        // without setting eof, and on the first without setting bof.
        QTest::newRow("jumps") << 2
                               << QStringList{"to2", "to4", "to-1", "to3", "next", "to0", "prior"}
                               << QStringList{"A@0 B- 0", "D@2 -- 1", "D@2 -- 0", "D@2 -- 0",
                                              "F@3 -- 1", "F@3 -E 0", "A@0 -- 1", "A@0 B- 0"};
        // With one row, next sets eof beside bof. Last, first and moveTo(0) each announce although
        // the row stays 0; last clears bof and first clears eof.
        QTest::newRow("one row") << 1 << QStringList{"next", "prior", "last", "first", "to0", "to1"}
                                 << QStringList{"B@0 B- 0", "B@0 BE 0", "B@0 BE 0", "B@0 -E 1",
                                                "B@0 B- 1", "B@0 -- 1", "B@0 -- 0"};
        // With no rows, recNo is -1 and both flags stay set. First and last still announce once
        // each, while next, prior and moveTo(0) announce nothing.
        QTest::newRow("no rows") << 7 << QStringList{"next", "prior", "last", "first", "to0"}
                                 << QStringList{"-@-1 BE 0", "-@-1 BE 0", "-@-1 BE 0",
                                                "-@-1 BE 1", "-@-1 BE 1", "-@-1 BE 0"};
    }
    void sameMovesSameRows()
    {
        QFETCH(int, location);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, trace);
        // Rows are added before either cursor opens, and both walks must match the one expected
        // trace.
        addEvents();
        const auto table = filteredTable(location);
        const auto result = query(location);
        QCOMPARE(walk(*table, moves), trace);
        QCOMPARE(walk(*result, moves), trace);
    }

    // Any row reads the same through either, without moving the cursor, and
    // a money field reads as money.
    void rowsReadAlikeWithoutMoving()
    {
        addEvents();
        const auto table = filteredTable(2);
        const auto result = query(2);
        // The casts give the braced list a single element type.
        for (RecordCursor *cursor : {static_cast<RecordCursor *>(table.get()),
                                     static_cast<RecordCursor *>(result.get())}) {
            QVERIFY(cursor->isOpen());
            QVERIFY(!cursor->isEmpty());
            QCOMPARE(cursor->recordCount(), 4);
            // Standing on row 1, {C}, lets the checks below show that fieldAt leaves the position
            // alone.
            QVERIFY(cursor->moveTo(1));
            QSignalSpy scrolls(cursor, &RecordCursor::afterScroll);
            QStringList keys;
            for (int row = 0; row < cursor->recordCount(); ++row)
                keys << cursor->fieldAt(row, QStringLiteral("plannerkey")).toString();
            QCOMPARE(keys, QStringList({"{A}", "{C}", "{D}", "{F}"}));
            QCOMPARE(cursor->fieldAt(4, QStringLiteral("PLANNERKEY")), QVariant());
            QCOMPARE(cursor->recNo(), 1);
            QCOMPARE(scrolls.size(), 0);
            // Still on {C}, seeded at 30000.
            QCOMPARE(cursor->money(QStringLiteral("COSTperSESSION")), Money::fromCount(30000));
            QVERIFY(cursor->locate(QStringLiteral("PLANNERKEY"), QStringLiteral("{F}")));
            QCOMPARE(cursor->recNo(), 3);
            // {B} is at location 1, outside the visible rows; the failed search leaves the cursor
            // on row 3.
            QVERIFY(!cursor->locate(QStringLiteral("PLANNERKEY"), QStringLiteral("{B}")));
            QCOMPARE(cursor->recNo(), 3);
        }
    }

    // A closed cursor has no rows and does not move.
    void closedCursorStaysPut()
    {
        addEvents();
        const auto table = filteredTable(2);
        const auto result = query(2);
        table->close();
        result->close();
        for (RecordCursor *cursor : {static_cast<RecordCursor *>(table.get()),
                                     static_cast<RecordCursor *>(result.get())}) {
            QVERIFY(!cursor->isOpen());
            QVERIFY(!cursor->moveTo(0));
            QCOMPARE(cursor->recordCount(), 0);
            QCOMPARE(cursor->recNo(), -1);
            QVERIFY(cursor->bof() && cursor->eof());
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
