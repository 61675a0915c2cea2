#pragma once

#include "statusrecord.h"

#include <QString>
#include <QVariant>

#include <stdexcept>
#include <variant>

// The start-up structure check of the ten tables.
//
// CheckTables takes the options as three tagged values: a flag (always false),
// the data directory, and the progress callback. It returns normally when the
// check succeeded and throws CheckTablesError otherwise.

class CheckTablesError : public std::runtime_error
{
public:
    explicit CheckTablesError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message)
    {
    }
    QString message() const { return text; }

private:
    QString text;
};

// A tagged value of the checker's record stream.
using TaggedValue = std::variant<qint32, bool, QString /*short text*/, QByteArray /*long text*/,
                                 void * /*procedure address*/>;
using CheckOptions = QList<TaggedValue>;

void CheckTables(const CheckOptions &options);

// Convenience for callers: the options for a data directory and a callback.
CheckOptions checkOptions(const QString &dataDirectory, ProgressCallback callback);
