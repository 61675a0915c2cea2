// The Invoices Editor page in the real main window: opening it, the
// not-invoiced list and its order switches, the invoice list with its status
// switches, legends and unpaid value, and the reactions to the current
// invoice.
#include "common/money.h"
#include "data/sessionstate.h"
#include "invoicespagefixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>

class TestInvoicesPage : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a new fixture and drops it in cleanup, so no rows, switches or page state
    // carry over between tests.
    void init() { fx = std::make_unique<InvoicesPageFixture>(); }
    void cleanup() { fx.reset(); }

    void openingListsEventsNotInvoicedOldestFirst();
    void orderSwitchesAreOneChoice();
    void orderSwitchesOnAnEmptyList_data();
    void orderSwitchesOnAnEmptyList();
    void createInvoiceSendsTheHighlightedBarcode();
    void invoiceListColumnsAndTextOrder();
    void statusSwitches_data();
    void statusSwitches();
    void overdueWhileUnpaidLeavesOnlyOverdue();
    void openingResetsFilterAndLegends();
    void currentInvoiceReactions_data();
    void currentInvoiceReactions();
    void customerAndVenueFollowTheCurrentInvoice();
    void reactionQuietWhileTheListIsNotShown();
    void lateSwitchedOffShowsUpdate();

private:
    // Inserts a plandb event at 9:00 today moved by hoursOn hours, lasting 30 minutes. For
    // example, -24 gives 9:00 yesterday and 5 gives 14:00 today. SUBJECT is set to the key, so the
    // not-invoiced grid shows the key. The barcode and the raised flag decide whether the event is
    // listed.
    void addEvent(const QString &key, const QString &barcode, int hoursOn, bool raised = false)
    {
        const QDateTime start(InvoicesPageFixture::today(), QTime(9, 0));
        QVariantMap row = TestRows::event(1, key, 1, start.addSecs(hoursOn * 3600),
                                          start.addSecs(hoursOn * 3600 + 1800));
        row.insert(QStringLiteral("INVOICEbarcode"), barcode);
        row.insert(QStringLiteral("INVOICERAISED"), raised ? 1 : 0);
        row.insert(QStringLiteral("SUBJECT"), key);
        QVERIFY2(fx->db.insert(QStringLiteral("plandb"), row) > 0, qPrintable(fx->db.lastError()));
    }
    // Column 1 of the not-invoiced grid, headed EVENT DETAILS, which holds each event's key.
    QStringList uninvoiced() const { return fx->column(QStringLiteral("gridinvoice1"), 1); }
    // An array with only index flag set. Index 0 stands for no status switch, as after filter off,
    // and 1 to 7 are the switches; flag must stay within 0 to 7.
    std::array<bool, 8> flagsOnly(int flag) const
    {
        std::array<bool, 8> flags{};
        flags[flag] = true;
        return flags;
    }
    QString legend() const { return fx->page()->shownLegend(); }

    std::unique_ptr<InvoicesPageFixture> fx;
};

