// The late-payment window (and the names, hints and refusals of all three
// invoice windows) on the offscreen platform over a real store, driven through
// its buttons, with every message asserted through the prompt seam and the
// documents read back by poppler.
#include "windowfixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

// Each slot builds its own Windows, so no store, window or prompt state carries from one test to
// the next. The slots ending in _data only fill the row tables for the slot of the same name.
class TestLatePaymentWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesCaptionsAndHints();
    void refusals_data();
    void refusals();
    void openingUnpaidAndPaid_data();
    void openingUnpaidAndPaid();
    void chargesThroughTheEditor();
    void badEditorInputKeepsTheEditor_data();
    void badEditorInputKeepsTheEditor();
    void storeFailureHidesTheEditor();
    void emptyChargesList();
    void payment();
    void updatePdf();
    void cancelLatePayment_data();
    void cancelLatePayment();
};

void TestLatePaymentWindows::initTestCase()
{
    // Fee parsing, the grouping separator in badEditorInputKeepsTheEditor and the PDF date in
    // payment all use the system locale, so the default is pinned to it before any window is
    // built.
    QLocale::setDefault(QLocale::system());
}

void TestLatePaymentWindows::namesCaptionsAndHints()
{
    // None of the windows is prepared or shown here; every property is read from the freshly
    // constructed widgets.
    Windows w;
    QCOMPARE(w.late.objectName(), QStringLiteral("TformEditLateInvoice"));
    QCOMPARE(w.late.windowTitle(), QStringLiteral("MANAGE INVOICE LATE PAYMENT"));
    QCOMPARE(w.lp<QDateEdit>("dateEntry")->toolTip(), QStringLiteral("select the date of entry"));
    QCOMPARE(w.lp<QDateEdit>("dateFrom")->toolTip(),
             QStringLiteral("select the period - FROM date"));
    QCOMPARE(w.lp<QDateEdit>("dateTo")->toolTip(), QStringLiteral("select the period - TO date"));
    QCOMPARE(w.lp<QLineEdit>("edFee")->toolTip(), QStringLiteral("amount to add as a charge"));
    // alignment() returns combined flags, so only the right-alignment bit is masked out and
    // compared.
    QCOMPARE(w.lp<QLineEdit>("edFee")->alignment() & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(w.lp<QPushButton>("btnSavePayment")->toolTip(), QStringLiteral("save changes"));
    QCOMPARE(w.lp<QPushButton>("btnCancelPayment")->toolTip(), QStringLiteral("cancel edit"));
    // As the default button, Cancel is what Enter triggers in this dialog.
    QVERIFY(w.lp<QPushButton>("btnCancel")->isDefault());
    // The indices depend on the order of the combo entries, so reordering a list breaks these
    // checks.
    QCOMPARE(w.lp<QComboBox>("cbPenalty")->itemText(2), QStringLiteral("COURT FEES"));
    QCOMPARE(w.lp<QComboBox>("cbMethod")->itemText(4), QStringLiteral("CREDIT NOTE"));

    QCOMPARE(w.credit.objectName(), QStringLiteral("TformCredit"));
    QCOMPARE(w.credit.windowTitle(), QStringLiteral("CREDIT NOTE"));
    QCOMPARE(w.control<QComboBox>(&w.credit, "cbPartly")->toolTip(),
             QStringLiteral("select YES or NO"));
    QCOMPARE(w.control<QLineEdit>(&w.credit, "edAmount")->toolTip(),
             QStringLiteral("type the amount to add"));
    QVERIFY(w.control<QPushButton>(&w.credit, "btnUpdatePdf")->isDefault());
    QCOMPARE(w.control<QPushButton>(&w.credit, "btnCancel")->toolTip(),
             QStringLiteral("cancel the credit note form"));

    QCOMPARE(w.amend.objectName(), QStringLiteral("TFormCreditEdit"));
    QCOMPARE(w.amend.windowTitle(), QStringLiteral("AMEND CREDIT NOTE"));
    // The comparison is exact, so the CR LF breaks inside the label text are part of what is
    // checked.
    QCOMPARE(
        w.control<QLabel>(&w.amend, "lblRevertNote")->text(),
        QStringLiteral(
            "Tick the box ONLY if you\r\nwish to cancel this credit\r\nnote and revert to unpaid"));
    QCOMPARE(w.control<QLabel>(&w.amend, "lblReissueNote")->text(),
             QStringLiteral("Click UPDATE PDF to recreate \r\njust the credit note file"));
    QCOMPARE(w.control<QPushButton>(&w.amend, "btnRevert")->toolTip(),
             QStringLiteral("revert credit note"));
}

void TestLatePaymentWindows::refusals_data()
{
    // window picks the entry point, where route is the shared openCreditNoteWindow helper. state
    // names the damage done to the store before preparing, and message is the single error text
    // expected.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::newRow("manage: no invoices") << "late"
                                         << "none"
                                         << "No Invoices to update";
    QTest::newRow("manage: no events") << "late"
                                       << "no events"
                                       << "No Invoice Data - Invoice Number Error";
    QTest::newRow("credit: no invoices") << "credit"
                                         << "none"
                                         << "No invoices to credit";
    QTest::newRow("credit: paid") << "credit"
                                  << "paid"
                                  << "Invoice already paid/credited";
    // Reached through openCreditNoteWindow, a paid invoice gives the same refusal as the credit
    // window itself.
    QTest::newRow("list: paid, credit filter off") << "route"
                                                   << "paid"
                                                   << "Invoice already paid/credited";
    QTest::newRow("list: no invoices") << "route"
                                       << "none"
                                       << "No invoices to credit";
    QTest::newRow("amend: not credited") << "amend"
                                         << "paid"
                                         << "This invoice has no credit note";
}

void TestLatePaymentWindows::refusals()
{
    QFETCH(QString, window);
    QFETCH(QString, state);
    QFETCH(QString, message);
    Windows w;
    // Each state edits the tables directly in SQL, bypassing the models, so the invoices model is
    // refreshed before any window reads it.
    if (state == "none")
        w.f.db.exec("DELETE FROM invoices");
    if (state == "no events")
        w.f.db.exec("DELETE FROM plandb");
    if (state == "paid")
        w.f.db.exec("UPDATE invoices SET InvPaidYN = 1");
    QVERIFY(w.f.cm().invoices()->refresh());
    // On the route branch this stays false, so the later check passes there by construction and
    // only the Rejected result tests that path.
    bool prepared = false;
    if (window == "late")
        prepared = w.late.prepare();
    else if (window == "credit")
        prepared = w.credit.prepare();
    else if (window == "amend")
        prepared = w.amend.prepare();
    else
        QCOMPARE(openCreditNoteWindow(&w.credit, &w.amend, w.f.session, &w.f.cm()),
                 int(QDialog::Rejected));
    QVERIFY(!prepared);
    // Exactly one message is expected, and it must be of the Error kind.
    QCOMPARE(w.prompt.messages(), QStringList{message});
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Error);
    // No recorded prompt call may be a modal show, which confirms that a refused window never
    // opens.
    for (const auto &call : std::as_const(w.prompt.calls))
        QVERIFY(call.what != "modal");
}

