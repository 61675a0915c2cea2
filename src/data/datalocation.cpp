/*
 * Derives the paths the data layer uses. The data directory comes from the engine configuration's
 * alias or the start directory, and the database file sits inside it. The damage marker sits
 * beside the database and is created as an empty file; only its presence counts.
 */
#include "data/datalocation.h"

#include "dbprep/engineconfig.h"

#include <QDir>
#include <QFile>

namespace {

// The path the engine configuration gives the alias "Quillory"; empty when
// the configuration has no such alias.
QString aliasPath()
{
    const std::optional<std::string> path = EngineConfig::programDataDirectory();
    // An alias whose path is empty is treated like no alias and falls back to the start directory.
    return path ? QString::fromStdString(*path) : QString();
}

} // namespace

QString dataDirectory(const QString &startDirectory)
{
    const QString alias = aliasPath();
    if (!alias.isEmpty())
        return QDir::cleanPath(alias);
    return QDir::cleanPath(startDirectory + QStringLiteral("/data"));
}

QString databaseFile(const QString &dataDirectory)
{
    return QDir::cleanPath(dataDirectory + QStringLiteral("/quillory.db"));
}

QString damageSeenFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".damage-seen");
}

void noteDamageSeen(const QString &databaseFile)
{
    QFile mark(damageSeenFile(databaseFile));
    // Opening for writing creates the file, or empties an existing one; the result is not checked,
    // and QFile closes it on leaving scope.
    mark.open(QIODevice::WriteOnly);
}
