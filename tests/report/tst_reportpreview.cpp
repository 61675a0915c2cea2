/*
 * Tests the print preview. ReportPreview::show must open its dialog through the scripted prompt,
 * whose handler reads the page count, document name and page layout the dialog's printer received.
 * A single ReportPreviewDialog must also take one report after another, following each report's
 * page count and orientation.
 */
#include "report/reportpreview.h"
#include "ui/scriptedprompt.h"

#include <QPrinter>
#include <QtTest>

namespace {

// Header and detail bands are 10 high. Landscape A4 with 10 mm margins leaves 190, and 180 after
// the header, so 18 lines fit a page and 40 lines give 18, 18 and 4 on three pages.
PreparedReport lines(int count, QPageLayout::Orientation orientation)
{
    ReportLayout layout;
    layout.setPage(QPageSize::A4, orientation, QMarginsF(10, 10, 10, 10));
    layout.setDocumentName(QStringLiteral("Preview sample"));
    layout.setBand(ReportLayout::Slot::ColumnHeader, ReportBand(10));
    for (int i = 0; i < count; ++i)
        layout.addDetail(ReportBand(10));
    return prepareReport(layout);
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT
private slots:
    void previewGoesThroughTheSeam();
    void oneDialogShowsReportAfterReport();
};

void TestReportPreview::previewGoesThroughTheSeam()
{
    const PreparedReport report = lines(40, QPageLayout::Landscape); // 18 lines a page
    QCOMPARE(report.pageCount(), 3);

    ScriptedPrompt prompt;
    int shown = 0;
    QString document;
    QPageLayout page;
    prompt.handleModal([&](QDialog *dialog) {
        auto *preview = qobject_cast<ReportPreviewDialog *>(dialog);
        // Any other dialog is rejected untouched; the preview is shown before its page count and
        // printer settings are read.
        if (!preview)
            return int(QDialog::Rejected);
        dialog->show();
        shown = preview->previewPageCount();
        document = preview->printer()->docName();
        page = preview->printer()->pageLayout();
        return int(QDialog::Rejected);
    });
    ReportPreview::show(report);

    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(prompt.calls.first().what, QStringLiteral("modal"));
    QCOMPARE(shown, 3);
    QCOMPARE(document, QStringLiteral("Preview sample"));
    QCOMPARE(page.orientation(), QPageLayout::Landscape);
    QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
}

void TestReportPreview::oneDialogShowsReportAfterReport()
{
    ReportPreviewDialog dialog;
    dialog.setReport(lines(40, QPageLayout::Landscape));
    QCOMPARE(dialog.previewPageCount(), 3);
    // Five portrait lines fit one page, and the dialog's printer must switch to portrait too.
    dialog.setReport(lines(5, QPageLayout::Portrait));
    QCOMPARE(dialog.previewPageCount(), 1);
    QCOMPARE(dialog.printer()->pageLayout().orientation(), QPageLayout::Portrait);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