void TestLatePaymentWindows::openingUnpaidAndPaid_data()
{
    QTest::addColumn<bool>("paid");
    QTest::newRow("unpaid") << false;
    QTest::newRow("paid") << true;
}

void TestLatePaymentWindows::openingUnpaidAndPaid()
{
    QFETCH(bool, paid);
    Windows w;
    // A 10.00 charge is stored before opening, so the grid has one row and the late process can no
    // longer be cancelled.
    QVERIFY(LatePaymentStore(&w.f.cm(), w.f.invoice.id).addCharge(LateFixture::charge("10.00")));
    if (paid) {
        // Marks the invoice paid on 2 May 2024 by method 2 directly in SQL, then refreshes the
        // model so prepare sees the change.
        w.f.db.exec("UPDATE invoices SET InvPaidYN = 1, InvPaidDate = '2024-05-02', "
                    "InvPaidMethodID = 2");
        QVERIFY(w.f.cm().invoices()->refresh());
    }
    // The filter is switched off first, so the checks show that opening turns it on and Cancel
    // turns it off again.
    w.f.cm().lateCharges()->setFiltered(false);
    QVERIFY(w.openLate());
    QVERIFY(w.prompt.messages().isEmpty());
    QCOMPARE(w.text("lblInvNumber"), QStringLiteral("1043"));
    QCOMPARE(w.text("lblCustomer"), QStringLiteral("ACME WIDGETS"));
    // Money counts carry four decimal places: 1000000 is 100.00 and 100000 is the 10.00 charge.
    QCOMPARE(w.text("lblCost"), Money::fromCount(1000000).formatted());
    QCOMPARE(w.text("lblCharges3"), Money::fromCount(100000).formatted());
    QVERIFY(w.lp<QLabel>("lblVat")->isVisible());
    QVERIFY(w.f.session.vatRegistered());
    QVERIFY(w.f.cm().lateCharges()->filtered());
    QCOMPARE(w.lp<QTableView>("gridCharges")->model()->rowCount(), 1);
    QCOMPARE(w.lp<QTableView>("gridCharges")->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("Fee"));
    QVERIFY(!w.lp<QPushButton>("btnCancelLate")->isEnabled()); // it has a charge
    QVERIFY(!w.lp<QWidget>("panelEditor")->isVisible());

    auto *cbPaid = w.lp<QComboBox>("cbPaid");
    // A paid invoice shows YES and locks the payment and charge controls. An unpaid one shows NO,
    // hides the payment panel and keeps Insert, Edit and Delete visible.
    QCOMPARE(cbPaid->currentText(), paid ? QStringLiteral("YES") : QStringLiteral("NO"));
    QCOMPARE(cbPaid->isEnabled(), !paid);
    QCOMPARE(w.lp<QWidget>("panelPayment")->isVisible(), paid);
    QCOMPARE(w.lp<QPushButton>("btnUpdatePdf")->isEnabled(), !paid);
    QCOMPARE(w.lp<QPushButton>("btnSavePayment")->isEnabled(), !paid);
    for (const char *b : {"btnInsert", "btnEdit", "btnDelete"})
        QCOMPARE(w.lp<QPushButton>(b)->isVisible(), !paid);
    // When unpaid, the paid date defaults to the fixture's today and no method is selected (-1).
    // When paid, the date and method index 2 come from the stored row.
    QCOMPARE(w.lp<QDateEdit>("datePaid")->date(), paid ? QDate(2024, 5, 2) : LateFixture::today());
    QCOMPARE(w.lp<QComboBox>("cbMethod")->currentIndex(), paid ? 2 : -1);
    QCOMPARE(w.lp<QComboBox>("cbMethod")->isEnabled(), !paid);

    // Cancel rejects the dialog and clears the charges filter that opening had set.
    w.pressLate("btnCancel");
    QCOMPARE(w.late.result(), int(QDialog::Rejected));
    QVERIFY(!w.f.cm().lateCharges()->filtered());
}

