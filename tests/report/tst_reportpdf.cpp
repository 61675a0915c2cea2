/*
 * Tests the report renderer's PDF and raster output end to end. Each case builds a ReportLayout of
 * bands and elements and turns it into a PreparedReport with prepareReport. It then writes the
 * report with ReportRenderer::writePdf, or rasterises one page with pageImage. PdfReadback reads
 * the file back to check page count, page size, document title, the text of each page and how
 * images are encoded. The rewrite cases also check that a failed write leaves an existing file
 * byte for byte as it was, with no other file beside it.
 */
#include "filesizelimit.h"
#include "pdfreadback.h"
#include "report/reportlayout.h"
#include "report/reportrenderer.h"

#include <QtTest>

using Slot = ReportLayout::Slot;

namespace {

QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString detailText(int i)
{
    return QStringLiteral("Detail line %1").arg(i, 3, 10, QLatin1Char('0'));
}

// A report of every band kind, with texts that say where they belong.
ReportLayout sampleReport(QPageLayout::Orientation orientation, int details)
{
    ReportLayout layout;
    // A4 with 10 mm margins on every side; contentSize() below is what is left inside them and
    // sets the width of the full-width elements.
    layout.setPage(QPageSize::A4, orientation, QMarginsF(10, 10, 10, 10));
    layout.setDocumentName(QStringLiteral("Sample listing"));
    const qreal width = layout.contentSize().width();

    // The title band is 30 high but its label fills only the top 12; the test expects this text on
    // the first page alone.
    ReportBand title(30);
    title.add(ReportElement::label(QRectF(0, 0, width, 12), QStringLiteral("REPORT TITLE"),
                                   font(18, true), Qt::AlignCenter));
    layout.setBand(Slot::Title, title);

    ReportBand heading(8);
    // The rule sits at y 7, just under the 6-high label, and spans the content width; the heading
    // is expected once on every page.
    heading
        .add(ReportElement::label(QRectF(0, 0, 80, 6), QStringLiteral("Column Heading"), font(10)))
        .add(ReportElement::hline(7, 0, width));
    layout.setBand(Slot::ColumnHeader, heading);

    // One 7-high band per detail line, each carrying its own number so the read-back can check
    // both order and completeness.
    for (int i = 1; i <= details; ++i) {
        ReportBand line(7);
        line.add(ReportElement::label(QRectF(0, 0, 80, 7), detailText(i), font(10)));
        layout.addDetail(line);
    }

    ReportBand summary(10);
    // The summary text is computed from the page it lands on, so the number it prints tells which
    // page carries the summary; the test expects the last one.
    summary.add(ReportElement::pageField(
        QRectF(0, 0, 100, 8),
        [](const ReportPageInfo &page) {
            return QStringLiteral("Closing on page %1").arg(page.number);
        },
        font(10)));
    layout.setBand(Slot::Summary, summary);

    ReportBand footer(8);
    // The footer prints its own page number and the report's page count, checked on every page as
    // "Sheet p of n".
    footer.add(ReportElement::pageField(
        QRectF(0, 2, width, 6),
        [](const ReportPageInfo &page) {
            return QStringLiteral("Sheet %1 of %2").arg(page.number).arg(page.count);
        },
        font(8), Qt::AlignRight | Qt::AlignVCenter));
    layout.setBand(Slot::PageFooter, footer);

    // An overlay band with no height given; its label, right-aligned at the top right of the
    // content, is expected exactly once on every page.
    ReportBand overlay;
    overlay.add(ReportElement::label(QRectF(width - 40, 0, 40, 6), QStringLiteral("Number 42"),
                                     font(9), Qt::AlignRight | Qt::AlignVCenter));
    layout.setBand(Slot::Overlay, overlay);
    return layout;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT
private slots:
    void pagesReadBack_data();
    void pagesReadBack();
    void pictureIsStoredWithoutLoss();
    void existingFileIsReplaced();
    void unwritableFileFailsWithMessage();
    void failedRewriteKeepsTheOldFile_data();
    void failedRewriteKeepsTheOldFile();
    void flowingTextKeepsEveryLineOnce();
    void richTextStaysInsideItsBox();
    void millimetresLandOnThePage();

private:
    // Shared by all test functions; each writes its own file name in it, and the pagesReadBack
    // rows overwrite the same sample.pdf in turn.
    QTemporaryDir dir;
};

void TestReportPdf::pagesReadBack_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<int>("details");
    QTest::addColumn<QString>("pageSize");

