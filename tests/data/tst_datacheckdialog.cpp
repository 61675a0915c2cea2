/*
 * Drives DataCheckDialog through its static progressCallback with hand-built StatusRecord reports,
 * the way the table checker does, and checks what the window shows and what the callback returns.
 * A start report opens a single non-modal window reached through DataCheckDialog::current(). Later
 * reports fill its labels and progress bar, and a finish report closes it. A false return tells
 * the caller to stop. Prompts go to a ScriptedPrompt, so each test scripts the answer to the
 * repair question and reads the messages shown, and the last tests run CheckTables for real and
 * press Cancel at set moments.
 */
#include "common/applicationtitle.h"
#include "data/checker.h"
#include "data/checktables.h"
#include "data/datacheckdialog.h"
#include "data/datalocation.h"
#include "data/schema.h"
#include "ui/scriptedprompt.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

// Builds one report as the checker would send it. The memset zeroes the whole record first, so
// fields not set here are zero. Total is fixed at 10, so every test reads progress as current out
// of 10.
StatusRecord report(int kind, int current, const QString &table, const QString &action = {})
{
    StatusRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = std::uint8_t(kind);
    r.total = 10;
    r.current = current;
    setShortText(r.tableName, table);
    setShortText(r.action, action);
    return r;
}

// Sends one report and returns the dialog's answer: true lets the work go on, false asks it to
// stop.
bool send(int kind, int current = 0, const QString &table = {}, const QString &action = {})
{
    StatusRecord r = report(kind, current, table, action);
    return DataCheckDialog::progressCallback(&r);
}

// Reads a label of the open window by object name. A missing label gives "<missing>", so the
// comparison fails with a readable value.
QString text(const char *name)
{
    QLabel *label = DataCheckDialog::current()->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Width of the filled bar inside frameProgress, which is how the tests measure shown progress.
int bar()
{
    return DataCheckDialog::current()->findChild<QFrame *>(QStringLiteral("barProgress"))->width();
}

} // namespace

class TestDataCheckDialog : public QObject
{
    Q_OBJECT
private:
    // Answers each prompt with the value set by answer() and keeps every request in calls for the
    // checks.
    ScriptedPrompt prompt;

private slots:
    void initTestCase()
    {
        // The title set here shows up both as the window title and inside the repair question's
        // text.
        ApplicationTitle::set(QStringLiteral("checkapp"));
        // Routes every prompt of the run to the scripted one; cleanupTestCase removes it again.
        Prompts::install(&prompt);
    }
    void cleanupTestCase() { Prompts::install(nullptr); }
    void init() { prompt.clear(); }
    void cleanup()
    {
        // A test that leaves the window open gets it closed with a finish report, so the next
        // test's start report opens a fresh one.
        if (DataCheckDialog::current())
            send(StatusFinish, 10);
    }

