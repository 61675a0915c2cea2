#pragma once

#include <QString>
#include <QStringList>

// Kills a process working on quillory.db with SIGKILL at points spread over
// its work, and checks after each kill that the next table check starts, the
// file is whole and every row committed before the kill is readable.
//
// The work runs in the crash worker (tests/data/crashworker.cpp):
//   crash_worker check <data directory>   the table check, answering Yes to a repair
//   crash_worker save <data directory> <batches> <rows>
//                                          batches of events, each stored in one
//                                          transaction, "committed <n>" after each
namespace CrashDrill {

enum class Work
{
    Restructure, // the events table stored in an older structure, copied into the new one
    Repair,      // a leaf page of a three-level locations table destroyed
    Save         // events stored batch by batch by the data module
};

QString name(Work work);

struct Options
{
    QString worker; // path of crash_worker
    int points = 8; // kills per kind of work
    int events = 20000;
    int locations = 4000;
    int batches = 60;
    int rowsPerBatch = 10;
};

struct Result
{
    int kills = 0;      // runs ended by a kill (a run may finish before its point)
    QStringList faults; // what was wrong after a kill, one line each
    qint64 runMs = 0;   // the work's length without a kill
};

// Prepares the work in a folder of workFolder, runs it once to the end, then
// once per point killed after a growing part of that length.
Result run(Work work, const Options &options, const QString &workFolder);

} // namespace CrashDrill
