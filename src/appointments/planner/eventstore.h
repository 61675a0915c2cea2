#pragma once

#include "common/outcome.h"
#include "records/eventrecord.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DataModule;
class Table;
struct SqlFilter;

// The events of the events table (plandb), read and written by their key
// (PLANNERKEY) at any location, whatever the planner shows: an operation is
// given the key, reads the event here, writes it back here and hands on the
// record it wrote. The planner's table may be filtered to another location or
// narrowed to other days, and its current record is then some other event.
//
// The store works on a cursor of the data module that no window shows (one
// per module, shared by every store on it), on the module's connection: its
// writes belong to the unit of an active transaction guard, which takes the
// cursor back out of editing and reads it again when it rolls back, as it does
// the module's own tables. Between operations the cursor holds no row, so a
// unit rolled back later leaves it nothing that no longer exists. Windows see
// the writes once they read their tables again.
class EventStore
{
public:
    explicit EventStore(DataModule &data);

    // The event with the key; nullopt when no event has it (or the store
    // cannot be read).
    std::optional<EventRecord> find(const QString &key) const;
    // The event of the location whose key, without surrounding blanks, is the
    // key without them.
    std::optional<EventRecord> findAt(qint64 location, const QString &key) const;
    // Some event belongs to the location.
    bool anyAt(qint64 location) const;

    // Appends the event as a new record, with a new key when it has none.
    // *event becomes the record as stored.
    Outcome append(EventRecord *event);
    // Stores the event over the one with its key, writing the fields that
    // differ from it; the record as stored goes into *written.
    Outcome update(const EventRecord &event, EventRecord *written = nullptr);
    // Reads the event with the key, lets `edit` change it and stores it.
    Outcome change(const QString &key, const std::function<void(EventRecord &)> &edit,
                   EventRecord *written = nullptr);
    Outcome remove(const QString &key);

    // Why an event was not found: it is no longer on file.
    static QString notOnFile(const QString &key);

private:
    class Release;

    // Narrows the cursor to the rows of the range, or to the event with the
    // key, and goes to the first.
    bool locate(const SqlFilter &range) const;
    bool locate(const QString &key) const;
    EventRecord current() const;
    // Stores the fields of the event that differ from the stored record the
    // cursor is on.
    Outcome write(const EventRecord &event, const EventRecord &stored, EventRecord *written);
    Outcome failed() const;

    DataModule &data;
    QPointer<Table> cursor;
};
