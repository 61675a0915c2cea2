// The charge editor's rules and the charge, payment and cancel operations on
// a real store, with the charges, their penalty events and the invoice's other
// charges checked against each other after every operation.
#include "latefixture.h"

#include <QtTest>

namespace {
// A number written with "," for grouping and "." for the decimal point, in
// the system locale's own separators.
QString localised(QString text)
{
    const QLocale locale = QLocale::system();
    // The marker keeps the grouping positions apart while "." is swapped, so a locale whose group
    // separator is "." is not confused with its decimal point. For example, "1,234.50" becomes
    // "1<marker>234.50", then "1<marker>234,50", and finally "1.234,50" in a locale with decimal
    // "," and grouping ".".
    text.replace(QLatin1Char(','), QChar(0x1)).replace(QLatin1Char('.'), locale.decimalPoint());
    return text.replace(QChar(0x1), locale.groupSeparator());
}
} // namespace

class TestLatePayments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void proposedCharge_data();
    void proposedCharge();
    void editorFaults_data();
    void editorFaults();
    void feeText_data();
    void feeText();
    void eventSubjects_data();
    void eventSubjects();
    void chargesAddChangeAndDelete();
    void penaltyEventFields();
    void injectedFailureChangesNothing_data();
    void injectedFailureChangesNothing();
    void missingPenaltyEvent_data();
    void missingPenaltyEvent();
    void subtractionStopsAtZero();
    void paidInvoiceChargesAreFrozen();
    void payment_data();
    void payment();
    void cancelLatePayment();
};

void TestLatePayments::initTestCase()
{
    // The default locale is set to the system one so that any formatting done through the default
    // locale agrees with the strings localised() builds from the system locale.
    QLocale::setDefault(QLocale::system());
}

void TestLatePayments::proposedCharge_data()
{
    QTest::addColumn<QDate>("overdue");
    QTest::addColumn<QList<QDate>>("earlierToDates"); // charges entered before, in entry order
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // With no earlier charge, the proposed period starts at the overdue date. When that date lies
    // ahead, as 2024-06-01 does, both ends are the due date itself.
    QTest::newRow("first, due in the past")
        << QDate(2024, 4, 19) << QList<QDate>{} << QDate(2024, 4, 19) << QDate(2024, 5, 10);
    QTest::newRow("first, due in the future")
        << QDate(2024, 6, 1) << QList<QDate>{} << QDate(2024, 6, 1) << QDate(2024, 6, 1);
    // After charges ending 2024-04-30 and then 2024-05-03, the proposal starts at 2024-05-03, the
    // end of the last one entered.
    QTest::newRow("after two charges")
        << QDate(2024, 4, 19) << QList<QDate>{QDate(2024, 4, 30), QDate(2024, 5, 3)}
        << QDate(2024, 5, 3) << QDate(2024, 5, 10);
}

void TestLatePayments::proposedCharge()
{
    QFETCH(QDate, overdue);
    QFETCH(QList<QDate>, earlierToDates);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    LateFixture f(overdue);
    LatePaymentStore store(&f.cm(), f.invoice.id);
    // Each earlier charge gets a later entry date (1 May, 2 May, and so on), so the entry order is
    // explicit in the stored rows.
    int day = 1;
    for (const QDate &earlierTo : earlierToDates) {
        ChargeInput in = LateFixture::charge("1.00", PenaltyTypes::Interest, overdue, earlierTo);
        in.entryDate = QDate(2024, 5, day++);
        QVERIFY(store.addCharge(in));
    }
    const ChargeInput proposed =
        LatePayments::proposeNew(*f.cm().lateCharges(), overdue, LateFixture::today());
    QCOMPARE(proposed.from, from);
    QCOMPARE(proposed.to, to);
    QCOMPARE(proposed.entryDate, LateFixture::today());
    QCOMPARE(proposed.type, PenaltyTypes::Interest);
    // A proposal's fee starts at zero in the editor's twelve-character, right-aligned form.
    QCOMPARE(proposed.fee, localised("        0.00"));
}

