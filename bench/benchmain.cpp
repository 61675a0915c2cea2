// Runs the benchmarks on a seeded workspace, seeding it first when absent.

#include "benchworkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString workspaceRoot()
{
    // An empty variable counts as unset and falls back to the build's default path.
    const QString configured = qEnvironmentVariable("QUILLORY_BENCH_WORKSPACE");
    return configured.isEmpty() ? QStringLiteral(QUILLORY_BENCH_DEFAULT_WORKSPACE) : configured;
}

// main fills this before any benchmark is registered; facts() hands out a reference to it.
SeedFacts seededFacts;

} // namespace

namespace BenchWorkspace {

QString startDirectory()
{
    // The workspace and the scratch folder sit side by side under the same root.
    return QDir(workspaceRoot()).filePath(QStringLiteral("workspace"));
}
QString dataDirectory()
{
    return Seed::workspaceDataDirectory(startDirectory());
}
const SeedSizes &sizes()
{
    // Built on first use and shared, so seeding and reading the facts see the same sizes.
    static const SeedSizes standard;
    return standard;
}
const SeedFacts &facts()
{
    return seededFacts;
}
QString scratchDirectory()
{
    const QString dir = QDir(workspaceRoot()).filePath(QStringLiteral("scratch"));
    // Created on every call, so callers can write into it at once.
    QDir().mkpath(dir);
    return dir;
}

} // namespace BenchWorkspace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QElapsedTimer timer;
    timer.start();
    // Prints the elapsed time with one decimal, so 12345 ms shows as " 12.3 s".
    const auto progress = [&timer](const QString &step) {
        std::fprintf(stderr, "seeding the workspace, %5.1f s: %s\n", timer.elapsed() / 1000.0,
                     qPrintable(step));
    };
    QString error;
    // The facts are read only after the workspace exists. Either failure exits with 1 before
    // anything is registered.
    if (!Seed::ensureWorkspace(BenchWorkspace::startDirectory(), BenchWorkspace::sizes(), &error,
                               progress) ||
        !Seed::readFacts(BenchWorkspace::startDirectory(), BenchWorkspace::sizes(), &seededFacts,
                         &error)) {
        std::fprintf(stderr, "No seeded workspace: %s\n", qPrintable(error));
        return 1;
    }
    // Must follow readFacts, since the query cases copy the facts' values when they are
    // registered.
    BenchWorkspace::registerNamedQueryBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
