// Crediting, paying and charging an invoice from the invoices page of the real
// main window while a status switch narrows the list, as a user leaves it.
// Writing the invoice may take it out of the list, and the list's current row
// is then another invoice: the write, its document and the page must stay with
// the invoice the user chose. The documents are read back with poppler.
#include "accessibilityrecorder.h"
#include "invoicespagefixture.h"
#include "invoicing/creditnotes.h"
#include "pdfreadback.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The switches by their flags; 0 is the list with no switch on.
enum Flag
{
    // Each value is both the index passed to statusSwitch() and the index of its name in
    // FlagNames.
    AllRecords = 0,
    Unpaid = 1,
    Overdue = 2,
    Final = 3,
    Undelivered = 4,
    SevenDays = 5,
    Late = 6,
    Credit = 7
};

const QStringList FlagNames{"ALL RECORDS", "UNPAID", "OVERDUE", "FINAL",
                            "UNDEL",       "7 DAYS", "LATE",    "CREDIT"};

// Overrides that keep invoice 501 out of the list under the switch, while 502
// stays in it.
QVariantMap hiddenUnder(int flag)
{
    // An overdue date 30 days after 15 June 2024, together with no reminder, keeps 501 out of the
    // three date switches.
    const QString later = QDate(2024, 6, 15).addDays(30).toString(Qt::ISODate);
    switch (flag) {
    case Unpaid:
        // Paid with method 2 and a paid date, so 501 is no longer unpaid.
        return {{"InvPaidYN", 1}, {"InvPaidMethodID", 2}, {"InvPaidDate", "2024-06-01"}};
    case Overdue:
    case Final:
    case SevenDays:
        return {{"InvOverdueDate", later}, {"InvReminderYN", 0}};
    case Undelivered:
        return {
            {"InvDeliveredYN", 1}, {"InvDeliveryDate", "2024-05-01"}, {"InvDeliveryMethodID", 0}};
    case Late:
        return {{"InvLatePaidYN", 0}};
    default:
        // Nothing hides an invoice from the list with no switch on, and no row asks hiddenUnder()
        // for CREDIT.
        return {};
    }
}