void TestInvoicesPage::openingListsEventsNotInvoicedOldestFirst()
{
    addEvent("LATER", "20000002", 5);
    addEvent("EARLIER", "20000001", -24);
    // Already invoiced, so it is not listed.
    addEvent("INVOICED", "20000003", 1, true);
    // A non-numeric barcode keeps this event out of the list too, even though it is not raised.
    addEvent("NON INVOICE", "xxxxxxxx", 2);
    fx->openPage();

    QCOMPARE(fx->form->activePage(), MainPage::Invoices);
    QCOMPARE(fx->control<QTabWidget>("pgInvoices")->currentIndex(), 0);
    QVERIFY(fx->form->session()->invoicesPageOpen);
    QVERIFY(fx->data->invoices()->isOpen());
    // Only the two open events are listed, oldest start first: yesterday's EARLIER before today's
    // LATER.
    QCOMPARE(uninvoiced(), (QStringList{"EARLIER", "LATER"}));
    QVERIFY(fx->box("noninvoiceDate1")->isChecked());
    QVERIFY(!fx->box("noninvoicedate2")->isChecked());
    for (const char *name : {"noninvoiceDate1", "noninvoicedate2", "gridinvoice1"})
        QVERIFY2(fx->control<QWidget>(name)->isEnabled(), name);
    QVERIFY(fx->button("btnSelectNonInvoice")->isEnabled());
    QAbstractItemModel *model = fx->control<QTableView>("gridinvoice1")->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DATE / START TIME"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("EVENT DETAILS"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("MULTI EVENT"));
    // Only the horizontal bits are compared, so a vertical alignment on the cell does not matter.
    QCOMPARE(Qt::Alignment(model->index(0, 2).data(Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestInvoicesPage::orderSwitchesAreOneChoice()
{
    addEvent("FIRST", "20000001", 1);
    addEvent("SECOND", "20000002", 2);
    addEvent("THIRD", "20000003", 3);
    fx->openPage();
    QCheckBox *ascending = fx->box("noninvoiceDate1");
    QCheckBox *descending = fx->box("noninvoicedate2");

    // The two order boxes act as one choice: checking one unchecks the other and reorders the list
    // by start time.
    descending->click();
    QVERIFY(!ascending->isChecked());
    QCOMPARE(uninvoiced(), (QStringList{"THIRD", "SECOND", "FIRST"}));
    ascending->click();
    QVERIFY(!descending->isChecked());
    QCOMPARE(uninvoiced(), (QStringList{"FIRST", "SECOND", "THIRD"}));
    // Switching one off switches the other on.
    ascending->click();
    QVERIFY(descending->isChecked());
    QCOMPARE(uninvoiced(), (QStringList{"THIRD", "SECOND", "FIRST"}));
    descending->click();
    QVERIFY(ascending->isChecked());
    QCOMPARE(uninvoiced(), (QStringList{"FIRST", "SECOND", "THIRD"}));

    // The order lasts until the page is opened again.
    descending->click();
    // A refresh keeps the chosen descending order.
    fx->page()->refreshUninvoiced();
    QCOMPARE(uninvoiced(), (QStringList{"THIRD", "SECOND", "FIRST"}));
    // Leaving through the page's exit button and reopening brings back ascending order.
    QTest::mouseClick(fx->form->exitButton(MainPage::Invoices), Qt::LeftButton);
    fx->openPage();
    QVERIFY(ascending->isChecked());
    QVERIFY(!descending->isChecked());
    QCOMPARE(uninvoiced(), (QStringList{"FIRST", "SECOND", "THIRD"}));
}

void TestInvoicesPage::orderSwitchesOnAnEmptyList_data()
{
    QTest::addColumn<bool>("toDescending");
    QTest::addColumn<bool>("switchesEnabled");

    // "Descending" on an empty list disables both switches as well.
    QTest::newRow("descending") << true << false;
    // Here the list is first switched to descending, so that the later click on ascending is an
    // actual change.
    QTest::newRow("ascending") << false << true;
}

void TestInvoicesPage::orderSwitchesOnAnEmptyList()
{
    QFETCH(bool, toDescending);
    QFETCH(bool, switchesEnabled);

    addEvent("ONLY", "20000001", 1);
    fx->openPage();
    if (!toDescending)
        fx->box("noninvoicedate2")->click();
    // Marks every event invoiced behind the page's back, so the next order click re-queries and
    // finds an empty list.
    QVERIFY(fx->db.exec("UPDATE plandb SET INVOICERAISED = 1"));
    fx->box(toDescending ? "noninvoicedate2" : "noninvoiceDate1")->click();

    QVERIFY(uninvoiced().isEmpty());
    QVERIFY(!fx->button("btnSelectNonInvoice")->isEnabled());
    QVERIFY(!fx->control<QWidget>("gridinvoice1")->isEnabled());
    // On an empty list, only descending disables the two order boxes; ascending leaves them
    // enabled.
    QCOMPARE(fx->box("noninvoiceDate1")->isEnabled(), switchesEnabled);
    QCOMPARE(fx->box("noninvoicedate2")->isEnabled(), switchesEnabled);

    // Opening the page with nothing to invoice disables them all; events to
    // invoice enable them again at the next opening.
    QTest::mouseClick(fx->form->exitButton(MainPage::Invoices), Qt::LeftButton);
    fx->openPage();
    for (const char *name : {"noninvoiceDate1", "noninvoicedate2", "gridinvoice1"})
        QVERIFY2(!fx->control<QWidget>(name)->isEnabled(), name);
    QVERIFY(!fx->button("btnSelectNonInvoice")->isEnabled());
    addEvent("NEW", "20000002", 3);
    QTest::mouseClick(fx->form->exitButton(MainPage::Invoices), Qt::LeftButton);
    fx->openPage();
    for (const char *name : {"noninvoiceDate1", "noninvoicedate2", "gridinvoice1"})
        QVERIFY2(fx->control<QWidget>(name)->isEnabled(), name);
    QVERIFY(fx->button("btnSelectNonInvoice")->isEnabled());
}

void TestInvoicesPage::createInvoiceSendsTheHighlightedBarcode()
{
    addEvent("FIRST", "20000001", 1);
    addEvent("SECOND", "20000002", 2);
    fx->openPage();
    QSignalSpy requested(fx->page(), &InvoicesPage::createInvoiceRequested);
    QTableView *grid = fx->control<QTableView>("gridinvoice1");
    // Highlights row 1, which is SECOND in the default ascending order.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::mouseClick(fx->button("btnSelectNonInvoice"), Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    // The request carries the barcode of the highlighted row, not the first row.
    QCOMPARE(requested.first().first().toString(), QStringLiteral("20000002"));

    // Once the last event is invoiced, the reopened list disables the button.
    QVERIFY(fx->db.exec("UPDATE plandb SET INVOICERAISED = 1"));
    fx->page()->refreshUninvoiced();
    QVERIFY(!fx->button("btnSelectNonInvoice")->isEnabled());
}

void TestInvoicesPage::invoiceListColumnsAndTextOrder()
{
    // Inserted in this order so that the listed order comes only from sorting.
    for (const char *number : {"10", "9", "100", "99"})
        fx->addInvoice(number);
    fx->openPage();
    // Invoice numbers are text: 99 above 100.
    QCOMPARE(fx->shownInvoices(), (QStringList{"99", "9", "100", "10"}));
    QAbstractItemModel *model = fx->control<QTableView>("gridinvoice2")->model();
    // The titles are matched exactly, including their padding spaces.
    const QStringList titles{"Invoice Date", "Due Date",   "Invoice #", "Invoice Total",
                             "Expenses",     " Inv Paid ", "Delivered", "  Late  "};
    QCOMPARE(model->columnCount(), titles.size());
    const QList<Qt::Alignment> aligned{Qt::AlignLeft,  Qt::AlignLeft,   Qt::AlignHCenter,
                                       Qt::AlignRight, Qt::AlignRight,  Qt::AlignHCenter,
                                       Qt::AlignLeft,  Qt::AlignHCenter};
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(Qt::Alignment(model->index(0, c).data(Qt::TextAlignmentRole).toInt()) &
                     Qt::AlignHorizontal_Mask,
                 aligned[c]);
    }
    // Row 0 shows the total given to an invoice added without overrides, formatted as money.
    QCOMPARE(model->index(0, 3).data().toString(), Money::fromCount(100'0000).toString());
}

void TestInvoicesPage::statusSwitches_data()
{
    QTest::addColumn<QVariantList>("invoices");
    // Per switch 1..7 (UNPAID, OVERDUE, FINAL, UNDEL, 7 DAYS, LATE, CREDIT),
    // the invoice numbers it lists.
    QTest::addColumn<QStringList>("listed");

    // Builds an override that puts the due date offset days from today.
    const auto due = [](int offset) {
        return QVariantMap{{"InvOverdueDate", InvoicesPageFixture::day(offset)}};
    };
    // With no invoices, every switch lists nothing.
    QTest::newRow("no invoices") << QVariantList{} << QStringList{"", "", "", "", "", "", ""};
    QTest::newRow("new invoice due in 8 days")
        << QVariantList{due(8)} << QStringList{"N", "", "", "N", "", "", ""};
    // The seven-day boundary: due in 7 days falls under 7 DAYS, due in 8 does not.
    QTest::newRow("new invoice due in 7 days")
        << QVariantList{due(7)} << QStringList{"N", "", "", "N", "N", "", ""};
    // Due today already counts as OVERDUE.
    QTest::newRow("new invoice due today")
        << QVariantList{due(0)} << QStringList{"N", "N", "", "N", "N", "", ""};
    // Delivered takes the invoice off NOT DELIVERED and changes nothing else.
    QTest::newRow("delivered invoice due today")
        << QVariantList{QVariantMap{{"InvOverdueDate", InvoicesPageFixture::day(0)},
                                    {"InvDeliveredYN", 1}}}
        << QStringList{"N", "N", "", "", "N", "", ""};
    QTest::newRow("reminded 6 days ago, overdue term 7")
        << QVariantList{QVariantMap{{"InvOverdueDate", InvoicesPageFixture::day(-20)},
                                    {"InvDeliveredYN", 1},
                                    {"InvWarningYN", 1},
                                    {"InvReminderYN", 1},
                                    {"InvReminderDate", InvoicesPageFixture::day(-6)}}}
        << QStringList{"N", "N", "N", "", "", "", ""};
    // Marked late, it lists only under UNPAID and LATE, not OVERDUE, though it fell due 40 days
    // ago.
    QTest::newRow("late invoice") << QVariantList{QVariantMap{
                                         {"InvOverdueDate", InvoicesPageFixture::day(-40)},
                                         {"InvDeliveredYN", 1},
                                         {"InvReminderYN", 1},
                                         {"InvReminderDate", InvoicesPageFixture::day(-30)},
                                         {"InvLatePaidYN", 1}}}
                                  << QStringList{"N", "", "", "", "", "N", ""};
    // Once paid, the late invoice leaves UNPAID and stays only under LATE.
    QTest::newRow("late invoice then paid")
        << QVariantList{QVariantMap{{"InvOverdueDate", InvoicesPageFixture::day(-40)},
                                    {"InvDeliveredYN", 1},
                                    {"InvLatePaidYN", 1},
                                    {"InvPaidYN", 1},
                                    {"InvPaidMethodID", 2}}}
        << QStringList{"", "", "", "", "", "N", ""};
    // A cancelled, paid invoice lists only under CREDIT.
    QTest::newRow("credited invoice")
        << QVariantList{QVariantMap{{"InvOverdueDate", InvoicesPageFixture::day(-40)},
                                    {"InvDeliveredYN", 1},
                                    {"InvCancelledYN", 1},
                                    {"InvPaidYN", 1},
                                    {"InvPaidMethodID", 4}}}
        << QStringList{"", "", "", "", "", "", "N"};
}

// Each switch in turn, as the user clicks them left to right: the list, the
// flags, the legend and the unpaid value.
void TestInvoicesPage::statusSwitches()
{
    QFETCH(QVariantList, invoices);
    QFETCH(QStringList, listed);

    for (const QVariant &overrides : invoices)
        fx->addInvoice(QStringLiteral("N"), overrides.toMap());
    fx->openPage();
    const QStringList legends{"UNPAID",        "OVERDUE",      "FINAL O/D",   "NOT DELIVERED",
                              "7 DAY WARNING", "LATE PAYMENT", "CREDIT NOTES"};
    // Clicks each switch once in this order; each click turns that switch on and the previous one
    // off, so exactly one is checked at a time.
    for (int flag : {1, 5, 2, 3, 4, 6, 7}) {
        fx->statusSwitch(flag)->click();
        const QString switchName = InvoicesPageFixture::switchName(flag);
        QCOMPARE(fx->shownInvoices().join(','), listed[flag - 1]);
        QCOMPARE(fx->form->session()->invoiceStatusSwitches, flagsOnly(flag));
        QCOMPARE(legend(), legends[flag - 1]);
        for (int other = 1; other <= 7; ++other)
            QCOMPARE(fx->statusSwitch(other)->isChecked(), other == flag);
        const QString value = fx->control<QLabel>("lblInvValue")->text();
        // Only UNPAID shows a value. With one unpaid invoice it is that invoice's default total;
        // with none it is zero, formatted to 12 places.
        if (flag == 1) {
            const Money sum = Money::fromCount(listed[0].isEmpty() ? 0 : 100'0000);
            QCOMPARE(fx->page()->unpaidValue(), sum);
            QCOMPARE(value, sum.formatted(12));
            QCOMPARE(fx->control<QLineEdit>("edInvValue")->text(), sum.toPlainString());
        } else {
            // Any other switch clears the value label and the unpaid sum.
            QCOMPARE(value, QString());
            QCOMPARE(fx->page()->unpaidValue(), Money());
        }
    }
    // Filter off lists every invoice, resets the switch array to index 0 and unchecks all seven
    // switches.
    QTest::mouseClick(fx->button("btnFilterOff"), Qt::LeftButton);
    QCOMPARE(fx->shownInvoices().size(), invoices.size());
    QCOMPARE(fx->form->session()->invoiceStatusSwitches, flagsOnly(0));
    QCOMPARE(legend(), QStringLiteral("ALL RECORDS"));
    for (int flag = 1; flag <= 7; ++flag)
        QVERIFY(!fx->statusSwitch(flag)->isChecked());
}

void TestInvoicesPage::overdueWhileUnpaidLeavesOnlyOverdue()
{
    // Totals 25'5000 and 10'0001 add up to the 35'5001 expected under UNPAID; invoice 3 is paid
    // and left out.
    fx->addInvoice("1", {{"InvOverdueDate", fx->day(-1)}, {"InvCostTotal", 25'5000}});
    fx->addInvoice("2", {{"InvOverdueDate", fx->day(10)}, {"InvCostTotal", 10'0001}});
    fx->addInvoice("3", {{"InvPaidYN", 1}, {"InvCostTotal", 99'0000}});
    fx->openPage();

    fx->statusSwitch(1)->click();
    QCOMPARE(fx->shownInvoices(), (QStringList{"2", "1"}));
    QCOMPARE(fx->page()->unpaidValue(), Money::fromCount(35'5001));
    QCOMPARE(legend(), QStringLiteral("UNPAID"));

    // Turning on OVERDUE turns UNPAID off. Only invoice 1, due yesterday, stays listed, and the
    // unpaid value is cleared.
    fx->statusSwitch(2)->click();
    QVERIFY(!fx->statusSwitch(1)->isChecked());
    QCOMPARE(fx->form->session()->invoiceStatusSwitches, flagsOnly(2));
    QCOMPARE(fx->shownInvoices(), QStringList{"1"});
    QCOMPARE(fx->page()->unpaidValue(), Money());
    QCOMPARE(fx->control<QLabel>("lblInvValue")->text(), QString());
    QCOMPARE(legend(), QStringLiteral("OVERDUE"));

    // Switching it off lists everything again.
    fx->statusSwitch(2)->click();
    QCOMPARE(fx->shownInvoices(), (QStringList{"3", "2", "1"}));
    QCOMPARE(fx->form->session()->invoiceStatusSwitches, flagsOnly(0));
    QCOMPARE(legend(), QStringLiteral("ALL RECORDS"));

    // A payment stored elsewhere is added up again while UNPAID is on.
    fx->statusSwitch(1)->click();
    // The payment is written straight to the table; the list and the sum change only after
    // refreshInvoices and then recomputeUnpaid.
    QVERIFY(fx->db.exec("UPDATE invoices SET InvPaidYN = 1 WHERE InvNumber = '2'"));
    fx->page()->refreshInvoices();
    fx->page()->recomputeUnpaid();
    QCOMPARE(fx->shownInvoices(), QStringList{"1"});
    QCOMPARE(fx->page()->unpaidValue(), Money::fromCount(25'5000));
}

void TestInvoicesPage::openingResetsFilterAndLegends()
{
    fx->addInvoice("1", {{"InvLatePaidYN", 1}});
    fx->addInvoice("2");
    fx->openPage();
    // The page is left with two switches clicked and the second tab shown; exiting must close the
    // invoices data and clear the page-open flag.
    fx->statusSwitch(1)->click();
    fx->statusSwitch(6)->click();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);
    QCOMPARE(fx->shownInvoices(), QStringList{"1"});
    QTest::mouseClick(fx->form->exitButton(MainPage::Invoices), Qt::LeftButton);
    QVERIFY(!fx->form->session()->invoicesPageOpen);
    QVERIFY(!fx->data->invoices()->isOpen());

    // Reopening resets the tab, the filter, every switch, the legend and the unpaid value, and
    // enables the credit controls.
    fx->openPage();
    QCOMPARE(fx->control<QTabWidget>("pgInvoices")->currentIndex(), 0);
    QCOMPARE(fx->shownInvoices(), (QStringList{"2", "1"}));
    QCOMPARE(fx->form->session()->invoiceStatusSwitches, flagsOnly(0));
    for (int flag = 1; flag <= 7; ++flag)
        QVERIFY(!fx->statusSwitch(flag)->isChecked());
    QCOMPARE(legend(), QStringLiteral("ALL RECORDS"));
    QCOMPARE(fx->page()->unpaidValue(), Money());
    QVERIFY(fx->button("btnInvCredit")->isEnabled());
    QVERIFY(fx->statusSwitch(7)->isEnabled());
}

void TestInvoicesPage::currentInvoiceReactions_data()
{
    QTest::addColumn<QVariantMap>("invoice");
    QTest::addColumn<QString>("editCaption");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::addColumn<bool>("manageShown");

    // A paid invoice offers D&ETAILS instead of &UPDATE and cannot be deleted; a late one shows
    // the manage button in place of update. The & marks the mnemonic letter.
    QTest::newRow("unpaid") << QVariantMap{} << "&UPDATE" << true << false;
    QTest::newRow("paid") << QVariantMap{{"InvPaidYN", 1}} << "D&ETAILS" << false << false;
    QTest::newRow("late") << QVariantMap{{"InvLatePaidYN", 1}} << "&UPDATE" << true << true;
    QTest::newRow("late, paid") << QVariantMap{{"InvLatePaidYN", 1}, {"InvPaidYN", 1}} << "D&ETAILS"
                                << false << true;
    QTest::newRow("credited") << QVariantMap{{"InvCancelledYN", 1}, {"InvPaidYN", 1}} << "D&ETAILS"
                              << false << false;
}

void TestInvoicesPage::currentInvoiceReactions()
{
    QFETCH(QVariantMap, invoice);
    QFETCH(QString, editCaption);
    QFETCH(bool, deleteEnabled);
    QFETCH(bool, manageShown);

    // Invoice 2 carries the row's overrides and invoice 1 is plain; descending text order lists 2
    // first.
    fx->addInvoice("2", invoice);
    fx->addInvoice("1");
    // Spied before opening, so the signal sent while the page opens is counted too.
    QSignalSpy paidChanged(fx->page(), &InvoicesPage::currentInvoicePaidChanged);
    fx->openPage();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);
    QSignalSpy edit(fx->page(), &InvoicesPage::editInvoiceRequested);
    QSignalSpy manage(fx->page(), &InvoicesPage::manageLatePaymentRequested);
    QTableView *grid = fx->control<QTableView>("gridinvoice2");
    // Clicks the middle of row 0's Invoice # cell to make invoice 2 current.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 2)).center());
    QCOMPARE(fx->currentNumber(), QStringLiteral("2"));

    QPushButton *update = fx->button("btnInvUpdate");
    QCOMPARE(update->text(), editCaption);
    QCOMPARE(fx->button("btnInvDelete")->isEnabled(), deleteEnabled);
    QCOMPARE(fx->button("btnInvManage")->isVisible(), manageShown);
    // Manage and update are never shown together.
    QCOMPARE(update->isVisible(), !manageShown);
    QVERIFY(!paidChanged.isEmpty());
    // The signal carries the paid flag, which in every row is the opposite of deleteEnabled.
    QCOMPARE(paidChanged.last().first().toBool(), !deleteEnabled);
    // Clicks whichever button is shown; only that button's request must be sent.
    QTest::mouseClick(manageShown ? fx->button("btnInvManage") : update, Qt::LeftButton);
    QCOMPARE(edit.size(), manageShown ? 0 : 1);
    QCOMPARE(manage.size(), manageShown ? 1 : 0);

    // Down to the plain unpaid invoice.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(fx->currentNumber(), QStringLiteral("1"));
    QCOMPARE(update->text(), QStringLiteral("&UPDATE"));
    QVERIFY(update->isVisible());
    QVERIFY(!fx->button("btnInvManage")->isVisible());
    QVERIFY(fx->button("btnInvDelete")->isEnabled());
    QCOMPARE(paidChanged.last().first().toBool(), false);
}

void TestInvoicesPage::customerAndVenueFollowTheCurrentInvoice()
{
    const qint64 acme = fx->db.insert("customer", TestRows::customer("ACME"));
    QVariantMap event = TestRows::event(1, "{1}", acme, QDateTime(fx->today(), QTime(9, 0)),
                                        QDateTime(fx->today(), QTime(10, 0)));
    event.insert("VENUE", "TOWN HALL");
    QVERIFY(fx->db.insert("plandb", event) > 0);
    // Invoice 2 points at ACME; invoice 1 points at an id with no customer row.
    fx->addInvoice("2", {{"InvCustomerUnique", acme}});
    fx->addInvoice("1", {{"InvCustomerUnique", acme + 50}}); // customer since deleted
    fx->openPage();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);
    QLabel *name = fx->control<QLabel>("lblCustomerName");
    QLabel *venue = fx->control<QLabel>("lblVenue");

    QCOMPARE(fx->currentNumber(), QStringLiteral("2"));
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QStringLiteral("ACME"));
    QVERIFY(venue->isVisible());
    // The venue comes from the event row inserted above for ACME.
    QCOMPARE(venue->text(), QStringLiteral("TOWN HALL"));

    // Moving the data cursor directly, not through the grid, still updates the labels: both hide
    // for the invoice whose customer is missing.
    fx->data->invoices()->next();
    QVERIFY(!name->isVisible());
    QVERIFY(!venue->isVisible());
    fx->data->invoices()->first();
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), QStringLiteral("ACME"));
}

// While the creation window is open the flag is off and the page stays as it
// was.
void TestInvoicesPage::reactionQuietWhileTheListIsNotShown()
{
    fx->addInvoice("2", {{"InvPaidYN", 1}});
    fx->addInvoice("1");
    fx->openPage();
    QCOMPARE(fx->button("btnInvUpdate")->text(), QStringLiteral("D&ETAILS"));
    QSignalSpy paidChanged(fx->page(), &InvoicesPage::currentInvoicePaidChanged);
    // With the flag off, moving to another invoice changes no caption or button state and sends no
    // signal.
    fx->form->session()->invoicesPageOpen = false;
    fx->data->invoices()->next();
    QCOMPARE(fx->button("btnInvUpdate")->text(), QStringLiteral("D&ETAILS"));
    QVERIFY(!fx->button("btnInvDelete")->isEnabled());
    QVERIFY(paidChanged.isEmpty());

    fx->form->session()->invoicesPageOpen = true;
    // With the flag back on, a refresh applies the current invoice, 1: the caption becomes &UPDATE
    // and the signal is sent once.
    fx->page()->refreshInvoices();
    QCOMPARE(fx->currentNumber(), QStringLiteral("1"));
    QCOMPARE(fx->button("btnInvUpdate")->text(), QStringLiteral("&UPDATE"));
    QCOMPARE(paidChanged.size(), 1);
}

// "LATE" switched off shows the edit button again, whatever the invoice.
void TestInvoicesPage::lateSwitchedOffShowsUpdate()
{
    fx->addInvoice("1", {{"InvLatePaidYN", 1}});
    fx->openPage();
    fx->control<QTabWidget>("pgInvoices")->setCurrentIndex(1);
    // Switching LATE on shows the manage button for the late invoice; switching it off brings
    // update back.
    fx->statusSwitch(6)->click();
    QVERIFY(fx->button("btnInvManage")->isVisible());
    fx->statusSwitch(6)->click();
    QVERIFY(!fx->button("btnInvManage")->isVisible());
    QVERIFY(fx->button("btnInvUpdate")->isVisible());
}

// Generates main, which creates the application object and runs the private slots, calling init
// before each test and cleanup after it.
QTEST_MAIN(TestInvoicesPage)
#include "tst_invoicespage.moc"
