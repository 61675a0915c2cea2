// Creating, editing and deleting invoices from the invoices page with each
// status switch on, as a user leaves the list: every operation works on the
// invoice it wrote, its document names that invoice's customer and total, and
// the other invoices' rows and files stay as they were.

#include "accessibilityrecorder.h"
#include "invoicespagefixture.h"
#include "invoicing/invoiceediting.h"
#include "pdfreadback.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Runs invoice creation, editing and deletion on the invoices page with no switch and with each
// status switch, and checks the rows and documents they write. init gives Bravo invoices 500, 501
// and 502, each with one event and a placeholder document, and gives Acme two events not yet
// invoiced. Each test opens the page with switchOn, notes the other invoices' rows and files with
// noteOthers, and queues dialog steps with inNextWindow before clicking. It then checks the
// target's row and PDF text, compares the other invoices with checkOthers, and checks the page
// with checkCurrentConsistent. The customer names are the text searched for in the documents.
const QString Bravo = QStringLiteral("BRAVO OLD CUSTOMER");
const QString Acme = QStringLiteral("ACME NEW CUSTOMER");

} // namespace

class TestInvoiceRecords : public QObject
{
    Q_OBJECT
private slots:
    // A screen reader listens from the start, as it does for some users.
    void initTestCase() { AccessibilityRecorder::start(); }
    void init();
    void cleanup() { fx.reset(); }

    void creationUnderEverySwitch_data() { switchRows(); }
    void creationUnderEverySwitch();
    void editingUnderEverySwitch_data() { switchRows(); }
    void editingUnderEverySwitch();
    void deletionUnderEverySwitch_data() { switchRows(); }
    void deletionUnderEverySwitch();
    void paidInvoiceWithoutItsFileGetsOne();

private:
    // Shared by the three _data slots, so all three tests run under the same eight rows.
    static void switchRows();
    void addEvents(const QString &barcode, qint64 customer, bool invoiced, qint64 cost);
    void switchOn(int flag);
    QString pdfPath(const QString &number) const
    {
        // Each invoice's document is PDF/INVOICES/inv<number>.pdf under the database root, such as
        // inv501.pdf.
        return QDir(fx->db.rootPath()).filePath("PDF/INVOICES/inv" + number + ".pdf");
    }
    QByteArray file(const QString &number) const
    {
        QFile f(pdfPath(number));
        // A missing or unreadable file gives an empty array, so a deleted document differs from
        // the placeholder in checkOthers.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariantMap row(const QString &number) const
    {
        // Returns an empty map when no invoice has that number, which the deletion test relies on.
        return fx->db.row(QStringLiteral("invoices"), QStringLiteral("InvNumber = ?"), {number});
    }
    // The rows and files of the invoices an operation must leave alone.
    struct Untouched
    {
        QMap<QString, QVariantMap> rows;
        QMap<QString, QByteArray> files;
    };
    // An empty except keeps all three invoices.
    Untouched noteOthers(const QString &except) const;
    void checkOthers(const Untouched &before) const;
    // After a write the list shows a listed invoice with its own customer, or
    // nothing at all.
    void checkCurrentConsistent() const;
    void inNextWindow(const std::function<void(QDialog *)> &steps);

    std::unique_ptr<InvoicesPageFixture> fx;
    qint64 bravo = 0;
    qint64 acme = 0;
};

// Every state the list can be left in: no switch, then each status switch;
// and the invoice each operation works on under it.
void TestInvoiceRecords::switchRows()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("target");
    QTest::newRow("no switch") << 0 << "501";
    QTest::newRow("UNPAID") << 1 << "501";
    QTest::newRow("OVERDUE") << 2 << "501";
    QTest::newRow("FINAL") << 3 << "501";
    QTest::newRow("UNDEL") << 4 << "501";
    QTest::newRow("7 DAYS") << 5 << "501";
    // LATE and CREDIT work on 500 and 502, the invoices init gives the late flag and the
    // cancelled-and-paid fields.
    QTest::newRow("LATE") << 6 << "500";
    QTest::newRow("CREDIT") << 7 << "502";
}

