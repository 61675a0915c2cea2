#pragma once

#include "documents/labels/labelbackend.h"
#include "documents/labels/labellayout.h"

#include <QHash>

class QPainter;
class QPrinter;

// The label back end of this program: reads the label layout file, keeps the
// texts set for its objects, and paints the label with QPainter through
// QPrinter on the label printer (or into a PDF file).
class PrinterLabelBackend : public LabelBackend
{
public:
    // Shows the print dialog for the printer; true to go on printing.
    using PrintDialog = std::function<bool(QPrinter *printer)>;

    PrinterLabelBackend(const QString &printerName, PrintDialog dialog);

    // Prints into this PDF file instead of the printer.
    void setPdfOutput(const QString &path) { pdf = path; }

    // False when the file cannot be read or is not a label layout.
    bool openLabel(const QString &labelFile) override;
    // False when no label is open or it has no object of that name.
    bool setObjectText(const QString &objectName, const QString &text) override;
    // Prints the open label; false when nothing is open, the dialog was
    // cancelled or the printer refused.
    bool print(int copies, bool showDialog) override;

    const LabelLayout &layout() const { return label; }
    QString lastError() const override { return error; }

    // Gives the printer the label's page: its size from the layout file, no
    // margins. Done again after the print dialog, which hands back the
    // printer's default paper (A4) for a size the printer does not list.
    void setLabelPage(QPrinter *device) const;

    // Paints the label; dotsPerMm: the device's resolution.
    void paint(QPainter *painter, double dotsPerMm) const;

    // The program's factory: a back end for the named printer; nullptr when
    // the system has no printer of that name.
    static LabelBackendFactory factory(PrintDialog dialog);

private:
    QString printer;
    PrintDialog dialog;
    QString pdf;
    bool open = false;
    LabelLayout label;
    QHash<QString, QString> texts;
    QString error;
};
