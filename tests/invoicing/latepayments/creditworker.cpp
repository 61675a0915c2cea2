// The work the credit-note kill test stops (tst_creditkill): crediting or
// reversing one invoice through the program's own logic, killed with SIGKILL
// at a chosen moment of the store.
//
//   credit_worker credit|reverse <start directory> <invoice id> <moment>
//
// The database is quillory.db in the start directory. Moments: "none" runs to
// the end; "commit" dies while the store commits, before the write is durable;
// "committed" dies as soon as the write is durable.
#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "data/sqlitestatement.h"
#include "invoicing/creditnotes.h"

#include <QDate>
#include <QGuiApplication>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    ::_exit(3); // not reached
}

int dieAtCommit(void *)
{
    die();
}

int dieWhenCommitted(void *, sqlite3 *, const char *, int)
{
    die();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 ||
        (args[1] != QLatin1String("credit") && args[1] != QLatin1String("reverse"))) {
        std::fprintf(stderr, "usage: credit_worker credit|reverse <start directory> <invoice id> "
                             "none|commit|committed\n");
        return 2;
    }
    DataModule data(args[2]);
    if (!data.isConnected()) {
        std::fprintf(stderr, "%s\n", qPrintable(data.lastError()));
        return 1;
    }
    SessionState session;
    session.startDirectory = args[2];
    CreditNotes notes(&data, &session);

    sqlite3 *store = SqliteStatement::handle(data.database());
    if (args[4] == QLatin1String("commit"))
        sqlite3_commit_hook(store, &dieAtCommit, nullptr);
    else if (args[4] == QLatin1String("committed"))
        sqlite3_wal_hook(store, &dieWhenCommitted, nullptr);

    const qint64 invoice = args[3].toLongLong();
    const Outcome done = args[1] == QLatin1String("credit")
                             ? notes.create(invoice, {QDate(2024, 5, 9), false, QString()})
                             : notes.reverse(invoice);
    if (!done) {
        std::fprintf(stderr, "%s\n", qPrintable(done.message()));
        return 1;
    }
    return 0;
}