// Two charges of 10.00 and 5.50 give 15.50; changing the 5.50 to 7.25 gives
// 17.25; deleting the 10.00 leaves 7.25; with none left the process can be
// cancelled again.
void TestLatePaymentWindows::chargesThroughTheEditor()
{
    Windows w;
    // The spy counts invoiceChanged; the final check expects one emission per stored save, update
    // or delete.
    QSignalSpy changed(&w.late, &LatePaymentDialog::invoiceChanged);
    QVERIFY(w.openLate());
    QVERIFY(w.lp<QPushButton>("btnCancelLate")->isEnabled());

    w.pressLate("btnInsert");
    QVERIFY(w.lp<QWidget>("panelEditor")->isVisible());
    QCOMPARE(w.text("lblEditorHeading"), QStringLiteral("INSERTING PENALTY PAYMENT DETAILS"));
    QVERIFY(w.lp<QPushButton>("btnSave")->isVisible());
    QVERIFY(!w.lp<QPushButton>("btnUpdate")->isVisible());
    QCOMPARE(w.lp<QLineEdit>("edFee")->text(), LatePayments::amountText(Money()));
    // The first From date defaults to 19 April 2024 and To defaults to the fixture's today.
    QCOMPARE(w.lp<QDateEdit>("dateFrom")->date(), QDate(2024, 4, 19));
    QCOMPARE(w.lp<QDateEdit>("dateTo")->date(), LateFixture::today());
    QCOMPARE(w.lp<QComboBox>("cbPenalty")->currentText(), QStringLiteral("O/D INTEREST CHARGES"));
    // A successful save gives one Information notice, hides the editor and, now that a charge
    // exists, disables cancelling the process.
    w.storeCharge("10.00", "btnSave");
    QCOMPARE(w.prompt.messages(), QStringList{ClickUpdatePdf});
    QCOMPARE(w.prompt.messageCalls().last().request.kind, MessageKind::Information);
    QVERIFY(!w.lp<QWidget>("panelEditor")->isVisible());
    QVERIFY(!w.lp<QPushButton>("btnCancelLate")->isEnabled());

    w.pressLate("btnInsert");
    QCOMPARE(w.lp<QDateEdit>("dateFrom")->date(), LateFixture::today()); // the last To date
    w.lp<QComboBox>("cbPenalty")->setCurrentIndex(PenaltyTypes::Bank);
    w.storeCharge("5.50", "btnSave");
    // The stored total, the caption and the grid all agree: 100000 + 55000 = 155000, which is
    // 15.50.
    QCOMPARE(w.f.otherCharges(), Money::fromCount(155000));
    QCOMPARE(w.text("lblCharges3"), Money::fromCount(155000).formatted());
    QCOMPARE(w.lp<QTableView>("gridCharges")->model()->rowCount(), 2);
    QCOMPARE(w.f.penaltyEvents(), 2);

    // selectCharge clicks the grid row whose stored fee count is 55000, so Edit opens on the 5.50
    // charge.
    w.selectCharge(55000);
    w.pressLate("btnEdit");
    QCOMPARE(w.text("lblEditorHeading"), QStringLiteral("UPDATING PENALTY PAYMENT DETAILS"));
    QVERIFY(w.lp<QPushButton>("btnUpdate")->isVisible());
    QVERIFY(!w.lp<QPushButton>("btnSave")->isVisible());
    QCOMPARE(w.lp<QLineEdit>("edFee")->text(), LatePayments::amountText(Money::fromCount(55000)));
    QCOMPARE(w.lp<QComboBox>("cbPenalty")->currentIndex(), PenaltyTypes::Bank);
    // Replacing 5.50 with 7.25 gives 155000 - 55000 + 72500 = 172500.
    w.storeCharge("7.25", "btnUpdate");
    QCOMPARE(w.f.otherCharges(), Money::fromCount(172500));
    QCOMPARE(w.f.invariantFault(), QString());

    // The prompt log is cleared so the next checks see only the messages from the delete.
    w.prompt.clear();
    w.selectCharge(100000);
    // Yes is queued before pressing; the confirmation is asked with Yes/No buttons and is followed
    // by the UPDATE PDF notice.
    w.prompt.answer(Answer::Yes);
    w.pressLate("btnDelete");
    QCOMPARE(w.prompt.messages(),
             (QStringList{"Delete the interest payment: Are you sure?", ClickUpdatePdf}));
    QCOMPARE(w.prompt.messageCalls().first().request.buttons, MessageButtons::YesNo);
    // Deleting the 10.00 charge leaves 172500 - 100000 = 72500.
    QCOMPARE(w.f.otherCharges(), Money::fromCount(72500));
    QCOMPARE(w.f.invariantFault(), QString());
    QVERIFY(!w.lp<QPushButton>("btnCancelLate")->isEnabled());

    w.prompt.clear();
    w.pressLate("btnDelete"); // answered No
    // Because the confirmation was declined, the remaining charge is still stored.
    QCOMPARE(w.f.charges(), 1);
    w.prompt.answer(Answer::Yes);
    w.pressLate("btnDelete");
    QCOMPARE(w.f.charges(), 0);
    QCOMPARE(w.f.otherCharges(), Money());
    QVERIFY(w.lp<QPushButton>("btnCancelLate")->isEnabled());
    QCOMPARE(changed.count(), 5); // two saves, an update, two deletes
}