void TestLatePayments::editorFaults_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("faults");
    const QDate fine(2024, 4, 19);
    // afterTo is one day past the 2024-05-10 end date the test body passes, so it gives a period
    // that runs backwards.
    const QDate afterTo(2024, 5, 11);
    // Types 0 to 2 are the three penalty kinds and -1 means none chosen. Faults are counted per
    // part (fee, period, type), so at most three.
    QTest::newRow("zero fee") << "0" << fine << 0 << 0;
    // The padded, grouped text the editor itself produces must be accepted. Grouping in the wrong
    // place, grouping after the point, and five decimals are not.
    QTest::newRow("fee as the editor shows it") << localised("    1,250.00") << fine << 2 << 0;
    QTest::newRow("negative fee") << "-0.01" << fine << 0 << 1;
    QTest::newRow("letters") << "12.5O" << fine << 0 << 1;
    QTest::newRow("misplaced grouping") << localised("1,25.00") << fine << 0 << 1;
    QTest::newRow("grouping after the point") << localised("12.500,1") << fine << 0 << 1;
    QTest::newRow("five decimals") << localised("1.00001") << fine << 0 << 1;
    QTest::newRow("blank") << "" << fine << 0 << 1;
    QTest::newRow("from after to") << "5" << afterTo << 1 << 1;
    QTest::newRow("no type") << "5" << fine << -1 << 1;
    QTest::newRow("all three") << "abc" << afterTo << -1 << 3;
}

// Each fault counts once, and an operation given faulty input stores nothing.
void TestLatePayments::editorFaults()
{
    QFETCH(QString, fee);
    QFETCH(QDate, from);
    QFETCH(int, type);
    QFETCH(int, faults);
    const ChargeInput in = LateFixture::charge(fee, type, from, QDate(2024, 5, 10));
    QCOMPARE(LatePayments::countFaults(in), faults);
    // Valid input stops here; the rest checks that a faulty charge is refused before anything is
    // written.
    if (faults == 0)
        return;
    LateFixture f;
    const QString before = f.snapshot();
    const Outcome added = LatePaymentStore(&f.cm(), f.invoice.id).addCharge(in);
    QVERIFY(!added);
    // Faulty input gets one general request to correct the data, not a per-fault list.
    QCOMPARE(added.message(), QStringLiteral("Please correct the data error(s)"));
    QCOMPARE(f.snapshot(), before);
}

void TestLatePayments::feeText_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("shown");
    // Counts are in ten-thousandths: 55000 is 5.50 and 12345000 is 1,234.50. Each is padded on the
    // left to the twelve characters that 1,234,567.89 fills.
    QTest::newRow("zero") << qint64(0) << localised("        0.00");
    QTest::newRow("pence") << qint64(55000) << localised("        5.50");
    QTest::newRow("grouped") << qint64(12345000) << localised("    1,234.50");
    QTest::newRow("millions") << qint64(12345678900) << localised("1,234,567.89");
}

// The editor's form of a fee reads back as the same amount.
void TestLatePayments::feeText()
{
    QFETCH(qint64, count);
    QFETCH(QString, shown);
    const QString text = LatePayments::amountText(Money::fromCount(count));
    QCOMPARE(text, shown);
    // readGrouped must accept the leading spaces and group separators that amountText adds.
    QCOMPARE(MoneyText::readGrouped(text), std::optional<Money>(Money::fromCount(count)));
}

void TestLatePayments::eventSubjects_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("subject");
    const QLocale locale = QLocale::system();
    // The interest subject names the charge's period in the system locale's short date form. Its
    // dates are those of the default charge from LateFixture::charge, as penaltyEventFields also
    // shows.
    QTest::newRow("interest") << 0
                              << QStringLiteral("INTEREST CHARGES FOR ") +
                                     locale.toString(QDate(2024, 4, 19), QLocale::ShortFormat) +
                                     QStringLiteral(" to ") +
                                     locale.toString(QDate(2024, 5, 10), QLocale::ShortFormat);
    QTest::newRow("bank") << 1 << "BANKING INCURRED CHARGES";
    QTest::newRow("court") << 2 << "COURT RECOVERY CHARGES";
}

