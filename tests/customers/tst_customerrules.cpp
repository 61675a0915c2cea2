/*
 * Tests the customer rules with no windows open. It checks the five-field customer check and its
 * message, the count of blank booking-default fields with its message, and reading and writing
 * costs as whole counts of ten-thousandths. Each check is a table of named rows fed to one test
 * function.
 */
#include "common/moneytext.h"
#include "customers/bookingdefaults.h"
#include "customers/customercheck.h"

#include <QTest>

// Lets FieldVerdict values travel in QVariant, which the verdict column of the test data needs.
Q_DECLARE_METATYPE(FieldVerdict)

class TestCustomerRules : public QObject
{
    Q_OBJECT
private slots:
    void checkCustomer_data();
    void checkCustomer();
    void customerMessages_data();
    void customerMessages();
    void blankBookingDefaults_data();
    void blankBookingDefaults();
    void readCost_data();
    void readCost();
    void costText_data();
    void costText();
};

namespace {
// A customer that passes every check; the rows below change one or two fields of it.
CustomerInput complete()
{
    CustomerInput in;
    in.BusinessName = QStringLiteral("ACME LTD");
    in.Firstname = QStringLiteral("Mary");
    in.Surname = QStringLiteral("Smith");
    in.Postcode = QStringLiteral("AB1 2CD");
    in.Email = QStringLiteral("mary@acme.co.uk");
    return in;
}
} // namespace

void TestCustomerRules::checkCustomer_data()
{
    QTest::addColumn<CustomerInput>("input");
    QTest::addColumn<int>("errors");
    // The verdict list follows the check's fields in this fixed order.
    QTest::addColumn<QList<FieldVerdict>>("verdicts"); // name, first, surname, postcode, email

    using V = FieldVerdict;
    QTest::newRow("complete") << complete() << 0
                              << QList<V>{V::Passed, V::Passed, V::Passed, V::Passed, V::Passed};

    CustomerInput nameOnly;
    nameOnly.BusinessName = QStringLiteral("ACME LTD");
    // A blank email gets its own Blank verdict and is not counted as an error. So three failures
    // give 3, and "everything blank" gives 4.
    QTest::newRow("only the name typed")
        << nameOnly << 3 << QList<V>{V::Passed, V::Failed, V::Failed, V::Failed, V::Blank};

    CustomerInput spaces = complete();
    // Spaces count as blank: the first name fails, while the email is merely Blank.
    spaces.Firstname = QStringLiteral("   ");
    spaces.Email = QStringLiteral("  ");
    QTest::newRow("spaces are blank")
        << spaces << 1 << QList<V>{V::Passed, V::Failed, V::Passed, V::Passed, V::Blank};

    CustomerInput badMail = complete();
    badMail.Email = QStringLiteral("mary@acme");
    QTest::newRow("no dot after the at")
        << badMail << 1 << QList<V>{V::Passed, V::Passed, V::Passed, V::Passed, V::Failed};

    // An address longer than its field would be stored cut, as another address.
    CustomerInput fits = complete();
    // 40 letters plus the 10 characters of "@acme.co.u" make 50, which fits; the next row's 51
    // fails.
    fits.Email = QString(40, QLatin1Char('m')) + QStringLiteral("@acme.co.u"); // 50
    QTest::newRow("address as long as its field")
        << fits << 0 << QList<V>{V::Passed, V::Passed, V::Passed, V::Passed, V::Passed};
    CustomerInput tooLong = complete();
    tooLong.Email = QString(40, QLatin1Char('m')) + QStringLiteral("@acme.co.uk"); // 51
    QTest::newRow("address longer than its field")
        << tooLong << 1 << QList<V>{V::Passed, V::Passed, V::Passed, V::Passed, V::Failed};

    QTest::newRow("everything blank")
        << CustomerInput() << 4 << QList<V>{V::Failed, V::Failed, V::Failed, V::Failed, V::Blank};

    CustomerInput accents = complete();
    accents.BusinessName = QStringLiteral("CAF\u00C9 \u00D8RESUND");
    accents.Firstname = QStringLiteral("\u0160\u00E1rka");
    accents.Surname = QStringLiteral("\u5C71\u7530");
    QTest::newRow("accented and non-Latin names")
        << accents << 0 << QList<V>{V::Passed, V::Passed, V::Passed, V::Passed, V::Passed};
}

void TestCustomerRules::checkCustomer()
{
    QFETCH(CustomerInput, input);
    QFETCH(int, errors);
    QFETCH(QList<FieldVerdict>, verdicts);

    const CustomerCheck check = ::checkCustomer(input);
    QCOMPARE(check.errors, errors);
    QCOMPARE((QList<FieldVerdict>{check.businessName, check.firstname, check.surname,
                                  check.postcode, check.email}),
             verdicts);
}

