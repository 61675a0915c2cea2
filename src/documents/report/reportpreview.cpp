/*
 * Shows a prepared report in a modal print preview, drawn by the report renderer on a printer set
 * up for that report.
 */
#include "reportpreview.h"

#include "prompt.h"
#include "reportrenderer.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ReportPreview {

int show(const PreparedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    ReportRenderer::setUpPrinter(printer, report);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    if (!report.isNull())
        dialog.setWindowTitle(report.layout().documentName());
    // Each repaint draws the whole report again; holding the report by reference is sound because
    // the dialog is local, so it and this connection end before show returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *target) { ReportRenderer::print(report, *target); });
    return Prompts::showModal(&dialog);
}

} // namespace ReportPreview