    // The expected strings are A4 in PDF points, 595 by 842, turned on its side for landscape;
    // even the row with no details must still produce a valid file.
    QTest::newRow("landscape, empty") << QPageLayout::Landscape << 0 << "842 x 595 pts (A4)";
    QTest::newRow("landscape, 60 lines") << QPageLayout::Landscape << 60 << "842 x 595 pts (A4)";
    QTest::newRow("portrait, 90 lines") << QPageLayout::Portrait << 90 << "595 x 842 pts (A4)";
}

void TestReportPdf::pagesReadBack()
{
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(int, details);
    QFETCH(QString, pageSize);

    const PreparedReport report = prepareReport(sampleReport(orientation, details));
    const QString file = dir.filePath(QStringLiteral("sample.pdf"));
    QString error;
    // The error text is printed when the write fails, so a failed row shows why.
    QVERIFY2(ReportRenderer::writePdf(report, file, &error), qPrintable(error));

    // The read-back must match the page count the prepared report computed, rather than a fixed
    // number.
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Pages")).toInt(), report.pageCount());
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Page size")), pageSize);
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Title")), QStringLiteral("Sample listing"));

    const QStringList pages = PdfReadback::pagesText(file);
    QCOMPARE(pages.size(), report.pageCount());
    // More than 40 detail lines must spill past the first page; for fewer the test makes no claim
    // about the count.
    if (details > 40)
        QVERIFY(pages.size() > 1);
    // next is the number of the detail line still to be found; it carries over from page to page,
    // so lines must continue in order across page breaks.
    int next = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const QString &text = pages.at(p);
        // The title belongs to the first page only; heading and overlay repeat once on every page.
        QCOMPARE(text.count(QStringLiteral("REPORT TITLE")), p == 0 ? 1 : 0);
        QCOMPARE(text.count(QStringLiteral("Column Heading")), 1);
        QCOMPARE(text.count(QStringLiteral("Number 42")), 1);
        QVERIFY(text.contains(QStringLiteral("Sheet %1 of %2").arg(p + 1).arg(pages.size())));
        // The detail lines follow each other in order, the heading above them.
        qsizetype at = text.indexOf(QStringLiteral("Column Heading"));
        // Searching from the last match and requiring a later position makes each line come after
        // the heading and after the line before it. A missing line gives -1 and ends the loop, and
        // the next page picks up from there.
        while (text.indexOf(detailText(next), at) > at) {
            at = text.indexOf(detailText(next), at);
            ++next;
        }
    }
    // Every detail line was found once, in order, so next ran one past the last; with 0 details it
    // stays at 1.
    QCOMPARE(next, details + 1);
    // The summary's page field must name the last page number, which shows the summary was placed
    // on the final page.
    QVERIFY(pages.last().contains(QStringLiteral("Closing on page %1").arg(pages.size())));
}

