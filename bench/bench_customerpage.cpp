// The customer page moving between customers when one of them carries a memo
// of several megabytes (5.4 MB of comments), on a small database of its own.

#include "customers/customerpage.h"
#include "data/checktables.h"
#include "data/datalocation.h"
#include "data/datamodule.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Three customers in name order; the second has the long memo.
bool fillCustomers(const QString &dataDirectory, QString *error)
{
    if (!prepareDatabase(dataDirectory, error))
        return false;
    QString comments;
    for (int i = 0; comments.size() < 5'400'000; ++i)
        comments += QStringLiteral("Visit %1: the customer asked for the large room, paid cash, "
                                   "and wants the same again next month.\r\n")
                        .arg(i);
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-customers"));
        db.setDatabaseName(databaseFile(dataDirectory));
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &name :
             {QStringLiteral("ALPHA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE")}) {
            q.prepare(
                QStringLiteral("INSERT INTO customer (BusinessName, Comments) VALUES (?, ?)"));
            q.addBindValue(name);
            q.addBindValue(name == QLatin1String("BRAVO") ? comments : QStringLiteral("Short."));
            ok = ok && q.exec();
        }
        if (!ok)
            *error = q.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-customers"));
    return ok;
}

// Next onto the customer with the long memo and next off it again, as the
// navigator's buttons do; the page is painted after each move.
void BM_CustomerPage_MoveOverLongComments(benchmark::State &state)
{
    QTemporaryDir dir;
    QString error;
    if (!fillCustomers(dir.path(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    {
        DataModule data(dir.path());
        if (!data.customers()->open()) {
            state.SkipWithError(qPrintable(data.customers()->lastError()));
            return;
        }
        CustomerPage page(&data);
        page.resize(900, 700);
        page.show();
        data.customers()->first();
        for (auto _ : state) {
            page.btnCustNextClick(); // onto BRAVO
            page.repaint();
            page.btnCustNextClick(); // onto CHARLIE
            page.repaint();
            state.PauseTiming();
            data.customers()->first();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CustomerPage_MoveOverLongComments)->Unit(benchmark::kMillisecond);

} // namespace
