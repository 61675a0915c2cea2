/*
 * Exercises the main window through Qt Test, one scenario per private slot. For each slot, init
 * makes a fresh fixture and scripted prompt; the window is then built over the fixture's data
 * module and given an environment. formCreate runs start-up, and the test checks widgets, emitted
 * signals, table open states and the messages or requests the prompt recorded. Tests that need a
 * start-up signal build the window themselves and connect before formCreate, because formCreate
 * emits those values. cleanup destroys the window before the fixture, since the window holds a
 * pointer to the fixture's module.
 */
#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "appfixture.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/printout/eventslisting.h"
#include "appointments/printout/eventslistingpreview.h"
#include "customers/customerpage.h"
#include "data/datalocation.h"
#include "ui/scriptedprompt.h"
#include "ui/sessionprinter.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Lets QTest::addColumn<MainPage> and QFETCH carry the page enum in data rows, as navigation_data
// does.
Q_DECLARE_METATYPE(MainPage)

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagesButtonsAndMenu();
    void noPrinterEndsAfterCreation();
    void labelPrinterFailuresShowBothMessages();
    void creationOpensTablesAndEmptiesStaging();
    void plannerHoursFromSettings_data();
    void plannerHoursFromSettings();
    void importRule_data();
    void importRule();
    void showFillsPickListAndVat();
    void pickListWithCustomers();
    void unreadableCustomersAreToldNotShownEmpty_data();
    void unreadableCustomersAreToldNotShownEmpty();
    void firstPaintRemovesSplash();
    void navigation_data();
    void navigation();
    void appointmentsLocationCancelled();
    void invoicesPageOpensAndClosesItsTable();
    void settingsCaptionAndVat();
    void customerExitKeepsSaveEventsState();
    void exitAsksFirst();
    void frameCloseNoKeepsRunning();
    void helpMenu();
    void printerSetupServesEveryPreview();
    void pagePanelHostsContent();

private:
    // Owns the test database and data module; rebuilt for every slot so rows added by one test
    // never reach another.
    std::unique_ptr<AppFixture> fx;
    // Records every message, URL, modal, and printer request the window makes, and returns the
    // scripted answers, so no real dialog blocks a run.
    std::unique_ptr<ScriptedPrompt> prompt;
    // Set either by create() or directly by tests that must connect signals before formCreate;
    // assigning again destroys the previous window.
    std::unique_ptr<MainWindow> form;

    // Builds the window with the given environment and runs formCreate, returning it so a test can
    // use it straight away.
    MainWindow &create(const MainWindowEnvironment &env);
    // Default environment with a printer; tests pass fx->environment({}) for no printers, or a
    // printer list and a system name.
    MainWindow &create() { return create(fx->environment()); }
    // Returns null when no child has that object name, so callers check the pointer before use, as
    // pagesButtonsAndMenu does.
    QPushButton *button(const QString &name) { return form->findChild<QPushButton *>(name); }
    QAction *action(const QString &name) { return form->findChild<QAction *>(name); }
    // The tables formCreate opens and the confirmed exit closes; invoices is left out because it
    // opens only with the invoices page.
    QList<Table *> eightTables();
    // The location chooser "&APPOINTMENTS EDITOR" shows, held by the main
    // window as at start-up.
    void addLocationChooser();
};

void TestMainWindow::init()
{
    fx = std::make_unique<AppFixture>();
    prompt = std::make_unique<ScriptedPrompt>();
}

void TestMainWindow::cleanup()
{
    // Window first: it keeps a pointer to the fixture's module, so resetting fx before it would
    // leave the window pointing at a destroyed module.
    form.reset();
    fx.reset();
    prompt.reset();
}

MainWindow &TestMainWindow::create(const MainWindowEnvironment &env)
{
    // Not parented to any widget; the unique_ptr alone owns it.
    form = std::make_unique<MainWindow>(&fx->module(), env);
    form->formCreate();
    return *form;
}

void TestMainWindow::addLocationChooser()
{
    // Parented to the window, so it is deleted with it; the appointments entry asks for a location
    // through this chooser.
    form->windows().locationChooser =
        new LocationChooserDialog(fx->module().locations(), form->session(), form.get());
}