void TestReportPdf::pictureIsStoredWithoutLoss()
{
    // A picture that changes at every pixel; x*4, y*4 and (x^y)*4 stay within 0 to 252 for 64
    // pixels, so no channel overflows.
    QImage logo(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            logo.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    ReportLayout layout;
    ReportBand title(50);
    title.add(ReportElement::picture(QRectF(0, 0, 45, 45), logo));
    layout.setBand(Slot::Title, title);

    const QString file = dir.filePath(QStringLiteral("logo.pdf"));
    QVERIFY(ReportRenderer::writePdf(prepareReport(layout), file));
    const QStringList encodings = PdfReadback::imageEncodings(file);
    // Exactly one embedded image: the logo was neither dropped nor written twice.
    QCOMPARE(encodings.size(), 1);
    QVERIFY2(encodings.first() != QLatin1String("jpeg"), "the logo was stored as lossy JPEG");
}

void TestReportPdf::existingFileIsReplaced()
{
    const QString file = dir.filePath(QStringLiteral("replaced.pdf"));
    // 200 portrait lines make a file of several pages first, so a shorter second write that left
    // old content behind would read back more than one page.
    QVERIFY(
        ReportRenderer::writePdf(prepareReport(sampleReport(QPageLayout::Portrait, 200)), file));
    QVERIFY(PdfReadback::info(file, QStringLiteral("Pages")).toInt() > 1);
    QVERIFY(ReportRenderer::writePdf(prepareReport(sampleReport(QPageLayout::Portrait, 1)), file));
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Pages")), QStringLiteral("1"));
}

void TestReportPdf::unwritableFileFailsWithMessage()
{
    const QString file = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
    QString error;
    // Declares the warning QPainter prints when it cannot open the output; QTest also fails the
    // test if that warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!ReportRenderer::writePdf(prepareReport(sampleReport(QPageLayout::Portrait, 1)), file,
                                      &error));
    // The failure message must include the target path, and no file may be left at it.
    QVERIFY(error.contains(file));
    QVERIFY(!QFile::exists(file));
}

void TestReportPdf::failedRewriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("our writer") << QStringLiteral("Second version");
    // A character no face of ours holds sends the file to Qt's writer.
    QTest::newRow("Qt's writer") << QStringLiteral("Second \uF015 version");
}

// A disk that fills up while the file is rewritten, by either writer: the
// old file stays whole and nothing half-written is left beside it.
void TestReportPdf::failedRewriteKeepsTheOldFile()
{
    QFETCH(QString, text);
    // A folder of its own, because the test later asserts that it holds nothing but kept.pdf.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(ReportRenderer::writePdf(prepareReport(sampleReport(QPageLayout::Portrait, 40)), file));
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The first version's exact bytes, compared after the failed rewrite.
    const QByteArray before = old.readAll();
    old.close();

    ReportLayout second;
    ReportBand band(10);
    // A one-band, one-page report whose label text, set per data row, decides which writer is
    // used.
    band.add(ReportElement::label(QRectF(0, 0, 100, 8), text, font(12)));
    second.setBand(Slot::Title, band);
    QString error;
    bool written = true;
    {
        // The limit lives only inside these braces; leaving them lets the final rewrite below
        // succeed.
        const FileSizeLimit full(512);
        // Without an active limit the failure below could not be provoked, so the test stops here
        // instead.
        QVERIFY(full.isActive());
        written = ReportRenderer::writePdf(prepareReport(second), file, &error);
    }
    QVERIFY(!written);
    QVERIFY(error.contains(file));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    // Hidden files are listed too, so a leftover temporary file from either writer would show up
    // here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kept.pdf")});
    // Room again: the same report replaces the file.
    QVERIFY(ReportRenderer::writePdf(prepareReport(second), file, &error));
    // One page confirms that the new one-band report replaced the 40-line one.
    QCOMPARE(PdfReadback::info(file, QStringLiteral("Pages")), QStringLiteral("1"));
}

void TestReportPdf::flowingTextKeepsEveryLineOnce()
{
    // Two hundred clauses as HTML paragraphs, zero-padded so that no clause's text is contained in
    // another's.
    QStringList clauses;
    for (int i = 1; i <= 200; ++i)
        clauses << QStringLiteral("<p>Clause %1 of the terms.</p>").arg(i, 3, 10, QLatin1Char('0'));
    ReportLayout layout;
    ReportBand title(40);
    title.add(ReportElement::label(QRectF(0, 0, 190, 10), QStringLiteral("TERMS"), font(16, true)));
    layout.setBand(Slot::Title, title);
    // An empty footer band, 15 high, on each page.
    layout.setBand(Slot::PageFooter, ReportBand(15));
    // The whole text is a single flowing detail band that preparation must split across pages; the
    // checks below catch a line lost or repeated at a break.
    layout.addDetail(ReportBand::flowing({clauses.join(QString()), font(10)}));
    const PreparedReport report = prepareReport(layout);

    const QString file = dir.filePath(QStringLiteral("terms.pdf"));
    QVERIFY(ReportRenderer::writePdf(report, file));
    const QStringList pages = PdfReadback::pagesText(file);
    // Three pages or more means the text really flowed, with at least two page breaks to cross.
    QVERIFY(pages.size() >= 3);
    const QString all = pages.join(QString());
    qsizetype at = 0;
    for (int i = 1; i <= 200; ++i) {
        const QString clause =
            QStringLiteral("Clause %1 of the terms.").arg(i, 3, 10, QLatin1Char('0'));
        // Exactly once catches a line printed at the bottom of one page and again at the top of
        // the next.
        QCOMPARE(all.count(clause), 1);
        const qsizetype found = all.indexOf(clause, at);
        // indexOf returns -1 for a missing clause, which fails this check as well; found >= at
        // keeps the clauses in ascending order across the joined pages.
        QVERIFY2(found >= at, qPrintable(clause));
        at = found;
    }
}

