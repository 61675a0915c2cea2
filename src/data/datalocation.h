#pragma once

#include <QString>

// Where the tables live.

// The data directory for a start directory: the path of the database alias
// "Quillory" when the engine configuration names one, else the start
// directory followed by "data".
QString dataDirectory(const QString &startDirectory);

// The one database file in a data directory.
QString databaseFile(const QString &dataDirectory);

// A file beside the database whose presence says that a session met a
// damaged page while reading; the next start then checks every table whole
// and offers the repair.
QString damageSeenFile(const QString &databaseFile);
void noteDamageSeen(const QString &databaseFile);
