#pragma once

#include "reportlayout.h"

class QWidget;

// The print preview of a prepared report: shown modally through the prompt
// seam, on a printer set up with the report's page layout and document name.
// Printing is done from the preview.
namespace ReportPreview {
int show(const PreparedReport &report, QWidget *parent = nullptr);
}
