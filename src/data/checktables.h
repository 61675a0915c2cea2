#pragma once

#include "data/defstream.h"
#include "data/statusrecord.h"

#include <QString>

#include <stdexcept>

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
    {}
    QString message() const { return text; }

private:
    QString text;
};

// The options record of the checker's stream (see defstream.h).
using CheckOptions = DefRecord;

void CheckTables(const CheckOptions &options);
// The same; after a successful check *notice says which rows were set aside
// where (empty when none were).
void CheckTables(const CheckOptions &options, QString *notice);

// Convenience for callers: the options for a data directory and a callback.
CheckOptions checkOptions(const QString &dataDirectory, ProgressCallback callback);

// Creates the data directory and quillory.db when missing and brings every
// table to its definition, without a window (no progress reports; a damaged
// file is rebuilt without asking, the damaged file kept beside it). For tests,
// tools and benchmarks that need a ready database in one call.
bool prepareDatabase(const QString &dataDirectory, QString *error = nullptr);
