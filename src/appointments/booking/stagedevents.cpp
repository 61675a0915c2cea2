/*
 * Moves bookings through the staging table (tempdb). readStaged and writeStaged map a StagedEvent
 * to and from its columns. Staging::plan turns an entry window's input and dates into StagedEvents
 * without touching the database. StagingStore stages batches inside a transaction, lists, removes
 * or empties waiting records, and in saveAll turns each waiting record into an EventRecord through
 * eventOf and appends it, emptying the staging table in the same transaction.
 */
#include "appointments/booking/stagedevents.h"

#include "appointments/planner/barcodegenerator.h"
#include "appointments/planner/eventstore.h"
#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "data/transactionguard.h"

namespace {

// Longest NOTESextra text kept; each staged note is cut to this many characters.
constexpr int NoteSize = 50;

StagedEvent readStaged(const Table &t)
{
    StagedEvent e;
    e.date = t.field(QStringLiteral("EVENTdate")).toDate();
    e.customerName = t.field(QStringLiteral("CUSTOMERname")).toString();
    e.customerKey = t.field(QStringLiteral("CUSTOMERunique")).toLongLong();
    e.barcode = t.field(QStringLiteral("INVOICEbarcode")).toString();
    e.group = t.field(QStringLiteral("GroupEventFlag")).toBool();
    e.start = t.field(QStringLiteral("STARTTIME")).toTime();
    e.end = t.field(QStringLiteral("ENDTIME")).toTime();
    e.notes = t.field(QStringLiteral("NOTES")).toString();
    e.noteExtra = t.field(QStringLiteral("NOTESextra")).toString();
    e.subject = t.field(QStringLiteral("SUBJECT")).toString();
    e.color = Colors::fromSigned(t.field(QStringLiteral("COLOR")).toLongLong());
    const QVariant caption = t.field(QStringLiteral("CAPTION"));
    // A null CAPTION reads as true, so records without the value show the caption.
    e.caption = caption.isNull() || caption.toBool();
    e.venue = t.field(QStringLiteral("VENUE")).toString();
    e.cost = t.money(QStringLiteral("COSTperSESSION"));
    e.perHour = t.field(QStringLiteral("AMOUNTflag")).toBool();
    e.expenses = t.money(QStringLiteral("EXPENSES"));
    e.sessionLength = t.field(QStringLiteral("SESSIONLENGTH")).toInt();
    return e;
}

// Expects the table to be in insert state. Short-circuiting stops at the first failing setField.
// INVOICERAISED is written false here and in eventOf, so staged and saved records start out not
// invoiced.
bool writeStaged(Table &t, const StagedEvent &e)
{
    bool ok = t.setField(QStringLiteral("EVENTdate"), e.date);
    ok = ok && t.setField(QStringLiteral("CUSTOMERname"), e.customerName);
    ok = ok && t.setField(QStringLiteral("CUSTOMERunique"), e.customerKey);
    ok = ok && t.setField(QStringLiteral("INVOICEbarcode"), e.barcode);
    ok = ok && t.setField(QStringLiteral("GroupEventFlag"), e.group);
    ok = ok && t.setField(QStringLiteral("STARTTIME"), e.start);
    ok = ok && t.setField(QStringLiteral("ENDTIME"), e.end);
    ok = ok && t.setField(QStringLiteral("NOTES"), e.notes);
    ok = ok && t.setField(QStringLiteral("NOTESextra"), e.noteExtra);
    ok = ok && t.setField(QStringLiteral("SUBJECT"), e.subject);
    // The colour is stored as a signed 64-bit value; readStaged reverses this with
    // Colors::fromSigned.
    ok = ok && t.setField(QStringLiteral("COLOR"), qint64(Colors::toSigned(e.color)));
    ok = ok && t.setField(QStringLiteral("CAPTION"), e.caption);
    ok = ok && t.setField(QStringLiteral("VENUE"), e.venue);
    ok = ok && t.setMoney(QStringLiteral("COSTperSESSION"), e.cost);
    ok = ok && t.setField(QStringLiteral("AMOUNTflag"), e.perHour);
    ok = ok && t.setMoney(QStringLiteral("EXPENSES"), e.expenses);
    ok = ok && t.setField(QStringLiteral("SESSIONLENGTH"), qint64(e.sessionLength));
    ok = ok && t.setField(QStringLiteral("INVOICERAISED"), false);
    return ok;
}

// The event a staged record becomes at the location: its date with the times
// of day, the box fields as the planner writes them (no image), a new key.
EventRecord eventOf(const StagedEvent &e, qint64 location)
{
    EventRecord r;
    r.location = location;
    r.key = PlannerEvents::newPlannerKey();
    r.customerKey = e.customerKey;
    r.barcode = e.barcode;
    r.group = e.group;
    r.start = PlannerEvents::wallClock(e.date, e.start);
    r.end = PlannerEvents::wallClock(e.date, e.end);
    r.notes = e.notes;
    r.noteExtra = e.noteExtra;
    r.subject = e.subject;
    r.color = Colors::toSigned(e.color);
    r.caption = e.caption;
    r.venue = e.venue;
    r.cost = e.cost;
    r.perHour = e.perHour;
    r.expenses = e.expenses;
    // Recomputed from the times rather than copied from the staged sessionLength: 09:30 to 11:00
    // gives 5400 s / 60 = 90. An end earlier than the start gives a negative value, since
    // QTime::secsTo is negative then.
    r.sessionLength = e.start.secsTo(e.end) / 60;
    r.invoiceRaised = false;
    return r;
}

} // namespace