QList<Table *> TestMainWindow::eightTables()
{
    DataModule &d = fx->module();
    return {d.events(),          d.settings(),    d.stagedEvents(), d.customers(),
            d.bookingDefaults(), d.extraEmails(), d.locations(),    d.lateCharges()};
}

void TestMainWindow::pagesButtonsAndMenu()
{
    create();
    // The window title is compared exactly.
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillory"));
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    QVERIFY(pages);
    // Captions carry two spaces on each side, and exact text is compared.
    const QStringList captions = {"  Main Menu  ", "  Appointments Editor  ",
                                  "  Customer Details  ", "  Invoices Editor  ",
                                  "  Application Settings  "};
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(pages->tabText(i), captions.at(i));
        // At start-up only the main menu tab is enabled; the other pages open only through their
        // buttons.
        QCOMPARE(pages->isTabEnabled(i), i == 0);
    }
    // Each entry holds the object name, the caption, and the tooltip, in that order.
    const QList<QStringList> buttons = {
        {"btnAppointments", "&APPOINTMENTS EDITOR", "display appointment editor"},
        {"btnCustomers", "&CUSTOMER DETAILS", "display customers editor"},
        {"btnInvoices", "&INVOICES EDITOR", "display invoices editor"},
        {"btnSettings", "&SETTINGS", "display application settings"},
        {"btnAppointmentsExit", "EXIT", "exit from appointment editor"},
        {"btnCustomersExit", "EXIT", "exit from customer editor"},
        {"btnInvoicesExit", "EXIT", "exit from invoices editor"},
        {"btnSettingsExit", "EXIT", "exit from Application Settings"},
    };
    for (const QStringList &b : buttons) {
        QPushButton *found = button(b.at(0));
        QVERIFY2(found, qPrintable(b.at(0)));
        QCOMPARE(found->text(), b.at(1));
        QCOMPARE(found->toolTip(), b.at(2));
        // Only non-emptiness is checked for the accessible name, not its wording.
        QVERIFY(!found->accessibleName().isEmpty());
    }
    QStringList menus;
    for (QAction *a : form->menuBar()->actions())
        menus << a->text();
    // Exactly two top-level menus, in this order.
    QCOMPARE(menus, (QStringList{"&File", "H&elp"}));
    QCOMPARE(action("PrinterSetup1")->text(), QStringLiteral("&Printer Setup"));
    QCOMPARE(action("Exit1")->text(), QStringLiteral("E&xit"));
    QCOMPARE(action("Website1")->text(), QStringLiteral("QUILLORY &Website"));
    QCOMPARE(action("About1")->text(), QStringLiteral("&About QUILLORY"));
    // A message-free creation with a printer installed.
    QVERIFY(prompt->messages().isEmpty());
    QVERIFY(!form->terminationRequested());
    // The start directory is compared in native separators, so a fixture path written with forward
    // slashes still matches on a platform that uses backslashes.
    QCOMPARE(form->session()->startDirectory, QDir::toNativeSeparators(fx->startDirectory()));
}

