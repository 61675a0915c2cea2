#pragma once

#include <QLoggingCategory>

// Warnings of the data store about mistakes in the code that uses it (a field
// name that does not exist, say). They never reach the user; the tests turn
// them into failures.
Q_DECLARE_LOGGING_CATEGORY(lcData)