void TestLatePaymentWindows::badEditorInputKeepsTheEditor_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QDate>("from");
    QTest::newRow("letters") << "ten" << QDate(2024, 4, 19);
    QTest::newRow("negative") << "-2.00" << QDate(2024, 4, 19);
    QTest::newRow("misplaced grouping")
        << QString("1") + QLocale::system().groupSeparator() + "00" << QDate(2024, 4, 19);
    // The fee is valid here, but From is set to 11 May 2024, after the editor's To date.
    QTest::newRow("from after to") << "2.00" << QDate(2024, 5, 11);
}

void TestLatePaymentWindows::badEditorInputKeepsTheEditor()
{
    QFETCH(QString, fee);
    QFETCH(QDate, from);
    Windows w;
    QVERIFY(w.openLate());
    // Taken before anything is tried, so it can be compared after the refused insert.
    const QString before = w.f.snapshot();
    // Each bad row is tried twice: first through a new charge with Save, then through editing a
    // charge with Update.
    for (const char *button : {"btnSave", "btnUpdate"}) {
        w.prompt.clear();
        if (QByteArray(button) == "btnSave") {
            w.pressLate("btnInsert");
        } else {
            w.prompt.clear();
            // The Update pass needs a row to edit, so a 1.00 charge is stored directly. It is the
            // one charge, count 10000, checked at the end.
            QVERIFY(
                LatePaymentStore(&w.f.cm(), w.f.invoice.id).addCharge(LateFixture::charge("1.00")));
            w.pressLate("btnEdit");
        }
        w.lp<QDateEdit>("dateFrom")->setDate(from);
        w.storeCharge(fee, button);
        // Bad input gives exactly one message, and the editor stays open with the typed fee
        // unchanged.
        QCOMPARE(w.prompt.messages(), QStringList{"Please correct the data error(s)"});
        QVERIFY(w.lp<QWidget>("panelEditor")->isVisible());
        QCOMPARE(w.lp<QLineEdit>("edFee")->text(), fee);
        // Only the Save pass compares the snapshot, because the Update pass stored its own charge
        // after the snapshot was taken.
        if (QByteArray(button) == "btnSave")
            QCOMPARE(w.f.snapshot(), before);
        // Closing the editor through its own cancel stores nothing.
        w.pressLate("btnEditorCancel");
        QVERIFY(!w.lp<QWidget>("panelEditor")->isVisible());
    }
    QCOMPARE(w.f.charges(), 1);
    QCOMPARE(w.f.otherCharges(), Money::fromCount(10000));
}