void TestCustomerRules::customerMessages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    // One error is singular ("is 1 error"); more use "are N errors".
    QTest::newRow("one") << 1 << "UNABLE TO SAVE CUSTOMER DETAILS\n\nThere is 1 error";
    QTest::newRow("two") << 2 << "UNABLE TO SAVE CUSTOMER DETAILS\n\nThere are 2 errors";
    QTest::newRow("five") << 5 << "UNABLE TO SAVE CUSTOMER DETAILS\n\nThere are 5 errors";
}

void TestCustomerRules::customerMessages()
{
    QFETCH(int, count);
    QFETCH(QString, message);
    QCOMPARE(customerCheckMessage(count), message);
}

void TestCustomerRules::blankBookingDefaults_data()
{
    QTest::addColumn<BookingDefaultsInput>("input");
    QTest::addColumn<QString>("message"); // empty: no blank field

    // With the colour set, the other three empty fields give 3 errors.
    QTest::newRow("all three empty")
        << BookingDefaultsInput{"", "", "clBlack", ""}
        << "UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. There are 3 errors";
    QTest::newRow("cost of spaces")
        << BookingDefaultsInput{"YOGA", "HALL", "clBlack", "   "}
        << "UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. There is 1 error";
    // A single space counts as filled, matching the single-space subject a new customer's defaults
    // start with. A cost of three spaces still counts as blank.
    QTest::newRow("single-space venue is filled")
        << BookingDefaultsInput{"YOGA", " ", "clBlack", "0"} << "";
    QTest::newRow("single-space name and venue are filled")
        << BookingDefaultsInput{" ", " ", "clBlack", "12"} << "";
    QTest::newRow("name empty, venue filled")
        << BookingDefaultsInput{"", " ", "clBlack", "0"}
        << "UNABLE TO SAVE EXTRA DETAILS\nFields cannot be blank. There is 1 error";
}

void TestCustomerRules::blankBookingDefaults()
{
    QFETCH(BookingDefaultsInput, input);
    QFETCH(QString, message);
    const int count = BookingDefaults::countBlankFields(input);
    // The message is asked for only when something is blank; an empty expected message means none.
    QCOMPARE(count == 0 ? QString() : BookingDefaults::blankFieldsMessage(count), message);
}

void TestCustomerRules::readCost_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("cost"); // 1/10000

    // Costs are counts of ten-thousandths: "12.50" is 12 × 10000 + 5000 = 125000.
    QTest::newRow("two decimals") << "12.50" << true << qint64(125000);
    QTest::newRow("whole") << "40" << true << qint64(400000);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("spaces around") << "  7.25 " << true << qint64(72500);
    QTest::newRow("no whole part") << ".5" << true << qint64(5000);
    QTest::newRow("trailing point") << "5." << true << qint64(50000);
    QTest::newRow("four decimals") << "1.2345" << true << qint64(12345);
    // The reader accepts a minus sign; refusing negative costs is left to the table.
    QTest::newRow("negative reads, the table refuses it") << "-3" << true << qint64(-30000);

    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("currency sign") << "\u00A35" << false << qint64(0);
    QTest::newRow("grouping") << "1,000.00" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("point alone") << "." << false << qint64(0);
    QTest::newRow("space inside") << "1 000" << false << qint64(0);
    // A fifth decimal is refused rather than rounded.
    QTest::newRow("beyond a ten-thousandth") << "1.23456" << false << qint64(0);
}

void TestCustomerRules::readCost()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint64, cost);
    const std::optional<Money> read = MoneyText::readDecimal(text);
    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(read->count(), cost);
}

void TestCustomerRules::costText_data()
{
    QTest::addColumn<qint64>("cost");
    QTest::addColumn<QString>("text");
    // 125000 is 12.5000, and trailing zeros are dropped, giving "12.5". Likewise 500 gives "0.05"
    // and 12345678900000 gives "1234567890" with no grouping.
    QTest::newRow("trailing zero dropped") << qint64(125000) << "12.5";
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(400000) << "40";
    QTest::newRow("four decimals") << qint64(12345) << "1.2345";
    QTest::newRow("below one") << qint64(500) << "0.05";
    QTest::newRow("negative") << qint64(-30000) << "-3";
    QTest::newRow("large, no grouping") << qint64(12345678900000) << "1234567890";
}

void TestCustomerRules::costText()
{
    QFETCH(qint64, cost);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::plain(Money::fromCount(cost)), text);
    // Reading the written text gives back the same count, so every row here round-trips.
    QCOMPARE(MoneyText::readDecimal(text), std::optional<Money>(Money::fromCount(cost)));
}

QTEST_GUILESS_MAIN(TestCustomerRules)
#include "tst_customerrules.moc"
