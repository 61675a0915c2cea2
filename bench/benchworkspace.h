#pragma once

#include "seedworkspace.h"

#include <QString>

// The seeded workspace every benchmark runs on, made once in the build folder
// (or in $QUILLORY_BENCH_WORKSPACE) before the first case runs.
namespace BenchWorkspace {

QString startDirectory();
QString dataDirectory();
const SeedSizes &sizes();
const SeedFacts &facts();
// A scratch folder for cases that need a copy of the database.
QString scratchDirectory();

// Registers the named-query cases, whose parameters come from the facts.
void registerNamedQueryBenchmarks();

} // namespace BenchWorkspace
