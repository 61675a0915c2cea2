/*
 * Keeps the planner's in-memory list of events for a run of shown days and writes changes through
 * the events Table. reload() reads the items straight from SQLite for the day range, adding the
 * location key when the table is filtered, and marks the table's own range stale.
 * ensureTableNarrowed() then narrows the table just before the next record operation. createItem,
 * updateItem and deleteItem insert or locate a record, post it, patch the list and emit
 * itemsChanged. A failing call stores its message in error and returns false.
 */
#include "appointments/planner/daysource.h"

#include "data/fieldconvert.h"
#include "data/sqlitestatement.h"
#include "data/table.h"

#include <QSqlDatabase>

namespace {

const QString KeyField = QStringLiteral("PLANNERKEY");
const QString NotOpen = QStringLiteral("The events table is not open.");

// The columns an item needs, in the order readItems() reads them.
const QStringList ItemColumns{QStringLiteral("PLANNERKEY"),    QStringLiteral("STARTTIME"),
                              QStringLiteral("ENDTIME"),       QStringLiteral("SUBJECT"),
                              QStringLiteral("NOTES"),         QStringLiteral("COLOR"),
                              QStringLiteral("CAPTION"),       QStringLiteral("IMAGE"),
                              QStringLiteral("INVOICERAISED"), QStringLiteral("GroupEventFlag")};

const QString DaysCondition = QStringLiteral("(STARTTIME >= ? AND STARTTIME < ?)");

// Bounds for the half-open STARTTIME test: a first day of 3 March with 7 days gives 3 March 00:00
// and 10 March 00:00.
QVariantList dayBounds(const QDate &from, int days)
{
    return {FieldConvert::timestampText(PlannerEvents::wallClock(from, QTime(0, 0))),
            FieldConvert::timestampText(PlannerEvents::wallClock(from.addDays(days), QTime(0, 0)))};
}

} // namespace

PlannerDaySource::PlannerDaySource(Table *eventsTable, const QString &connectionName,
                                   LocationSource locationSource, QObject *parent)
    : QObject(parent), events(eventsTable), connection(connectionName),
      location(std::move(locationSource)), first(QDate::currentDate())
{}

void PlannerDaySource::setShownDays(const QDate &firstDay, int days)
{
    if (firstDay.isValid())
        first = firstDay;
    // At least one day is shown; an invalid first day keeps the current one.
    count = std::max(days, 1);
}

bool PlannerDaySource::inShownDays(const QDateTime &start) const
{
    const qint64 column = first.daysTo(start.date());
    return start.isValid() && column >= 0 && column < count;
}

bool PlannerDaySource::fail(const QString &message)
{
    error = message;
    return false;
}

bool PlannerDaySource::setRangeFor(const QDate &extraDay)
{
    // The shown days only: with the location filter this reads one location's
    // days through the (LOCATIONKEY, STARTTIME) index. A record written to
    // another day is covered as well, so the table can stay on it.
    SqlFilter range{DaysCondition, dayBounds(first, count), {}};
    // An extra day inside the shown days needs no second condition, so it is cleared. Otherwise it
    // is remembered, and createItem and updateItem compare against it before widening the range
    // again.
    if (extraDay.isValid() && first.daysTo(extraDay) >= 0 && first.daysTo(extraDay) < count)
        coveredExtraDay = QDate();
    else
        coveredExtraDay = extraDay;
    if (coveredExtraDay.isValid()) {
        // The condition becomes two OR-ed day tests with four bound values, in the same order.
        range.condition += QStringLiteral(" OR ") + DaysCondition;
        range.values += dayBounds(coveredExtraDay, 1);
    }
    if (!events->setRange(range))
        return fail(events->lastError());
    return true;
}

bool PlannerDaySource::readItems()
{
    const TableDef &def = events->definition();
    QStringList conditions{DaysCondition};
    QVariantList values = dayBounds(first, count);
    if (events->filtered()) {
        bool isInteger = false;
        // Without a location source, or with text that does not read as an integer, the read fails
        // rather than showing every location.
        const int key = location ? location().trimmed().toInt(&isInteger) : 0;
        if (!isInteger)
            return fail(QStringLiteral("The current location key is not a number."));
        conditions.prepend(QStringLiteral("LOCATIONKEY = ?"));
        // Prepending both keeps each value at the position of its placeholder: the key first, then
        // the day bounds.
        values.prepend(key);
    }
    // Straight on the connection's SQLite handle: through Qt's query layer
    // the reading costs more than the store's own work.
    SqliteStatement q;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY STARTTIME")
                            .arg(ItemColumns.join(QStringLiteral(", ")), def.name,
                                 conditions.join(QStringLiteral(" AND ")));
    if (!q.prepare(SqliteStatement::handle(QSqlDatabase::database(connection, false)), sql))
        return fail(q.error());
    for (int i = 0; i < values.size(); ++i) {
        if (!q.bind(i, values[i]))
            return fail(q.error());
    }

    const FieldDef *startField = def.field(QStringLiteral("STARTTIME"));
    // The stored text is tried first. An empty stored value gives an invalid QDateTime. Anything
    // else is converted through STARTTIME's field definition, which ENDTIME uses as well.
    auto stamp = [&](int column) {
        // Timestamps are read in their stored form: converting each through
        // the desktop's local time would cost more than the whole query.
        const QDateTime fast = PlannerEvents::parseStoredTimestamp(q.utf8(column));
        if (fast.isValid())
            return fast;
        const QVariant stored = q.value(column);
        if (stored.toString().isEmpty())
            return fast;
        return PlannerEvents::wallClock(
            FieldConvert::fromStorage(*startField, stored).toDateTime());
    };
    while (q.step()) {
        PlannerItem it;
        it.key = q.text(0);
        it.start = stamp(1);
        it.end = stamp(2);
        it.subject = q.text(3);
        it.notes = q.text(4);
        // A null COLOR reads as white and a null CAPTION as shown.
        it.color = q.isNull(5) ? Colors::White : Colors::fromSigned(q.value(5).toLongLong());
        it.caption = q.isNull(6) || q.value(6).toBool();
        it.image = q.value(7).toDouble();
        it.invoiceRaised = q.value(8).toBool();
        it.groupEvent = q.value(9).toBool();
        list.append(std::move(it));
    }
    // step() returning false ends the loop at both the last row and an error, so the error is
    // checked afterwards.
    if (q.hasError())
        return fail(q.error());
    return true;
}