void TestReportPdf::richTextStaysInsideItsBox()
{
    // A framed box of short terms: what does not fit is cut at the box's edge.
    QStringList paragraphs;
    for (int i = 1; i <= 30; ++i)
        paragraphs << QStringLiteral("<p>Term <b>%1</b> applies.</p>").arg(i);
    ReportLayout layout;
    ReportBand footer(30);
    footer.add(ReportElement::frame(QRectF(0, 0, 100, 25)))
        .add(ReportElement::richText(QRectF(2, 2, 96, 21), paragraphs.join(QString()), font(8))
                 .withColor(Qt::gray));
    layout.setBand(Slot::PageFooter, footer);

    const QString file = dir.filePath(QStringLiteral("terms-box.pdf"));
    QVERIFY(ReportRenderer::writePdf(prepareReport(layout), file));
    const QString text = PdfReadback::pagesText(file).join(QString());
    // The bold number must not break up the extracted text, since the whole sentence is searched
    // for.
    QVERIFY(text.contains(QStringLiteral("Term 1 applies.")));
    QVERIFY(text.contains(QStringLiteral("Term 3 applies.")));
    // "Term 3 applies." cannot match inside "Term 30 applies." because that continues with 0, so
    // each check tests one term only.
    QVERIFY(!text.contains(QStringLiteral("Term 30 applies.")));
}

void TestReportPdf::millimetresLandOnThePage()
{
    // At 254 dpi one millimetre is ten pixels: the 10 mm margin is 100 pixels.
    ReportLayout layout;
    ReportBand band(40);
    band.add(ReportElement::fill(QRectF(20, 30, 10, 5), Qt::black));
    band.add(ReportElement::barsIn(QRectF(50, 0, 20, 10), {QRectF(0, 0, 1, 4), QRectF(3, 0, 1, 4)},
                                   QSizeF(4, 4)));
    layout.setBand(Slot::Title, band);
    // Page 0 at 254 dpi; A4 is 210 by 297 mm, so at ten pixels per millimetre the image is 2100 by
    // 2970.
    const QImage page = ReportRenderer::pageImage(prepareReport(layout), 0, 254);
    QCOMPARE(page.size(), QSize(2100, 2970));

    // Takes coordinates in tenths of a millimetre, which at this resolution are pixels; grey below
    // 64 counts as ink.
    auto dark = [&](int xMm10, int yMm10) {
        return qGray(page.pixel(xMm10, yMm10)) < 64;
    };
    // The block covers x 20 to 30 mm and y 30 to 35 mm of the content, which is pixels 300 to 400
    // and 400 to 450 after the margin; 350, 425 is its middle.
    QVERIFY(dark(100 + 250, 100 + 325));  // inside the filled block
    // x 290 is 19 mm into the content, 1 mm left of the block; y 460 below is 36 mm, 1 mm under
    // it.
    QVERIFY(!dark(100 + 190, 100 + 325)); // just left of it
    QVERIFY(!dark(100 + 250, 100 + 360)); // just below it
    // Bars of 5 mm at 50 mm and at 65 mm, a gap between them.
    QVERIFY(dark(100 + 525, 100 + 50));
    QVERIFY(!dark(100 + 600, 100 + 50));
    QVERIFY(dark(100 + 675, 100 + 50));
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
