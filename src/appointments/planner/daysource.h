#pragma once

#include "appointments/planner/plannerevent.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class Table;

// The planner's day source: binds the events table to the planner. It reads
// the records of the shown days (of the current location while the table's
// record filter is on) into items, narrows the table to the same days when a
// record is needed,
// and writes items back: creating appends a record with a new key, updating
// writes the record and leaves the table on it, selecting positions the table
// on an item's record, deleting deletes it.
class PlannerDaySource : public QObject
{
    Q_OBJECT
public:
    // The current location key as text (the main window's elocation): the
    // items read are those the table's location filter lets through.
    using LocationSource = std::function<QString()>;

    PlannerDaySource(Table *events, const QString &connectionName, LocationSource location,
                     QObject *parent = nullptr);

    Table *table() const { return events; }

    // The days whose records are read; takes effect on the next reload.
    void setShownDays(const QDate &first, int days);
    QDate firstDay() const { return first; }
    int days() const { return count; }

    // Narrows the events table to the shown days now, without reading items
    // (otherwise it happens when a record is next needed); on a closed table
    // this takes effect when it opens.
    bool narrowTable();
    // Re-reads the records of the shown days.
    bool reload();
    const QVector<PlannerItem> &items() const { return list; }
    int indexOf(const QString &key) const;
    const PlannerItem *item(const QString &key) const;

    // Appends a record for the item (a new key is set into it), writes the
    // box-to-record hook and leaves the table on the new record.
    bool createItem(PlannerItem *item);
    // Writes the item into its record and leaves the table on it.
    bool updateItem(const PlannerItem &item);
    // Positions the table on the item's record.
    bool selectItem(const QString &key);
    bool deleteItem(const QString &key);

    QString lastError() const { return error; }

signals:
    void itemsChanged();

private:
    bool setRangeFor(const QDate &extraDay);
    bool ensureTableNarrowed();
    bool readItems();
    bool fail(const QString &message);
    bool inShownDays(const QDateTime &start) const;

    Table *events;
    QString connection;
    LocationSource location;
    QDate first;
    int count = 1;
    QDate coveredExtraDay;  // a day outside the shown ones the range also covers
    bool tableStale = true; // the table's range is not yet the shown days
    QVector<PlannerItem> list;
    QString error;
};
