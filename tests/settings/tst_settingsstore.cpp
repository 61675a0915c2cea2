/*
 * Tests SettingsStore, the layer between the settings entry boxes and the settings table, against
 * a real database file. A database is prepared once in initTestCase. Before each test, init copies
 * it to a new temporary directory and opens a DataModule and a SettingsStore on that copy, and
 * cleanup tears them down in reverse order. Each test calls save or read methods on the store and
 * checks the returned SaveOutcome, the table's state, and what the file holds, read through
 * storedSetting apart from the table object. Data-driven rows cover the name, other, email and
 * contact boxes, and the static helpers readTime, countEmailFaults and MoneyText are checked
 * directly.
 */
#include "common/moneytext.h"
#include "data/checktables.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "settings/settingsstore.h"
#include "storedsetting.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// A valid e-mail address of exactly the given length.
QString addressOfLength(int length)
{
    // The domain is 11 characters, so addressOfLength(100) gives 89 'a's followed by it; every
    // call here asks for 75 to 150 characters.
    const QString domain = QStringLiteral("@shop.co.uk");
    return QString(length - domain.size(), QLatin1Char('a')) + domain;
}
} // namespace

// Each private slot is a Qt Test case, and a slot named X_data supplies the rows for slot X, which
// runs once per row with init and cleanup around each run.
class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nameBox_data();
    void nameBox();
    void firstSaveCreatesTheRecordWithDefaults();
    void emptyTableFillsBoxesWithDefaults();
    void otherBoxStoresTimesCostAndCharging();
    void readGivesTheRecordTyped();
    void unreadableOtherBoxLeavesNothingPending_data();
    void unreadableOtherBoxLeavesNothingPending();
    void readTime_data();
    void readTime();
    void costText_data();
    void costText();
    void emailFaults_data();
    void emailFaults();
    void emailBoxStoresOnlyThePasswordMarker();
    void contactBoxRefusesABlankAddress();
    void contactBoxRefusesAnAddressLongerThanItsField();
    void longAndInternationalTextsAreCutToFieldSize();

private:
    // Reads one field of the settings record straight from the database file, so a check does not
    // depend on what the table object has buffered.
    QVariant stored(const QString &field);
    // Creates the record through the address box, so the box under test changes an existing record
    // that holds the defaults.
    void seedRecord();

    // Holds the database prepared once for the whole run; each test works on a copy, so no test
    // sees another's writes.
    QTemporaryDir templateDir;
    // Replaced in every init and dropped in every cleanup, so each test gets its own directory and
    // file.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<SettingsStore> store;
};

void TestSettingsStore::initTestCase()
{
    QString error;
    // On failure, prepareDatabase fills error, and that text is shown with the failure.
    QVERIFY2(prepareDatabase(templateDir.path(), &error), qPrintable(error));
}

// Each test starts from a copy of one freshly checked, empty database.
void TestSettingsStore::init()
{
    // The file must be copied before the DataModule is built on the directory, or the module would
    // find no prepared database there.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(templateDir.filePath(QStringLiteral("quillory.db")),
                        dir->filePath(QStringLiteral("quillory.db"))));
    data = std::make_unique<DataModule>(dir->path());
    // The store works through the settings table, so the table is opened before the store is given
    // it.
    QVERIFY(data->settings()->open());
    store = std::make_unique<SettingsStore>(data->settings());
}

void TestSettingsStore::cleanup()
{
    // The store goes first because it holds the table owned by data, and data goes before dir so
    // the database is closed before its directory is removed.
    store.reset();
    data.reset();
    dir.reset();
}

// What the database file holds, read apart from the table object.
QVariant TestSettingsStore::stored(const QString &field)
{
    return storedSetting(data->database(), field);
}

void TestSettingsStore::seedRecord()
{
    // A failing QVERIFY here returns only from this helper; the test is marked failed, but the
    // caller runs on.
    QVERIFY(store->saveAddress({QStringLiteral("1 HIGH STREET"), {}, {}, {}, {}}).saved);
}

