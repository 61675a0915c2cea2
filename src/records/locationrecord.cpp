/*
 * Converts between a row of the resource table and a LocationRecord, reading the key and name
 * through a field getter and writing them through a setter.
 */
#include "records/locationrecord.h"

namespace {

// The one place that spells the resource table's field names.
const QString KeyField = QStringLiteral("ResourceUnique");
const QString NameField = QStringLiteral("ResName");

} // namespace

LocationRecord LocationRecord::fromFields(const std::function<QVariant(const QString &)> &field)
{
    LocationRecord record;
    record.key = field(KeyField).toLongLong();
    record.name = field(NameField).toString();
    return record;
}

bool LocationRecord::writeFields(
    const std::function<bool(const QString &, const QVariant &)> &setField) const
{
    // With key 0, only ResName reaches the setter.
    if (key > 0 && !setField(KeyField, key))
        return false;
    return setField(NameField, name);
}
