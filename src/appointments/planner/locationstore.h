#pragma once

#include "common/outcome.h"
#include "records/locationrecord.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class DataModule;
class Table;
struct SqlFilter;

// The locations of the resource table, read and written by their key
// (ResourceUnique) on a cursor of the data module that no window shows (one
// per module, shared by every store on it), on the module's connection: its
// writes belong to the unit of an active transaction guard, and between
// operations the cursor holds no row. The location chooser's list sees the
// writes once it reads its table again.
class LocationStore
{
public:
    explicit LocationStore(DataModule &data);

    // Every location in key order; empty when none is stored or the store
    // cannot be read.
    QList<LocationRecord> all() const;
    std::optional<LocationRecord> find(qint64 key) const;

    // Adds the default location (key 1) when none is stored.
    Outcome ensureDefault();
    // Appends the location: the store's next key unless it carries one. Only
    // an entirely empty name is refused (blanks are a name). *location becomes the record as
    // stored.
    Outcome append(LocationRecord *location);
    // Stores the location's name over the one with its key.
    Outcome update(const LocationRecord &location);
    // Deletes the location's row only; its events stay in the events table.
    Outcome remove(qint64 key);

    static QString notOnFile(qint64 key);

private:
    class Release;

    // Narrows the cursor to the rows of the range, or to the location with
    // the key, and goes to the first.
    bool locate(const SqlFilter &range) const;
    bool locate(qint64 key) const;
    LocationRecord current() const;
    Outcome failed() const;

    QPointer<Table> cursor;
};