void TestMainWindow::noPrinterEndsAfterCreation()
{
    // An empty printer list makes start-up report an error and ask to terminate, yet formCreate
    // still finishes its work.
    create(fx->environment({}));
    QCOMPARE(prompt->messages(),
             QStringList{"Unable to continue because there are no printers installed"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
    QVERIFY(form->terminationRequested());
    // Creation still completed: the tables are open.
    QVERIFY(fx->module().settings()->isOpen());
    // With no printers, the label printer is also marked not ready, and label printing stays
    // disabled.
    QVERIFY(!form->session()->labelPrinterReady);
    QVERIFY(!form->labelPrintEnabled());
}

void TestMainWindow::labelPrinterFailuresShowBothMessages()
{
    bool hookState = true;
    // Three printers are installed, so no termination follows, but the label setup fails at two
    // steps; both messages appear, in that order.
    MainWindowEnvironment env = fx->environment({"PDF", "Dymo small", "DYMO LabelWriter 450"});
    form = std::make_unique<MainWindow>(&fx->module(), env);
    // Connected before formCreate because the signal fires during creation; hookState starts true,
    // so a false value proves the signal arrived with false.
    connect(form.get(), &MainWindow::labelPrintAvailable, this, [&](bool on) { hookState = on; });
    form->formCreate();
    QCOMPARE(prompt->messages(), (QStringList{"Unable to locate label file",
                                              "Unable to create Dymo Label ActiveX objects"}));
    QVERIFY(!form->session()->labelPrinterReady);
    QVERIFY(!form->labelPrintEnabled());
    QVERIFY(!hookState);
    QVERIFY(!form->terminationRequested());
}

void TestMainWindow::creationOpensTablesAndEmptiesStaging()
{
    // Two rows in the staging table, which creation empties.
    fx->addRow("tempdb", {{"CUSTOMERname", "A"}});
    fx->addRow("tempdb", {{"CUSTOMERname", "B"}});
    // Two events at locations 1 and 2; one row each lets the subject show which filter is live.
    fx->addRow("plandb", {{"SUBJECT", "here"}, {"LOCATIONKEY", 1}});
    fx->addRow("plandb", {{"SUBJECT", "elsewhere"}, {"LOCATIONKEY", 2}});
    create();
    for (Table *t : eightTables())
        QVERIFY2(t->isOpen(), qPrintable(t->objectName()));
    // The invoices table stays closed at start-up; invoicesPageOpensAndClosesItsTable shows the
    // invoices page opening it.
    QVERIFY(!fx->module().invoices()->isOpen());
    QVERIFY(fx->module().stagedEvents()->isEmpty());
    // The events table is filtered on the current location, "1".
    QVERIFY(fx->module().events()->filtered());
    // Location 1 leaves one row ("here"). Switching to "2" also leaves one row, so only the
    // subject check proves the filter moved to "elsewhere".
    QCOMPARE(fx->module().events()->recordCount(), 1);
    form->session()->setLocationKey(QStringLiteral("2"));
    QCOMPARE(fx->module().events()->recordCount(), 1);
    QCOMPARE(fx->module().events()->field("SUBJECT").toString(), QStringLiteral("elsewhere"));
    QVERIFY(prompt->messages().isEmpty());
}

void TestMainWindow::plannerHoursFromSettings_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    // All four numbers are in half-hour slots, matching unitMinutes of 30.
    QTest::addColumn<QList<int>>("hours"); // display start, end, working start, end
    // 9:00 is slot 18 and 17:00 is slot 34; the display runs one hour either side (16 to 36), and
    // working slots count from the display start (18−16=2, 34−16=18).
    QTest::newRow("nine to five") << true << QTime(9, 0) << QTime(17, 0)
                                  << QList<int>{16, 36, 2, 18};
    // 9:45 and 17:30 give the same numbers as 9:00 and 17:00, so only the hour counts.
    QTest::newRow("minutes are ignored")
        << true << QTime(9, 45) << QTime(17, 30) << QList<int>{16, 36, 2, 18};
    // The display start cannot go below 0; 23:00 is slot 46, plus two slots gives a display end of
    // 48, and working runs 0 to 46.
    QTest::newRow("midnight start")
        << true << QTime(0, 0) << QTime(23, 0) << QList<int>{0, 48, 0, 46};
    // No working hours: the whole day is shown, without a working band, as the
    // planner shows it.
    QTest::newRow("no settings record") << false << QTime() << QTime() << QList<int>{0, 48, 0, 0};
}

void TestMainWindow::plannerHoursFromSettings()
{
    QFETCH(bool, record);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QList<int>, hours);
    if (record)
        fx->addRow("settings", {{"StartTime", start}, {"EndTime", end}});
    // Default-constructed; the lambda overwrites it only if plannerHoursChanged fires during
    // formCreate.
    TimeScale seen;
    form = std::make_unique<MainWindow>(&fx->module(), fx->environment());
    connect(form.get(), &MainWindow::plannerHoursChanged, this,
            [&](const TimeScale &h) { seen = h; });
    form->formCreate();
    const TimeScale h = form->plannerHours();
    QCOMPARE((QList<int>{h.displayStart, h.displayEnd, h.activeStart, h.activeEnd}), hours);
    // The emitted value must equal what the window reports afterwards, so listeners and the getter
    // agree.
    QCOMPARE(seen, h);
    QCOMPARE(h.unitMinutes, 30);
}

void TestMainWindow::importRule_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("enabled");
    // The running platform's own name must leave import enabled; only the second row's system name
    // disables it.
    QTest::newRow("this platform") << QSysInfo::prettyProductName() << true;
    QTest::newRow("vista") << "Windows Vista" << false;
    QTest::newRow("xp") << "Windows XP" << true;
}

