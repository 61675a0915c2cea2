#pragma once

#include "documents/labels/labelbackend.h"

// The label back end and its factory type live with the labels.

namespace LabelBackends {
// The program's factory; until a label back end is registered, creating one fails.
LabelBackendFactory factory();
void setFactory(LabelBackendFactory factory);
} // namespace LabelBackends
