// The invoices page's buttons in the real main window: INVOICE SEARCH, the
// buttons' groups, captions and hints, and the windows they open.
#include "invoicespagefixture.h"
#include "invoicing/invoicesearchdialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

// init and cleanup build a fresh InvoicesPageFixture around every test function and data row, so
// invoices added by one case never reach the next.
class TestInvoiceSearch : public QObject
{
    Q_OBJECT
private slots:
    void init() { fx = std::make_unique<InvoicesPageFixture>(); }
    void cleanup() { fx.reset(); }

    void search_data();
    void search();
    void searchWindowStartsOnTheNumberEachTime();
    void buttonsInTheirGroups();
    void buttonsSendTheirRequests();
    void settingsViewAndLabelPrint();

private:
    std::unique_ptr<InvoicesPageFixture> fx;
};

// The filter column is the index of a status switch; index 1 is captioned UNPAID in
// buttonsInTheirGroups. An empty found means the row expects the error message instead.
void TestInvoiceSearch::search_data()
{
    QTest::addColumn<bool>("byBarcode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("filter"); // a status switch on first, 0 for none
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("message");

    const QString noNumber = QStringLiteral("No Invoice Data - Invoice Number Error");
    const QString noBarcode = QStringLiteral("No Invoice Data - Bar Code Error");
    QTest::newRow("number") << false << "A100" << 0 << "A100" << QString();
    QTest::newRow("number, spaces around") << false << "  A100 " << 0 << "A100" << QString();
    QTest::newRow("barcode") << true << "87654321" << 0 << "B200" << QString();
    QTest::newRow("number within the filter") << false << "A100" << 1 << "A100" << QString();
    QTest::newRow("number not on file") << false << "A101" << 0 << QString() << noNumber;
    // Matching is exact and case-sensitive: a lower-case letter or part of a number finds nothing.
    QTest::newRow("letter case counts") << false << "a100" << 0 << QString() << noNumber;
    QTest::newRow("part of a number") << false << "A10" << 0 << QString() << noNumber;
    QTest::newRow("barcode not on file") << true << "11111111" << 0 << QString() << noBarcode;
    // B200 is marked paid, so the unpaid switch hides it from both number and barcode searches.
    QTest::newRow("number hidden by the filter") << false << "B200" << 1 << QString() << noNumber;
    QTest::newRow("barcode hidden by the filter")
        << true << "87654321" << 1 << QString() << noBarcode;
    // "0" is not typed; the number box keeps the 0 it opens with, and that finds no invoice.
    QTest::newRow("number box left at 0") << false << "0" << 0 << QString() << noNumber;
}

void TestInvoiceSearch::search()
{
    QFETCH(bool, byBarcode);
    QFETCH(QString, text);
    QFETCH(int, filter);
    QFETCH(QString, found);
    QFETCH(QString, message);

    fx->addInvoice("A100", {{"InvBarCode", "12345678"}});
    fx->addInvoice("B200", {{"InvBarCode", "87654321"}, {"InvPaidYN", 1}});
    fx->addInvoice("C300", {{"InvBarCode", "55555555"}});
    // Each invoice has its customer and events, so the edit window opens for
    // the invoice found.
    const qint64 customer = fx->db.insert("customer", TestRows::customer("Acme"));
    // One event per barcode links each invoice to the customer and is marked as raised, so the
    // edit window has data to open.
    for (const QString code : {"12345678", "87654321", "55555555"}) {
        const QDateTime start(InvoicesPageFixture::today(), QTime(9, 0));
        QVariantMap event = TestRows::event(1, code, customer, start, start.addSecs(3600));
        event.insert("INVOICEbarcode", code);
        event.insert("INVOICERAISED", 1);
        QVERIFY(fx->db.insert("plandb", event) > 0);
    }
    fx->openPage();
    if (filter)
        fx->statusSwitch(filter)->click();
    // Moving to the last row records a known current invoice, which a failed search must leave
    // unchanged.
    fx->data->invoices()->last();
    const QString before = fx->currentNumber();

    // The edit window opens while the search window is still up.
    bool searchShownDuringEdit = false;
    QSignalSpy edit(fx->page(), &InvoicesPage::editInvoiceRequested);
    // The lambda runs when the edit request fires and records whether the search window is still
    // visible at that moment.
    connect(fx->page(), &InvoicesPage::editInvoiceRequested, this,
            [&] { searchShownDuringEdit = fx->form->windows().invoiceSearch->isVisible(); });
    bool stayedOpen = false;
    // The callback takes the place of the modal run: it shows the dialog, picks a mode, types the
    // text and presses the update button. If the window is still up afterwards, it cancels, and
    // the returned result becomes the modal result.
    fx->prompt.handleModal([&](QDialog *dialog) {
        dialog->show();
        dialog->findChild<QRadioButton *>(byBarcode ? "rbBarCode" : "rbInvoiceNumber")->click();
        auto *box = dialog->findChild<QLineEdit *>(byBarcode ? "edBarCode" : "edInvNumber");
        // Blank text or "0" leaves the box with the contents it opened with.
        if (!text.isEmpty() && text != QLatin1String("0")) {
            box->clear();
            QTest::keyClicks(box, text);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnUpdateInvoice"), Qt::LeftButton);
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(fx->button("btnInvSearch"), Qt::LeftButton);

    // The first prompt call must be the search window, identified by its form name.
    QCOMPARE(fx->prompt.calls.first().window, QStringLiteral("TFormSearchInvoice"));
    // On a failed search there is exactly one error message, the window stays open, no edit is
    // requested and the current row does not move.
    if (found.isEmpty()) {
        QCOMPARE(fx->prompt.messages(), QStringList{message});
        QCOMPARE(fx->prompt.messageCalls().first().request.kind, MessageKind::Error);
        QVERIFY(stayedOpen);
        QCOMPARE(edit.size(), 0);
        QCOMPARE(fx->currentNumber(), before);
    } else {
        QVERIFY(fx->prompt.messages().isEmpty());
        QVERIFY(!stayedOpen);
        QCOMPARE(edit.size(), 1);
        QVERIFY(searchShownDuringEdit);
        QCOMPARE(fx->currentNumber(), found);
    }
}

// After checking the window's title, hints and default button, the search is opened twice. Each
// opening must start in number mode with 0 in the number box and the barcode box hidden.
void TestInvoiceSearch::searchWindowStartsOnTheNumberEachTime()
{
    fx->openPage();
    InvoiceSearchDialog *search = fx->form->windows().invoiceSearch;
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), QStringLiteral("INVOICE SEARCH"));
    auto *number = search->findChild<QLineEdit *>("edInvNumber");
    auto *barcode = search->findChild<QLineEdit *>("edBarCode");
    QCOMPARE(number->toolTip(), QStringLiteral("type the invoice number"));
    QCOMPARE(barcode->toolTip(), QStringLiteral("scan the barcode"));
    QCOMPARE(search->findChild<QGroupBox *>("rgSearchSelect")->toolTip(),
             QStringLiteral("select invoice or bar code entry"));
    QVERIFY(search->findChild<QPushButton *>("btnUpdateInvoice")->isDefault());
    QCOMPARE(search->findChild<QPushButton *>("btnCancel")->toolTip(),
             QStringLiteral("cancel the invoice search form"));

    for (int opening = 0; opening < 2; ++opening) {
        QString numberText;
        // Each flag starts at the opposite of its expected value, so the checks fail if the modal
        // callback never runs.
        bool numberShown = false, barcodeShown = true, numberChosen = false;
        bool barcodeShownAfterChoice = false, numberShownAfterChoice = true;
        fx->prompt.handleModal([&](QDialog *dialog) {
            dialog->show();
            numberText = number->text();
            numberShown = number->isVisible();
            barcodeShown = barcode->isVisible();
            numberChosen = dialog->findChild<QRadioButton *>("rbInvoiceNumber")->isChecked();
            // The barcode entry: one box at a time, left filled.
            dialog->findChild<QRadioButton *>("rbBarCode")->click();
            barcodeShownAfterChoice = barcode->isVisible();
            numberShownAfterChoice = number->isVisible();
            QTest::keyClicks(barcode, "123");
            // reject closes the window without searching.
            dialog->reject();
            return dialog->result();
        });
        QTest::mouseClick(fx->button("btnInvSearch"), Qt::LeftButton);
        QCOMPARE(numberText, QStringLiteral("0"));
        QVERIFY(numberShown);
        QVERIFY(!barcodeShown);
        QVERIFY(numberChosen);
        QVERIFY(barcodeShownAfterChoice);
        QVERIFY(!numberShownAfterChoice);
        // The same check holds after both openings, so each opening ends with exactly 123 in the
        // barcode box.
        QCOMPARE(barcode->text(), QStringLiteral("123"));
    }
    // CANCEL empties the barcode box.
    search->btnCancelClick();
    QCOMPARE(barcode->text(), QString());
    QCOMPARE(number->text(), QStringLiteral("0"));
}

// Each button's entry holds its object name, its caption with an & mnemonic, its hint, and the
// title of the group box that must be its direct parent. Group titles keep their surrounding
// spaces.
void TestInvoiceSearch::buttonsInTheirGroups()
{
    struct Expected
    {
        const char *name;
        const char *caption;
        const char *hint;
        const char *group;
    };
    const Expected buttons[] = {
        {"btnInvSettings", "&SETTINGS", "edit the invoice settings", " Settings "},
        {"btnInvSearch", "SEARC&H", "search for invoice", " Management "},
        {"btnInvUpdate", "&UPDATE", "display the invoice details", " Management "},
        {"btnInvManage", "&MANAGE", "manage the late payments", " Management "},
        {"btnInvDelete", "&DELETE", "delete the invoice", " Management "},
        {"btnInvCredit", "&CREDIT NOTE", "create credit note", " Management "},
        {"btnInvView", "&VIEW", "view and print the selected invoice", " Reporting "},
        {"btnInvLabel", "&LABEL PRINT", "label print customer address\nfor the selected invoice",
         " Reporting "},
        {"btnInvEmail", "&EMAIL", "send invoice by email", " Distribution "},
        {"btnFilterOff", "FILTER OFF", "turn off the filter options", " Invoices Filter "},
    };
    for (const Expected &e : buttons) {
        QPushButton *b = fx->button(e.name);
        QCOMPARE(b->text(), QString::fromLatin1(e.caption));
        QCOMPARE(b->toolTip(), QString::fromLatin1(e.hint));
        auto *group = qobject_cast<QGroupBox *>(b->parentWidget());
        // QVERIFY2 names the button when its parent is not a group box, and stops the test before
        // the null group is used.
        QVERIFY2(group, e.name);
        QCOMPARE(group->title(), QString::fromLatin1(e.group));
    }
    // Index 0 is empty so that switch numbers 1 to 7 index these lists directly.
    const QStringList captions{"",      "UNPAID", "OVERDUE", "FINAL",
                               "UNDEL", "7 DAYS", "LATE",    "CREDIT"};
    const QStringList hints{"",
                            "invoices not paid",
                            "overdue invoices",
                            "invoices final overdue",
                            "invoices not delivered",
                            "invoices needing reminders",
                            "invoices late paid",
                            "invoices cancelled"};
    for (int flag = 1; flag <= 7; ++flag) {
        QCOMPARE(fx->statusSwitch(flag)->text(), captions[flag]);
        QCOMPARE(fx->statusSwitch(flag)->toolTip(), hints[flag]);
    }
    // Tab titles are padded with spaces, and the comparison includes them.
    auto *tabs = fx->control<QTabWidget>("pgInvoices");
    QCOMPARE(tabs->tabText(0), QStringLiteral("  NON INVOICED EVENTS  "));
    QCOMPARE(tabs->tabText(1), QStringLiteral("  INVOICED EVENTS  "));
    QCOMPARE(fx->button("btnSelectNonInvoice")->toolTip(),
             QStringLiteral("create an invoice from\nthe highlighted event"));
}

void TestInvoiceSearch::buttonsSendTheirRequests()
{
    // The single invoice is marked late paid, and the invoiced-events tab is selected before the
    // buttons are clicked.
    fx->addInvoice("1", {{"InvLatePaidYN", 1}});
    fx->openPage();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);
    InvoicesPage *page = fx->page();
    // Each button is paired with the page signal that one click must emit exactly once.
    const QList<QPair<const char *, QSignalSpy *>> requests{
        {"btnInvDelete", new QSignalSpy(page, &InvoicesPage::deleteInvoiceRequested)},
        {"btnInvManage", new QSignalSpy(page, &InvoicesPage::manageLatePaymentRequested)},
        {"btnInvCredit", new QSignalSpy(page, &InvoicesPage::creditNoteRequested)},
    };
    for (const auto &[name, spy] : requests) {
        QTest::mouseClick(fx->button(name), Qt::LeftButton);
        QCOMPARE(spy->size(), 1);
        delete spy;
    }
}

void TestInvoiceSearch::settingsViewAndLabelPrint()
{
    fx->openPage();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);

    QTest::mouseClick(fx->button("btnInvSettings"), Qt::LeftButton);
    // The prompt records every window and message request; clear empties that record so each
    // following check counts from zero.
    QCOMPARE(fx->prompt.calls.size(), 1);
    QCOMPARE(fx->prompt.calls.first().what, QStringLiteral("modal"));
    QCOMPARE(fx->prompt.calls.first().window, QStringLiteral("TformInvoiceSettings"));
    fx->prompt.clear();

    QTest::mouseClick(fx->button("btnInvView"), Qt::LeftButton);
    // With no invoice files present, VIEW shows only this message.
    QCOMPARE(fx->prompt.messages(), QStringList{"No invoice files to view"});
    fx->prompt.clear();

    // Without a label printer the button stays disabled; a ready one enables
    // it.
    QPushButton *label = fx->button("btnInvLabel");
    QVERIFY(!label->isEnabled());
    // The form's labelPrintAvailable signal with true enables the button.
    emit fx->form->labelPrintAvailable(true);
    QVERIFY(label->isEnabled());
}

// QTEST_MAIN creates an application object, which these tests need because they build and click
// widgets.
QTEST_MAIN(TestInvoiceSearch)
#include "tst_invoicesearch.moc"