void TestMainWindow::importRule()
{
    QFETCH(QString, system);
    QFETCH(bool, enabled);
    // Starts as the opposite of the expected state, so a pass proves importAvailable fired with
    // the right value.
    bool hookState = !enabled;
    form = std::make_unique<MainWindow>(&fx->module(), fx->environment({"PDF"}, system));
    connect(form.get(), &MainWindow::importAvailable, this, [&](bool on) { hookState = on; });
    form->formCreate();
    QCOMPARE(form->importEnabled(), enabled);
    QCOMPARE(hookState, enabled);
}

void TestMainWindow::showFillsPickListAndVat()
{
    // A VAT number made only of spaces.
    fx->addRow("settings", {{"VATregNumber", "   "}});
    CustomerPickList seen;
    form = std::make_unique<MainWindow>(&fx->module(), fx->environment());
    connect(form.get(), &MainWindow::customerPickListChanged, this,
            [&](const CustomerPickList &l) { seen = l; });
    form->formCreate();
    // Set true before show; the final check shows that showing re-reads the setting and a blank
    // number clears it.
    form->session()->setVatRegistered(true);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    // An empty customer table yields one placeholder entry with key "0", selected at index 0, and
    // "SAVE EVENTS" disabled.
    QCOMPARE(seen.names, QStringList{"No Customers Defined"});
    QCOMPARE(seen.keys, QStringList{"0"});
    QCOMPARE(seen.selected, 0);
    QVERIFY(!seen.saveEventsEnabled);
    QVERIFY(!form->saveEventsEnabled());
    // A blank VAT number after trimming is not a registration.
    QVERIFY(!form->session()->vatRegistered());
}

void TestMainWindow::pickListWithCustomers()
{
    // Keys are given in insertion order: ZEBRA LTD 1, acme 2, MIDDLE CO 3.
    fx->addRow("customer", {{"BusinessName", "ZEBRA LTD"}});
    fx->addRow("customer", {{"BusinessName", "acme"}});
    fx->addRow("customer", {{"BusinessName", "MIDDLE CO"}});
    // Padded with spaces; after trimming it is not blank, so registration holds.
    fx->addRow("settings", {{"VATregNumber", " GB123 "}});
    create();
    // Moves to the last record in business-name order (ZEBRA LTD), so the later field check proves
    // building the list did not move the cursor.
    fx->module().customers()->last();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const CustomerPickList &list = form->customerPickList();
    // Business-name order, letter case ignored; keys at the same positions.
    QCOMPARE(list.names, (QStringList{"acme", "MIDDLE CO", "ZEBRA LTD"}));
    QCOMPARE(list.keys, (QStringList{"2", "3", "1"}));
    QCOMPARE(list.selected, 0);
    QVERIFY(list.saveEventsEnabled);
    QVERIFY(form->session()->vatRegistered());
    // The customer table's current record stayed where it was.
    QCOMPARE(fx->module().customers()->field("BusinessName").toString(),
             QStringLiteral("ZEBRA LTD"));

    // The list follows the table's current order: by key once the index is dropped.
    QVERIFY(fx->module().customers()->setIndexName(QString()));
    // Rebuilds the list from the table as it is now ordered, without showing the window again.
    form->RefreshCustomerPickList(false);
    QCOMPARE(form->customerPickList().names, (QStringList{"ZEBRA LTD", "acme", "MIDDLE CO"}));
    QCOMPARE(form->customerPickList().keys, (QStringList{"1", "2", "3"}));
}

void TestMainWindow::unreadableCustomersAreToldNotShownEmpty_data()
{
    // The page of the customer table destroyed, and how many names the pick
    // list still reads (through the business-name index alone).
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("listed");
    // Destroys the first leaf of the business-name index; the pick list reads through that index,
    // so no names come back.
    QTest::newRow("index page") << "SELECT pageno FROM dbstat WHERE name = "
                                   "'customer_idxBusinessName' AND pagetype = 'leaf' "
                                   "ORDER BY path LIMIT 1"
                                << 0;
    // Destroys a table leaf instead; the index is intact, so all 400 names still list.
    QTest::newRow("leaf page") << "SELECT pageno FROM dbstat WHERE name = 'customer' AND "
                                  "pagetype = 'leaf' ORDER BY path LIMIT 1"
                               << 400;
}

