#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// One row of the resource table: a location whose diary the planner shows.
// ResNumber is not used by the program and stays empty.
struct LocationRecord
{
    // The default location, created first and never deleted.
    static constexpr qint64 DefaultKey = 1;

    qint64 key = 0; // ResourceUnique, given by the store on insert
    QString name;   // ResName

    bool operator==(const LocationRecord &) const = default;

    // Reads every bound field through a field getter (a table's or a query's).
    static LocationRecord fromFields(const std::function<QVariant(const QString &)> &field);

    // Sets the bound fields through a setter: the key only when it is set (a
    // new location otherwise takes the store's next key). Stops at the first
    // refusal and returns false.
    bool writeFields(const std::function<bool(const QString &, const QVariant &)> &setField) const;
};
