#pragma once

#include "app/labelbackend.h"

#include <QString>
#include <QStringList>

#include <memory>

// The printer checks the main window runs when it is created.

inline constexpr char NoPrintersMessage[] =
    "Unable to continue because there are no printers installed";
inline constexpr char LabelFileMissingMessage[] = "Unable to locate label file";
inline constexpr char LabelObjectsMessage[] = "Unable to create Dymo Label ActiveX objects";
inline constexpr char LabelFileName[] = "customerlbl.lwl";

struct PrinterCheck
{
    bool anyPrinter = false;
    bool labelPrinterFound = false; // a name contains "DYMO" in capitals
    QString labelPrinter;           // the first such name
};

// Looks through the names in the platform's order; the first name holding
// "DYMO" (exact capitals) is the label printer.
PrinterCheck checkPrinters(const QStringList &printerNames);

struct LabelSetup
{
    bool labelPrinterReady = false; // the label printer is usable
    bool labelPrintEnabled = false; // state of "&LABEL PRINT"
    QStringList errors;             // messages to show, in order
    std::unique_ptr<LabelBackend> backend;
};

// The label-printer set-up: the label file beside the program, then the back
// end. Any failure (or no printer at all) leaves label printing off.
LabelSetup setUpLabelPrinter(const PrinterCheck &printers, const QString &startDirectory,
                             const LabelBackendFactory &factory);
