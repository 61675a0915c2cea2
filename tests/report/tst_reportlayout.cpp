/*
 * Tests how prepareReport paginates a ReportLayout: which bands land on each page, in what order,
 * and where they sit, plus the content area and the height measurement of stretching bands. Pages
 * are A4 with 10 mm margins, landscape from the helper or portrait by default, and all heights are
 * in millimetres. The helpers reduce a ReportPage to its slot sequence or to its detail indices,
 * so the checks read as counts and orderings.
 */
#include "report/reportlayout.h"
#include "report/reportmeasure.h"

#include <QtTest>

using Slot = ReportLayout::Slot;
// Lets addColumn and QFETCH carry the expected detail count for each page.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// A4 landscape, 10 mm margins: a content area 277 x 190 mm.
ReportLayout landscape()
{
    ReportLayout layout;
    layout.setPage(QPageSize::A4, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    return layout;
}

QList<Slot> slotsOf(const ReportPage &page)
{
    QList<Slot> found;
    for (const ReportPlacement &p : page.placements)
        found << p.slot;
    return found;
}

// Lists detail indices in placement order. A detail split across pages shows up once on each page
// it touches.
QList<int> detailsOn(const ReportPage &page)
{
    QList<int> found;
    for (const ReportPlacement &p : page.placements)
        if (p.slot == Slot::Detail)
            found << p.index;
    return found;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void contentArea();
    void pagination_data();
    void pagination();
    void bandTallerThanPageGetsItsOwnPage();
    void pageHeaderCanSkipFirstPage();
    void stretchingBandGrowsForLongText();
    void flowingTextBreaksBetweenLines();
};

void TestReportLayout::contentArea()
{
    QCOMPARE(landscape().contentSize(), QSizeF(277, 190));
    // A default layout is portrait with the same margins, so the area is turned round.
    QCOMPARE(ReportLayout().contentSize(), QSizeF(190, 277));
}

void TestReportLayout::pagination_data()
{
    QTest::addColumn<int>("details");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QList<int>>("perPage"); // details on each page

    // Title 40, column heading 10, footer 10, detail 10: 13 details on the
    // first page and 17 on the others; the summary needs 20.
    QTest::newRow("no details") << 0 << false << QList<int>{0};
    // 50 + 13 x 10 = 180 reaches the footer's top exactly and must not spill over. The "no
    // details" row above expects an empty report to still yield one page.
    QTest::newRow("first page exactly full") << 13 << false << QList<int>{13};
    QTest::newRow("one over") << 14 << false << QList<int>{13, 1};
    QTest::newRow("second page full") << 30 << false << QList<int>{13, 17};
    QTest::newRow("third page") << 31 << false << QList<int>{13, 17, 1};
    // 50 + 11 x 10 + 20 = 180 fits. With 12 details the summary would end at 190, past the footer
    // at 180, so it opens a page with no details that still gets the column heading.
    QTest::newRow("summary fits") << 11 << true << QList<int>{11};
    QTest::newRow("summary moves on") << 12 << true << QList<int>{12, 0};
    QTest::newRow("summary without details") << 0 << true << QList<int>{0};
}

void TestReportLayout::pagination()
{
    QFETCH(int, details);
    QFETCH(bool, summary);
    QFETCH(QList<int>, perPage);

    ReportLayout layout = landscape();
    layout.setBand(Slot::Title, ReportBand(40));
    layout.setBand(Slot::ColumnHeader, ReportBand(10));
    layout.setBand(Slot::PageFooter, ReportBand(10));
    if (summary)
        layout.setBand(Slot::Summary, ReportBand(20));
    for (int i = 0; i < details; ++i)
        layout.addDetail(ReportBand(10));

    const PreparedReport report = prepareReport(layout);
    // The row's list length is the page count, so an extra or missing page fails here before
    // perPage is indexed.
    QCOMPARE(report.pageCount(), perPage.size());

    int next = 0;
    for (int p = 0; p < report.pageCount(); ++p) {
        const ReportPage &page = report.page(p);
        const QList<Slot> slotList = slotsOf(page);
        // Title once, on the first page, then the column heading on every page.
        QCOMPARE(slotList.count(Slot::Title), p == 0 ? 1 : 0);
        QCOMPARE(slotList.count(Slot::ColumnHeader), 1);
        QCOMPARE(slotList.first(), p == 0 ? Slot::Title : Slot::ColumnHeader);
        // The summary appears only on the last page.
        QCOMPARE(slotList.count(Slot::Summary), summary && p == report.pageCount() - 1 ? 1 : 0);

        const QList<int> onPage = detailsOn(page);
        QCOMPARE(onPage.size(), perPage.at(p));
        for (int index : onPage)
            QCOMPARE(index, next++); // in order, none lost or repeated

        // The footer sits at 190 - 10 = 180 on every page, and every other band must end at or
        // above that line. The 1e-9 absorbs rounding in summed heights.
        for (const ReportPlacement &placement : page.placements) {
            if (placement.slot == Slot::PageFooter)
                QCOMPARE(placement.top, 180.0);
            else
                QVERIFY2(placement.top + placement.height <= 180.0 + 1e-9,
                         "a band runs into the page footer");
        }
    }
    // Together with the in-order check, this proves each detail was placed exactly once.
    QCOMPARE(next, details);
}

void TestReportLayout::bandTallerThanPageGetsItsOwnPage()
{
    // Each 500 mm detail is taller than the 190 mm area, yet each still lands alone on a page of
    // its own instead of being dropped.
    ReportLayout layout = landscape();
    layout.setBand(Slot::ColumnHeader, ReportBand(10));
    for (int i = 0; i < 3; ++i)
        layout.addDetail(ReportBand(500));
    const PreparedReport report = prepareReport(layout);
    QCOMPARE(report.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        QCOMPARE(detailsOn(report.page(p)), QList<int>{p});
}

void TestReportLayout::pageHeaderCanSkipFirstPage()
{
    ReportLayout layout = landscape();
    layout.setBand(Slot::PageHeader, ReportBand(15));
    layout.setBand(Slot::Title, ReportBand(50));
    // Without the header on page one, the title starts the page. The other 16 details need 15 + 16
    // x 10 = 175 mm on page two, after the header.
    layout.setPageHeaderOnFirstPage(false);
    for (int i = 0; i < 30; ++i)
        layout.addDetail(ReportBand(10));
    const PreparedReport report = prepareReport(layout);
    QCOMPARE(report.pageCount(), 2);
    QCOMPARE(slotsOf(report.page(0)).count(Slot::PageHeader), 0);
    QCOMPARE(slotsOf(report.page(1)).first(), Slot::PageHeader);
    QCOMPARE(detailsOn(report.page(0)).size(), 14); // 50 + 14 x 10 <= 190
}

void TestReportLayout::stretchingBandGrowsForLongText()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const QString shortText = QStringLiteral("SHORT");
    // Twelve repeats make the text far wider than the 40 mm label, so wrapping must add lines.
    const QString longText = QString(QStringLiteral("A LONG WORDY NOTE ")).repeated(12);

    auto bandWith = [&](const QString &text) {
        ReportBand band(6);
        // The label sits at y 1 with height 4 inside a 6 mm band, so a single line needs no
        // growth.
        band.stretching().add(ReportElement::label(QRectF(0, 1, 40, 4), text, font).wrapped());
        return band;
    };
    // 277 is the width passed to the measure. Short text keeps the band at its designed 6 mm.
    QCOMPARE(ReportMeasure::bandHeight(bandWith(shortText), 277), 6.0);
    const qreal grown = ReportMeasure::bandHeight(bandWith(longText), 277);
    QVERIFY2(grown > 15, qPrintable(QString::number(grown)));

    ReportBand fixed = bandWith(longText);
    // With stretch off, the band keeps its 6 mm whatever the wrapped text needs.
    fixed.stretch = false;
    QCOMPARE(ReportMeasure::bandHeight(fixed, 277), 6.0);
}

void TestReportLayout::flowingTextBreaksBetweenLines()
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Clause %1").arg(i, 3, 10, QLatin1Char('0'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);

    ReportLayout layout; // portrait: 277 mm high
    layout.setBand(Slot::Title, ReportBand(60));
    layout.setBand(Slot::PageFooter, ReportBand(20));
    // One flowing band of 150 lines is detail 0, and the plain band after it is detail 1.
    layout.addDetail(ReportBand::flowing({lines.join(QLatin1Char('\n')), font}));
    layout.addDetail(ReportBand(10)); // continues below the text
    const PreparedReport report = prepareReport(layout);
    // A 60 mm title plus 150 lines at 10 pt cannot fit above the footer, so at least one break is
    // expected.
    QVERIFY(report.pageCount() >= 2);

    int nextLine = 0;
    // Each slice of detail 0 must start where the previous slice ended, hold at least one line and
    // end by 277 - 20 = 257. Lines form the half-open range firstLine to endLine, so the last
    // slice ends at 150.
    for (int p = 0; p < report.pageCount(); ++p)
        for (const ReportPlacement &placement : report.page(p).placements) {
            if (placement.slot != Slot::Detail || placement.index != 0)
                continue;
            QCOMPARE(placement.firstLine, nextLine);
            QVERIFY(placement.endLine > placement.firstLine);
            QVERIFY(placement.top + placement.height <= 257.0 + 1e-9);
            nextLine = placement.endLine;
        }
    QCOMPARE(nextLine, 150);
    // The band after the text lands on the last page, after the text's last slice.
    QCOMPARE(detailsOn(report.page(report.pageCount() - 1)).last(), 1);
}

// Supplies main for the test runner. The moc include provides the Q_OBJECT code for a class
// declared in a .cpp file.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
