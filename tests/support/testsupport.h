#pragma once

#include <QString>

namespace TestSupport {
// The source tree, for fixtures under tests/.
QString sourceDir();
// The build tree, for programs and libraries the tests need.
QString binaryDir();
} // namespace TestSupport