namespace Staging {

StagingPlan plan(BookingKind kind, const BookingRules::EntryInput &input, const QList<QDate> &dates,
                 int listedCount, int stagedBefore, const QString &windowBarcode,
                 const QString &rememberedNote, const CodeSource &newCode)
{
    using namespace BookingRules;
    StagingPlan result;
    result.barcode = windowBarcode;
    // While nothing is staged yet, the typed note is the one remembered. Later batches keep the
    // note remembered with the first, so session notes keep building on the original text.
    result.rememberedNote = stagedBefore == 0 ? input.note : rememberedNote;
    result.lastNote = input.note;
    // Dereferenced unchecked: the header requires input that passed countFaults, so the times and
    // amounts read.
    const QTime start = *readTime(input.start);
    const QTime end = *readTime(input.end);
    const Charge c = charge(start, end, *MoneyText::readUnsignedDecimal(input.cost), input.perHour);
    const bool nonInvoice = kind == BookingKind::NonInvoice;

    QStringList drawn;
    // k numbers dates across batches: with 2 events already waiting, the first date here is number
    // 3.
    int k = stagedBefore;
    for (const QDate &date : dates) {
        ++k;
        StagedEvent e;
        e.date = date;
        e.customerName = nonInvoice ? NonInvoiceName : input.customerName;
        e.customerKey = nonInvoice ? 0 : input.customerKey;
        e.start = start;
        e.end = end;
        e.subject = input.title;
        e.venue = input.venue;
        e.color = input.color;
        e.perHour = c.perHour;
        e.cost = c.cost;
        e.expenses = *MoneyText::readUnsignedDecimal(input.expenses);
        e.sessionLength = c.sessionLength;
        QString note = input.note;
        switch (kind) {
        case BookingKind::Single:
            e.barcode = windowBarcode;
            break;
        case BookingKind::SameInvoice:
            e.barcode = windowBarcode;
            e.group = true;
            // Each grouped date's note is built from its running number, the count listed and the
            // remembered note, not from the note box as it stands.
            note = sessionNote(k, listedCount, result.rememberedNote);
            break;
        case BookingKind::SeparateInvoices:
            // drawn holds the codes of this batch, none yet written anywhere, so newCode can avoid
            // repeating one. The window keeps the last code drawn.
            e.barcode = newCode(drawn);
            drawn << e.barcode;
            result.barcode = e.barcode;
            break;
        case BookingKind::NonInvoice:
            e.barcode = Barcodes::NonInvoiceCode;
            break;
        }
        e.noteExtra = cut(note, NoteSize);
        // Non-invoice events leave the customer name out of the box text.
        e.notes = notesText(input.title, input.venue,
                            nonInvoice ? std::nullopt : std::optional<QString>(e.customerName),
                            e.noteExtra);
        // After the loop lastNote is the last date's cut note; with no dates it stays as typed.
        result.lastNote = e.noteExtra;
        result.events << e;
    }
    return result;
}

} // namespace Staging