void TestSettingsStore::nameBox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vatNumber");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariant>("storedRate");
    QTest::addColumn<bool>("vat");
    // The record exists with the default rate "0" and no VAT number.
    QTest::newRow("blank name") << "   "
                                << ""
                                << ""
                                << "Company Name cannot be blank." << QVariant(QStringLiteral("0"))
                                << false;
    // A rate of only spaces counts as blank, and the message breaks its two lines with a carriage
    // return.
    QTest::newRow("VAT number with a rate of spaces")
        << "ACME"
        << "GB123"
        << "   "
        << "VAT RATE cannot be blank\rif REG NUMBER is completed" << QVariant(QStringLiteral("0"))
        << false;
    // A VAT number of only spaces counts as none, so a blank rate is accepted and stored as null,
    // and the business is not VAT registered.
    QTest::newRow("no VAT number, blank rate stored") << "ACME"
                                                      << "  "
                                                      << ""
                                                      << "" << QVariant() << false;
    QTest::newRow("VAT registered") << "ACME"
                                    << "GB123"
                                    << "17.5"
                                    << "" << QVariant(QStringLiteral("17.5")) << true;
    // The rate field holds five characters, so "17.500" is stored as "17.50" without an error.
    QTest::newRow("rate of six characters cut to five")
        << "ACME"
        << "GB123"
        << "17.500"
        << "" << QVariant(QStringLiteral("17.50")) << true;
    // The rate is taken as text, so any non-blank value passes once a VAT number is given.
    QTest::newRow("rate is not checked to be a number")
        << "ACME"
        << "GB1"
        << "lots"
        << "" << QVariant(QStringLiteral("lots")) << true;
}

void TestSettingsStore::nameBox()
{
    QFETCH(QString, name);
    QFETCH(QString, vatNumber);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    QFETCH(QVariant, storedRate);
    QFETCH(bool, vat);
    // The seeded record holds the default rate "0", so a refused save leaves exactly that in the
    // file.
    seedRecord();
    const SaveOutcome outcome = store->saveName({name, QStringLiteral("REG 1"), vatNumber, rate});
    // A save succeeds exactly when no message is expected, and a refused save returns the message
    // text unchanged.
    QCOMPARE(outcome.saved, message.isEmpty());
    QCOMPARE(outcome.message, message);
    QCOMPARE(stored(QStringLiteral("VATRate")), storedRate);
    QCOMPARE(store->vatRegistered(), vat);
    // After a save, whether kept or refused, the table is back in Browse, so no edit is left open
    // for the next save.
    QCOMPARE(data->settings()->state(), Table::State::Browse);
}

void TestSettingsStore::firstSaveCreatesTheRecordWithDefaults()
{
    // The copied database is empty, so the first save must insert a record rather than update one.
    QVERIFY(!store->hasRecord());
    const SaveOutcome outcome = store->saveAddress({QStringLiteral("1 High St"),
                                                    QStringLiteral("Town"),
                                                    {},
                                                    QStringLiteral("Shire"),
                                                    QStringLiteral("AB1 2CD")});
    QVERIFY(outcome.saved);
    QVERIFY(store->hasRecord());
    QCOMPARE(stored(QStringLiteral("Address1")), QVariant(QStringLiteral("1 High St")));
    QCOMPARE(stored(QStringLiteral("PostCode")), QVariant(QStringLiteral("AB1 2CD")));
    QCOMPARE(stored(QStringLiteral("County")), QVariant(QStringLiteral("Shire")));
    // StartTime and PerHourYN are read through the table, which gives them typed; together with
    // VATRate and InvoiceTerms they show the defaults a new record gets.
    QCOMPARE(data->settings()->field(QStringLiteral("StartTime")).toTime(), QTime(9, 0));
    QCOMPARE(data->settings()->field(QStringLiteral("PerHourYN")).toBool(), true);
    QCOMPARE(stored(QStringLiteral("VATRate")), QVariant(QStringLiteral("0")));
    QCOMPARE(stored(QStringLiteral("InvoiceTerms")).toInt(), 30);
    // A second save changes the same record.
    QVERIFY(store->saveAddress({QStringLiteral("2 Low St"), {}, {}, {}, {}}).saved);
    QSqlQuery q(data->database());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM settings")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("Address2")), QVariant());
}

