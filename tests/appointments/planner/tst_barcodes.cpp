// The barcode generator: its digits, and redrawing while an event of any
// location, or a record waiting in the staging table, carries the code.
#include "appointments/planner/barcodegenerator.h"
#include "plannerfixture.h"

class BarcodeTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty source is set after each test so the scripted digits of one test never reach the
    // next.
    void cleanup() { Barcodes::setDigitSource({}); }

    void randomCodesUseDigitsZeroToEight();
    void redrawsWhileAnEventOfAnyLocationHasTheCode();
    void stagedEventsCanBeCountedAsTaken();
    void generatedForm_data();
    void generatedForm();
};

namespace {
// Digits from a list, the last one repeated once the list is used up.
Barcodes::DigitSource digits(const QList<int> &list)
{
    // The counter sits in a shared_ptr so every copy of the lambda advances the same position;
    // digits({9, 17, -1}) yields 9, 17, -1, -1, and so on.
    auto at = std::make_shared<int>(0);
    return [list, at] {
        return list[std::min((*at)++, int(list.size()) - 1)];
    };
}
} // namespace

void BarcodeTest::randomCodesUseDigitsZeroToEight()
{
    QSet<QChar> seen;
    for (int i = 0; i < 500; ++i) {
        const QString code = Barcodes::draw({});
        QVERIFY2(Barcodes::isGeneratedForm(code), qPrintable(code));
        for (QChar c : code)
            seen.insert(c);
    }
    QVERIFY(!seen.contains(u'9'));
    QCOMPARE(seen.size(), 9); // every digit 0-8 turns up in 4000 draws

    // A replacement source is folded into 0-8 as well.
    Barcodes::setDigitSource(digits({9, 17, -1}));
    // The source gives 9, 17, then -1 repeated; the expected code pins how these fold: 9 becomes
    // 0, and 17 and each -1 become 8.
    QCOMPARE(Barcodes::draw({}), QStringLiteral("08888888"));
}

void BarcodeTest::redrawsWhileAnEventOfAnyLocationHasTheCode()
{
    PlannerFixture db;
    db.addEvent(2, "{A}", "2024-09-02 10:00", "2024-09-02 11:00", "A", 0, false, false, "11111111");
    db.addEvent(9999, "{P}", "2024-09-02 10:00", "2024-09-02 11:00", "P", 0, true, false,
                "22222222");
    // The first eight digits draw 11111111, held by the location 2 event; the next eight draw
    // 22222222, held by the location 9999 event; only the repeated 3 gives a free code.
    Barcodes::setDigitSource(digits({1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3}));
    QCOMPARE(Barcodes::newBarcode(db.connection()), QStringLiteral("33333333"));
    QVERIFY(Barcodes::usedByEvent(db.connection(), "11111111"));
    QVERIFY(!Barcodes::usedByEvent(db.connection(), "33333333"));
}

void BarcodeTest::stagedEventsCanBeCountedAsTaken()
{
    PlannerFixture db;
    db.exec("INSERT INTO tempdb (INVOICEbarcode) VALUES ('44444444')");
    Barcodes::setDigitSource(digits({4, 4, 4, 4, 4, 4, 4, 4, 5}));
    const QString conn = db.connection();
    // The predicate decides what counts as taken; here the staged tempdb row counts too, so
    // 44444444 is drawn again and 55555555 results.
    const QString code = Barcodes::draw([&](const QString &c) {
        return Barcodes::usedByEvent(conn, c) || Barcodes::usedByStagedEvent(conn, c);
    });
    QCOMPARE(code, QStringLiteral("55555555"));
}

void BarcodeTest::generatedForm_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ok");
    QTest::newRow("digits") << "01234568" << true;
    QTest::newRow("a nine") << "01234569" << false;
    QTest::newRow("non-invoice") << "xxxxxxxx" << false;
    QTest::newRow("short") << "0123456" << false;
    QTest::newRow("long") << "012345678" << false;
}

void BarcodeTest::generatedForm()
{
    QFETCH(QString, code);
    QTEST(Barcodes::isGeneratedForm(code), "ok");
}

QTEST_GUILESS_MAIN(BarcodeTest)
#include "tst_barcodes.moc"
