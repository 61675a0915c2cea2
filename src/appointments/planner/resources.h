#pragma once

#include <QString>
#include <QVector>

class Table;

// The locations (resources) whose diaries the planner shows, kept in the
// resource table in key order. The resource with key 1 is the default one and
// is never deleted; a fresh store gets it the first time the chooser opens.
struct ResourceEntry
{
    int key = 0; // ResourceUnique
    QString name;
};

namespace Resources {

constexpr int DefaultKey = 1;
// The name the default resource gets when the store has no resource yet.
QString firstRunName();

// Every resource in key order. The table's current record is left on the first.
QVector<ResourceEntry> list(Table &table);

// Adds the default resource (key 1) when the table is empty. True when the
// table has at least one resource afterwards.
bool ensureDefault(Table &table, QString *error = nullptr);

// DELETE is offered only while more than one resource exists.
bool deleteEnabled(int resourceCount);

enum class DeleteCheck
{
    RefuseDefault,
    Ask
};
DeleteCheck deleteCheck(int resourceCount, int key);

// Only an entirely empty name is refused (blanks are a name).
bool nameAccepted(const QString &name);

bool add(Table &table, const QString &name, int *newKey = nullptr, QString *error = nullptr);
bool rename(Table &table, int key, const QString &name, QString *error = nullptr);
// Deletes the resource row only; its events stay in the events table.
bool remove(Table &table, int key, QString *error = nullptr);

QString blankNameMessage();
QString defaultRefusedMessage();
QString deleteQuestion();
QString deleteFailedMessage();

} // namespace Resources