QString pdfText(const QString &pdf)
{
    return PdfReadback::pagesText(pdf)
        .join(QLatin1Char('\n'))
        .replace(QChar(0xA0), QLatin1Char(' '))
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

QString amount(qint64 count)
{
    // Trimmed, unlike the helper of the same name in the credit-note tests, so it also matches an
    // amount at the end of a line.
    return Money::fromCount(count).toString().replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty. keepFile() never stores empty contents, so a
    // deleted kept file fails the check in pageKeeps502().
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFilteredListWrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A screen reader listens from the start, as it does for some users.
        AccessibilityRecorder::start();
        QLocale::setDefault(QLocale::system());
    }
    void init();
    // The fixture is dropped after every test, so init() builds a fresh page and store for the
    // next.
    void cleanup() { fx.reset(); }

    void creditNoteOfTheChosenInvoice_data();
    void creditNoteOfTheChosenInvoice();
    void amendedCreditNoteOfTheChosenInvoice_data();
    void amendedCreditNoteOfTheChosenInvoice();
    void latePaymentOfTheChosenInvoice_data();
    void latePaymentOfTheChosenInvoice();
    void penaltyChargesOfTheChosenInvoice_data();
    void penaltyChargesOfTheChosenInvoice();

private:
    // Invoice 501 of ALPHA TRADING (cost 42.00) and 502 of BRAVO SUPPLIES
    // (cost 100.00), one event each, no VAT stored yet; both changed by the
    // overrides, 501 by its own as well.
    void addInvoices(const QVariantMap &both, const QVariantMap &only501 = {});
    QVariantMap stored(const QString &number)
    {
        // The whole row is fetched, so comparing two results catches a change in any column.
        return fx->db.row(QStringLiteral("invoices"), QStringLiteral("InvNumber = ?"), {number});
    }
    QString pdf(const QString &folder, const QString &name) const
    {
        // Documents live in a folder of their own under PDF in the store's root path.
        return fx->db.rootPath() + QStringLiteral("/PDF/") + folder + QLatin1Char('/') + name;
    }
    // A file in the place of 501's document that nothing should touch.
    void keepFile(const QString &path);
    // The page with the switch on and 502 chosen in the list.
    void choose502Under(int flag);
    // Runs steps inside the next window shown modally.
    void inNextWindow(const std::function<void(QDialog *)> &steps);
    template <class T> static T *in(QDialog *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        // A helper that returns a pointer cannot use QVERIFY, so a missing control aborts the
        // whole run instead.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    static void press(QDialog *dialog, const char *name)
    {
        QTest::mouseClick(in<QPushButton>(dialog, name), Qt::LeftButton);
    }
    // 502 stays current while it is listed; otherwise the list shows no
    // message and nothing of 502.
    void pageKeeps502();

    std::unique_ptr<InvoicesPageFixture> fx;
    // Maps each kept path to its contents when written, for pageKeeps502() to compare.
    QMap<QString, QByteArray> kept;
};

void TestFilteredListWrites::init()
{
    fx = std::make_unique<InvoicesPageFixture>();
    kept.clear();
    // A VAT number and a rate of 20 % make the VAT on 502's 100.00 come to 20.00 (20'0000) when
    // its VAT is recomputed.
    QVERIFY(fx->db.exec("UPDATE settings SET CompanyName = 'HARBOUR TUTORS', "
                        "VATregNumber = 'GB 1', VATRate = '20', PayeeName = 'HARBOUR'"));
}

void TestFilteredListWrites::addInvoices(const QVariantMap &both, const QVariantMap &only501)
{
    // Both invoices are raised 70 days before the fixture's today, and each event starts a week
    // before that.
    const QDate raised = InvoicesPageFixture::today().addDays(-70);
    const struct
    {
        const char *number;
        const char *customer;
        const char *barcode;
        qint64 cost;
    } invoices[] = {{"501", "ALPHA TRADING", "10000501", 42'0000},
                    {"502", "BRAVO SUPPLIES", "10000502", 100'0000}};
    for (const auto &i : invoices) {
        // The new customer's id links both the event and the invoice to it.
        const qint64 customer =
            fx->db.insert(QStringLiteral("customer"), TestRows::customer(i.customer));
        QVERIFY(customer > 0);
        const QDateTime start(raised.addDays(-7), QTime(9, 0));
        QVariantMap event = TestRows::event(1, QStringLiteral("{EV-%1}").arg(i.number), customer,
                                            start, start.addSecs(3600));
        // Number and barcode tie the event to its invoice.
        event.insert("INVOICEbarcode", i.barcode);
        event.insert("INVOICEnumber", i.number);
        event.insert("INVOICERAISED", 1);
        event.insert("SUBJECT", QStringLiteral("LESSON FOR %1").arg(i.customer));
        event.insert("COSTperSESSION", i.cost);
        QVERIFY2(fx->db.insert(QStringLiteral("plandb"), event) > 0,
                 qPrintable(fx->db.lastError()));
        QVariantMap overrides = both;
        // Entries in only501 override those in both, for 501 alone.
        if (QLatin1String(i.number) == QLatin1String("501"))
            for (auto it = only501.cbegin(); it != only501.cend(); ++it)
                overrides.insert(it.key(), it.value());
        QVERIFY2(fx->db.insert(QStringLiteral("invoices"),
                               TestRows::raisedInvoice(i.number, raised, i.barcode, customer,
                                                       i.cost, overrides)) > 0,
                 qPrintable(fx->db.lastError()));
    }
}

void TestFilteredListWrites::keepFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("kept: " + path.toUtf8());
    f.close();
    kept.insert(path, contents(path));
}

void TestFilteredListWrites::choose502Under(int flag)
{
    // init() changed the settings with SQL, so the model is refreshed before the page reads it.
    fx->data->settings()->refresh();
    fx->openPage();
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(1);
    // No switch is clicked for ALL RECORDS, the list with no switch on.
    if (flag != AllRecords)
        fx->statusSwitch(flag)->click();
    const int row = fx->shownInvoices().indexOf(QStringLiteral("502"));
    // On failure the message lists the invoices shown.
    QVERIFY2(row >= 0, qPrintable(fx->shownInvoices().join(',')));
    auto *grid = fx->control<QTableView>(QStringLiteral("gridinvoice2"));
    // A click in the middle of the row's first cell makes 502 the list's current row, as a user
    // would.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 0)).center());
    QCOMPARE(fx->currentNumber(), QStringLiteral("502"));
}

void TestFilteredListWrites::inNextWindow(const std::function<void(QDialog *)> &steps)
{
    // The handler runs after inNextWindow() has returned, so it holds its own copy of the steps.
    fx->prompt.handleModal([steps](QDialog *dialog) {
        dialog->show();
        steps(dialog);
        dialog->hide();
        return dialog->result();
    });
}

void TestFilteredListWrites::pageKeeps502()
{
    // After a write takes 502 out of the list, no current invoice is required.
    if (fx->shownInvoices().contains(QStringLiteral("502")))
        QCOMPARE(fx->currentNumber(), QStringLiteral("502"));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        QVERIFY2(contents(it.key()) == it.value(), qPrintable(it.key() + " was changed"));
}

void TestFilteredListWrites::creditNoteOfTheChosenInvoice_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("alone");
    // CREDIT is left out, since crediting needs an invoice that is not yet credited. ALL RECORDS
    // gets no alone row because nothing can hide 501 there.
    for (int flag : {AllRecords, Unpaid, Overdue, Final, Undelivered, SevenDays, Late}) {
        QTest::addRow("%s", qPrintable(FlagNames[flag])) << flag << false;
        if (flag != AllRecords)
            QTest::addRow("%s, 502 alone", qPrintable(FlagNames[flag])) << flag << true;
    }
}

// Both invoices unpaid, overdue, reminded, undelivered and due for the 7-day
// reminder (under "LATE" both late): crediting 502 credits 502 and writes
// 502's credit note; 501 and its files stay as they were.
void TestFilteredListWrites::creditNoteOfTheChosenInvoice()
{
    QFETCH(int, flag);
    QFETCH(bool, alone);
    // Overdue 40 days ago with a reminder 20 days ago puts both invoices under each date switch.
    QVariantMap both{{"InvOverdueDate", InvoicesPageFixture::day(-40)},
                     {"InvReminderYN", 1},
                     {"InvReminderDate", InvoicesPageFixture::day(-20)}};
    if (flag == Late)
        both.insert("InvLatePaidYN", 1);
    // In the alone rows 501 is hidden, so 502 is the only listed invoice.
    addInvoices(both, alone ? hiddenUnder(flag) : QVariantMap());
    keepFile(pdf("INVOICES", "inv501.pdf"));
    keepFile(pdf("INVOICES", "inv502.pdf"));
    const QVariantMap before501 = stored("501");
    choose502Under(flag);
    QCOMPARE(fx->shownInvoices().contains("501"), !alone);

    // The handler is set before the click that opens the window modally.
    inNextWindow([](QDialog *dialog) {
        QCOMPARE(in<QLabel>(dialog, "lblInvNumber")->text(), QStringLiteral("502"));
        QCOMPARE(in<QLabel>(dialog, "lblCustomer")->text(), QStringLiteral("BRAVO SUPPLIES"));
        in<QDateEdit>(dialog, "dateCredit")->setDate(QDate(2024, 6, 14));
        press(dialog, "btnUpdatePdf");
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnInvCredit")), Qt::LeftButton);
    QCOMPARE(fx->prompt.messages(), QStringList());

    const QVariantMap credited = stored("502");
    QCOMPARE(credited.value("InvCancelledYN").toInt(), 1);
    // Crediting stores method 4 and the credit date chosen in the window.
    QCOMPARE(credited.value("InvPaidMethodID").toInt(), 4);
    QCOMPARE(credited.value("InvPaidDate").toString(), QStringLiteral("2024-06-14"));
    // 20 % of 502's 100.00 is recomputed on crediting; the stored invoice had no VAT.
    QCOMPARE(credited.value("InvVATTotal").toLongLong(), 20'0000);
    // The full row of 501 must be unchanged, not just its status.
    QCOMPARE(stored("501"), before501);
    QVERIFY(!QFile::exists(pdf("CREDITNOTES", "cred501.pdf")));
    const QString text = pdfText(pdf("CREDITNOTES", "cred502.pdf"));
    QVERIFY2(text.contains("CREDIT NOTE") && text.contains("502") &&
                 text.contains("BRAVO SUPPLIES") && !text.contains("ALPHA"),
             qPrintable(text));
    // 100.00 plus 20.00 VAT gives a credit of 120.00.
    QVERIFY2(text.contains(
                 QRegularExpression("CREDIT\\s*" + QRegularExpression::escape(amount(120'0000)))),
             qPrintable(text));
    pageKeeps502();
}

void TestFilteredListWrites::amendedCreditNoteOfTheChosenInvoice_data()
{
    QTest::addColumn<bool>("revert");
    QTest::addColumn<bool>("alone");
    QTest::newRow("re-issue") << false << false;
    QTest::newRow("revert") << true << false;
    QTest::newRow("revert, 502 alone") << true << true;
}

// Under "CREDIT": re-issuing writes 502's credit note again; reverting returns
// 502 to unpaid, which takes it out of the list, and deletes 502's file only.
void TestFilteredListWrites::amendedCreditNoteOfTheChosenInvoice()
{
    QFETCH(bool, revert);
    QFETCH(bool, alone);
    const QVariantMap credited{{"InvOverdueDate", InvoicesPageFixture::day(-40)},
                               {"InvCancelledYN", 1},
                               {"InvPaidYN", 1},
                               {"InvPaidMethodID", 4},
                               {"InvPaidDate", InvoicesPageFixture::day(-5)}};
    // Not cancelled and paid by method 2, 501 falls out of the CREDIT list in the alone row.
    addInvoices(credited,
                alone ? QVariantMap{{"InvCancelledYN", 0}, {"InvPaidMethodID", 2}} : QVariantMap());
    keepFile(pdf("CREDITNOTES", "cred501.pdf"));
    const QString file = pdf("CREDITNOTES", "cred502.pdf");
    // Only when reverting is a file for 502 written first, so its deletion can be seen. When
    // re-issuing, the file must be written by the window.
    if (revert) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("502's credit note");
    }
    const QVariantMap before501 = stored("501");
    choose502Under(Credit);

    // The Yes answers the reversal's question; re-issuing asks none.
    fx->prompt.answer(Answer::Yes);
    inNextWindow([revert](QDialog *dialog) {
        QCOMPARE(in<QLabel>(dialog, "lblInvNumber")->text(), QStringLiteral("502"));
        if (revert) {
            in<QCheckBox>(dialog, "cbRevert")->setChecked(true);
            press(dialog, "btnRevert");
        } else {
            press(dialog, "btnUpdatePdf");
        }
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnInvCredit")), Qt::LeftButton);
    QCOMPARE(fx->prompt.messages(),
             revert ? QStringList{"Reverse Credit Note: Are You Sure?"} : QStringList());

    // Re-issuing leaves 502 credited; reverting returns it to not cancelled.
    QCOMPARE(stored("502").value("InvCancelledYN").toInt(), revert ? 0 : 1);
    QCOMPARE(stored("501"), before501);
    // Re-issuing writes the file, and reverting deletes it. 501's kept file is checked in
    // pageKeeps502().
    QCOMPARE(QFile::exists(file), !revert);
    if (!revert) {
        // As stored: cost 100.00 and no VAT.
        const QString text = pdfText(file);
        QVERIFY2(text.contains("BRAVO SUPPLIES") && text.contains(amount(100'0000)),
                 qPrintable(text));
    }
    pageKeeps502();
}

void TestFilteredListWrites::latePaymentOfTheChosenInvoice_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("alone");
    // A late invoice is listed with no switch on and under these.
    for (int flag : {AllRecords, Unpaid, Undelivered, Late}) {
        QTest::addRow("%s", qPrintable(FlagNames[flag])) << flag << false;
        if (flag != AllRecords)
            QTest::addRow("%s, 502 alone", qPrintable(FlagNames[flag])) << flag << true;
    }
}

// Both invoices late, unpaid and undelivered: paying 502 pays 502 and writes
// 502's late-payment invoice with its VAT brought up to date; 501's stored VAT
// and document stay as they were.
void TestFilteredListWrites::latePaymentOfTheChosenInvoice()
{
    QFETCH(int, flag);
    QFETCH(bool, alone);
    QVariantMap hide = alone ? hiddenUnder(flag) : QVariantMap();
    if (flag == Unpaid && alone)
        hide.insert("InvLatePaidYN", 1);
    // Both invoices are overdue and late; in the alone rows 501 also gets the overrides that hide
    // it.
    addInvoices({{"InvOverdueDate", InvoicesPageFixture::day(-40)}, {"InvLatePaidYN", 1}}, hide);
    keepFile(pdf("INVOICES", "inv501.pdf"));
    const QVariantMap before501 = stored("501");
    choose502Under(flag);
    QCOMPARE(fx->shownInvoices().contains("501"), !alone);

    inNextWindow([](QDialog *dialog) {
        QCOMPARE(in<QLabel>(dialog, "lblInvNumber")->text(), QStringLiteral("502"));
        // Choosing the third payment method stores method 2.
        in<QComboBox>(dialog, "cbPaid")->setCurrentIndex(1);
        in<QComboBox>(dialog, "cbMethod")->setCurrentIndex(2);
        in<QDateEdit>(dialog, "datePaid")->setDate(QDate(2024, 6, 14));
        press(dialog, "btnSavePayment");
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnInvManage")), Qt::LeftButton);
    QCOMPARE(fx->prompt.messages(), QStringList());

    const QVariantMap paid = stored("502");
    QCOMPARE(paid.value("InvPaidYN").toInt(), 1);
    QCOMPARE(paid.value("InvPaidMethodID").toInt(), 2);
    // 502's VAT is brought up to 20 % of 100.00 when it is paid.
    QCOMPARE(paid.value("InvVATTotal").toLongLong(), 20'0000);
    QCOMPARE(stored("501"), before501);
    const QString text = pdfText(pdf("INVOICES", "inv502.pdf"));
    // The written invoice shows the 120.00 total of cost and VAT.
    QVERIFY2(text.contains("INTEREST CHARGES") && text.contains("502") &&
                 text.contains("BRAVO SUPPLIES") && !text.contains("ALPHA") &&
                 text.contains("PAID WITH") && text.contains(amount(120'0000)),
             qPrintable(text));
    pageKeeps502();
}

void TestFilteredListWrites::penaltyChargesOfTheChosenInvoice_data()
{
    // Charges are managed in the same late-payment window, so the rows are the same.
    latePaymentOfTheChosenInvoice_data();
}

// Adding, changing and deleting a charge of 502 in its late-payment window
// changes 502's other charges only, and UPDATE PDF writes 502's document.
void TestFilteredListWrites::penaltyChargesOfTheChosenInvoice()
{
    QFETCH(int, flag);
    QFETCH(bool, alone);
    QVariantMap hide = alone ? hiddenUnder(flag) : QVariantMap();
    if (flag == Unpaid && alone)
        hide.insert("InvLatePaidYN", 1);
    addInvoices({{"InvOverdueDate", InvoicesPageFixture::day(-40)}, {"InvLatePaidYN", 1}}, hide);
    keepFile(pdf("INVOICES", "inv501.pdf"));
    const QVariantMap before501 = stored("501");
    choose502Under(flag);

    QList<qint64> charges; // 502's other charges after each step
    inNextWindow([this, &charges](QDialog *dialog) {
        // Reads 502's other charges straight from the database after each step.
        auto other = [this] {
            return stored("502").value("InvAdditionalCharges3").toLongLong();
        };
        // Charges of 5.00, then changed to 7.25, deleted, and 2.50 added leave other charges at
        // 5'0000, 7'2500, 0 and 2'5000.
        press(dialog, "btnInsert");
        in<QLineEdit>(dialog, "edFee")->setText("5.00");
        press(dialog, "btnSave");
        charges << other();
        auto *grid = in<QTableView>(dialog, "gridCharges");
        QCOMPARE(grid->model()->rowCount(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        press(dialog, "btnEdit");
        in<QLineEdit>(dialog, "edFee")->setText("7.25");
        press(dialog, "btnUpdate");
        charges << other();
        QCOMPARE(in<QLabel>(dialog, "lblInvNumber")->text(), QStringLiteral("502"));
        // The answer is set just before the delete asks its question.
        fx->prompt.answer(Answer::Yes); // the question before deleting
        press(dialog, "btnDelete");
        charges << other();
        press(dialog, "btnInsert");
        in<QLineEdit>(dialog, "edFee")->setText("2.50");
        press(dialog, "btnSave");
        charges << other();
        press(dialog, "btnUpdatePdf");
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnInvManage")), Qt::LeftButton);
    const QString click =
        QStringLiteral("Click UPDATE PDF to recreate the\rinvoice using the new data");
    // A reminder to update the PDF follows each save, the change and the delete. The question
    // comes before the delete's reminder.
    QCOMPARE(
        fx->prompt.messages(),
        (QStringList{click, click, "Delete the interest payment: Are you sure?", click, click}));
    QCOMPARE(charges, (QList<qint64>{5'0000, 7'2500, 0, 2'5000}));
    // Only one charge is left, and it belongs to 502.
    QCOMPARE(fx->db.count("invoicecharges", "InvBarCode = '10000502'"), 1);
    QCOMPARE(fx->db.count("invoicecharges"), 1);
    QCOMPARE(stored("501"), before501);
    const QString text = pdfText(pdf("INVOICES", "inv502.pdf"));
    // The document must list the remaining 2.50 under All Charges, and nothing of 501.
    QVERIFY2(text.contains("BRAVO SUPPLIES") && !text.contains("ALPHA") &&
                 text.contains("All Charges:") && text.contains(amount(2'5000)),
             qPrintable(text));
    pageKeeps502();
}

QTEST_MAIN(TestFilteredListWrites)
#include "tst_filteredlistwrites.moc"
