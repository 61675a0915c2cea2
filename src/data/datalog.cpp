/*
 * Defines lcData under the name quillory.data for the logging filter rules.
 */
#include "data/datalog.h"

Q_LOGGING_CATEGORY(lcData, "quillory.data")
