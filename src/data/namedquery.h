#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// A named query of the data module: its text (documented in the store's local
// SQL and turned into SQLite by localSqlToSqlite), named parameters that are
// always bound, and a navigable result.
class NamedQuery : public QObject
{
    Q_OBJECT
public:
    explicit NamedQuery(const QString &name, QObject *parent = nullptr);

    void setConnectionName(const QString &name);
    void setSqlLines(const QStringList &lines); // joined with line breaks
    QString sql() const;

    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    bool prepare();
    void unprepare();
    bool open();
    void close();
    bool isOpen() const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    int recNo() const;
    bool moveTo(int row);
    QVariant field(const QString &name) const; // column names match without case
    QStringList fieldNames() const;

    QString lastError() const;

signals:
    void afterScroll();
};

// Turns the documented local-SQL text into SQLite: table file names ("plandb.db")
// become table names, true/false become 1/0. Parameters stay named.
QString localSqlToSqlite(const QString &text);
