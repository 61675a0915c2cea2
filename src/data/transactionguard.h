#pragma once

#include "common/outcome.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

class DataModule;
class NamedQuery;
class Table;

// Makes the writes of one user operation a single unit on the data module's
// connection:
//
//     TransactionGuard guard(*data);
//     if (!guard.isActive())
//         return Outcome::failure(guard.errorText());
//     ... post and delete through the module's tables ...
//     if (const Outcome stored = guard.commit(); !stored)
//         return stored;
//
// It begins an immediate transaction (so the write lock is taken at once and a
// locked database fails here, before anything is written), commits on request,
// and rolls back when it goes out of scope uncommitted. Every post and delete
// through the module's tables while it is active belongs to it, implicit posts
// on navigation included.
//
// Rolling back leaves no cursor on rows or values that no longer exist: each
// table that was written or put into editing is taken out of editing and
// re-read, staying on its current record when that still exists, and each
// named query run meanwhile is run again.
//
// Only one guard can be active on a module at a time; a second one is refused
// (it is inactive and says why), so a unit is never committed by a caller that
// believes it owns it.
class TransactionGuard
{
public:
    explicit TransactionGuard(DataModule &data);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    bool isActive() const { return active; }
    // Stores every write of the unit. On failure the unit is rolled back and
    // the outcome carries the store's message (also left in errorText()).
    Outcome commit();
    // Undoes every write of the unit now; does nothing when inactive.
    void rollback();
    // Why the guard could not begin or commit; empty otherwise.
    QString errorText() const { return error; }

private:
    bool run(const QString &sql);
    void watch();
    void finish();
    void restoreCursors();

    DataModule &data;
    bool active = false;
    QString error;
    QList<QPointer<Table>> written;
    QList<QPointer<NamedQuery>> queried;
    QList<QMetaObject::Connection> connections;
};
