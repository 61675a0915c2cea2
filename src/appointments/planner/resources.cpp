/*
 * Reads and changes the planner's resource (location) rows through a Table, and supplies the fixed
 * texts the resource chooser shows. list refreshes the table and copies each row's key and name.
 * ensureDefault creates the key-1 row in an empty table. add, rename and remove each change one
 * row and report failures through the optional error string with the table's last error.
 * deleteEnabled and deleteCheck judge deletion from the resource count and the key alone, without
 * touching the table.
 */
#include "appointments/planner/resources.h"

#include "data/table.h"

namespace Resources {

namespace {
const QString KeyField = QStringLiteral("ResourceUnique");
const QString NameField = QStringLiteral("ResName");

// Writes the text only when the caller asked for one and always returns false, so each failure
// path can return it directly.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

QString firstRunName()
{
    return QStringLiteral("DEFAULT LOCATION");
}

QVector<ResourceEntry> list(Table &table)
{
    QVector<ResourceEntry> out;
    // Rows may have changed behind the table's back since it last read them.
    if (!table.isOpen() || !table.refresh())
        return out;
    out.reserve(table.recordCount());
    for (table.first(); !table.eof(); table.next())
        out.append({table.field(KeyField).toInt(), table.field(NameField).toString()});
    table.first();
    return out;
}

bool ensureDefault(Table &table, QString *error)
{
    if (!table.isOpen() && !table.open())
        return fail(error, table.lastError());
    // A table with any row is left alone, even when key 1 is missing from it.
    if (!table.isEmpty())
        return true;
    // On a failed post the insert is cancelled, so the table is not left in insert state. The same
    // applies in add and rename.
    if (!table.insert())
        return fail(error, table.lastError());
    // Events saved before any resource existed belong to location 1.
    table.setField(KeyField, DefaultKey);
    table.setField(NameField, firstRunName());
    if (!table.post()) {
        table.cancel();
        return fail(error, table.lastError());
    }
    return true;
}

bool deleteEnabled(int resourceCount)
{
    return resourceCount > 1;
}

DeleteCheck deleteCheck(int resourceCount, int key)
{
    // Deletion is refused whenever one resource or fewer remains, whatever its key, as well as for
    // key 1 at any count.
    if (resourceCount <= 1 || key == DefaultKey)
        return DeleteCheck::RefuseDefault;
    return DeleteCheck::Ask;
}

bool nameAccepted(const QString &name)
{
    return !name.isEmpty();
}

bool add(Table &table, const QString &name, int *newKey, QString *error)
{
    if (!nameAccepted(name))
        return fail(error, blankNameMessage());
    if (!table.insert())
        return fail(error, table.lastError());
    table.setField(NameField, name);
    if (!table.post()) {
        table.cancel();
        return fail(error, table.lastError());
    }
    // The key is the row's own: the location just stored, whatever record
    // the table shows now.
    if (newKey)
        *newKey = int(table.postedRowId());
    return true;
}

bool rename(Table &table, int key, const QString &name, QString *error)
{
    if (!nameAccepted(name))
        return fail(error, blankNameMessage());
    // Either a missing key or a refused edit ends with the table's last error.
    if (!table.locate(KeyField, key) || !table.edit())
        return fail(error, table.lastError());
    table.setField(NameField, name);
    if (!table.post()) {
        table.cancel();
        return fail(error, table.lastError());
    }
    return true;
}

bool remove(Table &table, int key, QString *error)
{
    if (!table.locate(KeyField, key) || !table.remove())
        return fail(error, table.lastError());
    return true;
}

QString blankNameMessage()
{
    return QStringLiteral("RESOURCE NAME cannot be left blank");
}

QString defaultRefusedMessage()
{
    return QStringLiteral("Unable to delete the default resource");
}

QString deleteQuestion()
{
    return QStringLiteral("WARNING\n"
                          "If you delete the resource you will\n"
                          "orphan events in the Planner that\n"
                          "are associated with it and they\n"
                          "will not be recoverable once it has\n"
                          "been removed.\n"
                          "\n"
                          "DELETE THIS RESOURCE: Are You Sure?");
}

QString deleteFailedMessage()
{
    return QStringLiteral("Error deleting the resource [RES137]");
}

} // namespace Resources