void TestLatePayments::eventSubjects()
{
    QFETCH(int, type);
    QFETCH(QString, subject);
    LateFixture f;
    QVERIFY(LatePaymentStore(&f.cm(), f.invoice.id).addCharge(LateFixture::charge("3.00", type)));
    // Penalty events live in plandb at LOCATIONKEY 9999, as every query on them here assumes.
    QCOMPARE(f.db.scalar("SELECT SUBJECT FROM plandb WHERE LOCATIONKEY = 9999").toString(),
             subject);
    QCOMPARE(f.db.scalar("SELECT PenaltySelect FROM invoicecharges").toInt(), type);
}

// Two charges of 10.00 and 5.50 make 15.50; changing the 5.50 to 7.25 makes
// 17.25; deleting the 10.00 leaves 7.25. The records agree after each step.
void TestLatePayments::chargesAddChangeAndDelete()
{
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    Table &charges = *f.cm().lateCharges();
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    QVERIFY(store.addCharge(LateFixture::charge("5.50", PenaltyTypes::Bank)));
    // 10.00 plus 5.50 is 155000 in ten-thousandths.
    QCOMPARE(f.otherCharges(), Money::fromCount(155000));
    // Each charge has its own event, tied to the invoice by number 1043 and barcode 12345678.
    QCOMPARE(f.count("SELECT COUNT(*) FROM plandb WHERE LOCATIONKEY = 9999 AND INVOICEnumber = "
                     "'1043' AND INVOICEbarcode = '12345678'"),
             2);
    QCOMPARE(f.invariantFault(), QString());
    QCOMPARE(charges.recordCount(), 2);
    QVERIFY(store.hasCharges());

    // The last one added is the current charge.
    QCOMPARE(charges.money("PenaltyCost"), Money::fromCount(55000));
    // After the change no event carries the old key, so it is saved here to show the old event row
    // was removed.
    const QString oldKey = charges.field("PLANNERKEY").toString();
    QVERIFY(store.changeCharge(LateFixture::charge("7.25", PenaltyTypes::Court)));
    // Replacing 5.50 with 7.25 gives 155000 - 55000 + 72500 = 172500.
    QCOMPARE(f.otherCharges(), Money::fromCount(172500));
    QCOMPARE(f.count("SELECT COUNT(*) FROM plandb WHERE PLANNERKEY = '" + oldKey + "'"), 0);
    QCOMPARE(
        f.db.scalar("SELECT PenaltySelect FROM invoicecharges WHERE PenaltyCost = 72500").toInt(),
        PenaltyTypes::Court);
    QCOMPARE(f.invariantFault(), QString());

    // deleteCharge acts on the current record, so the 10.00 charge (100000) is located first;
    // otherwise the last-added 7.25 charge would be the one deleted.
    QVERIFY(charges.locate("PenaltyCost", qint64(100000)));
    QVERIFY(store.deleteCharge());
    QCOMPARE(f.otherCharges(), Money::fromCount(72500));
    QCOMPARE(f.charges(), 1);
    QCOMPARE(f.penaltyEvents(), 1);
    QCOMPARE(f.invariantFault(), QString());
    QCOMPARE(charges.recordCount(), 1);
}

