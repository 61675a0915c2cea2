#pragma once

#include "report/reportlayout.h"

#include <QPrintPreviewDialog>

class QPrintPreviewWidget;

// The print preview of a prepared report, on the session's printer set up
// with the report's page layout and document name. Printing is done from the
// preview, to the printer chosen in "&Printer Setup".
// One dialog can show report after report.
class ReportPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewDialog(QWidget *parent = nullptr);

    // Sets the printer up for the report and lays the preview pages out again.
    void setReport(const PreparedReport &report);
    const PreparedReport &report() const { return current; }
    // The pages the preview shows.
    int previewPageCount() const;

    // Shows the preview modally through the prompt seam.
    int showModal();

private:
    void paintPages(QPrinter *printer);

    PreparedReport current;
    QPrintPreviewWidget *pagesView = nullptr;
};

namespace ReportPreview {
// Shows a report in a preview of its own, modally through the prompt seam.
int show(const PreparedReport &report, QWidget *parent = nullptr);
} // namespace ReportPreview
