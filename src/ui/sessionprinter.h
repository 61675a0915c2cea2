#pragma once

class QPrinter;

// The printer of this session: every print and print preview goes to it, and
// "&Printer Setup" changes it through the prompt seam. It starts as the
// system's default printer and keeps the user's choice until the program ends.
namespace SessionPrinter {
QPrinter &printer();
} // namespace SessionPrinter
