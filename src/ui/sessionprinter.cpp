/*
 * Provides one QPrinter, built on first use and kept until the program ends.
 */
#include "ui/sessionprinter.h"

#include <QPrinter>

namespace SessionPrinter {

QPrinter &printer()
{
    static QPrinter session;
    return session;
}

} // namespace SessionPrinter
