// The invoice delete window pressed on the offscreen platform over the
// raising test database: its texts and remembered choice, deleting the events
// as well or returning them to be invoiced again, and the faults and answers
// that change nothing.
#include "accessibilityrecorder.h"
#include "invoicewindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

// Each slot builds its own Windows, so database rows and dialog state never carry from one test to
// the next. Only the screen reader started in initTestCase spans them all.
class TestInvoiceDeleteWindows : public QObject
{
    Q_OBJECT
private slots:
    // A screen reader listens from the start, as it does for some users.
    void initTestCase() { AccessibilityRecorder::start(); }
    void deleteWindowNamesAndRememberedChoice();
    void noInvoicesToDelete();
    void deleteBothWays_data();
    void deleteBothWays();
    void deleteChangesNothing_data();
    void deleteChangesNothing();
};

void TestInvoiceDeleteWindows::deleteWindowNamesAndRememberedChoice()
{
    Windows w;
    w.storeInvoice();
    QCOMPARE(w.remove.objectName(), QStringLiteral("TFormDeleteInvoice"));
    QCOMPARE(w.remove.windowTitle(), QStringLiteral("INVOICE DELETE"));
    QCOMPARE(w.in<QLabel>(&w.remove, "lblDeleteText")->text(),
             QStringLiteral("Select the option below to \r\nchoose between removing\r\nall of the "
                            "associated events \r\nor just deleting the invoice"));
    QCOMPARE(w.in<QLabel>(&w.remove, "lblWarning")->text(),
             QStringLiteral("NOTE: DELETING EVENTS OR\r\nAN INVOICE IS PERMANENT"));
    // Cancel, not Delete, is the default button, so pressing Enter alone removes nothing.
    QVERIFY(w.in<QPushButton>(&w.remove, "btnCancel")->isDefault());
    QRadioButton *all = w.in<QRadioButton>(&w.remove, "rbDeleteAll");
    QRadioButton *just = w.in<QRadioButton>(&w.remove, "rbJustInvoice");
    QCOMPARE(all->text(), QStringLiteral("DELETE ALL EVENTS AS WELL"));
    QCOMPARE(just->text(), QStringLiteral("JUST DELETE THE INVOICE"));
    // DELETE ALL starts checked. The two runs below show that a later pick outlives a cancelled
    // window.
    QVERIFY(all->isChecked());
    QVERIFY(w.remove.prepare());
    w.run(&w.remove, [&] {
        QTest::mouseClick(just, Qt::LeftButton);
        w.press(&w.remove, "btnCancel");
    });
    // Preparing the same dialog again keeps JUST DELETE checked. The cancel left the one stored
    // invoice in place and showed no message.
    QVERIFY(w.remove.prepare());
    w.run(&w.remove, [&] { QVERIFY(just->isChecked()); });
    QCOMPARE(w.d.db.count("invoices"), 1);
    QCOMPARE(w.prompt.messages(), QStringList());
}

// Without a storeInvoice call the table is empty, so prepare returns false and shows an error
// instead of opening the window.
void TestInvoiceDeleteWindows::noInvoicesToDelete()
{
    Windows w;
    QVERIFY(!w.remove.prepare());
    QCOMPARE(w.prompt.messages(), QStringList{"No Invoices to Delete"});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
}

void TestInvoiceDeleteWindows::deleteBothWays_data()
{
    // false keeps the default DELETE ALL. true picks JUST DELETE, which hands the events back to
    // be invoiced again.
    QTest::addColumn<bool>("returning");
    QTest::newRow("delete all events as well") << false;
    QTest::newRow("just delete the invoice") << true;
}

