// Start-up to the main window shown on the seeded workspace, and the resident
// memory with it open. An executable of its own: the windows need a
// QApplication (offscreen when no display is set).

#include "app/mainwindow.h"
#include "app/progconf.h"
#include "app/startup.h"
#include "data/datacheckdialog.h"
#include "data/datalocation.h"
#include "seedworkspace.h"
#include "ui/scriptedprompt.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinterInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The program's own environment, except that a machine without printers gets
// one, so the start-up runs to the main window.
StartupEnvironment environment()
{
    StartupEnvironment env = StartupEnvironment::system();
    env.startDirectory = WindowBench::workspaceStart();
    env.dataDirectory = dataDirectory(env.startDirectory);
    const QString start = env.startDirectory;
    env.mainWindow.currentDirectory = [start] {
        return start;
    };
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        env.mainWindow.printerNames = [] {
            return QStringList{QStringLiteral("PDF")};
        };
    env.splashPicture = QDir(start).filePath(QStringLiteral("pictures/splash.png"));
    return env;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Runs the start-up and shows the main window until its first paint removed
// the splash. False when the start-up ended early.
bool startAndShow(Startup &startup)
{
    if (!startup.run())
        return false;
    MainWindow *mainWindow = startup.mainWindow();
    mainWindow->show();
    QElapsedTimer guard;
    guard.start();
    while (!mainWindow->splashRemoved() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return mainWindow->splashRemoved();
}

void BM_StartupToMainWindowShown(benchmark::State &state)
{
    ScriptedPrompt prompt; // a message box would stop the run: count them instead
    const StartupEnvironment env = environment();
    for (auto _ : state) {
        auto startup = std::make_unique<Startup>(env);
        if (!startAndShow(*startup)) {
            state.SkipWithError("the start-up ended before the main window");
            break;
        }
        state.PauseTiming();
        startup.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["messages"] = double(prompt.messages().size());
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ResidentMemoryWithMainWindowOpen(benchmark::State &state)
{
    ScriptedPrompt prompt;
    const StartupEnvironment env = environment();
    for (auto _ : state) {
        Startup startup(env);
        if (!startAndShow(startup)) {
            state.SkipWithError("the start-up ended before the main window");
            break;
        }
        // Every page entered once, as a user looking around would.
        MainWindow *m = startup.mainWindow();
        m->btnCustomersClick();
        m->btnCustomersExitClick();
        m->btnInvoicesClick();
        m->btnInvoicesExitClick();
        m->btnSettingsClick();
        m->btnSettingsExitClick();
        QCoreApplication::processEvents();
        state.counters["resident_MB"] = double(residentKilobytes()) / 1024.0;
    }
}
BENCHMARK(BM_ResidentMemoryWithMainWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString start = WindowBench::workspaceStart();
    QString error;
    const auto progress = [](const QString &step) {
        std::fprintf(stderr, "seeding the workspace: %s\n", qPrintable(step));
    };
    if (!Seed::ensureWorkspace(start, SeedSizes(), &error, progress)) {
        std::fprintf(stderr, "No seeded workspace: %s\n", qPrintable(error));
        return 1;
    }
    // The version file and the splash picture, as scripts/workspace.sh lays them out.
    if (!QFile::exists(QDir(start).filePath(QStringLiteral("progconf.db"))))
        ProgConf::writeFile(QDir(start).filePath(QStringLiteral("progconf.db")),
                            {QStringLiteral("QLLRY"), QStringLiteral("bench"), QString()}, &error);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