// Three invoices of one customer, each with its event and a document of its
// own: 500 under the late-payment process, 501 unpaid and long overdue with
// its overdue reminder sent, 502 credited. Another customer has two events
// of 21.00 not invoiced yet.
void TestInvoiceRecords::init()
{
    fx = std::make_unique<InvoicesPageFixture>();
    bravo = fx->db.insert(QStringLiteral("customer"), TestRows::customer(Bravo));
    acme = fx->db.insert(QStringLiteral("customer"), TestRows::customer(Acme));
    QVERIFY(bravo > 0 && acme > 0);
    // Barcodes are 10000 plus the number, such as 10000500. Each has one event at 100'0000, which
    // the documents show as 100.00.
    for (const QString number : {"500", "501", "502"})
        addEvents("10000" + number, bravo, true, 100'0000);
    // Two events at 21'0000 each, so the invoice raised from them totals 42'0000 and its document
    // shows 42.00.
    addEvents(QStringLiteral("22222222"), acme, false, 21'0000);
    fx->addInvoice(QStringLiteral("500"), {{"InvLatePaidYN", 1}});
    // 501 had its overdue reminder sent 14 days before today.
    fx->addInvoice(QStringLiteral("501"),
                   {{"InvReminderYN", 1}, {"InvReminderDate", InvoicesPageFixture::day(-14)}});
    fx->addInvoice(QStringLiteral("502"), {{"InvCancelledYN", 1},
                                           {"InvPaidYN", 1},
                                           {"InvPaidMethodID", 4},
                                           {"InvPaidDate", InvoicesPageFixture::day(-1)},
                                           {"InvDeliveredYN", 1},
                                           {"InvDeliveryMethodID", 0},
                                           {"InvDeliveryDate", InvoicesPageFixture::day(-29)}});
    // All three documents share the folder made from 500's path.
    QVERIFY(QDir().mkpath(QFileInfo(pdfPath("500")).absolutePath()));
    for (const QString number : {"500", "501", "502"}) {
        QFile f(pdfPath(number));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Distinct contents let checkOthers notice any rewrite of another invoice's document.
        f.write("THE DOCUMENT OF " + number.toLatin1());
    }
}

void TestInvoiceRecords::addEvents(const QString &barcode, qint64 customer, bool invoiced,
                                   qint64 cost)
{
    // One event when invoiced and two otherwise, starting 40 and 33 days before today at 09:00 and
    // lasting one hour.
    for (int i = 0; i < (invoiced ? 1 : 2); ++i) {
        const QDateTime start(InvoicesPageFixture::today().addDays(-40 + 7 * i), QTime(9, 0));
        QVariantMap event =
            TestRows::event(1, barcode + QString::number(i), customer, start, start.addSecs(3600));
        event.insert(QStringLiteral("INVOICEbarcode"), barcode);
        event.insert(QStringLiteral("SUBJECT"), QStringLiteral("LESSON ") + barcode);
        event.insert(QStringLiteral("VENUE"), QStringLiteral("HALL"));
        event.insert(QStringLiteral("COSTperSESSION"), cost);
        event.insert(QStringLiteral("INVOICERAISED"), invoiced ? 1 : 0);
        QVERIFY2(fx->db.insert(QStringLiteral("plandb"), event) > 0,
                 qPrintable(fx->db.lastError()));
    }
}

void TestInvoiceRecords::switchOn(int flag)
{
    fx->openPage();
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(1);
    // Flag 0 opens the page with no switch clicked.
    if (flag != 0)
        fx->statusSwitch(flag)->click();
}

TestInvoiceRecords::Untouched TestInvoiceRecords::noteOthers(const QString &except) const
{
    Untouched u;
    for (const QString number : {"500", "501", "502"}) {
        if (number == except)
            continue;
        u.rows[number] = row(number);
        u.files[number] = file(number);
    }
    return u;
}

void TestInvoiceRecords::checkOthers(const Untouched &before) const
{
    for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it) {
        QCOMPARE(row(it.key()), it.value());
        QCOMPARE(file(it.key()), before.files.value(it.key()));
    }
}

void TestInvoiceRecords::checkCurrentConsistent() const
{
    Table *invoices = fx->data->invoices();
    const QStringList shown = fx->shownInvoices();
    auto *customer = fx->control<QLabel>(QStringLiteral("lblCustomerName"));
    if (shown.isEmpty()) {
        // An empty list is consistent only with an empty table and a hidden customer label.
        QVERIFY(invoices->isEmpty());
        QVERIFY(customer->isHidden());
        return;
    }
    QVERIFY(shown.contains(fx->currentNumber()));
    // The label must name the owner of the table's current row. With only two customers, any owner
    // other than Bravo must be Acme.
    const qint64 owner = invoices->field(QStringLiteral("InvCustomerUnique")).toLongLong();
    QCOMPARE(customer->text(), owner == bravo ? Bravo : Acme);
}

void TestInvoiceRecords::inNextWindow(const std::function<void(QDialog *)> &steps)
{
    fx->prompt.handleModal([steps](QDialog *dialog) {
        dialog->show();
        steps(dialog);
        dialog->hide();
        return dialog->result();
    });
}

void TestInvoiceRecords::creationUnderEverySwitch()
{
    QFETCH(int, flag);
    switchOn(flag);
    const Untouched before = noteOthers(QString());
    // The snapshot of all three invoices is taken before the page moves to the first tab and
    // raises 503.
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(0);
    inNextWindow([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("eventinvnumber"))
            ->setText(QStringLiteral("503"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCreateInvoice")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnSelectNonInvoice")), Qt::LeftButton);
    QVERIFY2(fx->prompt.messages().isEmpty(), qPrintable(fx->prompt.messages().join(" | ")));

    const QVariantMap created = row(QStringLiteral("503"));
    // The new invoice belongs to Acme and totals its two events of 21'0000.
    QCOMPARE(created["InvCustomerUnique"].toLongLong(), acme);
    QCOMPARE(created["InvCostTotal"].toLongLong(), 42'0000);
    const QString text = PdfReadback::streamText(pdfPath(QStringLiteral("503")));
    QVERIFY2(text.contains(Acme) && text.contains(QStringLiteral("42.00")), qPrintable(text));
    // Only the new invoice's customer may appear in its document.
    QVERIFY2(!text.contains(QStringLiteral("BRAVO")), qPrintable(text));
    checkOthers(before);

    // The new invoice (unpaid, not delivered, due in 30 days) is current when
    // the switch lists it.
    const bool listed = flag == 0 || flag == 1 || flag == 4;
    QCOMPARE(fx->shownInvoices().contains(QStringLiteral("503")), listed);
    if (listed)
        QCOMPARE(fx->currentNumber(), QStringLiteral("503"));
    checkCurrentConsistent();
    // For flag 0, switch 1 must stay unchecked; otherwise the clicked switch must still be checked
    // after the write.
    QCOMPARE(fx->statusSwitch(flag == 0 ? 1 : flag)->isChecked(), flag != 0);
}

void TestInvoiceRecords::editingUnderEverySwitch()
{
    QFETCH(int, flag);
    QFETCH(QString, target);
    switchOn(flag);
    // The edit and delete actions below work on the current row, so the target is made current
    // first.
    QVERIFY(fx->data->invoices()->locate(QStringLiteral("InvNumber"), target));
    const Untouched before = noteOthers(target);
    const QVariantMap stored = row(target);
    // Only 502 is paid, so only the CREDIT row takes the paid branch.
    const bool paid = stored["InvPaidYN"].toBool();

    inNextWindow([paid](QDialog *dialog) {
        if (!paid) {
            // Delivered by e-mail and paid in cash, both today.
            dialog->findChild<QComboBox *>(QStringLiteral("panel1yesno"))->setCurrentIndex(1);
            dialog->findChild<QComboBox *>(QStringLiteral("cbDeliveryMethod"))->setCurrentIndex(1);
            dialog->findChild<QComboBox *>(QStringLiteral("panel2yesno"))->setCurrentIndex(1);
            dialog->findChild<QComboBox *>(QStringLiteral("cbPaidMethod"))->setCurrentIndex(0);
        }
        auto *update = dialog->findChild<QPushButton *>(QStringLiteral("btnUpdateInvoice"));
        QVERIFY(update->isEnabled());
        QTest::mouseClick(update, Qt::LeftButton);
    });
    // A late invoice shows MANAGE in place of UPDATE; the search window opens
    // the edit window the same way.
    emit fx->page()->editInvoiceRequested();

    const QVariantMap after = row(target);
    if (paid) {
        // For a paid invoice, editing only rewrites the document: one message and an unchanged
        // row.
        QCOMPARE(fx->prompt.messages(), QStringList{InvoiceEditing::PaidDocumentWritten});
        QCOMPARE(after, stored);
    } else {
        QVERIFY2(fx->prompt.messages().isEmpty(), qPrintable(fx->prompt.messages().join(" | ")));
        QCOMPARE(after["InvPaidYN"].toInt(), 1);
        QCOMPARE(after["InvDeliveryMethodID"].toInt(), 1);
        QCOMPARE(after["InvCustomerUnique"].toLongLong(), bravo);
    }
    const QString text = PdfReadback::streamText(pdfPath(target));
    QVERIFY2(text.contains(Bravo) && text.contains(QStringLiteral("100.00")), qPrintable(text));
    // The document says PAID in both branches, because the edit pays the unpaid targets and 502
    // was already paid.
    QVERIFY2(text.contains(QStringLiteral("PAID")), qPrintable(text));
    checkOthers(before);

    // The invoice stays current while the switch still lists it.
    if (fx->shownInvoices().contains(target))
        QCOMPARE(fx->currentNumber(), target);
    checkCurrentConsistent();
}

void TestInvoiceRecords::deletionUnderEverySwitch()
{
    QFETCH(int, flag);
    QFETCH(QString, target);
    switchOn(flag);
    QVERIFY(fx->data->invoices()->locate(QStringLiteral("InvNumber"), target));
    const Untouched before = noteOthers(target);
    QPushButton *remove = fx->button(QStringLiteral("btnInvDelete"));
    // 502, the CREDIT target, is the only paid invoice, so that row returns here.
    if (row(target)["InvPaidYN"].toBool()) {
        // A paid invoice cannot be deleted; nothing changes.
        QVERIFY(!remove->isEnabled());
        checkOthers(before);
        return;
    }

    // Queued before the click, for the confirmation whose text is checked afterwards.
    fx->prompt.answer(Answer::Yes);
    inNextWindow([](QDialog *dialog) {
        // No option is chosen before deleting, and the invoice's events are removed too, which the
        // barcode count below checks.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnDelete")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(fx->prompt.messages(), QStringList{"DELETE INVOICE: Are You Sure?"});
    QVERIFY(row(target).isEmpty());
    QCOMPARE(fx->db.count(QStringLiteral("plandb"), QStringLiteral("INVOICEbarcode = ?"),
                          {"10000" + target}),
             0);
    // Two of the three invoices remain.
    QCOMPARE(fx->db.count(QStringLiteral("invoices")), 2);
    QVERIFY(!fx->shownInvoices().contains(target));
    checkOthers(before);
    checkCurrentConsistent();
}

// An invoice created as paid whose file could not be written gets it from the
// edit window that DETAILS opens, as the message says.
void TestInvoiceRecords::paidInvoiceWithoutItsFileGetsOne()
{
    // A plain file stands where the PDF folder would be.
    QFile blocker(QDir(fx->db.rootPath()).filePath(QStringLiteral("PDF")));
    // The renamed folder keeps the three documents aside while a plain file takes its name, so
    // writing under PDF fails.
    QVERIFY(QDir(fx->db.rootPath()).rename(QStringLiteral("PDF"), QStringLiteral("PDF.kept")));
    // Opening for writing creates the empty file at the old folder's path.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    switchOn(0);
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(0);
    inNextWindow([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("eventinvnumber"))
            ->setText(QStringLiteral("503"));
        // These choices create 503 as paid, as the InvPaidYN check after the failure shows.
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("cbDelInvoice")),
                          Qt::LeftButton);
        dialog->findChild<QComboBox *>(QStringLiteral("eventInvPaid"))->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCreateInvoice")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(fx->button(QStringLiteral("btnSelectNonInvoice")), Qt::LeftButton);
    const QString failed = QStringLiteral(
        "Error creating PDF Report [Event Invoice:424]\rThe invoice is stored: open it with "
        "UPDATE (DETAILS when it is paid) in the invoice list and press UPDATE PDF to write the "
        "file again.");
    // The failed write produces only this message, yet the invoice row is stored.
    QCOMPARE(fx->prompt.messages(), QStringList{failed});
    const QVariantMap stored = row(QStringLiteral("503"));
    QCOMPARE(stored["InvPaidYN"].toInt(), 1);

    // The folder usable again, DETAILS and UPDATE PDF write the document.
    QVERIFY(QFile::remove(blocker.fileName()));
    fx->control<QTabWidget>(QStringLiteral("pgInvoices"))->setCurrentIndex(1);
    // On the second tab, 503 is the current invoice.
    QCOMPARE(fx->currentNumber(), QStringLiteral("503"));
    QPushButton *details = fx->button(QStringLiteral("btnInvUpdate"));
    // A paid current invoice labels the update button DETAILS, with & marking its shortcut letter.
    QCOMPARE(details->text(), QStringLiteral("D&ETAILS"));
    inNextWindow([](QDialog *dialog) {
        auto *update = dialog->findChild<QPushButton *>(QStringLiteral("btnUpdateInvoice"));
        QVERIFY(update->isEnabled());
        // Late payment stays disabled for a paid invoice.
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("btnLatePayment"))->isEnabled());
        QTest::mouseClick(update, Qt::LeftButton);
    });
    QTest::mouseClick(details, Qt::LeftButton);
    // Messages accumulate over the test, so the failure message comes first.
    QCOMPARE(fx->prompt.messages(), (QStringList{failed, InvoiceEditing::PaidDocumentWritten}));
    // Rewriting the document leaves the stored row unchanged.
    QCOMPARE(row(QStringLiteral("503")), stored);
    const QString text = PdfReadback::streamText(pdfPath(QStringLiteral("503")));
    QVERIFY2(text.contains(Acme) && text.contains(QStringLiteral("PAID WITH")), qPrintable(text));
}

QTEST_MAIN(TestInvoiceRecords)
#include "tst_invoicerecords.moc"
