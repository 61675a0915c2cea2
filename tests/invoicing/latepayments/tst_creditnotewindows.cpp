// The credit-note windows on the offscreen platform over a real store, opened
// as the invoice list opens them, with their messages asserted through the
// prompt seam and the credit notes read back by poppler.
#include "windowfixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

class TestCreditNoteWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void creditThroughTheWindow();
    void partPaymentTooLargeKeepsTheWindow();
    void fileNotWrittenKeepsTheCredit();
    void amendReissueAndRevert();
};

void TestCreditNoteWindows::initTestCase()
{
    QLocale::setDefault(QLocale::system());
}

// A part payment of 29.25 credits 100.00 of 129.25 through the window as the
// list opens it.
void TestCreditNoteWindows::creditThroughTheWindow()
{
    Windows w;
    QSignalSpy changed(&w.credit, &CreditNoteDialog::invoiceChanged);
    w.prompt.handleModal([&](QDialog *dialog) {
        dialog->show();
        auto *amount = w.control<QLineEdit>(dialog, "edAmount");
        if (amount->isVisible())
            return -1; // shown before YES was chosen
        w.control<QComboBox>(dialog, "cbPartly")->setCurrentIndex(1);
        if (!amount->isVisible())
            return -2;
        amount->setText("29.25");
        w.control<QDateEdit>(dialog, "dateCredit")->setDate(QDate(2024, 5, 9));
        w.press(dialog, "btnUpdatePdf");
        return dialog->result();
    });
    QCOMPARE(openCreditNoteWindow(&w.credit, &w.amend, w.f.session, &w.f.cm()),
             int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.control<QLabel>(&w.credit, "lblCustomer")->text(), QStringLiteral("ACME WIDGETS"));
    QCOMPARE(w.f.db.scalar("SELECT InvPartPayValue FROM invoices").toLongLong(), 292500);
    const QString text = pdfText(w.f.db.path() + "/PDF/CREDITNOTES/cred1043.pdf");
    QVERIFY2(text.contains(
                 QRegularExpression("CREDIT\\s*" + QRegularExpression::escape(amount(1000000)))),
             qPrintable(text));
}

void TestCreditNoteWindows::partPaymentTooLargeKeepsTheWindow()
{
    Windows w;
    QVERIFY(w.credit.prepare());
    w.credit.show();
    QCOMPARE(w.control<QLineEdit>(&w.credit, "edAmount")->text(),
             LatePayments::amountText(Money()));
    const QString before = w.f.snapshot();
    w.control<QComboBox>(&w.credit, "cbPartly")->setCurrentIndex(1);
    w.control<QLineEdit>(&w.credit, "edAmount")->setText("500");
    w.press(&w.credit, "btnUpdatePdf");
    QCOMPARE(w.prompt.messages(),
             QStringList{CreditNoteText::PartPaymentOutOfRange.arg(amount(1292500).trimmed())});
    QVERIFY(w.credit.isVisible());
    QCOMPARE(w.f.snapshot(), before);

    // An amount that is no amount fails the credit and closes the window.
    w.prompt.clear();
    w.control<QLineEdit>(&w.credit, "edAmount")->setText("5OO");
    w.press(&w.credit, "btnUpdatePdf");
    QCOMPARE(w.prompt.messages(), QStringList{"Error creating or displaying CREDIT NOTE"});
    QVERIFY(!w.credit.isVisible());
    QCOMPARE(w.f.snapshot(), before);
}

// A credit-note file that cannot be written leaves the invoice credited; the
// message says where it is written again, and the list is told of the credit.
void TestCreditNoteWindows::fileNotWrittenKeepsTheCredit()
{
    Windows w;
    const QString file = w.f.db.path() + "/PDF/CREDITNOTES/cred1043.pdf";
    QVERIFY(QDir().mkpath(file + "/inside")); // a folder in the file's place
    QSignalSpy changed(&w.credit, &CreditNoteDialog::invoiceChanged);
    QVERIFY(w.credit.prepare());
    w.credit.show();
    w.press(&w.credit, "btnUpdatePdf");
    QCOMPARE(w.prompt.messages(),
             QStringList{"Error creating or displaying CREDIT NOTE\r\rThe invoice is credited, but "
                         "its credit note file was not written.\rTo write it, switch on CREDIT, "
                         "choose CREDIT NOTE\rand click UPDATE PDF in AMEND CREDIT NOTE."});
    QVERIFY(!w.credit.isVisible());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.f.db.scalar("SELECT InvCancelledYN || InvPaidYN || InvPaidMethodID FROM invoices")
                 .toString(),
             QStringLiteral("114"));
}

// With the "CREDIT" switch on, a credited invoice opens the amendment window:
// UPDATE PDF writes the file again; ticking the box offers REVERT, which asks
// first and then returns the invoice to unpaid.
void TestCreditNoteWindows::amendReissueAndRevert()
{
    Windows w;
    QVERIFY(CreditNotes(&w.f.cm(), &w.f.session)
                .create(w.f.invoice.id, {QDate(2024, 5, 9), false, QString()}));
    const QString file = w.f.db.path() + "/PDF/CREDITNOTES/cred1043.pdf";
    QVERIFY(QFile::remove(file));
    w.f.session.invoiceStatusSwitches[7] = true;

    w.prompt.handleModal([&](QDialog *dialog) {
        dialog->show();
        w.press(dialog, "btnUpdatePdf");
        return dialog->result();
    });
    QCOMPARE(openCreditNoteWindow(&w.credit, &w.amend, w.f.session, &w.f.cm()),
             int(QDialog::Accepted));
    QCOMPARE(w.prompt.calls.first().window, QStringLiteral("TFormCreditEdit"));
    QVERIFY(QFile::exists(file));

    QVERIFY(w.amend.prepare());
    w.amend.show();
    auto *revert = w.control<QPushButton>(&w.amend, "btnRevert");
    auto *update = w.control<QPushButton>(&w.amend, "btnUpdatePdf");
    QVERIFY(!revert->isVisible());
    QVERIFY(update->isVisible());
    w.control<QCheckBox>(&w.amend, "cbRevert")->setChecked(true);
    QVERIFY(revert->isVisible());
    QVERIFY(!update->isVisible());
    w.prompt.clear();
    w.press(&w.amend, "btnRevert"); // answered No
    QCOMPARE(w.prompt.messages(), QStringList{"Reverse Credit Note: Are You Sure?"});
    QVERIFY(w.amend.isVisible());
    QCOMPARE(w.f.db.scalar("SELECT InvCancelledYN FROM invoices").toInt(), 1);
    w.prompt.answer(Answer::Yes);
    w.press(&w.amend, "btnRevert");
    QVERIFY(!w.amend.isVisible());
    QCOMPARE(w.f.db.scalar("SELECT InvCancelledYN || InvPaidYN || InvPaidMethodID FROM invoices")
                 .toString(),
             QStringLiteral("00-1"));
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(TestCreditNoteWindows)
#include "tst_creditnotewindows.moc"
