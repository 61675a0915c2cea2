/*
 * Holds one label layout and the texts set for it, and prints it. openLabel loads the layout and
 * forgets earlier texts. setObjectText keeps a text only for an object the layout names. print
 * sets up a QPrinter for the named printer, or for a PDF file, gives it the label's exact page,
 * optionally runs the dialog, and calls paint, which scales each millimetre box to device dots.
 */
#include "documents/labels/printerlabelbackend.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

PrinterLabelBackend::PrinterLabelBackend(const QString &printerName, PrintDialog printDialog)
    : printer(printerName), dialog(std::move(printDialog))
{}

bool PrinterLabelBackend::openLabel(const QString &labelFile)
{
    // Texts are dropped even when the load fails. On failure open is false, error holds the
    // message, and label keeps its earlier contents.
    texts.clear();
    open = LabelLayout::load(labelFile, &label, &error);
    return open;
}

bool PrinterLabelBackend::setObjectText(const QString &objectName, const QString &text)
{
    if (!open || !label.object(objectName))
        return false;
    texts.insert(objectName, text);
    return true;
}

void PrinterLabelBackend::paint(QPainter *painter, double dotsPerMm) const
{
    for (const LabelLayout::TextObject &o : label.objects) {
        const QString text = texts.value(o.name);
        // Objects with no text set, or with an empty text, are left blank on the label.
        if (text.isEmpty())
            continue;
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSizeF(o.points);
        font.setBold(o.bold);
        painter->setFont(font);
        // Example: at 1200 dots per inch, dotsPerMm is about 47.24, so a box 2 mm from the left
        // starts about 94.5 dots in.
        const QRectF box(o.box.x() * dotsPerMm, o.box.y() * dotsPerMm, o.box.width() * dotsPerMm,
                         o.box.height() * dotsPerMm);
        // One line per object, shortened with an ellipsis when it does not fit.
        const QString shown =
            QFontMetricsF(font, painter->device()).elidedText(text, Qt::ElideRight, box.width());
        painter->drawText(box, int(o.alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }
}

void PrinterLabelBackend::setLabelPage(QPrinter *device) const
{
    // The exact size, never a standard paper that is nearly the same.
    const QPageSize page(label.size, QPageSize::Millimeter, QStringLiteral("Label"),
                         QPageSize::ExactMatch);
    device->setFullPage(true);
    device->setPageLayout(
        QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool PrinterLabelBackend::print(int copies, bool showDialog)
{
    if (!open)
        return false;
    QPrinter device(QPrinter::HighResolution);
    // A PDF path takes over, and the printer name is then not used.
    if (pdf.isEmpty()) {
        device.setPrinterName(printer);
    } else {
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
    }
    setLabelPage(&device);
    device.setCopyCount(copies);
    device.setDocName(QStringLiteral("customer label"));
    if (showDialog && dialog) {
        // A cancelled dialog returns false without setting error.
        if (!dialog(&device))
            return false;
        setLabelPage(&device);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("the printer could not be opened");
        return false;
    }
    // resolution() is in dots per inch, and an inch is 25.4 mm.
    paint(&painter, device.resolution() / 25.4);
    return painter.end();
}

LabelBackendFactory PrinterLabelBackend::factory(PrintDialog dialog)
{
    return [dialog](const QString &, const QString &printerName) -> std::unique_ptr<LabelBackend> {
        // The printer is checked only when the back end is made. The label file argument is not
        // used here, and each back end gets its own copy of dialog.
        if (QPrinterInfo::printerInfo(printerName).isNull())
            return nullptr;
        return std::make_unique<PrinterLabelBackend>(printerName, dialog);
    };
}