// A store refusal is told with its tag, hides the editor and stores nothing.
void TestLatePaymentWindows::storeFailureHidesTheEditor()
{
    Windows w;
    QVERIFY(w.openLate());
    const QString before = w.f.snapshot();
    // The trigger is created after the snapshot and after opening, so only the save itself runs
    // into the abort.
    w.f.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON invoices BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
    w.pressLate("btnInsert");
    w.storeCharge("10.00", "btnSave");
    QCOMPARE(w.prompt.messages(), QStringList{"Error updating invoice charges data [PP656]"});
    QVERIFY(!w.lp<QWidget>("panelEditor")->isVisible());
    QCOMPARE(w.f.snapshot(), before);
    QCOMPARE(w.lp<QTableView>("gridCharges")->model()->rowCount(), 0);
}

void TestLatePaymentWindows::emptyChargesList()
{
    Windows w;
    QVERIFY(w.openLate());
    // With no charges, Edit and Delete each give their own notice; neither opens the editor nor
    // asks for confirmation.
    w.pressLate("btnEdit");
    w.pressLate("btnDelete");
    QCOMPARE(w.prompt.messages(), (QStringList{"No records to edit", "No records to delete"}));
    QVERIFY(!w.lp<QWidget>("panelEditor")->isVisible());
}

// YES shows the payment part; the save counts its faults, then a valid
// payment is stored, the late-payment invoice is written with the paid stamp
// and the window closes.
void TestLatePaymentWindows::payment()
{
    Windows w;
    QVERIFY(LatePaymentStore(&w.f.cm(), w.f.invoice.id).addCharge(LateFixture::charge("10.00")));
    QVERIFY(w.openLate());
    auto *cbPaid = w.lp<QComboBox>("cbPaid");
    // Index 1 is YES; choosing it shows the payment panel and disables UPDATE PDF until the choice
    // is cancelled.
    cbPaid->setCurrentIndex(1);
    QVERIFY(w.lp<QWidget>("panelPayment")->isVisible());
    QVERIFY(!w.lp<QPushButton>("btnUpdatePdf")->isEnabled());
    // Cancelling the payment sets the combo back to index 0 and undoes both effects.
    w.pressLate("btnCancelPayment");
    QCOMPARE(cbPaid->currentIndex(), 0);
    QVERIFY(!w.lp<QWidget>("panelPayment")->isVisible());
    QVERIFY(w.lp<QPushButton>("btnUpdatePdf")->isEnabled());

    cbPaid->setCurrentIndex(1);
    // A paid date before delivery with no method chosen gives two errors; choosing method 2 before
    // the second save leaves one.
    w.lp<QDateEdit>("datePaid")->setDate(QDate(2024, 3, 20)); // before delivery
    w.pressLate("btnSavePayment");
    w.lp<QComboBox>("cbMethod")->setCurrentIndex(2);
    w.pressLate("btnSavePayment");
    QCOMPARE(w.prompt.messages(),
             (QStringList{"There are 2 errors.\rPlease correct and try again.",
                          "There is 1 error.\rPlease correct and try again."}));
    QCOMPARE(w.prompt.messageCalls().first().request.kind, MessageKind::Information);
    // Neither refused save changed the invoice row.
    QCOMPARE(w.f.db.scalar("SELECT InvPaidYN FROM invoices").toInt(), 0);

    w.prompt.clear();
    w.lp<QDateEdit>("datePaid")->setDate(QDate(2024, 5, 9));
    w.pressLate("btnSavePayment");
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(w.late.result(), int(QDialog::Accepted));
    // Joining the four fields checks them in one comparison: paid 1, date 2024-05-09, method 2 and
    // late flag 1.
    QCOMPARE(w.f.db
                 .scalar("SELECT InvPaidYN || InvPaidDate || InvPaidMethodID || InvLatePaidYN "
                         "FROM invoices")
                 .toString(),
             QStringLiteral("12024-05-0921"));
    // pdfText collapses spacing, so the phrases below match regardless of how poppler spaces the
    // extracted text.
    const QString text = pdfText(w.f.db.path() + "/PDF/INVOICES/inv1043.pdf");
    QVERIFY2(text.contains("INTEREST CHARGES"), qPrintable(text));
    QVERIFY(text.contains("PAID WITH"));
    QVERIFY(text.contains("All Charges:"));
    // The charge's From date, 19 April 2024, must appear in the system locale's short date format.
    QVERIFY(text.contains(QLocale::system().toString(QDate(2024, 4, 19), QLocale::ShortFormat)));
}

