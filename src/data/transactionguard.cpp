/*
 * Begins an immediate transaction on the module's connection, registers itself as the module's
 * current transaction, and connects to every direct child Table and NamedQuery to record which
 * tables were posted to, deleted from or put into editing, and which queries scrolled. commit
 * sends COMMIT and then drops those connections and lists. A failed commit, an explicit rollback
 * and the destructor all go through rollback, which disconnects, sends ROLLBACK and puts the
 * recorded cursors back on data that still exists.
 */
#include "data/transactionguard.h"

#include "data/datamodule.h"
#include "data/namedquery.h"
#include "data/table.h"

#include <QSqlError>
#include <QSqlQuery>

TransactionGuard::TransactionGuard(DataModule &module) : data(module)
{
    // Refused before anything reaches the store, so the guard already active stays the only one
    // that can commit or roll back.
    if (data.currentTransaction) {
        error = QStringLiteral("A transaction is already in progress.");
        return;
    }
    if (!data.isConnected()) {
        error = QStringLiteral("The database is not open.");
        return;
    }
    // A failed BEGIN leaves the store's message in error and the guard inactive, and the module is
    // not marked.
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return;
    active = true;
    data.currentTransaction = this;
    watch();
}

// After a commit active is false, so this does nothing; an uncommitted guard rolls back here.
TransactionGuard::~TransactionGuard()
{
    rollback();
}

bool TransactionGuard::run(const QString &sql)
{
    QSqlQuery q(data.database());
    if (q.exec(sql))
        return true;
    // The driver's own text is preferred; the generic text is used only when the driver gave none.
    error = q.lastError().databaseText();
    if (error.isEmpty())
        error = q.lastError().text();
    return false;
}

void TransactionGuard::watch()
{
    // Only direct children are watched, so a table or query owned deeper in the module is neither
    // marked nor restored.
    const auto tables = data.findChildren<Table *>(Qt::FindDirectChildrenOnly);
    for (Table *t : tables) {
        auto mark = [this, t] {
            if (!written.contains(t))
                written << t;
        };
        connections << QObject::connect(t, &Table::afterPost, mark);
        connections << QObject::connect(t, &Table::afterDelete, mark);
        // A record put into editing inside the unit must not be stored after
        // a rollback by a later implicit post.
        connections << QObject::connect(t, &Table::stateChanged, [t, mark] {
            if (t->state() == Table::State::Edit || t->state() == Table::State::Insert)
                mark();
        });
    }
    const auto queries = data.findChildren<NamedQuery *>(Qt::FindDirectChildrenOnly);
    for (NamedQuery *q : queries)
        connections << QObject::connect(q, &NamedQuery::afterScroll, [this, q] {
            if (!queried.contains(q))
                queried << q;
        });
}

void TransactionGuard::finish()
{
    // The connections go first so that the cancel, refresh and reopen in restoreCursors cannot
    // mark anything again.
    for (const QMetaObject::Connection &c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
    active = false;
    data.currentTransaction = nullptr;
}

Outcome TransactionGuard::commit()
{
    if (!active)
        return Outcome::failure(error.isEmpty() ? QStringLiteral("No transaction is in progress.")
                                                : error);
    if (!run(QStringLiteral("COMMIT"))) {
        // The COMMIT message is kept aside and put back after the rollback, so the outcome and
        // errorText carry the same text.
        const QString message = error;
        rollback();
        error = message;
        return Outcome::failure(message);
    }
    finish();
    written.clear();
    queried.clear();
    return Outcome::success();
}

void TransactionGuard::rollback()
{
    if (!active)
        return;
    finish();
    // The store may already have rolled back on its own after a hard error;
    // then there is nothing left to undo here.
    QSqlQuery q(data.database());
    q.exec(QStringLiteral("ROLLBACK"));
    restoreCursors();
}

void TransactionGuard::restoreCursors()
{
    // QPointer entries become null when their object is destroyed; those are skipped along with
    // closed tables.
    const QList<QPointer<Table>> tables = std::exchange(written, {});
    for (Table *t : tables) {
        if (!t || !t->isOpen())
            continue;
        t->cancel();
        t->refresh();
    }
    const QList<QPointer<NamedQuery>> queries = std::exchange(queried, {});
    for (NamedQuery *q : queries) {
        if (!q || !q->isOpen())
            continue;
        // Example: recNo 7 and five records after reopening gives moveTo(qMin(7, 4)), which is 4;
        // a row of 0 leaves the query where open put it.
        const int row = q->recNo();
        if (q->open() && row > 0)
            q->moveTo(qMin(row, q->recordCount() - 1));
    }
}