StagingStore::StagingStore(DataModule *data) : cm(data)
{}

int StagingStore::count() const
{
    return cm->stagedEvents()->recordCount();
}

QList<StagedEvent> StagingStore::all() const
{
    QList<StagedEvent> list;
    Table &t = *cm->stagedEvents();
    // The cursor position is saved and restored, so listing does not move the highlighted record.
    const int keep = t.recNo();
    for (t.first(); !t.eof(); t.next())
        list << readStaged(t);
    t.moveTo(keep);
    return list;
}

Outcome StagingStore::stage(const QList<StagedEvent> &events)
{
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(guard.errorText());
    Table &t = *cm->stagedEvents();
    for (const StagedEvent &e : events) {
        // insert, writeStaged and post in order; the first that fails ends the batch.
        if (!t.insert() || !writeStaged(t, e) || !t.post()) {
            const QString why = t.lastError();
            // The half-written insert is cancelled before returning, leaving the guard to end the
            // transaction without the batch.
            t.cancel();
            return Outcome::failure(why);
        }
    }
    return guard.commit();
}

Outcome StagingStore::removeCurrent()
{
    Table &t = *cm->stagedEvents();
    // A recNo() below 0 means no current record.
    if (t.isEmpty() || t.recNo() < 0)
        return Outcome::failure(QStringLiteral("No waiting event is highlighted."));
    if (!t.remove())
        return Outcome::failure(t.lastError());
    return Outcome::success();
}

Outcome StagingStore::empty()
{
    Table &t = *cm->stagedEvents();
    // Each pass removes the current record until the table is empty; the first failing remove
    // stops with the remaining records still waiting.
    t.first();
    while (!t.isEmpty()) {
        if (!t.remove())
            return Outcome::failure(BookingRules::EmptyStagingFailed);
    }
    return Outcome::success();
}

Outcome StagingStore::saveAll(qint64 locationKey, QDate *lastDate)
{
    // The waiting records are read in full before any event is written.
    const QList<StagedEvent> staged = all();
    // The store appends on a cursor of its own that shows no rows: appending
    // never re-reads the events of a location.
    EventStore events(*cm);
    TransactionGuard guard(*cm);
    if (!guard.isActive())
        return Outcome::failure(guard.errorText());
    QDate last;
    for (const StagedEvent &e : staged) {
        EventRecord event = eventOf(e, locationKey);
        if (const Outcome appended = events.append(&event); !appended)
            return appended; // the guard undoes the events written before
        last = e.date;
    }
    // Emptying runs inside the same transaction, so a failure here also leaves the appended events
    // uncommitted.
    if (const Outcome emptied = empty(); !emptied)
        return emptied;
    if (const Outcome stored = guard.commit(); !stored)
        return stored;
    // lastDate is set only on success; with nothing waiting it receives an invalid QDate.
    if (lastDate)
        *lastDate = last;
    return Outcome::success();
}

// A drawn candidate is rejected if it is among taken, on any event or on any waiting record, so
// the codes of one batch differ from each other and from stored ones.
QString StagingStore::newBarcode(const QStringList &taken) const
{
    const QString connection = cm->connectionName();
    return Barcodes::draw([&](const QString &code) {
        return taken.contains(code) || Barcodes::usedByEvent(connection, code) ||
               Barcodes::usedByStagedEvent(connection, code);
    });
}
