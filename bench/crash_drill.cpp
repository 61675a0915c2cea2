// The long crash drill: kills a worker process with SIGKILL at many points of
// a restructure, a repair and a multi-record save, and checks after each kill
// that the next table check starts, the file is whole and every committed row
// is readable. The suite runs the same with few points (tests/data/tst_crash).
//
//   crash_drill [--points N] [--events N] [--batches N] [folder]

#include "crashdrill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CrashDrill::Options options;
    options.worker = QStringLiteral(QUILLORY_CRASH_WORKER);
    options.points = 100;
    options.events = 100000;
    options.batches = 200;
    QString folder;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--points") && hasValue)
            options.points = args[++i].toInt();
        else if (args[i] == QLatin1String("--events") && hasValue)
            options.events = args[++i].toInt();
        else if (args[i] == QLatin1String("--batches") && hasValue)
            options.batches = args[++i].toInt();
        else if (!args[i].startsWith(QLatin1Char('-')))
            folder = args[i];
        else {
            std::fprintf(stderr,
                         "usage: crash_drill [--points N] [--events N] [--batches N] [folder]\n");
            return 2;
        }
    }
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();

    int faults = 0;
    for (CrashDrill::Work work :
         {CrashDrill::Work::Restructure, CrashDrill::Work::Repair, CrashDrill::Work::Save}) {
        QElapsedTimer clock;
        clock.start();
        const CrashDrill::Result r = CrashDrill::run(work, options, folder);
        std::printf("%-12s work %6lld ms, %4d of %d runs killed, %d faults, %.1f s\n",
                    qPrintable(CrashDrill::name(work)), r.runMs, r.kills, options.points,
                    int(r.faults.size()), clock.elapsed() / 1000.0);
        for (const QString &fault : r.faults)
            std::printf("  %s\n", qPrintable(fault));
        std::fflush(stdout);
        faults += int(r.faults.size());
    }
    return faults == 0 ? 0 : 1;
}
