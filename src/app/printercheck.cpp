/*
 * Decides at start-up whether label printing can be offered. checkPrinters picks the label printer
 * from the platform's printer names. setUpLabelPrinter takes that result, checks for the label
 * file in the start directory and asks the factory for a back end, adding one message for each
 * failure.
 */
#include "app/printercheck.h"

#include <QDir>
#include <QFileInfo>

PrinterCheck checkPrinters(const QStringList &printerNames)
{
    PrinterCheck check;
    check.anyPrinter = !printerNames.isEmpty();
    for (const QString &name : printerNames) {
        if (name.contains(QLatin1String("DYMO"), Qt::CaseSensitive)) {
            check.labelPrinterFound = true;
            check.labelPrinter = name;
            break;
        }
    }
    return check;
}

LabelSetup setUpLabelPrinter(const PrinterCheck &printers, const QString &startDirectory,
                             const LabelBackendFactory &factory)
{
    LabelSetup setup;
    setup.labelPrinterReady = printers.labelPrinterFound;
    if (!printers.labelPrinterFound)
        return setup;

    setup.labelPrintEnabled = true;
    int failures = 0;
    const QString labelFile = startDirectory + QDir::separator() + QLatin1String(LabelFileName);
    if (!QFileInfo(labelFile).isFile()) {
        setup.errors << QString::fromLatin1(LabelFileMissingMessage);
        ++failures;
    }
    // With no factory, or a factory that returns null, the back end stays empty and counts as a
    // failure.
    if (factory)
        setup.backend = factory(labelFile, printers.labelPrinter);
    if (!setup.backend) {
        setup.errors << QString::fromLatin1(LabelObjectsMessage);
        ++failures;
    }
    // Both checks run before label printing is switched off, so errors can hold two messages in
    // order.
    if (failures > 0 || !printers.anyPrinter) {
        setup.labelPrintEnabled = false;
        setup.labelPrinterReady = false;
    }
    return setup;
}
