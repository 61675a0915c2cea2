/*
 * Wraps QPrintPreviewDialog on the session printer. setReport sets the printer up from the report
 * and asks the preview widget to lay out again. That makes the dialog emit paintRequested, and
 * paintPages then prints the stored report onto the preview's printer.
 */
#include "report/reportpreview.h"

#include "report/reportrenderer.h"
#include "ui/prompt.h"
#include "ui/sessionprinter.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

ReportPreviewDialog::ReportPreviewDialog(QWidget *parent)
    : QPrintPreviewDialog(&SessionPrinter::printer(), parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The dialog's own preview widget, found among its children. When none is found, updates are
    // skipped and the page count is 0.
    pagesView = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreviewDialog::paintPages);
}

void ReportPreviewDialog::setReport(const PreparedReport &report)
{
    // Stored before updatePreview because the repaint it triggers reads the report through
    // paintPages.
    current = report;
    ReportRenderer::setUpPrinter(*printer(), current);
    if (!current.isNull())
        setWindowTitle(current.layout().documentName());
    if (pagesView)
        pagesView->updatePreview();
}

int ReportPreviewDialog::previewPageCount() const
{
    return pagesView ? pagesView->pageCount() : 0;
}

int ReportPreviewDialog::showModal()
{
    return Prompts::showModal(this);
}

void ReportPreviewDialog::paintPages(QPrinter *target)
{
    if (!current.isNull())
        ReportRenderer::print(current, *target);
}

namespace ReportPreview {

int show(const PreparedReport &report, QWidget *parent)
{
    ReportPreviewDialog dialog(parent);
    dialog.setReport(report);
    return dialog.showModal();
}

} // namespace ReportPreview