    void startShowsTheWindow()
    {
        QVERIFY(send(StatusStart));
        DataCheckDialog *w = DataCheckDialog::current();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->windowTitle(), QStringLiteral("checkapp"));
        QCOMPARE(text("lblTitle"), QStringLiteral(" Checking System Database "));
        QCOMPARE(text("lblTablesCaption"), QStringLiteral("Tables:"));
        QCOMPARE(text("lblCurrentCaption"), QStringLiteral("Current:"));
        QCOMPARE(text("lblOperationCaption"), QStringLiteral("Operation:"));
        QCOMPARE(text("lblActionCaption"), QStringLiteral("Action:"));
        QCOMPARE(text("lblOperation"), QStringLiteral("Start"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblTables"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(Qt::red));
        QCOMPARE(w->findChild<QFrame *>(QStringLiteral("frameProgress"))->width(), 345);
        QCOMPARE(bar(), 0);
        // The window is centred horizontally on the primary screen's available area, allowing one
        // pixel for rounding.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);

        // A finish report closes the window, and a run with no damage and no cancel shows no
        // prompt.
        QVERIFY(send(StatusFinish, 10));
        QVERIFY(!DataCheckDialog::current());
        QVERIFY(prompt.calls.isEmpty());
    }

    // The expected bar widths follow current × 325 / 10 with the fraction dropped: 3 gives 97.5,
    // so 97; 7 gives 227; 10 fills 325 of the frame's 345 pixels.
    void reportsFillTheWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("bar");
        QTest::newRow("verify 3 of 10") << int(StatusVerify) << 3 << "Verify" << 97;
        QTest::newRow("create 1 of 10") << int(StatusCreate) << 1 << "Create" << 32;
        QTest::newRow("modify 10 of 10") << int(StatusModify) << 10 << "Modify" << 325;
        QTest::newRow("redo 7 of 10") << int(StatusRedo) << 7 << "Redo" << 227;
        // Kind 9 is no known operation. The label keeps Verify from the earlier report, while the
        // counter, table, action and bar still update.
        QTest::newRow("unknown kind keeps the operation") << 9 << 4 << "Verify" << 130;
    }
    void reportsFillTheWindow()
    {
        QFETCH(int, kind);
        QFETCH(int, current);
        QFETCH(QString, operation);
        QFETCH(int, bar);
        QVERIFY(send(StatusStart));
        // This earlier Verify report sets the operation that the unknown-kind row must keep, and
        // gives each row other texts to replace.
        QVERIFY(send(StatusVerify, 1, QStringLiteral("custextras.DB"), QStringLiteral("first")));
        QVERIFY(send(kind, current, QStringLiteral("resource.db"), QStringLiteral("doing it")));
        QCOMPARE(text("lblTables"), QStringLiteral("%1/10").arg(current));
        QCOMPARE(text("lblCurrent"), QStringLiteral("resource.db"));
        QCOMPARE(text("lblOperation"), operation);
        QCOMPARE(text("lblAction"), QStringLiteral("doing it"));
        QCOMPARE(::bar(), bar);
    }