void TestSettingsStore::emptyTableFillsBoxesWithDefaults()
{
    // With no record, each box is filled from a new record's defaults; the end time has no default
    // and comes back empty.
    const OtherBoxInput other = store->otherBox();
    QCOMPARE(other.startTime, QStringLiteral("09:00:00"));
    QCOMPARE(other.endTime, QString());
    QCOMPARE(other.cost, QStringLiteral("0"));
    QVERIFY(other.perHour);
    QCOMPARE(store->emailBox().port, QStringLiteral("0"));
    QCOMPARE(store->nameBox().vatRate, QStringLiteral("0"));
    QVERIFY(!store->vatRegistered());
}

// Everything that reads the settings reads the typed record: with no record
// yet the defaults of a new one, then the record as stored, also when the
// table was closed.
void TestSettingsStore::readGivesTheRecordTyped()
{
    // Closing the table first shows that read still gives the defaults; later, after a second
    // close, read reopens the table.
    data->settings()->close();
    const BusinessSettings none = store->read();
    // Key 0 is what read gives when there is no stored record; after the first save the key is 1.
    QCOMPARE(none.key, 0);
    QCOMPARE(none.companyName, QString());
    QCOMPARE(none.vatRate, QStringLiteral("0"));
    QCOMPARE(none.startTime, QTime(9, 0));
    QCOMPARE(none.endTime, QTime());
    QCOMPARE(none.basicCost, Money());
    QVERIFY(none.perHour);
    QCOMPARE(none.invoiceTerms, 30);
    QCOMPARE(none.invoiceTerms2, 7);
    QCOMPARE(none.portNumber, 0);
    QVERIFY(!none.vatRegistered());

    QVERIFY(store
                ->saveName({QStringLiteral("HARBOUR TUTORS"), QStringLiteral("0456"),
                            QStringLiteral(" GB 1 "), QStringLiteral("17.5")})
                .saved);
    QVERIFY(store
                ->saveAddress({QStringLiteral("1 QUAY ROAD"),
                               QStringLiteral("OLD TOWN"),
                               {},
                               QStringLiteral("HANTS"),
                               QStringLiteral("PO1 2AB")})
                .saved);
    QVERIFY(store
                ->saveOther({QStringLiteral("8:30"), QStringLiteral("17:00"),
                             QStringLiteral("12.50"), false})
                .saved);
    // The second argument is stored as the Password field exactly as given, and read hands it back
    // unchanged.
    QVERIFY(
        store
            ->saveEmail({QStringLiteral("mail.test"), QStringLiteral("587"), QStringLiteral("me"),
                         QStringLiteral("Office"), QStringLiteral("office@harbour.test"),
                         QStringLiteral("accounts@harbour.test")},
                        QStringLiteral("<in the store>"))
            .saved);
    QVERIFY(store->saveLogo(QByteArray("picture")).saved);
    QSqlQuery q(data->database());
    // No box here writes these three fields, so they are set by SQL, and the table is then closed
    // so read must pick up the changes from the file.
    QVERIFY(q.exec(QStringLiteral("UPDATE settings SET InvoiceNumberSaved = 1044, "
                                  "InvoiceTerms2 = 14, PayeeName = 'HARBOUR LTD'")));
    data->settings()->close();

    const BusinessSettings s = store->read();
    QVERIFY(data->settings()->isOpen());
    QCOMPARE(s.key, 1);
    QCOMPARE(s.companyName, QStringLiteral("HARBOUR TUTORS"));
    QCOMPARE(s.companyNumber, QStringLiteral("0456"));
    // The VAT number is stored with its spaces, and vatRegistered still reports true for it.
    QCOMPARE(s.vatRegNumber, QStringLiteral(" GB 1 "));
    QVERIFY(s.vatRegistered());
    QCOMPARE(s.vatRate, QStringLiteral("17.5"));
    QCOMPARE(s.address1, QStringLiteral("1 QUAY ROAD"));
    QCOMPARE(s.address2, QStringLiteral("OLD TOWN"));
    QCOMPARE(s.address3, QString());
    QCOMPARE(s.county, QStringLiteral("HANTS"));
    QCOMPARE(s.postCode, QStringLiteral("PO1 2AB"));
    QCOMPARE(s.startTime, QTime(8, 30));
    QCOMPARE(s.endTime, QTime(17, 0));
    // Costs are counted in ten-thousandths, so "12.50" becomes 125000.
    QCOMPARE(s.basicCost, Money::fromCount(125000));
    QVERIFY(!s.perHour);
    QCOMPARE(s.host, QStringLiteral("mail.test"));
    QCOMPARE(s.portNumber, 587);
    QCOMPARE(s.userId, QStringLiteral("me"));
    QCOMPARE(s.fromName, QStringLiteral("Office"));
    QCOMPARE(s.fromAddress, QStringLiteral("office@harbour.test"));
    QCOMPARE(s.replyTo, QStringLiteral("accounts@harbour.test"));
    QCOMPARE(s.password, QStringLiteral("<in the store>"));
    QCOMPARE(s.logo, QByteArray("picture"));
    QCOMPARE(s.invoiceNumberSaved, 1044);
    // InvoiceTerms keeps its default of 30, while InvoiceTerms2 shows the 14 set by SQL instead of
    // its default of 7.
    QCOMPARE(s.invoiceTerms, 30);
    QCOMPARE(s.invoiceTerms2, 14);
    QCOMPARE(s.payeeName, QStringLiteral("HARBOUR LTD"));
}

