/*
 * Runs the whole program start-up in a temporary directory and then drives the real main window by
 * clicking named buttons, the way a user would. A ScriptedPrompt stands in for the user in each
 * modal window and message box: its handler is set before the click that opens the window, and it
 * supplies the answers. init builds a fresh Startup for every test and cleanup tears it down
 * again. So each test starts from a new, empty database and leaves nothing behind for the next.
 */
#include "app/startup.h"
#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customersearchdialog.h"
#include "customers/extraemailsdialog.h"
#include "data/checktables.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "ui/scriptedprompt.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The customer file through the program as started: the main window with the
// customer page installed and the windows created once at start-up. A new
// user enters a customer with defaults and an extra address, leaves the page
// and finds the customer in the appointment window's pick list, then finds it
// again by name.
class TestCustomerFlow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void theWindowsAreCreatedAtStartUp();
    void newUserEntersAndFindsACustomer();

private:
    QPushButton *mainButton(const char *name)
    {
        return startup->mainWindow()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Looks the button up by object name anywhere under the main window, so it also reaches
    // buttons on whichever page is installed.
    void press(const char *name) { QTest::mouseClick(mainButton(name), Qt::LeftButton); }
    static void click(QDialog *d, const char *name)
    {
        QTest::mouseClick(d->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    static void set(QDialog *d, const char *name, const QString &text)
    {
        auto *edit = d->findChild<QLineEdit *>(QLatin1String(name));
        edit->clear();
        edit->insert(text); // as typed or pasted; keyClicks knows only ASCII
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<Startup> startup;
};

// Each test gets its own directory, prompt and start-up, so no customer or message carries over
// from one test to the next.
void TestCustomerFlow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    prompt = std::make_unique<ScriptedPrompt>();
    StartupEnvironment env;
    env.startDirectory = dir->path();
    // Adapts prepareDatabase to the start-up's check hook; any problem it finds is written into
    // the report that start-up reads.
    env.tableCheck = [](const QString &data, TableCheckReport *report) {
        return prepareDatabase(data, &report->problem);
    };
    env.mainWindow = testEnvironment(dir->path());
    startup = std::make_unique<Startup>(env);
    QVERIFY(startup->run());
    // Drops whatever start-up recorded, so later message counts, such as the single confirmation
    // at the end of the flow test, cover only the test's own steps.
    prompt->clear();
}

// Tears down in reverse order of creation, so the windows and the database are gone before the
// temporary directory under them is deleted.
void TestCustomerFlow::cleanup()
{
    startup.reset();
    prompt.reset();
    dir.reset();
}

void TestCustomerFlow::theWindowsAreCreatedAtStartUp()
{
    const QStringList created = startup->createdWindows();
    const QStringList ours{"TFormEmailExtras", "TFormBookingHistory", "TformCustSearch",
                           "TformCustExtras", "TformCustomer"};
    const AppWindows &held = startup->mainWindow()->windows();
    const QHash<QString, QWidget *> windows{{"TFormEmailExtras", held.extraEmails},
                                            {"TFormBookingHistory", held.bookingHistory},
                                            {"TformCustSearch", held.customerSearch},
                                            {"TformCustExtras", held.bookingDefaults},
                                            {"TformCustomer", held.customer}};
    // indexOf gives -1 for a name that is missing, and -1 is not greater than the starting -1. So
    // one comparison catches both a missing window and one created out of order.
    int last = -1;
    for (const QString &name : ours) {
        const int at = int(created.indexOf(name));
        QVERIFY2(at > last, qPrintable(name)); // present, in the listed order
        last = at;
        QWidget *w = windows.value(name);
        QVERIFY(w);
        // Created at start-up but not shown until a button opens it.
        QVERIFY(!w->isVisible());
    }
}

void TestCustomerFlow::newUserEntersAndFindsACustomer()
{
    MainWindow *mainWindow = startup->mainWindow();
    press("btnCustomers");
    QCOMPARE(mainWindow->activePage(), MainPage::Customers);
    QWidget *page = mainWindow->findChild<QWidget *>("CustomerPage");
    QVERIFY(page);
    auto pageButton = [page](const char *name) {
        return page->findChild<QPushButton *>(QLatin1String(name));
    };
    QVERIFY(pageButton("btnCustExtras")->isVisibleTo(page));
    QVERIFY(!pageButton("btnCustExtras")->isEnabled()); // no customer yet

    // Leaving with no customers: the single placeholder entry.
    QTest::mouseClick(mainWindow->findChild<QPushButton *>("btnCustomersExit"), Qt::LeftButton);
    // With no customers the pick list still holds one entry, whose key is "0", and saving events
    // stays switched off.
    QCOMPARE(mainWindow->customerPickList().names, QStringList{"No Customers Defined"});
    QCOMPARE(mainWindow->customerPickList().keys, QStringList{"0"});
    QVERIFY(!mainWindow->saveEventsEnabled());
    press("btnCustomers");

    // Add the customer.
    prompt->handleModal([this](QDialog *d) {
        set(d, "BusinessName", "hill farm caf\u00E9");
        set(d, "Firstname", "Ana");
        set(d, "Surname", "Garc\u00EDa");
        set(d, "Postcode", "ab1 2cd");
        set(d, "Email", "ana@hillfarm.example");
        // Saving a new customer asks for confirmation; Yes is queued before the click so the save
        // goes through.
        prompt->answer(Answer::Yes);
        click(d, "btnSaveNewCustomer");
        return d->result();
    });
    QTest::mouseClick(pageButton("btnCustInsert"), Qt::LeftButton);
    // The page shows the name in capitals, including the accented letter: "café" becomes "CAFÉ".
    QCOMPARE(page->findChild<QLabel *>("dbBusinessName")->text(),
             QStringLiteral("HILL FARM CAF\u00C9"));
    DataModule *data = startup->data();
    const qint64 key = data->customers()->field("BusinessUnique").toLongLong();
    QVERIFY(key > 0);

    // Its booking defaults, created with it.
    prompt->handleModal([](QDialog *d) {
        // QCOMPARE returns from its function on failure, which a handler that must return an int
        // cannot do. The checks therefore sit in an immediately called void lambda, and the
        // handler carries on either way.
        [&] {
            // A new customer's defaults start with a single-space subject and a cost of 0.
            QCOMPARE(d->findChild<QLineEdit *>("Subject")->text(), QStringLiteral(" "));
            QCOMPARE(d->findChild<QLineEdit *>("Cost")->text(), QStringLiteral("0"));
        }();
        set(d, "Subject", "pottery");
        set(d, "Venue", "barn");
        set(d, "Cost", "35");
        click(d, "btnSave");
        return d->result();
    });
    QTest::mouseClick(pageButton("btnCustExtras"), Qt::LeftButton);
    // The customer filter is off again once the window closes. The single record is therefore the
    // only one in the table, not just the only one visible.
    QVERIFY(!data->bookingDefaults()->filtered());
    QCOMPARE(data->bookingDefaults()->recordCount(), 1);
    QCOMPARE(data->bookingDefaults()->field("Subject").toString(), QStringLiteral("POTTERY"));
    // Costs are stored in ten-thousandths, so the 35 that was typed becomes 35 × 10000 = 350000.
    QCOMPARE(data->bookingDefaults()->field("CostPerSession").toLongLong(), 350000);

    // An extra address.
    prompt->handleModal([](QDialog *d) {
        click(d, "btnInsert");
        set(d, "eEmail", "accounts@hillfarm.example");
        click(d, "btnSave");
        click(d, "btnClose");
        return d->result();
    });
    QTest::mouseClick(pageButton("btnCustEmails"), Qt::LeftButton);
    QCOMPARE(data->extraEmails()->recordCount(), 1);
    // The extra address is tied to the new customer through its BusinessUnique key.
    QCOMPARE(data->extraEmails()->field("BusinessUnique").toLongLong(), key);

    // Leaving the page puts the customer into the appointment window's pick list.
    QTest::mouseClick(mainWindow->findChild<QPushButton *>("btnCustomersExit"), Qt::LeftButton);
    QCOMPARE(mainWindow->activePage(), MainPage::MainMenu);
    // Names and keys are parallel lists: the placeholder has been replaced by the one real
    // customer and its key.
    QCOMPARE(mainWindow->customerPickList().names, QStringList{"HILL FARM CAF\u00C9"});
    QCOMPARE(mainWindow->customerPickList().keys, QStringList{QString::number(key)});

    // Found again by name.
    press("btnCustomers");
    prompt->handleModal([](QDialog *d) {
        set(d, "eName", "hill");
        click(d, "btnSearch");
        return d->result();
    });
    QTest::mouseClick(pageButton("btnCustFind"), Qt::LeftButton);
    QCOMPARE(data->customers()->field("BusinessUnique").toLongLong(), key);
    QVERIFY(prompt->messages().size() == 1); // only the save confirmation
}

QTEST_MAIN(TestCustomerFlow)
#include "tst_customerflow.moc"
