#pragma once

#include "seedworkspace.h"

#include <QString>

// What the benchmarks of windows share: each is an executable of its own, as
// windows need a QApplication, and runs on the seeded workspace.
namespace WindowBench {

// The seeded workspace's start directory: "workspace" below
// $QUILLORY_BENCH_WORKSPACE, or below the build folder.
QString workspaceStart();

// Runs the registered cases on the offscreen platform, seeding the workspace
// first when it is absent; the workspace's facts and data directory are set
// before the first case runs. Returns the exit code of the process.
int run(int argc, char **argv, SeedFacts *facts, QString *dataDirectory);

} // namespace WindowBench
