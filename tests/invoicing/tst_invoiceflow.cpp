// The invoices page and the windows it opens, created from the start-up list
// as the program creates them: each button opens its window for the current
// invoice, and what the windows store shows on the page at once.

#include "invoicespagefixture.h"
#include "invoicing/invoiceeditdialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

// Drives the invoices page through InvoicesPageFixture and checks which dialog each button opens
// and how the page's lists change when an invoice is raised from events and then deleted. init
// builds a new fixture holding one customer. Each test adds that customer's events with addGroup,
// opens the page, queues steps for the next modal dialog with inNextWindow, clicks a button, and
// then compares the prompt messages, the dialog names collected in shown and the page's lists.
// Steps must be queued before the click that opens the dialog, and a Yes answer before a click
// that asks for confirmation.
class TestInvoiceFlow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { fx.reset(); }

    void buttonsOpenTheirWindows_data();
    void buttonsOpenTheirWindows();
    void raisedInvoiceListedAndDeletedBack();

private:
    // Runs steps inside the next window shown modally and notes its name.
    void inNextWindow(const std::function<void(QDialog *)> &steps);
    qint64 addGroup(const QString &barcode, bool invoiced);
    int uninvoicedRows() const
    {
        // Counts the rows of the gridinvoice1 table's model. The raise-and-delete test expects the
        // group's two events there before raising, and again after deleting the invoice alone.
        return fx->control<QTableView>(QStringLiteral("gridinvoice1"))->model()->rowCount();
    }

    std::unique_ptr<InvoicesPageFixture> fx;
    QStringList shown;
    qint64 customer = 0;
};

void TestInvoiceFlow::init()
{
    fx = std::make_unique<InvoicesPageFixture>();
    customer =
        fx->db.insert(QStringLiteral("customer"), TestRows::customer(QStringLiteral("Acme")));
    QVERIFY(customer > 0);
    // The test object lives across all test functions and data rows, so without this the names
    // from earlier tests would pile up and the QCOMPARE of shown would fail.
    shown.clear();
}

void TestInvoiceFlow::inNextWindow(const std::function<void(QDialog *)> &steps)
{
    fx->prompt.handleModal([this, steps](QDialog *dialog) {
        shown << dialog->objectName();
        // The dialog is shown so its widgets are visible while the steps work on them. The value
        // handed back is the result the steps left, such as Rejected after reject().
        dialog->show();
        steps(dialog);
        dialog->hide();
        return dialog->result();
    });
}