void TestInvoiceDeleteWindows::deleteBothWays()
{
    QFETCH(bool, returning);
    Windows w;
    // storeInvoice leaves four plandb rows: three in the invoice and K9 outside it. With K4 added,
    // the invoice's group is four of five rows.
    w.storeInvoice();
    // A penalty entry of the late-payment process joins the group, invoiced.
    w.d.addEvent("K4", "11111111", "2024-09-01 09:00", 150000, 0, true);
    // The spy keeps the argument of invoiceDeleted, which must match whether the events were
    // returned rather than deleted.
    QSignalSpy deleted(&w.remove, &InvoiceDeleteDialog::invoiceDeleted);
    QVERIFY(w.remove.prepare());
    // Yes is queued for the confirmation that Delete asks, and the dialog accepts only after it.
    w.prompt.answer(Answer::Yes);
    const int result = w.run(&w.remove, [&] {
        if (returning)
            QTest::mouseClick(w.in<QRadioButton>(&w.remove, "rbJustInvoice"), Qt::LeftButton);
        w.press(&w.remove, "btnDelete");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(w.prompt.messages(), QStringList{"DELETE INVOICE: Are You Sure?"});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Confirmation);
    QCOMPARE(w.prompt.messageCalls().first().request.buttons, MessageButtons::YesNo);
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().first().toBool(), returning);
    QCOMPARE(w.d.db.count("invoices"), 0);
    QVERIFY(w.d.data->invoices()->isEmpty());
    // K9 lies outside the invoice and survives either way. After deleting all, it is the only row
    // left: 5 rows minus the group of 4 leaves 1.
    QCOMPARE(w.d.db.count("plandb", "PLANNERKEY = 'K9'"), 1);
    if (!returning) {
        // Future events and the penalty entry go too.
        QCOMPARE(w.d.db.count("plandb"), 1);
        return;
    }
    // Returned, all four group rows are uninvoiced again, and the uninvoiced query offers the
    // group under its barcode 11111111.
    QCOMPARE(w.d.uninvoiced(), 4);
    QCOMPARE(w.d.eventNumbers(), QStringList({"120", "120", "120"}));
    NamedQuery *offered = w.d.data->uninvoicedEvents();
    QVERIFY(offered->open());
    QVERIFY(offered->locate("invoicebarcode", "11111111"));

    // Raised again, the group goes under the next number.
    w.prompt.clear();
    w.raise([&] {
        // The invoice number moves on from 120 to 121, and the total counts all four returned
        // rows, the penalty entry included.
        QCOMPARE(w.field<QLineEdit>("eventinvnumber")->text(), QStringLiteral("121"));
        QCOMPARE(w.field<QLabel>("lbleventstotal")->text(), QStringLiteral("4"));
        w.press(&w.create, "btnCreateInvoice");
    });
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(w.d.db.count("plandb", "INVOICEnumber = '121' AND INVOICERAISED = 1"), 4);
    QCOMPARE(w.d.db.count("invoices", "InvNumber = '121' AND InvNumberSessions = 4"), 1);
}

void TestInvoiceDeleteWindows::deleteChangesNothing_data()
{
    // An empty fault runs no SQL, so only the answer decides whether the delete is stopped.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("messages");
    const QString question = "DELETE INVOICE: Are You Sure?";
    QTest::newRow("answered No") << QString() << Answer::No << QStringList{question};
    // With every customer row removed, the event delete fails after Yes.
    QTest::newRow("customer deleted")
        << "DELETE FROM customer" << Answer::Yes
        << QStringList{question, "An error occurred while\rdeleting the events"};
    // The trigger aborts the delete at K1 alone, yet every row stays, so the delete is all or
    // nothing.
    QTest::newRow("an event refused")
        << "CREATE TRIGGER refuse BEFORE DELETE ON plandb WHEN OLD.PLANNERKEY = 'K1' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << Answer::Yes
        << QStringList{question, "Error while deleting EVENTS\rNothing has been deleted."};
}

void TestInvoiceDeleteWindows::deleteChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    Windows w;
    w.storeInvoice();
    if (!fault.isEmpty())
        QVERIFY(w.d.db.exec(fault));
    QSignalSpy deleted(&w.remove, &InvoiceDeleteDialog::invoiceDeleted);
    QVERIFY(w.remove.prepare());
    w.prompt.answer(answer);
    const int result = w.run(&w.remove, [&] { w.press(&w.remove, "btnDelete"); });
    // In every row the dialog ends Rejected without the signal. The counts are those storeInvoice
    // left: one invoice, four plandb rows, none uninvoiced, and one record in the data's invoice
    // list.
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(w.prompt.messages(), messages);
    QCOMPARE(deleted.size(), 0);
    QCOMPARE(w.d.db.count("invoices"), 1);
    QCOMPARE(w.d.db.count("plandb"), 4);
    QCOMPARE(w.d.uninvoiced(), 0);
    QCOMPARE(w.d.data->invoices()->recordCount(), 1);
}

QTEST_MAIN(TestInvoiceDeleteWindows)
#include "tst_invoicedeletewindows.moc"
