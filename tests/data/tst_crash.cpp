// A process killed with SIGKILL while it restructures a table, repairs a
// damaged database or stores events batch by batch: after each kill the next
// table check starts, the file is whole, and every row committed before the
// kill is readable. bench/crash_drill runs the same with more kill points.
#include "crashdrill.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CrashDrill::Work)

class TestCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedWorkLosesNothing_data()
    {
        QTest::addColumn<CrashDrill::Work>("work");
        for (CrashDrill::Work work :
             {CrashDrill::Work::Restructure, CrashDrill::Work::Repair, CrashDrill::Work::Save})
            QTest::newRow(qPrintable(CrashDrill::name(work))) << work;
    }
    void killedWorkLosesNothing()
    {
        QFETCH(CrashDrill::Work, work);
        QTemporaryDir tmp;
        CrashDrill::Options options;
        options.worker = QStringLiteral(QUILLORY_CRASH_WORKER);
        options.events = 10000;
        options.batches = 40;
        const CrashDrill::Result result = CrashDrill::run(work, options, tmp.path());
        qInfo("%d of %d runs killed; the work takes %lld ms", result.kills, options.points,
              result.runMs);
        QVERIFY2(result.faults.isEmpty(), qPrintable(result.faults.join(QLatin1Char('\n'))));
        // Kills spread over the work's length; the last ones may come after
        // it ended on a busy machine.
        QVERIFY2(result.kills >= options.points / 2,
                 qPrintable(QStringLiteral("%1 of %2 runs killed (the work takes %3 ms)")
                                .arg(result.kills)
                                .arg(options.points)
                                .arg(result.runMs)));
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
