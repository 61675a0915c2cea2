#pragma once

#include "appointments/booking/bookingrules.h"
#include "common/money.h"
#include "common/outcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>

class DataModule;

// One event waiting in the staging table (tempdb) to be saved.
struct StagedEvent
{
    QDate date;
    QString customerName;
    qint64 customerKey = 0;
    QString barcode;
    bool group = false;
    QTime start;
    QTime end;
    QString notes;     // the box text
    QString noteExtra; // NOTESextra
    QString subject;
    ColorRef color = 0;
    bool caption = true;
    QString venue;
    Money cost;
    bool perHour = false;
    Money expenses;
    int sessionLength = 0; // minutes from start to end
};

// How a button of the entry windows books its dates.
enum class BookingKind
{
    Single,           // ADD EVENT: one date, the window's code, not grouped
    SameInvoice,      // FINISH with ALL ON SAME INVOICE: one code, grouped, session notes
    SeparateInvoices, // FINISH without it: a new code per date
    NonInvoice        // the non-invoice window: the fixed code, no customer
};

// What a button stages, and the window state it leaves.
struct StagingPlan
{
    QList<StagedEvent> events;
    QString barcode;        // the window's code afterwards
    QString rememberedNote; // the note as typed before the first date was staged
    QString lastNote;       // what the note box shows afterwards
};

namespace Staging {

// A new code for a date of a separate-invoices booking, given a test for codes
// taken elsewhere. Codes in `taken` are avoided as well.
using CodeSource = std::function<QString(const QStringList &taken)>;

// The records a button stages for the dates, in list order. The input must
// have passed BookingRules::countFaults and read its times. `stagedBefore`
// counts the events already waiting; the first staged date remembers the note.
StagingPlan plan(BookingKind kind, const BookingRules::EntryInput &input, const QList<QDate> &dates,
                 int listedCount, int stagedBefore, const QString &windowBarcode,
                 const QString &rememberedNote, const CodeSource &newCode);

} // namespace Staging

// The staging table of the data module: what waits, staging a batch, removing
// one, emptying, and SAVE EVENTS writing every waiting record into the events
// table. Batches are all or nothing.
class StagingStore
{
public:
    explicit StagingStore(DataModule *data);

    int count() const;
    QList<StagedEvent> all() const;
    // Stages the records after the ones waiting; nothing is staged on failure.
    Outcome stage(const QList<StagedEvent> &events);
    // Deletes the staging table's current record.
    Outcome removeCurrent();
    // Deletes the staged records one by one; on a failure the rest stay.
    Outcome empty();

    // Writes every waiting record into the events table with the location key
    // and empties the staging table, in one unit: all or nothing. `lastDate` is
    // the date of the last record written.
    Outcome saveAll(qint64 locationKey, QDate *lastDate = nullptr);

    // A new code unused by events of any location, by waiting records and by
    // the codes given.
    QString newBarcode(const QStringList &taken) const;

private:
    DataModule *cm;
};