void TestSettingsStore::otherBoxStoresTimesCostAndCharging()
{
    QVERIFY(store
                ->saveOther({QStringLiteral("8:30"), QStringLiteral("17:45:10"),
                             QStringLiteral("12.50"), false})
                .saved);
    // Times are stored as milliseconds since midnight: 8:30 is 510 minutes, which is 30,600,000
    // ms.
    QCOMPARE(stored(QStringLiteral("StartTime")).toLongLong(), (8 * 60 + 30) * 60 * 1000LL);
    // 12.50 in ten-thousandths is 125000, and charging by the hour is stored as 0 or 1.
    QCOMPARE(stored(QStringLiteral("BasicCost")).toLongLong(), 125000LL);
    QCOMPARE(stored(QStringLiteral("PerHourYN")).toInt(), 0);
    const OtherBoxInput back = store->otherBox();
    // Times come back in hh:mm:ss form, so "8:30" returns as "08:30:00", while the cost loses its
    // trailing zero.
    QCOMPARE(back.startTime, QStringLiteral("08:30:00"));
    QCOMPARE(back.endTime, QStringLiteral("17:45:10"));
    QCOMPARE(back.cost, QStringLiteral("12.5"));
    QVERIFY(!back.perHour);
}

void TestSettingsStore::unreadableOtherBoxLeavesNothingPending_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");
    // Start, end and cost are checked in that order, and the message quotes the first unreadable
    // value exactly as typed.
    QTest::newRow("start") << "nine"
                           << "17:00"
                           << "10"
                           << "'nine' is not a valid time";
    QTest::newRow("end after a good start") << "07:00"
                                            << "25:00"
                                            << "10"
                                            << "'25:00' is not a valid time";
    // A blank end time is refused here, even though a new record has no end time.
    QTest::newRow("blank end") << "07:00"
                               << ""
                               << "10"
                               << "'' is not a valid time";
    QTest::newRow("cost after good times") << "07:00"
                                           << "16:00"
                                           << "12.5x"
                                           << "'12.5x' is not a valid cost";
    // Only four decimal places can be stored, so a fifth makes the cost unreadable rather than
    // rounded.
    QTest::newRow("cost with five decimals") << "07:00"
                                             << "16:00"
                                             << "1.23456"
                                             << "'1.23456' is not a valid cost";
    // In ten-thousandths this would be about 9.99e18, more than a 64-bit count can hold (about
    // 9.22e18).
    QTest::newRow("cost beyond the stored range") << "07:00"
                                                  << "16:00"
                                                  << "999999999999999"
                                                  << "'999999999999999' is not a valid cost";
    // Digits outside 0-9 are refused even though they are decimal digits in another script.
    QTest::newRow("cost in Arabic-Indic digits")
        << "07:00"
        << "16:00" << QStringLiteral("\u0661\u0662.5")
        << QStringLiteral("'\u0661\u0662.5' is not a valid cost");
}

