// The work the crash drill kills (see tests/support/crashdrill.h): the table
// check, or events stored batch by batch through the data module.
#include "data/checktables.h"
#include "data/datamodule.h"
#include "data/transactionguard.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The progress callback for the check: it answers true to every status, including the
// damaged-table question, so the check is never asked to stop.
bool answerYes(StatusRecord *)
{
    return true;
}

// Exit code 0 when the check succeeds; 1 with the check's message on stderr when it throws.
int check(const QString &dataDirectory)
{
    try {
        CheckTables(checkOptions(dataDirectory, &answerYes));
    } catch (const CheckTablesError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

// Stores batches times rows events, one transaction per batch, with keys "{batch-row}", for
// example "{2-3}" for row 3 of batch 2, so no two keys repeat within a run.
int save(const QString &dataDirectory, int batches, int rows)
{
    DataModule data(dataDirectory);
    Table *events = data.events();
    if (!data.isConnected() || !events->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(data.lastError() + events->lastError()));
        return 1;
    }
    for (int batch = 1; batch <= batches; ++batch) {
        // The guard spans one batch, so each batch's rows are committed together or not at all.
        TransactionGuard guard(data);
        for (int row = 1; row <= rows; ++row) {
            const QString key = QStringLiteral("{%1-%2}").arg(batch).arg(row);
            if (!guard.isActive() || !events->insert() ||
                !events->setField(QStringLiteral("LOCATIONKEY"), 1) ||
                !events->setField(QStringLiteral("PLANNERKEY"), key) ||
                !events->setField(QStringLiteral("CUSTOMERunique"), batch) ||
                !events->setField(QStringLiteral("INVOICEnumber"), QString()) ||
                !events->setField(QStringLiteral("INVOICEbarcode"), QStringLiteral("xxxxxxxx")) ||
                !events->setField(QStringLiteral("NOTES"), QStringLiteral("note ") + key) ||
                !events->post()) {
                // Any failed step ends the run with exit code 1, the guard's and the table's error
                // text joined.
                std::fprintf(stderr, "%s\n", qPrintable(guard.errorText() + events->lastError()));
                return 1;
            }
        }
        if (!guard.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(guard.errorText()));
            return 1;
        }
        // "committed N" is written and flushed only after the commit succeeds, so a reader of
        // stdout learns which batches were committed before the process is killed.
        std::printf("committed %d\n", batch);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

// Two forms of arguments are accepted, "check <dir>" and "save <dir> <batches> <rows>"; anything
// else prints usage and exits with 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("check"))
        return check(args[2]);
    if (args.size() == 5 && args[1] == QLatin1String("save"))
        return save(args[2], args[3].toInt(), args[4].toInt());
    std::fprintf(stderr, "usage: crash_worker check <data directory>\n"
                         "       crash_worker save <data directory> <batches> <rows>\n");
    return 2;
}
