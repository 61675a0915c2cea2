// The late-payment window's charges grid on the offscreen platform: at the
// window's own size, and at its smallest, every column lies within the part
// of the grid that shows.
#include "windowfixture.h"

#include <QAccessible>
#include <QHeaderView>

// Checks that the late-payment window's charges grid shows each of its four columns in full on the
// offscreen platform, both at the window's own size and when resized to its minimum size hint.
// Each data row opens the window through the Windows fixture after storing one charge. Once the
// window is exposed and pending events have run, each header section is measured against the
// grid's viewport.
class TestLatePaymentGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyColumnShows_data();
    void everyColumnShows();
};

void TestLatePaymentGrid::initTestCase()
{
    QLocale::setDefault(QLocale::system());
    QAccessible::setActive(true);
}

void TestLatePaymentGrid::everyColumnShows_data()
{
    QTest::addColumn<bool>("smallest");
    QTest::newRow("the window's size") << false;
    QTest::newRow("the window at its smallest") << true;
}

void TestLatePaymentGrid::everyColumnShows()
{
    QFETCH(bool, smallest);
    Windows w;
    // A seven-digit fee fills all twelve characters of the padded amount text, so the fee column
    // must fit its longest content.
    QVERIFY(
        LatePaymentStore(&w.f.cm(), w.f.invoice.id).addCharge(LateFixture::charge("1234567.89")));
    w.f.cm().lateCharges()->setFiltered(false);
    QVERIFY(w.openLate());
    if (smallest)
        w.late.resize(w.late.minimumSizeHint());
    QVERIFY(QTest::qWaitForWindowExposed(&w.late));
    // Running queued events after exposure lets pending resize and layout work finish before the
    // header is measured.
    QCoreApplication::processEvents();

    auto *grid = w.lp<QTableView>("gridCharges");
    const QHeaderView *header = grid->horizontalHeader();
    const int visibleWidth = grid->viewport()->width();
    // Checking the count first stops the loop from passing with fewer columns.
    QCOMPARE(header->count(), 4);
    for (int column = 0; column < header->count(); ++column) {
        const QString name = grid->model()->headerData(column, Qt::Horizontal).toString();
        const int left = header->sectionViewportPosition(column);
        const int right = left + header->sectionSize(column);
        // Section positions are relative to the viewport, so a section pushed or scrolled past
        // either edge gives a left below zero or a right beyond visibleWidth.
        QVERIFY2(left >= 0 && right <= visibleWidth,
                 qPrintable(QStringLiteral("%1 spans %2-%3 of %4")
                                .arg(name)
                                .arg(left)
                                .arg(right)
                                .arg(visibleWidth)));
    }
}

QTEST_MAIN(TestLatePaymentGrid)
#include "tst_latepaymentgrid.moc"