void TestSettingsStore::unreadableOtherBoxLeavesNothingPending()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, cost);
    QFETCH(QString, message);
    seedRecord();
    // The record is seeded first, so the refused values would be visible if they stayed in the
    // record's edit buffer.
    const SaveOutcome outcome = store->saveOther({start, end, cost, false});
    QVERIFY(!outcome.saved);
    QCOMPARE(outcome.message, message);
    QCOMPARE(data->settings()->state(), Table::State::Browse);
    // The next save of another box stores only its own fields.
    QVERIFY(store->saveAddress({QStringLiteral("3 NEW ROAD"), {}, {}, {}, {}}).saved);
    // The other box's fields still hold the record's defaults, which shows the refused save left
    // nothing to be written by the address save.
    QCOMPARE(data->settings()->field(QStringLiteral("StartTime")).toTime(), QTime(9, 0));
    QCOMPARE(stored(QStringLiteral("EndTime")), QVariant());
    QCOMPARE(stored(QStringLiteral("BasicCost")).toLongLong(), 0LL);
    QCOMPARE(stored(QStringLiteral("PerHourYN")).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("Address1")), QVariant(QStringLiteral("3 NEW ROAD")));
}

void TestSettingsStore::readTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    // readTime accepts one- or two-digit hours, optional seconds, surrounding spaces and a 12-hour
    // time with PM, and refuses hour 24, minute 60, an hour alone, words and blank text.
    QTest::newRow("long format") << "09:00:00" << QTime(9, 0);
    QTest::newRow("hours and minutes") << "17:30" << QTime(17, 30);
    QTest::newRow("single-digit hour") << "9:05" << QTime(9, 5);
    QTest::newRow("spaces around") << " 08:15 " << QTime(8, 15);
    QTest::newRow("afternoon") << "5:30 PM" << QTime(17, 30);
    QTest::newRow("midnight") << "0:00" << QTime(0, 0);
    QTest::newRow("hour 24") << "24:00" << QTime();
    QTest::newRow("minute 60") << "10:60" << QTime();
    QTest::newRow("hour only") << "9" << QTime();
    QTest::newRow("words") << "noon" << QTime();
    QTest::newRow("empty") << "" << QTime();
}

void TestSettingsStore::readTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    // An empty optional means the text is unreadable; an invalid QTime in the data row stands for
    // that case.
    const std::optional<QTime> read = SettingsStore::readTime(text);
    QCOMPARE(read.has_value(), time.isValid());
    if (read)
        QCOMPARE(*read, time);
}

void TestSettingsStore::costText_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    // Counts are in ten-thousandths, so 120000 is 12 and -5000 is -0.5; plain drops trailing zeros
    // and never groups thousands.
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(120000) << "12";
    QTest::newRow("one decimal") << qint64(125000) << "12.5";
    QTest::newRow("four decimals") << qint64(123456) << "12.3456";
    QTest::newRow("negative") << qint64(-5000) << "-0.5";
    QTest::newRow("thousands are not grouped") << qint64(12345670000) << "1234567";
}

void TestSettingsStore::costText()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::plain(Money::fromCount(count)), text);
    // Reading the text back must give the same count; the result is dereferenced directly because
    // every row here is expected to read.
    QCOMPARE(MoneyText::readLocalDecimal(text)->count(), count);
}