    void repairQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        // Answer::None is the question closed without a choice; like No, it stops the work.
        QTest::newRow("closed") << int(Answer::None) << false;
    }
    void repairQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, goOn);
        QVERIFY(send(StatusStart));
        prompt.answer(Answer(answer));
        // A damaged-table report asks the question and returns the user's choice. The operation
        // label reads Fix whatever the answer.
        QCOMPARE(send(StatusDamaged, 2, QStringLiteral("customer.DB"), QStringLiteral("bad page")),
                 goOn);
        QCOMPARE(text("lblOperation"), QStringLiteral("Fix"));
        QCOMPARE(prompt.calls.size(), 1);
        const MessageRequest &q = prompt.calls[0].request;
        QCOMPARE(q.kind, MessageKind::Warning);
        QCOMPARE(q.buttons, MessageButtons::YesNo);
        QCOMPARE(q.defaultAnswer, Answer::No);
        QCOMPARE(q.caption, QStringLiteral("Warning"));
        // The table name appears without its .DB extension, and the application title comes from
        // initTestCase.
        QCOMPARE(q.text, QStringLiteral(
                             "Table customer seems to be corrupted. checkapp is now going to try "
                             "to fix it. CAUTION: it's strongly advisable to back the table up "
                             "before procceeding.\r\rDo you wish to procceed?"));
        QVERIFY(DataCheckDialog::current()->windowFlags() & Qt::WindowStaysOnTopHint);

        prompt.clear();
        // After a refusal the finish report also returns false and tells the user, once, as an
        // information message, that the work was stopped.
        QCOMPARE(send(StatusFinish, 10), goOn);
        QCOMPARE(prompt.messages(),
                 goOn ? QStringList()
                      : QStringList{QStringLiteral("Operation terminated by user")});
        if (!goOn)
            QCOMPARE(prompt.calls[0].request.kind, MessageKind::Information);
    }

    void cancelAsksToStop()
    {
        QVERIFY(send(StatusStart));
        QVERIFY(send(StatusVerify, 1, QStringLiteral("custextras.DB")));
        QTest::mouseClick(
            DataCheckDialog::current()->findChild<QPushButton *>(QStringLiteral("btnCancel")),
            Qt::LeftButton);
        // Once Cancel is clicked the next report returns false. So does the finish report, which
        // shows the terminated message and closes the window.
        QVERIFY(!send(StatusVerify, 2, QStringLiteral("customer.DB")));
        QVERIFY(!send(StatusFinish, 10));
        QCOMPARE(prompt.messages(), QStringList{QStringLiteral("Operation terminated by user")});
        QVERIFY(!DataCheckDialog::current());
    }

    void drivesARealCheck()
    {
        QTemporaryDir tmp;
        // A real check of an empty temporary directory reports through the dialog. Afterwards no
        // window is left, nothing was asked, and prepareDatabase succeeds on the result.
        CheckTables(checkOptions(tmp.path(), &DataCheckDialog::progressCallback));
        QVERIFY(!DataCheckDialog::current());
        QVERIFY(prompt.calls.isEmpty());
        QVERIFY(prepareDatabase(tmp.path()));
    }

    void cancelDuringARealCheckFailsIt()
    {
        QTemporaryDir tmp;
        // Press Cancel as soon as the window is up: the check ends and fails.
        QTimer::singleShot(0, [] {
            if (DataCheckDialog *w = DataCheckDialog::current())
                w->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        });
        // The check turns the false return from the cancelled dialog into CheckTablesError, and
        // the user sees the terminated message once.
        QVERIFY_THROWS_EXCEPTION(
            CheckTablesError,
            CheckTables(checkOptions(tmp.path(), &DataCheckDialog::progressCallback)));
        QCOMPARE(prompt.messages(), QStringList{QStringLiteral("Operation terminated by user")});
    }

    // The window answers while a table is being copied: Cancel clicked then
    // stops the copy at once and the table keeps its old structure and rows.
    void cancelDuringACopyRollsTheTableBack()
    {
        QTemporaryDir tmp;
        // The database is first brought to the current schema, then plandb is replaced by an older
        // structure so the check has to restructure it.
        QVERIFY(prepareDatabase(tmp.path()));
        TableDef old = *Schema::find(QStringLiteral("plandb"));
        old.fields.removeAt(13); // a removed field makes the rows move to a new table
        {
            // A named connection keeps this setup apart. It is removed only after db and q have
            // left the block, since Qt warns about removing a connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "setup");
            db.setDatabaseName(databaseFile(tmp.path()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DROP TABLE plandb")));
            QVERIFY(q.exec(Schema::createTableSql(old)));
            // Fills 3000 rows: LOCATIONKEY cycles through 0 to 4 and PLANNERKEY runs from {1} to
            // {3000}.
            QVERIFY(q.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO plandb (LOCATIONKEY, PLANNERKEY) SELECT i % 5, '{' || i || '}' "
                "FROM n")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));

        // Sets the checker's event pump interval to 0 for this test; the default is put back once
        // the check has thrown.
        Checker::setPumpInterval(0);
        // Click Cancel through the event queue once the copy has begun: only a
        // window kept responsive during the copy sees the click in time.
        auto callback = [](StatusRecord *r) {
            // Only the first Modify report queues the click; every report still passes on to the
            // dialog.
            if (r->kind == StatusModify && !clicked) {
                clicked = true;
                QPushButton *cancel = DataCheckDialog::current()->findChild<QPushButton *>(
                    QStringLiteral("btnCancel"));
                // Queued, the click runs only when events are next processed during the copy, not
                // inside this callback.
                QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
            }
            return DataCheckDialog::progressCallback(r);
        };
        clicked = false;
        QVERIFY_THROWS_EXCEPTION(CheckTablesError, CheckTables(checkOptions(tmp.path(), callback)));
        Checker::setPumpInterval(Checker::DefaultPumpInterval);
        QCOMPARE(prompt.messages(), QStringList{QStringLiteral("Operation terminated by user")});
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "after");
            db.setDatabaseName(databaseFile(tmp.path()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // One query reads both the row count and the stored CREATE statement of plandb.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*), (SELECT sql FROM sqlite_master "
                                          "WHERE name = 'plandb') FROM plandb")) &&
                    q.next());
            // All 3000 rows survive and the stored SQL still matches the old definition, so the
            // cancelled copy left the table as it was.
            QCOMPARE(q.value(0).toInt(), 3000);
            QCOMPARE(q.value(1).toString(), Schema::createTableSql(old));
            // The statement is finished before closing, so the connection holds no open query.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("after"));
    }

private:
    // Static, so the capture-less callback lambda can reach it; it is reset before each check.
    static inline bool clicked = false;
};

QTEST_MAIN(TestDataCheckDialog)
#include "tst_datacheckdialog.moc"
