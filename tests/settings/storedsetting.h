#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// A field of the settings record as the database file holds it, read apart
// from the table object: a null field reads as a null QVariant, a missing
// record as "<no record>".
inline QVariant storedSetting(const QSqlDatabase &db, const QString &field)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT \"%1\" FROM settings ORDER BY SettingsUnique LIMIT 1")
                    .arg(field)) ||
        !q.next())
        return QStringLiteral("<no record>");
    return q.value(0).isNull() ? QVariant() : q.value(0);
}