void TestSettingsStore::emailFaults_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("replyTo");
    QTest::addColumn<int>("faults");
    // Each of port, from and reply-to adds at most one fault, so a row expects between 0 and 3.
    QTest::newRow("all good") << "25"
                              << "me@shop.co.uk"
                              << "back@shop.co.uk" << 0;
    QTest::newRow("port not a number, blank from") << "abc"
                                                   << ""
                                                   << "back@shop.co.uk" << 2;
    QTest::newRow("decimal port") << "25.5"
                                  << "me@shop.co.uk"
                                  << "back@shop.co.uk" << 1;
    QTest::newRow("blank port") << ""
                                << "me@shop.co.uk"
                                << "back@shop.co.uk" << 1;
    // A blank reply-to counts as a fault, just like a from address without an @.
    QTest::newRow("everything wrong") << "x"
                                      << "me at shop"
                                      << "" << 3;
    // The port must be a whole number from 0 to 65535, and 0 is accepted.
    QTest::newRow("port 0 for the default") << "0"
                                            << "me@shop.co.uk"
                                            << "back@shop.co.uk" << 0;
    QTest::newRow("lowest port") << "1"
                                 << "me@shop.co.uk"
                                 << "back@shop.co.uk" << 0;
    QTest::newRow("highest port") << "65535"
                                  << "me@shop.co.uk"
                                  << "back@shop.co.uk" << 0;
    QTest::newRow("port past the highest") << "65536"
                                           << "me@shop.co.uk"
                                           << "back@shop.co.uk" << 1;
    QTest::newRow("port 70000") << "70000"
                                << "me@shop.co.uk"
                                << "back@shop.co.uk" << 1;
    QTest::newRow("negative port") << "-1"
                                   << "me@shop.co.uk"
                                   << "back@shop.co.uk" << 1;
    // A port too large even for 32 bits still counts as a single fault.
    QTest::newRow("port beyond a 32-bit number") << "99999999999"
                                                 << "me@shop.co.uk"
                                                 << "back@shop.co.uk" << 1;
    // Addresses of up to 100 characters are accepted and longer ones refused, with no cutting down
    // to size.
    QTest::newRow("from address filling its field")
        << "25" << addressOfLength(100) << "back@shop.co.uk" << 0;
    QTest::newRow("from address one past its field")
        << "25" << addressOfLength(101) << "back@shop.co.uk" << 1;
    QTest::newRow("reply-to filling its field") << "25"
                                                << "me@shop.co.uk" << addressOfLength(100) << 0;
    QTest::newRow("reply-to one past its field") << "25"
                                                 << "me@shop.co.uk" << addressOfLength(101) << 1;
    // Each too-long address is one fault however long it is, so with the bad port this row expects
    // 3.
    QTest::newRow("both addresses too long, bad port")
        << "70000" << addressOfLength(150) << addressOfLength(101) << 3;
}

void TestSettingsStore::emailFaults()
{
    QFETCH(QString, port);
    QFETCH(QString, from);
    QFETCH(QString, replyTo);
    QFETCH(int, faults);
    const EmailBoxInput in{QStringLiteral("smtp.shop.co.uk"),
                           port,
                           QStringLiteral("me"),
                           QStringLiteral("Me"),
                           from,
                           replyTo};
    // countEmailFaults gives the same count that saveEmail reports in its message.
    QCOMPARE(SettingsStore::countEmailFaults(in), faults);
    const SaveOutcome outcome = store->saveEmail(in, QString());
    QCOMPARE(outcome.saved, faults == 0);
    QCOMPARE(outcome.message,
             faults ? QStringLiteral("Please correct data in %1 field(s)").arg(faults) : QString());
    // On the empty table, a refused email save creates no record.
    QCOMPARE(store->hasRecord(), faults == 0);
    if (faults == 0) {
        // Stored whole, never cut.
        QCOMPARE(stored(QStringLiteral("FromAddress")), QVariant(from));
        QCOMPARE(stored(QStringLiteral("ReplyTo")), QVariant(replyTo));
        // The stored port reads back as the same text typed, for example "0" or "65535".
        QCOMPARE(stored(QStringLiteral("PortNumber")).toString(), port);
    }
}