// A damaged page of a big customer table: the store's message is shown once,
// the pick list never claims "No Customers Defined", the customer page's blank
// record comes with the message, and the next start checks every page.
void TestMainWindow::unreadableCustomersAreToldNotShownEmpty()
{
    QFETCH(QString, page);
    QFETCH(int, listed);
    TestDatabase &db = fx->db;
    // Names in key order, long enough to fill several pages.
    QVERIFY2(
        db.exec(QStringLiteral("INSERT INTO customer (BusinessName, Address1) WITH RECURSIVE "
                               "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                               "SELECT printf('C%04d %s', i, substr(hex(zeroblob(20)), 1, 30)), "
                               "'STREET ' || i FROM n")),
        qPrintable(db.lastError()));
    // Moves write-ahead log content into the main file, so the page overwritten on disk is the one
    // later read; without it rows could still live only in the log.
    QVERIFY(db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    // The dbstat table is optional in the store; without it, page numbers cannot be found.
    if (!db.scalar(QStringLiteral("SELECT count(*) FROM dbstat")).isValid())
        QSKIP("the store offers no page statistics");
    const qint64 pageNo = db.scalar(page).toLongLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // Page 1 holds the database header and is excluded; the test needs a real page number and size
    // to damage.
    QVERIFY(pageNo > 1 && pageSize > 0);
    {
        QFile file(db.filePath());
        // Pages are numbered from 1, so page 5 with a 4096-byte page starts at offset 16384.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek((pageNo - 1) * pageSize));
        // The whole page is overwritten; the scope closes the file before the window opens the
        // database.
        QCOMPARE(file.write(QByteArray(int(pageSize), '\xA5')), pageSize);
    }

    create();
    // A real customer page, so entering it reads the damaged table.
    form->setPagePanel(MainPage::Customers, new CustomerPage(&fx->module()));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(button(QStringLiteral("btnCustomers")), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::Customers);

    // QTRY lets queued work run until the single message has arrived.
    QTRY_COMPARE(prompt->messages().size(), 1);
    const ScriptedPrompt::Call shown = prompt->messageCalls().first();
    QCOMPARE(shown.request.kind, MessageKind::Error);
    QVERIFY2(shown.request.text.startsWith(
                 QStringLiteral("Cannot read table customer.DB: database disk image is malformed")),
             qPrintable(shown.request.text));
    const CustomerPickList &list = form->customerPickList();
    QVERIFY(!list.names.contains(QStringLiteral("No Customers Defined")));
    QCOMPARE(list.names.size(), listed);
    QCOMPARE(list.saveEventsEnabled, listed > 0);
    // A marker file beside the database records that the damage was seen.
    QVERIFY(QFile::exists(damageSeenFile(db.filePath())));
    // Reading again does not repeat the message.
    form->btnCustomersExitClick();
    QTest::mouseClick(button(QStringLiteral("btnCustomers")), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(prompt->messages().size(), 1);
}

void TestMainWindow::firstPaintRemovesSplash()
{
    create();
    // Unparented; the null check on watch shows that removing the splash deletes it.
    auto *splash = new QWidget;
    QPointer<QWidget> watch(splash);
    int progress = 0;
    // The callback receives progress; the first paint reports 100.
    form->setSplash(splash, [&](int p) { progress = p; });
    splash->show();
    QSignalSpy painted(form.get(), &MainWindow::firstPainted);
    form->show();
    // QTRY waits for the first paint, which arrives through the event loop after show.
    QTRY_COMPARE(painted.count(), 1);
    QVERIFY(form->splashRemoved());
    QCOMPARE(progress, 100);
    QTRY_VERIFY(watch.isNull());
    // Later paints do nothing more.
    form->repaint();
    QCOMPARE(painted.count(), 1);
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<MainPage>("page");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("exit");
    // Object name of the page's panel widget, which is shown only while that page is active.
    QTest::addColumn<QString>("panel");
    QTest::newRow("appointments") << MainPage::Appointments << "btnAppointments"
                                  << "btnAppointmentsExit"
                                  << "pnlAppointments";
    QTest::newRow("customers") << MainPage::Customers << "btnCustomers"
                               << "btnCustomersExit"
                               << "pnlCustomers";
    QTest::newRow("invoices") << MainPage::Invoices << "btnInvoices"
                              << "btnInvoicesExit"
                              << "pnlInvoices";
    QTest::newRow("settings") << MainPage::Settings << "btnSettings"
                              << "btnSettingsExit"
                              << "pnlSettings";
}

void TestMainWindow::navigation()
{
    QFETCH(MainPage, page);
    QFETCH(QString, enter);
    QFETCH(QString, exit);
    QFETCH(QString, panel);
    create();
    // The appointments entry asks for a location; the handler accepts it, so every row reaches its
    // page.
    addLocationChooser();
    prompt->handleModal([](QDialog *) { return int(QDialog::Accepted); });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *nav = form->findChild<QWidget *>(QStringLiteral("pnlNavigation"));
    auto *pagePanel = form->findChild<QWidget *>(panel);
    QVERIFY(nav && pagePanel);

    QTest::mouseClick(button(enter), Qt::LeftButton);
    QCOMPARE(form->activePage(), page);
    // Only the active page's tab is enabled, so the user can leave only through that page's EXIT
    // button.
    for (MainPage p : {MainPage::MainMenu, MainPage::Appointments, MainPage::Customers,
                       MainPage::Invoices, MainPage::Settings})
        QCOMPARE(form->isTabEnabled(p), p == page);
    QVERIFY(pagePanel->isVisible());
    // The navigation panel and a page panel are never visible together.
    QVERIFY(!nav->isVisible());

    QTest::mouseClick(button(exit), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    for (MainPage p : {MainPage::MainMenu, MainPage::Appointments, MainPage::Customers,
                       MainPage::Invoices, MainPage::Settings})
        QCOMPARE(form->isTabEnabled(p), p == MainPage::MainMenu);
    QVERIFY(!pagePanel->isVisible());
    QVERIFY(nav->isVisible());
    QVERIFY(prompt->messages().isEmpty());
}

void TestMainWindow::appointmentsLocationCancelled()
{
    create();
    // Records whether the events table was filtered at the moment the chooser ran.
    QList<bool> filterWhenAsked;
    bool answer = false;
    int entered = 0;
    addLocationChooser();
    auto chooser = [&](QDialog *) {
        filterWhenAsked << fx->module().events()->filtered();
        // answer decides the dialog result, so one lambda serves both the cancel and the accept
        // pass.
        return int(answer ? QDialog::Accepted : QDialog::Rejected);
    };
    connect(form.get(), &MainWindow::pageEntered, this, [&](MainPage page) {
        if (page == MainPage::Appointments)
            ++entered;
    });
    // The first pass cancels the chooser.
    prompt->handleModal(chooser);
    form->btnAppointmentsClick();
    // Cancelling leaves the main menu active, applies no filter, and emits no pageEntered.
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    QVERIFY(!fx->module().events()->filtered());
    QCOMPARE(entered, 0);

    answer = true;
    // Armed again for the second click, now accepting.
    prompt->handleModal(chooser);
    form->btnAppointmentsClick();
    // Both times the table was unfiltered when the chooser ran, so the location filter is applied
    // only after acceptance.
    QCOMPARE(filterWhenAsked, (QList<bool>{false, false}));
    QCOMPARE(form->activePage(), MainPage::Appointments);
    QVERIFY(fx->module().events()->filtered());
    QCOMPARE(entered, 1);

    form->btnAppointmentsExitClick();
    // Leaving the page drops the location filter again.
    QVERIFY(!fx->module().events()->filtered());
}

void TestMainWindow::invoicesPageOpensAndClosesItsTable()
{
    create();
    bool prepared = false;
    // Set only if invoicesPageOpening is emitted during the click.
    connect(form.get(), &MainWindow::invoicesPageOpening, this, [&] { prepared = true; });
    form->btnInvoicesClick();
    QVERIFY(prepared);
    // The session flag and the three invoice tables follow the page: open on entry, closed on
    // exit.
    QVERIFY(form->session()->invoicesPageOpen);
    QVERIFY(fx->module().invoices()->isOpen());
    QVERIFY(fx->module().invoiceList()->open());
    QVERIFY(fx->module().uninvoicedEvents()->open());

    form->btnInvoicesExitClick();
    QVERIFY(!form->session()->invoicesPageOpen);
    QVERIFY(!fx->module().invoices()->isOpen());
    QVERIFY(!fx->module().invoiceList()->isOpen());
    QVERIFY(!fx->module().uninvoicedEvents()->isOpen());
}

void TestMainWindow::settingsCaptionAndVat()
{
    // PerHourYN false makes the caption "Cost Per Session:".
    fx->addRow("settings", {{"PerHourYN", false}});
    create();
    QString caption;
    connect(form.get(), &MainWindow::costCaptionChanged, this,
            [&](const QString &c) { caption = c; });
    form->btnSettingsClick();
    QCOMPARE(caption, QStringLiteral("Cost Per Session:"));

    // The settings page stores a VAT number; leaving the page takes it up.
    Table &settings = *fx->module().settings();
    // Edits the settings record directly, as the settings page would.
    QVERIFY(settings.edit());
    settings.setField("VATregNumber", "GB999");
    settings.setField("PerHourYN", true);
    QVERIFY(settings.post());
    // Posting alone does not change the session; the value is taken up only when the page is left.
    QVERIFY(!form->session()->vatRegistered());
    form->btnSettingsExitClick();
    QVERIFY(form->session()->vatRegistered());
    form->btnSettingsClick();
    // The caption is re-read on each entry, so the posted PerHourYN change appears now.
    QCOMPARE(caption, QStringLiteral("Cost Per Hour:"));
}

void TestMainWindow::customerExitKeepsSaveEventsState()
{
    create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!form->saveEventsEnabled()); // no customers yet

    int entered = 0;
    connect(form.get(), &MainWindow::pageEntered, this, [&](MainPage page) {
        if (page == MainPage::Customers)
            ++entered;
    });
    form->btnCustomersClick();
    // The signal fires once per entry.
    QCOMPARE(entered, 1);
    // A customer is added on the page; leaving refreshes the list but does
    // not enable "SAVE EVENTS" (only the start-up form does).
    Table &customers = *fx->module().customers();
    QVERIFY(customers.insert());
    customers.setField("BusinessName", "NEW CUSTOMER");
    QVERIFY(customers.post());
    // Moves away from the first record so the re-entry check below shows a real reset.
    customers.last();
    form->btnCustomersExitClick();
    QCOMPARE(form->customerPickList().names, QStringList{"NEW CUSTOMER"});
    // Leaving refreshes the names but keeps "SAVE EVENTS" as it was.
    QVERIFY(!form->saveEventsEnabled());

    // Entering the page again makes the first record current.
    form->btnCustomersClick();
    // recNo counts from 0, so 0 is the first record.
    QCOMPARE(customers.recNo(), 0);
}

void TestMainWindow::exitAsksFirst()
{
    create();
    form->show();
    QSignalSpy ending(form.get(), &MainWindow::applicationEnding);
    // Answers the confirmation the Exit action raises.
    prompt->answer(Answer::No);
    action("Exit1")->trigger();
    QCOMPARE(prompt->messages(), QStringList{"Close Quillory?"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Confirmation);
    // A Yes/No confirmation, checked on the first recorded call.
    QCOMPARE(prompt->messageCalls().first().request.buttons, MessageButtons::YesNo);
    QCOMPARE(ending.count(), 0);
    for (Table *t : eightTables())
        QVERIFY(t->isOpen());

    // Opened here to show that the confirmed exit leaves it open.
    fx->module().invoices()->open();
    prompt->answer(Answer::Yes);
    action("Exit1")->trigger();
    QCOMPARE(ending.count(), 1);
    for (Table *t : eightTables())
        QVERIFY2(!t->isOpen(), qPrintable(t->objectName()));
    // Invoices and location are not among the tables closed here.
    QVERIFY(fx->module().invoices()->isOpen());
    // A confirmed exit also hides the window.
    QVERIFY(!form->isVisible());
}

void TestMainWindow::frameCloseNoKeepsRunning()
{
    create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QSignalSpy ending(form.get(), &MainWindow::applicationEnding);
    prompt->answer(Answer::No);
    // close() returns false when the close is refused; the window stays visible and the tables
    // stay open.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    for (Table *t : eightTables())
        QVERIFY(t->isOpen());
    QCOMPARE(ending.count(), 0);

    prompt->answer(Answer::Yes);
    QVERIFY(form->close());
    QCOMPARE(ending.count(), 1);
    // Each close attempt asks once, so two attempts record two identical questions.
    QCOMPARE(prompt->messages(), (QStringList{"Close Quillory?", "Close Quillory?"}));
    for (Table *t : eightTables())
        QVERIFY(!t->isOpen());
}

void TestMainWindow::helpMenu()
{
    create();
    // Parented to the window and registered, so About1 opens it as a modal through the prompt.
    auto *about = new AboutDialog(fx->startDirectory(), QStringLiteral("Debian"), form.get());
    form->windows().about = about;
    // Drops calls recorded during creation, so the four actions below are at indexes 0 to 3.
    prompt->clear();
    action("Website1")->trigger();
    action("Publisher1")->trigger();
    action("About1")->trigger();
    action("PrinterSetup1")->trigger();
    // Two URL requests, one modal, and one printer request, in trigger order.
    QCOMPARE(prompt->calls.size(), 4);
    QCOMPARE(prompt->calls.at(0).what, QStringLiteral("url"));
    QCOMPARE(prompt->calls.at(0).url, QUrl(MainWindow::websiteAddress()));
    QCOMPARE(prompt->calls.at(1).url, QUrl(MainWindow::publisherAddress()));
    // The two addresses must differ, so each action is shown to open its own page.
    QVERIFY(prompt->calls.at(0).url != prompt->calls.at(1).url);
    QCOMPARE(prompt->calls.at(2).what, QStringLiteral("modal"));
    // The modal is identified by the dialog's object name.
    QCOMPARE(prompt->calls.at(2).window, about->objectName());
    QCOMPARE(prompt->calls.at(3).what, QStringLiteral("printer"));
}

void TestMainWindow::pagePanelHostsContent()
{
    create();
    // Unparented; setPagePanel reparents it into pnlCustomers.
    auto *first = new QLabel(QStringLiteral("customers"));
    QPointer<QLabel> watch(first);
    form->setPagePanel(MainPage::Customers, first);
    QCOMPARE(form->pagePanel(MainPage::Customers), first);
    QCOMPARE(first->parentWidget(), form->findChild<QWidget *>(QStringLiteral("pnlCustomers")));
    form->show();
    form->btnCustomersClick();
    QVERIFY(first->isVisible());

    auto *second = new QLabel(QStringLiteral("again"));
    // Replacing the panel deletes the previous content, possibly later, hence QTRY on watch.
    form->setPagePanel(MainPage::Customers, second);
    QTRY_VERIFY(watch.isNull());
    QVERIFY(second->isVisible());
    form->btnCustomersExitClick();
    QVERIFY(!second->isVisible());
}

void TestMainWindow::printerSetupServesEveryPreview()
{
    create();
    // One printer shared by the session; copy count and colour are reset because it outlives each
    // test.
    QPrinter &session = SessionPrinter::printer();
    session.setCopyCount(1);
    session.setColorMode(QPrinter::Color);
    // Built before any choice, to prove a preview uses the shared printer rather than settings
    // copied when it was made.
    EventsListingPreview listing; // made at start-up, before any choice

    // Cancelled: nothing changes.
    action("PrinterSetup1")->trigger();
    QCOMPARE(prompt->calls.last().what, QStringLiteral("printer"));
    QCOMPARE(session.copyCount(), 1);

    // The scripted choice changes the shared printer in place.
    prompt->choosePrinter([](QPrinter &printer) {
        printer.setCopyCount(3);
        printer.setColorMode(QPrinter::GrayScale);
    });
    action("PrinterSetup1")->trigger();

    // Every preview prints to the chosen printer, also after a report has
    // set the page up.
    ReportPreviewDialog later;
    // Setting a report sets the page up; the checks show the printer is still the shared one.
    listing.setReport(prepareReport(
        EventsListing::build(QDate(2024, 3, 10), QDate(2024, 3, 16), {}, QDate(2024, 3, 9))));
    for (QPrintPreviewDialog *preview : {static_cast<QPrintPreviewDialog *>(&listing),
                                         static_cast<QPrintPreviewDialog *>(&later)}) {
        // Same object, not an equal copy.
        QCOMPARE(preview->printer(), &session);
        QCOMPARE(preview->printer()->copyCount(), 3);
        QCOMPARE(preview->printer()->colorMode(), QPrinter::GrayScale);
    }
}

// Creates the application and runs each private slot between init and cleanup; the moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