bool PlannerDaySource::narrowTable()
{
    error.clear();
    if (!events || !setRangeFor(QDate()))
        return false;
    // A table that is not open stays marked stale, so the range is applied again when a record is
    // next needed.
    tableStale = !events->isOpen();
    return true;
}

bool PlannerDaySource::ensureTableNarrowed()
{
    if (!tableStale)
        return true;
    if (!setRangeFor(QDate()))
        return false;
    tableStale = false;
    return true;
}

bool PlannerDaySource::reload()
{
    error.clear();
    list.clear();
    bool ok = events && events->isOpen();
    // The list is cleared even on failure, so no stale events remain; itemsChanged is emitted
    // either way.
    if (!ok)
        fail(NotOpen);
    else
        ok = readItems();
    // The table follows the shown days when a record is next needed, so
    // moving through the days reads them once.
    tableStale = true;
    emit itemsChanged();
    return ok;
}

int PlannerDaySource::indexOf(const QString &key) const
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].key == key)
            return i;
    }
    return -1;
}

const PlannerItem *PlannerDaySource::item(const QString &key) const
{
    const int i = indexOf(key);
    return i < 0 ? nullptr : &list[i];
}

bool PlannerDaySource::createItem(PlannerItem *item)
{
    error.clear();
    if (!events || !events->isOpen())
        return fail(NotOpen);
    if (!ensureTableNarrowed())
        return false;
    // A start outside the shown days and the extra day widens the table's range to that day before
    // inserting.
    if (!inShownDays(item->start) && item->start.date() != coveredExtraDay &&
        !setRangeFor(item->start.date()))
        return false;
    // Times are brought to wall-clock form before writing, and a new key replaces any the caller
    // set.
    item->start = PlannerEvents::wallClock(item->start);
    item->end = PlannerEvents::wallClock(item->end);
    item->key = PlannerEvents::newPlannerKey();
    if (!events->insert())
        return fail(events->lastError());
    PlannerEvents::writeItemToRecord(*events, *item);
    if (!events->post()) {
        const QString why = events->lastError();
        events->cancel();
        return fail(why);
    }
    // Only an item within the shown days joins the list.
    if (inShownDays(item->start)) {
        list.append(*item);
        emit itemsChanged();
    }
    return true;
}

bool PlannerDaySource::updateItem(const PlannerItem &changed)
{
    error.clear();
    PlannerItem item = changed;
    item.start = PlannerEvents::wallClock(item.start);
    item.end = PlannerEvents::wallClock(item.end);
    if (!selectItem(item.key))
        return false;
    // If the new start leaves the range, the range is widened to that day and the record is
    // located again under the changed range.
    if (!inShownDays(item.start) && item.start.date() != coveredExtraDay) {
        if (!setRangeFor(item.start.date()) || !selectItem(item.key))
            return false;
    }
    if (!events->edit())
        return fail(events->lastError());
    PlannerEvents::writeItemToRecord(*events, item);
    if (!events->post()) {
        const QString why = events->lastError();
        events->cancel();
        return fail(why);
    }
    const int i = indexOf(item.key);
    if (i >= 0) {
        if (inShownDays(item.start)) {
            // Facts the planner does not write stay as read.
            PlannerItem kept = item;
            // invoiceRaised and groupEvent are kept from the list, as the planner does not write
            // them.
            kept.invoiceRaised = list[i].invoiceRaised;
            kept.groupEvent = list[i].groupEvent;
            list[i] = kept;
        } else {
            // An item moved off the shown days leaves the list. itemsChanged is emitted even when
            // the key was not listed.
            list.removeAt(i);
        }
    }
    emit itemsChanged();
    return true;
}

bool PlannerDaySource::selectItem(const QString &key)
{
    error.clear();
    if (!events || !events->isOpen())
        return fail(NotOpen);
    if (!ensureTableNarrowed())
        return false;
    // An empty key fails without searching.
    if (key.isEmpty() || !events->locate(KeyField, key))
        return fail(QStringLiteral("The event is no longer in the diary."));
    return true;
}

bool PlannerDaySource::deleteItem(const QString &key)
{
    // selectItem clears the error and narrows the table before locating.
    if (!selectItem(key))
        return false;
    if (!events->remove())
        return fail(events->lastError());
    const int i = indexOf(key);
    if (i >= 0)
        list.removeAt(i);
    emit itemsChanged();
    return true;
}