void TestSettingsStore::emailBoxStoresOnlyThePasswordMarker()
{
    // The spaces around the port are trimmed, so it is stored as the number 587.
    const EmailBoxInput in{QStringLiteral("smtp.shop.co.uk"),
                           QStringLiteral(" 587 "),
                           QStringLiteral("me"),
                           QStringLiteral("Me"),
                           QStringLiteral("me@shop.co.uk"),
                           QStringLiteral("me@shop.co.uk")};
    QVERIFY(store->saveEmail(in, QStringLiteral("(marker)")).saved);
    QCOMPARE(stored(QStringLiteral("Password")), QVariant(QStringLiteral("(marker)")));
    QCOMPARE(stored(QStringLiteral("PortNumber")).toInt(), 587);
    QCOMPARE(store->emailBox().port, QStringLiteral("587"));
    // A blank password is stored as null, and the other email fields are kept.
    QVERIFY(store->savePasswordField(QString()).saved);
    QCOMPARE(stored(QStringLiteral("Password")), QVariant());
    QCOMPARE(stored(QStringLiteral("Host")), QVariant(QStringLiteral("smtp.shop.co.uk")));
}

void TestSettingsStore::contactBoxRefusesABlankAddress()
{
    // Only the phone is given, so the blank e-mail address is the one fault and nothing is saved.
    ContactBoxInput in;
    in.phone = QStringLiteral("01234 567890");
    SaveOutcome outcome = store->saveContact(in);
    QCOMPARE(outcome.message, QStringLiteral("Please correct data in 1 field(s)"));
    QVERIFY(!store->hasRecord());
    in.email = QStringLiteral("office@shop.co.uk");
    QVERIFY(store->saveContact(in).saved);
    QCOMPARE(stored(QStringLiteral("PhoneNumber")), QVariant(QStringLiteral("01234 567890")));
}

void TestSettingsStore::contactBoxRefusesAnAddressLongerThanItsField()
{
    ContactBoxInput in;
    // The contact e-mail field holds 75 characters, fewer than the 100 allowed for the email box
    // addresses, and 76 is refused rather than cut.
    in.email = addressOfLength(76);
    const SaveOutcome outcome = store->saveContact(in);
    QVERIFY(!outcome.saved);
    QCOMPARE(outcome.message, QStringLiteral("Please correct data in 1 field(s)"));
    QVERIFY(!store->hasRecord());
    in.email = addressOfLength(75);
    QVERIFY(store->saveContact(in).saved);
    QCOMPARE(stored(QStringLiteral("Email")), QVariant(in.email));
}

void TestSettingsStore::longAndInternationalTextsAreCutToFieldSize()
{
    // Accented, CJK and Cyrillic text is stored unchanged, while the 60-character company number
    // is cut to its 30-character field.
    const QString international = QStringLiteral("Caf\u00E9 Zo\u00EB \u6771\u4EAC \u0416");
    QVERIFY(store->saveName({international, QString(60, QLatin1Char('9')), {}, {}}).saved);
    QCOMPARE(stored(QStringLiteral("CompanyName")), QVariant(international));
    QCOMPARE(stored(QStringLiteral("CompanyNumber")).toString().size(), 30);
    // The cut counts QString characters, so 500 copies of Å become exactly 50 even though each
    // takes two bytes in UTF-8.
    QVERIFY(store->saveName({QString(500, QChar(0x00C5)), {}, {}, {}}).saved);
    QCOMPARE(stored(QStringLiteral("CompanyName")), QVariant(QString(50, QChar(0x00C5))));
    // Trailing and leading spaces are stored as typed.
    QVERIFY(store->saveName({QStringLiteral("  ACME  "), {}, {}, {}}).saved);
    QCOMPARE(stored(QStringLiteral("CompanyName")), QVariant(QStringLiteral("  ACME  ")));
}

// Runs the tests under a core application without a GUI; the moc include below is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