void TestLatePayments::penaltyEventFields()
{
    LateFixture f;
    ChargeInput in = LateFixture::charge("12.34", PenaltyTypes::Bank);
    in.entryDate = QDate(2024, 5, 8);
    QVERIFY(LatePaymentStore(&f.cm(), f.invoice.id).addCharge(in));
    // The charge row is read into a map by column name, so the checks do not depend on the table's
    // column order.
    const QVariantMap c = [&] {
        QSqlQuery q(f.cm().database());
        q.exec("SELECT * FROM invoicecharges");
        q.next();
        QVariantMap m;
        for (int i = 0; i < q.record().count(); ++i)
            m[q.record().fieldName(i)] = q.value(i);
        return m;
    }();
    QCOMPARE(c["ChargesDate"].toString(), QStringLiteral("2024-05-08"));
    // The period 2024-04-19 to 2024-05-10 is the default one from LateFixture::charge, since none
    // is passed; dates come back as ISO text.
    QCOMPARE(c["PenaltyFromDate"].toString(), QStringLiteral("2024-04-19"));
    QCOMPARE(c["PenaltyToDate"].toString(), QStringLiteral("2024-05-10"));
    // 12.34 is stored as 123400 ten-thousandths.
    QCOMPARE(c["PenaltyCost"].toLongLong(), 123400);
    QCOMPARE(c["InvNumber"].toString(), QStringLiteral("1043"));
    QCOMPARE(c["InvBarCode"].toString(), QStringLiteral("12345678"));
    QCOMPARE(c["InvCustomerUnique"].toLongLong(), 1);

    QSqlQuery q(f.cm().database());
    q.prepare("SELECT STARTTIME, ENDTIME, LOCATIONKEY, CUSTOMERunique, INVOICEnumber, "
              "INVOICEbarcode, SUBJECT, COSTperSESSION, EXPENSES, SESSIONLENGTH, INVOICERAISED, "
              "GroupEventFlag, AMOUNTflag, CAPTION, VENUE, NOTES FROM plandb WHERE PLANNERKEY = ?");
    q.addBindValue(c["PLANNERKEY"]);
    QVERIFY(q.exec() && q.next());
    // The event sits on the entry date from 01:01 to 01:02, costs the charge's amount, and has
    // zero expenses and session length.
    const QVariantList expected{"2024-05-08 01:01:00",
                                "2024-05-08 01:02:00",
                                9999,
                                1,
                                "1043",
                                "12345678",
                                "BANKING INCURRED CHARGES",
                                123400,
                                0,
                                0,
                                1,
                                0,
                                0,
                                1,
                                "N/A",
                                "INVOICE CHARGES"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(q.value(i).toString(), expected[i].toString());
    // Only one event carries the charge's key.
    QVERIFY(!q.next());
}

void TestLatePayments::injectedFailureChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");
    // Each row names one statement that a trigger will refuse. Since each step has its own
    // message, the message shows which step the operation stopped at.
    const QString eventInsert = "BEFORE INSERT ON plandb";
    const QString chargeInsert = "BEFORE INSERT ON invoicecharges";
    const QString chargeUpdate = "BEFORE UPDATE ON invoicecharges";
    const QString chargeDelete = "BEFORE DELETE ON invoicecharges";
    const QString invoiceUpdate = "BEFORE UPDATE ON invoices";
    const QString eventDelete = "BEFORE DELETE ON plandb";
    QTest::newRow("save: event") << "save" << eventInsert << "Error saving charges data to PLANNER";
    QTest::newRow("save: charge") << "save" << chargeInsert
                                  << "Error saving invoice charges data [EIC269]";
    QTest::newRow("save: invoice")
        << "save" << invoiceUpdate << "Error updating invoice charges data [PP656]";
    QTest::newRow("update: old event")
        << "update" << eventDelete << "Error Deleting/Updating PLANNER record [PP757]";
    QTest::newRow("update: new event")
        << "update" << eventInsert << "Error saving charges data to PLANNER";
    QTest::newRow("update: charge")
        << "update" << chargeUpdate << "Error updating invoice charges data [PP816]";
    QTest::newRow("update: invoice")
        << "update" << invoiceUpdate << "Error updating invoice charges data [PP834]";
    QTest::newRow("delete: event")
        << "delete" << eventDelete << "Error deleting PLANNER record [PP407]";
    QTest::newRow("delete: invoice")
        << "delete" << invoiceUpdate << "Error updating invoice with charges [PP410]";
    QTest::newRow("delete: charge")
        << "delete" << chargeDelete << "Error deleting charges record [PP472]";
}

