/*
 * Checks how a list of printer names is turned into a printer check and how that check drives the
 * label printer set-up. checkPrinters is expected to report whether any printer exists and to pick
 * the first name holding the marker text in capitals, case-sensitively. setUpLabelPrinter then
 * gets that result, a folder that may hold the label file, and a factory the test can make fail.
 * The test compares its error list, its enabled and ready flags, whether a back end was kept, and
 * which printer name reached the factory.
 */
#include "app/printercheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every call reports success and does nothing, so the set-up's result depends only on whether the
// factory produced a back end.
class NullLabelBackend : public LabelBackend
{
public:
    bool openLabel(const QString &) override { return true; }
    bool setObjectText(const QString &, const QString &) override { return true; }
    bool print(int, bool) override { return true; }
};

// The returned factory yields a back end only when creates is true. When seenPrinter is given,
// each call stores the printer name it received there, so the pointed-to string must outlive every
// use of the factory.
LabelBackendFactory factoryThat(bool creates, QString *seenPrinter = nullptr)
{
    return [creates, seenPrinter](const QString &, const QString &printer) {
        if (seenPrinter)
            *seenPrinter = printer;
        return creates ? std::unique_ptr<LabelBackend>(new NullLabelBackend) : nullptr;
    };
}

} // namespace

class TestPrinterCheck : public QObject
{
    Q_OBJECT
private slots:
    void labelPrinter_data();
    void labelPrinter();
    void labelSetup_data();
    void labelSetup();
};

void TestPrinterCheck::labelPrinter_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("any");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << QStringList() << false << QString();
    QTest::newRow("pdf only") << QStringList{"PDF"} << true << QString();
    // Matching is case-sensitive: neither name holds the marker in capitals, so a printer exists
    // but no label printer is found.
    QTest::newRow("mixed case does not count")
        << QStringList{"Dymo LabelWriter 450", "dymo"} << true << QString();
    QTest::newRow("capitals count")
        << QStringList{"PDF", "DYMO LabelWriter 450"} << true << "DYMO LabelWriter 450";
    QTest::newRow("inside a name") << QStringList{"Office_DYMO_2"} << true << "Office_DYMO_2";
    // The first match in list order wins, not the one that sorts first.
    QTest::newRow("first in platform order") << QStringList{"DYMO_B", "DYMO_A"} << true << "DYMO_B";
}

void TestPrinterCheck::labelPrinter()
{
    QFETCH(QStringList, printers);
    const PrinterCheck check = checkPrinters(printers);
    QTEST(check.anyPrinter, "any");
    QTEST(check.labelPrinter, "label");
    QFETCH(QString, label);
    // The found flag must agree with the name in every row: an empty name means not found.
    QCOMPARE(check.labelPrinterFound, !label.isEmpty());
}

void TestPrinterCheck::labelSetup_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("labelFile");
    QTest::addColumn<bool>("creates");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<bool>("enabled");

    const QString missing = QString::fromLatin1(LabelFileMissingMessage);
    const QString objects = QString::fromLatin1(LabelObjectsMessage);
    // Without a label printer the set-up reports nothing and leaves label printing off, although
    // the file and the back end would both be available.
    QTest::newRow("no label printer: silent, off")
        << QStringList{"PDF"} << true << true << QStringList() << false;
    QTest::newRow("all there") << QStringList{"DYMO 450"} << true << true << QStringList() << true;
    QTest::newRow("file missing") << QStringList{"DYMO 450"} << false << true
                                  << QStringList{missing} << false;
    QTest::newRow("back end not created")
        << QStringList{"DYMO 450"} << true << false << QStringList{objects} << false;
    // Both failures are reported together, the file message before the objects message.
    QTest::newRow("both, in order")
        << QStringList{"DYMO 450"} << false << false << QStringList{missing, objects} << false;
}

void TestPrinterCheck::labelSetup()
{
    QFETCH(QStringList, printers);
    QFETCH(bool, labelFile);
    QFETCH(bool, creates);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    // Only the file's presence is tested: it is created empty and the "all there" row still
    // expects printing enabled.
    if (labelFile) {
        QFile file(dir.filePath(QStringLiteral("customerlbl.lwl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString seen;
    const LabelSetup setup =
        setUpLabelPrinter(checkPrinters(printers), dir.path(), factoryThat(creates, &seen));
    QTEST(setup.errors, "errors");
    QCOMPARE(setup.labelPrintEnabled, enabled);
    // Ready is expected to equal enabled in every row.
    QCOMPARE(setup.labelPrinterReady, enabled);
    // A back end is kept whenever one is created for a label printer, even in the "file missing"
    // row where printing stays off; with no label printer the factory's back end is never kept.
    QCOMPARE(setup.backend != nullptr, creates && printers.first().contains("DYMO"));
    // The factory must receive the label printer's name; when there is none, seen is not checked.
    if (printers.first().contains("DYMO"))
        QCOMPARE(seen, printers.first());
}

QTEST_GUILESS_MAIN(TestPrinterCheck)
#include "tst_printercheck.moc"
