// The checker's progress: one report per step to the callback, the last one
// sent again while the store works on a table (the window stays responsive and
// a stop interrupts the work), and the one time stamp a run names things with.
#include "data/checker.h"

#include "data/clock.h"
#include "data/sqlitestatement.h"

#include <cstring>

#include <sqlite3.h>

namespace {

int pumpInterval = Checker::DefaultPumpInterval;

// Steps of the store's virtual machine between two looks at the clock.
constexpr int PumpSteps = 1000;

} // namespace

void Checker::setPumpInterval(int milliseconds)
{
    pumpInterval = milliseconds;
}

void Checker::installPump()
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (sqlite3 *handle = SqliteStatement::handle(db))
        sqlite3_progress_handler(
            handle, PumpSteps,
            [](void *checker) { return static_cast<Checker *>(checker)->pump() ? 0 : 1; }, this);
    sincePump.start();
}

bool Checker::pump()
{
    if (stopRequested || pumpFailure)
        return false;
    if (!haveLastReport || pumping || sincePump.elapsed() < pumpInterval)
        return true;
    pumping = true;
    bool goOn = false;
    // The callback runs inside the store's statement: nothing may unwind
    // through it. A failure stops the statement and is raised once it is out.
    try {
        goOn = callback(&lastReport);
    } catch (...) {
        pumpFailure = std::current_exception();
    }
    pumping = false;
    sincePump.restart();
    if (!goOn && !pumpFailure)
        stopRequested = true;
    return goOn;
}

bool Checker::report(StatusKind kind, int current, const QString &name, const QString &action)
{
    if (!callback)
        return true;
    StatusRecord record;
    std::memset(&record, 0, sizeof record);
    record.kind = kind;
    record.total = std::int32_t(registrations.size());
    record.current = current;
    setShortText(record.tableName, name);
    setShortText(record.action, action);
    lastReport = record;
    haveLastReport = kind != StatusStart && kind != StatusFinish && kind != StatusDamaged;
    sincePump.restart();
    if (callback(&record))
        return true;
    stopRequested = true;
    return false;
}

QString Checker::stamp() const
{
    if (runStamp.isEmpty())
        runStamp = Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return runStamp;
}