// A store refusal at any step leaves the charge, its event and the invoice
// total as they were, and the tables still show the stored rows.
void TestLatePayments::injectedFailureChangesNothing()
{
    QFETCH(QString, operation);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    QVERIFY(store.addCharge(LateFixture::charge("5.50")));
    const QString before = f.snapshot();
    // RAISE(ABORT) makes the matched SQLite statement fail, so one chosen step is refused after
    // every earlier step of the operation has already run.
    f.db.exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END");

    Outcome result;
    // The update replaces, and the delete removes, the 5.50 charge, because it was added last and
    // is the current record.
    if (operation == "save")
        result = store.addCharge(LateFixture::charge("2.00"));
    else if (operation == "update")
        result = store.changeCharge(LateFixture::charge("7.25"));
    else
        result = store.deleteCharge();
    QVERIFY(!result);
    QCOMPARE(result.message(), message);
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.invariantFault(), QString());
    QCOMPARE(f.cm().lateCharges()->recordCount(), 2);
    // 155000 is the 10.00 plus 5.50 total from before the failure.
    QCOMPARE(f.cm().invoices()->money("InvAdditionalCharges3"), Money::fromCount(155000));
    // The cached invoice table must be back in browse state and no transaction left open, so the
    // retry below starts from a clean state.
    QCOMPARE(f.cm().invoices()->state(), Table::State::Browse);
    QVERIFY(!f.cm().inTransaction());

    // With the store willing again, the same operation goes through.
    f.db.exec("DROP TRIGGER refuse");
    if (operation == "save")
        QVERIFY(store.addCharge(LateFixture::charge("2.00")));
    else if (operation == "update")
        QVERIFY(store.changeCharge(LateFixture::charge("7.25")));
    else
        QVERIFY(store.deleteCharge());
    QCOMPARE(f.invariantFault(), QString());
}

void TestLatePayments::missingPenaltyEvent_data()
{
    QTest::addColumn<bool>("otherEventsLeft");
    QTest::addColumn<QString>("updateMessage");
    QTest::addColumn<QString>("deleteMessage");
    // With no row at 9999 at all, the operations report numbered undocumented errors. With an
    // unrelated event there (customer 2, invoice 77), they report that the charge's own event
    // cannot be found.
    QTest::newRow("location 9999 empty") << false << "Undocumented Error [PP773]"
                                         << "Undocumented Error [PP415]";
    QTest::newRow("none with the key") << true << "Error locating PLANNER record to update"
                                       << "Error locating PLANNER record to delete";
}

// A charge whose event has gone is neither changed nor deleted.
void TestLatePayments::missingPenaltyEvent()
{
    QFETCH(bool, otherEventsLeft);
    QFETCH(QString, updateMessage);
    QFETCH(QString, deleteMessage);
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    // Removing every location-9999 row deletes the charge's event while the charge row stays.
    f.db.exec("DELETE FROM plandb WHERE LOCATIONKEY = 9999");
    if (otherEventsLeft)
        f.db.exec("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, INVOICEnumber, "
                  "INVOICEbarcode) VALUES (9999, '{OTHER}', 2, '77', '87654321')");
    const QString before = f.snapshot();
    const Outcome changed = store.changeCharge(LateFixture::charge("3.00"));
    QCOMPARE(changed.message(), updateMessage);
    const Outcome deleted = store.deleteCharge();
    QCOMPARE(deleted.message(), deleteMessage);
    // Both refusals together must leave every record unchanged.
    QCOMPARE(f.snapshot(), before);
}