// Two events of one group, a week apart, starting three days ago.
qint64 TestInvoiceFlow::addGroup(const QString &barcode, bool invoiced)
{
    qint64 last = 0;
    for (int i = 0; i < 2; ++i) {
        // For i = 0 the event starts three days before today, and for i = 1 four days after; both
        // start at 09:00 and last 3600 seconds.
        const QDateTime start(InvoicesPageFixture::today().addDays(-3 + 7 * i), QTime(9, 0));
        QVariantMap event =
            TestRows::event(1, barcode + QString::number(i), customer, start, start.addSecs(3600));
        event.insert(QStringLiteral("INVOICEbarcode"), barcode);
        event.insert(QStringLiteral("COSTperSESSION"), 50'0000);
        event.insert(QStringLiteral("INVOICERAISED"), invoiced ? 1 : 0);
        last = fx->db.insert(QStringLiteral("plandb"), event);
        // qFatal is used rather than QVERIFY, because QVERIFY returns from the function and cannot
        // be used in one that returns a value.
        if (last < 0)
            qFatal("cannot add event: %s", qPrintable(fx->db.lastError()));
    }
    return last;
}

void TestInvoiceFlow::buttonsOpenTheirWindows_data()
{
    QTest::addColumn<QVariantMap>("invoice");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");

    QTest::newRow("update") << QVariantMap{} << "btnInvUpdate"
                            << "TformEditInvoice";
    QTest::newRow("details of a paid invoice")
        << QVariantMap{{"InvPaidYN", 1}, {"InvPaidMethodID", 0}} << "btnInvUpdate"
        << "TformEditInvoice";
    QTest::newRow("delete") << QVariantMap{} << "btnInvDelete"
                            << "TFormDeleteInvoice";
    QTest::newRow("manage a late invoice") << QVariantMap{{"InvLatePaidYN", 1}} << "btnInvManage"
                                           << "TformEditLateInvoice";
    QTest::newRow("credit note") << QVariantMap{} << "btnInvCredit"
                                 << "TformCredit";
}

void TestInvoiceFlow::buttonsOpenTheirWindows()
{
    QFETCH(QVariantMap, invoice);
    QFETCH(QString, button);
    QFETCH(QString, window);

    // The barcode is 10000 followed by the invoice number, and the group is marked as already
    // invoiced.
    addGroup(QStringLiteral("10000501"), true);
    fx->addInvoice(QStringLiteral("501"), invoice);
    fx->openPage();
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(1);
    QCOMPARE(fx->shownInvoices(), QStringList{"501"});

    QString number;
    // Reads the invoice number when the window has that label, then rejects the window so nothing
    // is stored. Windows without the label leave number empty, which only the edit-window branch
    // checks.
    inNextWindow([&number](QDialog *dialog) {
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblInvNumber")))
            number = label->text().trimmed();
        dialog->reject();
    });
    QTest::mouseClick(fx->button(button), Qt::LeftButton);
    QVERIFY2(fx->prompt.messages().isEmpty(), qPrintable(fx->prompt.messages().join(" | ")));
    QCOMPARE(shown, QStringList{window});
    if (window == QLatin1String("TformEditInvoice")) {
        QCOMPARE(number, QStringLiteral("501"));
        // A paid invoice no longer starts the late-payment process; its
        // document can still be written again.
        const bool paid = invoice.value(QStringLiteral("InvPaidYN")).toInt() == 1;
        // The edit window is still reachable after the handler hid and rejected it.
        auto *edit = fx->form->windows().invoiceEdit.data();
        QVERIFY(edit->findChild<QPushButton *>(QStringLiteral("btnUpdateInvoice"))->isEnabled());
        // Late payment is enabled for the unpaid row and disabled for the paid one.
        QCOMPARE(edit->findChild<QPushButton *>(QStringLiteral("btnLatePayment"))->isEnabled(),
                 !paid);
    }
}

// An event group raised as an invoice from the not-invoiced list shows in the
// invoice list at once; deleting the invoice alone puts its events back.
void TestInvoiceFlow::raisedInvoiceListedAndDeletedBack()
{
    addGroup(QStringLiteral("22222222"), false);
    fx->openPage();
    QCOMPARE(uninvoicedRows(), 2);
    QVERIFY(fx->button(QStringLiteral("btnSelectNonInvoice"))->isEnabled());

    inNextWindow([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("eventinvnumber"))
            ->setText(QStringLiteral("701"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCreateInvoice")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnSelectNonInvoice")), Qt::LeftButton);
    QVERIFY2(fx->prompt.messages().isEmpty(), qPrintable(fx->prompt.messages().join(" | ")));
    QCOMPARE(shown, QStringList{"TFormEventInvoice"});
    // After raising, the list holds only 701 and it is current, no events are left to invoice, and
    // the button that raises them is disabled.
    QCOMPARE(fx->shownInvoices(), QStringList{"701"});
    QCOMPARE(fx->currentNumber(), QStringLiteral("701"));
    QCOMPARE(uninvoicedRows(), 0);
    QVERIFY(!fx->button(QStringLiteral("btnSelectNonInvoice"))->isEnabled());
    QVERIFY(fx->form->session()->invoicesPageOpen);

    // Queued before the click, so the delete confirmation (whose text is checked below) gets Yes.
    fx->prompt.answer(Answer::Yes);
    inNextWindow([](QDialog *dialog) {
        // Choosing the invoice alone is what returns the two events to the not-invoiced list.
        dialog->findChild<QRadioButton *>(QStringLiteral("rbJustInvoice"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnDelete")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnInvDelete")), Qt::LeftButton);
    QCOMPARE(fx->prompt.messages(), QStringList{"DELETE INVOICE: Are You Sure?"});
    // shown holds both names because it is cleared only in init.
    QCOMPARE(shown, (QStringList{"TFormEventInvoice", "TFormDeleteInvoice"}));
    QCOMPARE(fx->shownInvoices(), QStringList());
    QCOMPARE(uninvoicedRows(), 2);
    QVERIFY(fx->button(QStringLiteral("btnSelectNonInvoice"))->isEnabled());
}

QTEST_MAIN(TestInvoiceFlow)
#include "tst_invoiceflow.moc"