// UPDATE PDF writes the late-payment invoice with the penalty lines and the
// VAT brought up to date; a file that cannot be written is told.
void TestLatePaymentWindows::updatePdf()
{
    Windows w;
    // A Court-type charge, which the PDF prints under COURT RECOVERY CHARGES.
    QVERIFY(LatePaymentStore(&w.f.cm(), w.f.invoice.id)
                .addCharge(LateFixture::charge("10.00", PenaltyTypes::Court)));
    QVERIFY(w.openLate());
    w.pressLate("btnUpdatePdf");
    QCOMPARE(w.prompt.messages(), QStringList());
    QCOMPARE(w.late.result(), int(QDialog::Accepted));
    // (100.00 + 10.00 + 10.00) x 17.5 % = 21.00
    QCOMPARE(w.f.db.scalar("SELECT InvVATTotal FROM invoices").toLongLong(), 210000);
    const QString file = w.f.db.path() + "/PDF/INVOICES/inv1043.pdf";
    const QString text = pdfText(file);
    QVERIFY2(text.contains("COURT RECOVERY CHARGES"), qPrintable(text));
    QVERIFY(text.contains("PAY NOW"));
    QVERIFY(text.contains(amount(1410000))); // 100 + 10 + 21 + 10

    // A folder now stands where the PDF should be, built through a subfolder with mkpath, so the
    // next write of the file fails.
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file + "/inside"));
    // The window is prepared and shown again, because the first UPDATE PDF accepted and closed it.
    QVERIFY(w.openLate());
    w.pressLate("btnUpdatePdf");
    QCOMPARE(w.prompt.messages(), QStringList{"Error recreating PDF Report [ELI290]"});
}

void TestLatePaymentWindows::cancelLatePayment_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestLatePaymentWindows::cancelLatePayment()
{
    QFETCH(bool, yes);
    Windows w;
    QVERIFY(w.openLate());
    // The answer is queued before pressing, so it decides the single confirmation.
    w.prompt.answer(yes ? Answer::Yes : Answer::No);
    w.pressLate("btnCancelLate");
    const auto calls = w.prompt.messageCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].request.text,
             QStringLiteral("INVOICE LATE PAYMENTS\r\rThe late payments system is designed\rto "
                            "manage invoices that are over due\rand need penalty payments to be "
                            "added.\r\rCancel the process: Are you sure?\r"));
    QCOMPARE(calls[0].request.kind, MessageKind::Confirmation);
    QCOMPARE(calls[0].request.buttons, MessageButtons::YesNo);
    // Yes clears the late-payment flag and closes the window; No keeps the flag at 1 and leaves
    // the window open.
    QCOMPARE(w.f.db.scalar("SELECT InvLatePaidYN FROM invoices").toInt(), yes ? 0 : 1);
    QCOMPARE(w.late.isVisible(), !yes);
}

QTEST_MAIN(TestLatePaymentWindows)
#include "tst_latepaymentwindows.moc"
