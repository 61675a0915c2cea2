/*
 * Keeps the resource table's locations on one hidden cursor of the data module. Every store on a
 * module shares that cursor through storeCursor. Each public operation holds a Release for its
 * whole run, then narrows the cursor with locate, reads through current or writes through the
 * table's insert, edit and post. Failures from the table become Outcomes through failed. The
 * cursor opens lazily on the first locate, and Release narrows it back to no row when the
 * operation returns.
 */
#include "appointments/planner/locationstore.h"

#include "appointments/planner/resources.h"
#include "data/datamodule.h"
#include "data/table.h"

namespace {

const QString CursorName = QStringLiteral("LocationStoreCursor");

// The module's cursor of the store, made the first time a store is made on it.
Table *storeCursor(DataModule &data)
{
    if (auto *existing = data.findChild<Table *>(CursorName, Qt::FindDirectChildrenOnly))
        return existing;
    auto *cursor = new Table(QStringLiteral("resource.db"), &data);
    cursor->setObjectName(CursorName);
    cursor->setConnectionName(data.connectionName());
    cursor->setRange(SqlFilter::nothing());
    return cursor;
}

} // namespace

// Narrows the cursor to no row when an operation ends, however it ends.
class LocationStore::Release
{
public:
    explicit Release(const LocationStore &s) : store(s) {}
    // This runs after the operation's return value is built, because locals are destroyed after
    // the return expression. So find's current() and all's list read the rows before the cursor is
    // emptied. Any pending insert or edit left by an early return is cancelled here.
    ~Release()
    {
        if (store.cursor && store.cursor->isOpen()) {
            store.cursor->cancel();
            store.cursor->setRange(SqlFilter::nothing());
        }
    }
    Release(const Release &) = delete;
    Release &operator=(const Release &) = delete;

private:
    const LocationStore &store;
};

LocationStore::LocationStore(DataModule &data) : cursor(storeCursor(data))
{}

QString LocationStore::notOnFile(qint64 key)
{
    return QStringLiteral("The location %1 is no longer on file.").arg(key);
}

// Opens the cursor on first use. A null QPointer means the module's table is gone, and every
// operation then fails. A range with no rows still returns true; only a failure to open or to set
// the range gives false.
bool LocationStore::locate(const SqlFilter &range) const
{
    if (!cursor || (!cursor->isOpen() && !cursor->open()))
        return false;
    if (!cursor->setRange(range))
        return false;
    cursor->first();
    return true;
}

bool LocationStore::locate(qint64 key) const
{
    // A key with no row is reported as false here, so callers can treat false as not on file.
    return locate({QStringLiteral("ResourceUnique = ?"), {key}, {}}) && !cursor->isEmpty();
}

LocationRecord LocationStore::current() const
{
    // Builds the record from the named fields of the row the cursor stands on; callers must have
    // located a row first.
    return LocationRecord::fromFields([this](const QString &name) { return cursor->field(name); });
}

Outcome LocationStore::failed() const
{
    // The error text is read before cancel discards the pending change. An empty text falls back
    // to the generic message.
    const QString why = cursor ? cursor->lastError() : QString();
    if (cursor)
        cursor->cancel();
    return Outcome::failure(why.isEmpty() ? QStringLiteral("The locations could not be stored.")
                                          : why);
}

QList<LocationRecord> LocationStore::all() const
{
    const Release release(*this);
    QList<LocationRecord> list;
    if (!locate(SqlFilter()))
        return list;
    // Each row is read by its index, so the cursor is not moved row by row.
    list.reserve(cursor->recordCount());
    for (int row = 0; row < cursor->recordCount(); ++row)
        list << LocationRecord::fromFields(
            [this, row](const QString &name) { return cursor->fieldAt(row, name); });
    return list;
}

std::optional<LocationRecord> LocationStore::find(qint64 key) const
{
    const Release release(*this);
    if (!locate(key))
        return std::nullopt;
    return current();
}

Outcome LocationStore::ensureDefault()
{
    {
        const Release release(*this);
        if (!locate(SqlFilter()))
            return failed();
        if (!cursor->isEmpty())
            return Outcome::success();
    }
    // Events saved before any location existed belong to location 1, even
    // when rows were added and deleted before.
    LocationRecord first{LocationRecord::DefaultKey, Resources::firstRunName()};
    return append(&first);
}

Outcome LocationStore::append(LocationRecord *location)
{
    const Release release(*this);
    if (!Resources::nameAccepted(location->name))
        return Outcome::failure(Resources::blankNameMessage());
    // Locating no rows opens the cursor without loading the stored locations, so insert starts a
    // fresh row.
    if (!locate(SqlFilter::nothing()) || !cursor->insert())
        return failed();
    const bool set = location->writeFields([this](const QString &name, const QVariant &value) {
        return cursor->setField(name, value);
    });
    if (!set || !cursor->post())
        return failed();
    // The key is the row's own: the location just stored.
    const qint64 key = cursor->postedRowId();
    if (!locate(key))
        return Outcome::failure(notOnFile(key));
    *location = current();
    return Outcome::success();
}

Outcome LocationStore::update(const LocationRecord &location)
{
    const Release release(*this);
    if (!Resources::nameAccepted(location.name))
        return Outcome::failure(Resources::blankNameMessage());
    // A missing key is reported as not on file rather than as a table error.
    if (!locate(location.key))
        return Outcome::failure(notOnFile(location.key));
    if (!cursor->edit())
        return failed();
    const bool set = location.writeFields([this](const QString &name, const QVariant &value) {
        return cursor->setField(name, value);
    });
    if (!set || !cursor->post())
        return failed();
    return Outcome::success();
}

Outcome LocationStore::remove(qint64 key)
{
    const Release release(*this);
    if (!locate(key))
        return Outcome::failure(notOnFile(key));
    if (!cursor->remove())
        return failed();
    return Outcome::success();
}
