#pragma once

#include <QDate>
#include <QString>

#include <functional>

// A seeded workspace: a start directory whose data/quillory.db holds a busy
// business's five years of bookings, made by the program's own table check and
// then filled in large transactions. The same sizes and seed always give the
// same data.

struct SeedSizes
{
    int events = 1'000'000;
    int locations = 5;
    int customers = 20'000;
    int invoices = 100'000;
    QDate firstDay{2022, 1, 1};
    QDate lastDay{2026, 12, 31};
    // Events up to this day are invoiced; later ones are bookings not yet invoiced.
    QDate invoicedUntil{2026, 11, 30};
    quint64 seed = 20'260'601;
};

// What the benchmarks look up in a seeded workspace.
struct SeedFacts
{
    qint64 events = 0;
    qint64 customers = 0;
    qint64 invoices = 0;
    QString sampleBarcode;       // of an invoiced group of several events
    QString sampleInvoiceNumber; // the invoice of that group
    int sampleCustomer = 0;      // the customer of that group
    int busiestLocation = 1;
};

namespace Seed {

// Told the name of each step as it starts ("events", "indexes", ...).
using Progress = std::function<void(const QString &step)>;

// The data directory of a start directory.
QString workspaceDataDirectory(const QString &startDirectory);

// Creates data/quillory.db under startDirectory through the table check and
// fills it. The start directory must not hold a database yet.
bool seedWorkspace(const QString &startDirectory, const SeedSizes &sizes, QString *error,
                   const Progress &progress = {});

// Seeds startDirectory unless it already holds a complete workspace of these
// sizes (a marker file is written last); an incomplete one is removed first.
// A complete one is brought to the current table definitions by the table
// check (new indexes added).
bool ensureWorkspace(const QString &startDirectory, const SeedSizes &sizes, QString *error,
                     const Progress &progress = {});

// Counts and sample keys of a workspace; fails when the counts do not match
// the sizes.
bool readFacts(const QString &startDirectory, const SeedSizes &sizes, SeedFacts *facts,
               QString *error);

// Checks that the data hangs together: every event group has one customer and
// one location, every invoice matches its group's count and totals, barcodes
// are unique among invoices and no event ends before it starts.
bool verifyWorkspace(const QString &startDirectory, QString *error);

} // namespace Seed
