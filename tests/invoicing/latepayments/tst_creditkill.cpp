// A process crediting or reversing an invoice killed with SIGKILL as the store
// commits and just after: a credit-note file never outlives its credit. A kill
// may leave a credited invoice without its file, and re-issuing then writes it.
#include "invoicing/creditnotes.h"
#include "latefixture.h"
#include "pdfreadback.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TestCreditKill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::system()); }
    void killedCreditLeavesNoFileWithoutCredit_data();
    void killedCreditLeavesNoFileWithoutCredit();
};

// Each row gives the job, the moment of the kill, and whether the invoice should then be credited
// and have its file. A credit killed once committed is credited without its file. A reversal
// killed while committing stays credited, also without its file.
void TestCreditKill::killedCreditLeavesNoFileWithoutCredit_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("credited");
    QTest::addColumn<bool>("file");
    QTest::newRow("credit, killed while committing") << "credit"
                                                     << "commit" << false << false;
    QTest::newRow("credit, killed once committed") << "credit"
                                                   << "committed" << true << false;
    QTest::newRow("credit, not killed") << "credit"
                                        << "none" << true << true;
    QTest::newRow("reverse, killed while committing") << "reverse"
                                                      << "commit" << true << false;
    QTest::newRow("reverse, killed once committed") << "reverse"
                                                    << "committed" << false << false;
    QTest::newRow("reverse, not killed") << "reverse"
                                         << "none" << false << false;
}

void TestCreditKill::killedCreditLeavesNoFileWithoutCredit()
{
    QFETCH(QString, work);
    QFETCH(QString, moment);
    QFETCH(bool, credited);
    QFETCH(bool, file);
    LateFixture f;
    // Invoice 1043 credits to this file under the store's folder.
    const QString path = f.db.path() + QStringLiteral("/PDF/CREDITNOTES/cred1043.pdf");
    CreditNotes notes(&f.cm(), &f.session);
    // A reversal needs a credited invoice with its file, so one is created in this process first.
    if (work == QLatin1String("reverse")) {
        QVERIFY(notes.create(f.invoice.id, {QDate(2024, 5, 9), false, QString()}));
        QVERIFY(QFileInfo(path).isFile());
    }

    QProcess worker;
    // The worker program, named by a build macro, gets the job, the store's folder, the invoice id
    // and the moment to be killed at as arguments.
    worker.start(QStringLiteral(QUILLORY_CREDIT_WORKER),
                 {work, f.db.path(), QString::number(f.invoice.id), moment});
    // The wait is 60 seconds. On a timeout the process error text explains the failure.
    QVERIFY2(worker.waitForFinished(60000), qPrintable(worker.errorString()));
    const QString said = QString::fromLocal8Bit(worker.readAllStandardError()).trimmed();
    // Only the "none" rows expect a normal exit with code 0. A process killed with SIGKILL reports
    // CrashExit.
    if (moment == QLatin1String("none"))
        QVERIFY2(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0,
                 qPrintable(said));
    else
        QVERIFY2(worker.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the worker was not killed: ") + said));

    // Read straight from the database, because the worker changed it from another process.
    const bool isCredited =
        f.db.scalar("SELECT InvCancelledYN FROM invoices WHERE InvID = ?", {f.invoice.id})
            .toInt() == 1;
    const bool hasFile = QFileInfo(path).isFile();
    // A file may exist only for a credited invoice. This must hold in every row, whatever the
    // other columns expect.
    QVERIFY2(!hasFile || isCredited, "a credit-note file for an invoice that is not credited");
    QCOMPARE(isCredited, credited);
    QCOMPARE(hasFile, file);

    // A credited invoice without its file gets it by re-issuing.
    if (isCredited && !hasFile)
        QVERIFY(notes.reissue(f.invoice.id));
    if (isCredited) {
        // Non-breaking spaces in the PDF text and in the formatted amount become plain spaces, so
        // the two can match. With no part payment the credit is the full 129.25 (1292500).
        const QString text = PdfReadback::pagesText(path).join('\n').replace(QChar(0xA0), ' ');
        QVERIFY2(text.contains("1043") && text.contains("ACME WIDGETS") &&
                     text.contains(Money::fromCount(1292500).toString().replace(QChar(0xA0), ' ')),
                 qPrintable(text));
    }
}

QTEST_MAIN(TestCreditKill)
#include "tst_creditkill.moc"
