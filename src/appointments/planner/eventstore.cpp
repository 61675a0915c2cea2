#include "appointments/planner/eventstore.h"

#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "data/table.h"

#include <QSqlQuery>

namespace {

const QString CursorName = QStringLiteral("EventStoreCursor");

// The module's cursor of the store, made the first time a store is made on it.
Table *storeCursor(DataModule &data)
{
    if (auto *existing = data.findChild<Table *>(CursorName, Qt::FindDirectChildrenOnly))
        return existing;
    auto *cursor = new Table(QStringLiteral("plandb.DB"), &data);
    cursor->setObjectName(CursorName);
    cursor->setConnectionName(data.connectionName());
    cursor->setRange(SqlFilter::nothing());
    return cursor;
}

} // namespace

// Narrows the cursor to no row when an operation ends, however it ends: a unit
// rolled back later leaves it no row or value that no longer exists.
class EventStore::Release
{
public:
    explicit Release(const EventStore &s) : store(s) {}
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
    const EventStore &store;
};

EventStore::EventStore(DataModule &module) : data(module), cursor(storeCursor(module))
{}

QString EventStore::notOnFile(const QString &key)
{
    return QStringLiteral("The event %1 is no longer on file.").arg(key);
}

bool EventStore::locate(const SqlFilter &range) const
{
    if (!cursor || (!cursor->isOpen() && !cursor->open()))
        return false;
    if (!cursor->setRange(range) || cursor->isEmpty())
        return false;
    cursor->first();
    return true;
}

bool EventStore::locate(const QString &key) const
{
    // Keys compare with case; the case-blind test first lets the store search
    // the key's index (its text is compared without case) instead of reading
    // every event.
    return !key.isEmpty() &&
           locate({QStringLiteral("PLANNERKEY = ? COLLATE NOCASE AND PLANNERKEY = ?"),
                   {key, key},
                   {}});
}

EventRecord EventStore::current() const
{
    return EventRecord::fromFields([this](const QString &name) { return cursor->field(name); });
}

Outcome EventStore::failed() const
{
    const QString why = cursor ? cursor->lastError() : QString();
    if (cursor)
        cursor->cancel();
    return Outcome::failure(why.isEmpty() ? QStringLiteral("The events could not be stored.")
                                          : why);
}

Outcome EventStore::write(const EventRecord &event, const EventRecord &stored, EventRecord *written)
{
    if (!cursor->edit())
        return failed();
    const bool set =
        event.writeFields([this](const QString &name,
                                 const QVariant &value) { return cursor->setField(name, value); },
                          &stored);
    if (!set || !cursor->post())
        return failed();
    if (written) {
        // Found again by its key, as the store now keeps it.
        if (!locate(event.key))
            return Outcome::failure(notOnFile(event.key));
        *written = current();
    }
    return Outcome::success();
}

std::optional<EventRecord> EventStore::find(const QString &key) const
{
    const Release release(*this);
    if (!locate(key))
        return std::nullopt;
    return current();
}

std::optional<EventRecord> EventStore::findAt(qint64 location, const QString &key) const
{
    const Release release(*this);
    const SqlFilter range{
        QStringLiteral("LOCATIONKEY = ? AND TRIM(PLANNERKEY) = ?"), {location, key.trimmed()}, {}};
    if (!locate(range))
        return std::nullopt;
    return current();
}

bool EventStore::anyAt(qint64 location) const
{
    // One row is enough: the penalty location may hold many.
    QSqlQuery q(data.database());
    q.prepare(QStringLiteral("SELECT 1 FROM plandb WHERE LOCATIONKEY = ? LIMIT 1"));
    q.addBindValue(location);
    return q.exec() && q.next();
}

Outcome EventStore::append(EventRecord *event)
{
    const Release release(*this);
    if (event->key.isEmpty())
        event->key = PlannerEvents::newPlannerKey();
    // A range that shows no rows: appending reads no events back.
    if (!cursor || (!cursor->isOpen() && !cursor->open()) ||
        !cursor->setRange(SqlFilter::nothing()) || !cursor->insert())
        return failed();
    const bool set = event->writeFields([this](const QString &name, const QVariant &value) {
        return cursor->setField(name, value);
    });
    if (!set || !cursor->post())
        return failed();
    // The record as the store keeps it (texts cut to their fields' sizes).
    if (!locate(event->key))
        return Outcome::failure(notOnFile(event->key));
    *event = current();
    return Outcome::success();
}

Outcome EventStore::update(const EventRecord &event, EventRecord *written)
{
    const Release release(*this);
    if (!locate(event.key))
        return Outcome::failure(notOnFile(event.key));
    return write(event, current(), written);
}

Outcome EventStore::change(const QString &key, const std::function<void(EventRecord &)> &edit,
                           EventRecord *written)
{
    std::optional<EventRecord> event = find(key);
    if (!event)
        return Outcome::failure(notOnFile(key));
    const QString storedKey = event->key;
    edit(*event);
    // The key names the event changed, whatever the edit did to the record.
    event->key = storedKey;
    return update(*event, written);
}

Outcome EventStore::remove(const QString &key)
{
    const Release release(*this);
    if (!locate(key))
        return Outcome::failure(notOnFile(key));
    if (!cursor->remove())
        return failed();
    return Outcome::success();
}
