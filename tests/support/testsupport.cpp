/*
 * Reads the source and build tree paths from environment variables; an unset variable gives an
 * empty string.
 */
#include "testsupport.h"

#include <QtGlobal>

namespace TestSupport {

QString sourceDir()
{
    return qEnvironmentVariable("QUILLORY_TEST_SOURCE_DIR");
}

QString binaryDir()
{
    return qEnvironmentVariable("QUILLORY_TEST_BINARY_DIR");
}

} // namespace TestSupport