// Other charges entered by hand may be lower than a charge: taking the charge
// away then leaves zero, never a negative total.
void TestLatePayments::subtractionStopsAtZero()
{
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    // Setting other charges directly to 3.00, then refreshing the cached invoice, makes the store
    // see a total smaller than the 10.00 charge.
    f.db.exec("UPDATE invoices SET InvAdditionalCharges3 = 30000");
    f.cm().invoices()->refresh();
    // Changing 10.00 to 4.00: 3.00 - 10.00 stops at 0, then 4.00 is added, giving 40000.
    QVERIFY(store.changeCharge(LateFixture::charge("4.00")));
    QCOMPARE(f.otherCharges(), Money::fromCount(40000));
    f.db.exec("UPDATE invoices SET InvAdditionalCharges3 = 10000");
    f.cm().invoices()->refresh();
    // Deleting the 4.00 charge from a 1.00 total stops at zero rather than going to -3.00.
    QVERIFY(store.deleteCharge());
    QCOMPARE(f.otherCharges(), Money());
}

void TestLatePayments::paidInvoiceChargesAreFrozen()
{
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    // A valid payment with method 2 on 2024-05-09 marks the invoice paid.
    QVERIFY(store.recordPayment(QDate(2024, 5, 9), 2));
    const QString before = f.snapshot();
    const QString frozen = "The invoice is paid: its charges cannot be changed";
    QCOMPARE(store.addCharge(LateFixture::charge("1.00")).message(), frozen);
    QCOMPARE(store.changeCharge(LateFixture::charge("1.00")).message(), frozen);
    // All three edits give the same refusal and write nothing.
    QCOMPARE(store.deleteCharge().message(), frozen);
    QCOMPARE(f.snapshot(), before);
}

void TestLatePayments::payment_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
    // 2024-03-21 is accepted and 2024-03-20 refused as before delivery, so the earliest allowed
    // payment date falls between them.
    QTest::newRow("valid") << 1 << QDate(2024, 3, 21) << QString();
    QTest::newRow("no method") << -1 << QDate(2024, 5, 1)
                               << "There is 1 error.\rPlease correct and try again.";
    QTest::newRow("before delivery")
        << 0 << QDate(2024, 3, 20) << "There is 1 error.\rPlease correct and try again.";
    QTest::newRow("both") << -1 << QDate(2024, 3, 1)
                          << "There are 2 errors.\rPlease correct and try again.";
}

// A valid payment marks the invoice paid and leaves it late; faults store
// nothing.
void TestLatePayments::payment()
{
    QFETCH(int, method);
    QFETCH(QDate, date);
    QFETCH(QString, message);
    LateFixture f;
    const QString before = f.snapshot();
    const Outcome paid = LatePaymentStore(&f.cm(), f.invoice.id).recordPayment(date, method);
    QCOMPARE(paid.message(), message);
    if (!message.isEmpty()) {
        QCOMPARE(f.snapshot(), before);
        return;
    }
    const QVariantList row{f.db.scalar("SELECT InvPaidYN FROM invoices"),
                           f.db.scalar("SELECT InvPaidDate FROM invoices"),
                           f.db.scalar("SELECT InvPaidMethodID FROM invoices"),
                           f.db.scalar("SELECT InvLatePaidYN FROM invoices")};
    // The paid date comes back as ISO text and the method is stored as given.
    QCOMPARE(row, (QVariantList{1, "2024-03-21", method, 1}));
}

// The process is left only while the invoice has no charges.
void TestLatePayments::cancelLatePayment()
{
    LateFixture f;
    LatePaymentStore store(&f.cm(), f.invoice.id);
    QVERIFY(store.addCharge(LateFixture::charge("10.00")));
    QCOMPARE(store.cancelLatePayment().message(),
             QStringLiteral("The invoice has charges: the late payment process cannot be "
                            "cancelled"));
    // The refused cancel leaves the late flag set.
    QCOMPARE(f.db.scalar("SELECT InvLatePaidYN FROM invoices").toInt(), 1);
    // Deleting the only charge is what lets the cancel go through and clear the flag to 0.
    QVERIFY(store.deleteCharge());
    QVERIFY(!store.hasCharges());
    QVERIFY(store.cancelLatePayment());
    QCOMPARE(f.db.scalar("SELECT InvLatePaidYN FROM invoices").toInt(), 0);
}

// These tests use no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestLatePayments)
#include "tst_latepayments.moc"
