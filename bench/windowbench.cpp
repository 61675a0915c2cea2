/*
 * Shared start-up for the window benchmarks. It picks the workspace directory from an environment
 * variable or a build-time default, makes sure a seeded workspace of the default sizes exists, and
 * reads its facts. Only then does it run the registered benchmark cases.
 */
#include "windowbench.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace WindowBench {

QString workspaceStart()
{
    const QString configured = qEnvironmentVariable("QUILLORY_BENCH_WORKSPACE");
    const QString root =
        configured.isEmpty() ? QStringLiteral(QUILLORY_BENCH_DEFAULT_WORKSPACE) : configured;
    return QDir(root).filePath(QStringLiteral("workspace"));
}

int run(int argc, char **argv, SeedFacts *facts, QString *dataDirectory)
{
    // Must be set before QApplication is built, because the platform plugin is chosen at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication removes Qt's own arguments from argc and argv first, and then the benchmark
    // library takes its flags.
    benchmark::Initialize(&argc, argv);
    const SeedSizes sizes;
    const QString start = workspaceStart();
    QString error;
    const auto progress = [](const QString &step) {
        std::fprintf(stderr, "seeding the workspace: %s\n", qPrintable(step));
    };
    // When seeding or reading facts fails, the process exits with 1 and no case runs.
    if (!Seed::ensureWorkspace(start, sizes, &error, progress) ||
        !Seed::readFacts(start, sizes, facts, &error)) {
        std::fprintf(stderr, "No seeded workspace: %s\n", qPrintable(error));
        return 1;
    }
    *dataDirectory = Seed::workspaceDataDirectory(start);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace WindowBench
