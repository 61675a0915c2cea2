/*
 * Tests TMainForm's start-up, page navigation and exit against a temporary database from
 * AppFixture, with a ScriptedPrompt installed so every message, URL, modal window and printer
 * dialog is recorded. Most tests build the form through create(), which constructs it on the
 * fixture's module and runs formCreate(). Tests that need a hook construct the form themselves and
 * set the hook before formCreate(). The hooks and flags let each test observe the form's choices
 * without driving real page contents.
 */
#include "appfixture.h"
#include "scriptedprompt.h"
#include "taboutbox.h"
#include "tmainform.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// Lets MainPage values sit in QTest data columns, as navigation_data needs.
Q_DECLARE_METATYPE(MainPage)

class TestMainForm : public QObject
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
    void pagePanelHostsContent();

private:
    std::unique_ptr<AppFixture> fx;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<TMainForm> form;

    // Replaces any earlier form and runs formCreate() at once, so a test needing hooks during
    // creation builds the form itself.
    TMainForm &create(const MainFormEnvironment &env);
    TMainForm &create() { return create(fx->environment()); }
    QPushButton *button(const QString &name) { return form->findChild<QPushButton *>(name); }
    QAction *action(const QString &name) { return form->findChild<QAction *>(name); }
    // The eight tables that creation is expected to open and a confirmed exit to close;
    // TableInvoices is not among them.
    QList<Table *> eightTables();
};

void TestMainForm::init()
{
    fx = std::make_unique<AppFixture>();
    prompt = std::make_unique<ScriptedPrompt>();
}

void TestMainForm::cleanup()
{
    // The form goes first because it works on the fixture's module. The prompt goes last, so
    // nothing shown during teardown reaches the real dialogs.
    form.reset();
    fx.reset();
    prompt.reset();
}

TMainForm &TestMainForm::create(const MainFormEnvironment &env)
{
    // fx->module() creates the fixture's DataModule on first use.
    form = std::make_unique<TMainForm>(&fx->module(), env);
    form->formCreate();
    return *form;
}

QList<Table *> TestMainForm::eightTables()
{
    TCMData &d = fx->module();
    return {d.PlannerTable,    d.TableSettings,    d.TableTemp,     d.TableCustomer,
            d.TableCustExtras, d.TableEmailExtras, d.TableResource, d.TableInvoiceCharges};
}

void TestMainForm::pagesButtonsAndMenu()
{
    create();
    QCOMPARE(form->windowTitle(), QStringLiteral("Quillory"));
    auto *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    QVERIFY(pages);
    // Each caption has two spaces on each side, and only the main menu tab is enabled after
    // creation.
    const QStringList captions = {"  Main Menu  ", "  Appointments Editor  ",
                                  "  Customer Details  ", "  Invoices Editor  ",
                                  "  Application Settings  "};
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(pages->tabText(i), captions.at(i));
        QCOMPARE(pages->isTabEnabled(i), i == 0);
    }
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
        // Every navigation button also carries a non-empty accessible name.
        QVERIFY(!found->accessibleName().isEmpty());
    }
    QStringList menus;
    for (QAction *a : form->menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"&File", "H&elp"}));
    QCOMPARE(action("PrinterSetup1")->text(), QStringLiteral("&Printer Setup"));
    QCOMPARE(action("Exit1")->text(), QStringLiteral("E&xit"));
    QCOMPARE(action("Website1")->text(), QStringLiteral("QUILLORY &Website"));
    QCOMPARE(action("About1")->text(), QStringLiteral("&About QUILLORY"));
    // A message-free creation with a printer installed.
    QVERIFY(prompt->messages().isEmpty());
    QVERIFY(!form->terminationRequested());
    QCOMPARE(form->flags()->defaultdirectory, QDir::toNativeSeparators(fx->startDirectory()));
}

void TestMainForm::noPrinterEndsAfterCreation()
{
    // An empty printer list: creation must finish, then report the error and request termination.
    create(fx->environment({}));
    QCOMPARE(prompt->messages(),
             QStringList{"Unable to continue because there are no printers installed"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Error);
    QVERIFY(form->terminationRequested());
    // Creation still completed: the tables are open.
    QVERIFY(fx->module().TableSettings->isOpen());
    QVERIFY(!form->flags()->dymo);
    QVERIFY(!form->labelPrintEnabled());
}

void TestMainForm::labelPrinterFailuresShowBothMessages()
{
    // Starts true, so the final check proves the hook was called with false.
    bool hookState = true;
    // These printer names make the form attempt label printing. Both failures must be reported in
    // order, with label printing switched off and the program left running.
    MainFormEnvironment env = fx->environment({"PDF", "Dymo small", "DYMO LabelWriter 450"});
    form = std::make_unique<TMainForm>(&fx->module(), env);
    form->hooks().labelPrintEnabled = [&](bool on) {
        hookState = on;
    };
    form->formCreate();
    QCOMPARE(prompt->messages(), (QStringList{"Unable to locate label file",
                                              "Unable to create Dymo Label ActiveX objects"}));
    // Label printing ends disabled in the flags, in the form's state and in the hook alike.
    QVERIFY(!form->flags()->dymo);
    QVERIFY(!form->labelPrintEnabled());
    QVERIFY(!hookState);
    QVERIFY(!form->terminationRequested());
}

void TestMainForm::creationOpensTablesAndEmptiesStaging()
{
    // Two staging rows that creation must delete, and one event at each of locations 1 and 2 for
    // the location filter.
    fx->addRow("tempdb", {{"CUSTOMERname", "A"}});
    fx->addRow("tempdb", {{"CUSTOMERname", "B"}});
    fx->addRow("plandb", {{"SUBJECT", "here"}, {"LOCATIONKEY", 1}});
    fx->addRow("plandb", {{"SUBJECT", "elsewhere"}, {"LOCATIONKEY", 2}});
    create();
    for (Table *t : eightTables())
        QVERIFY2(t->isOpen(), qPrintable(t->objectName()));
    QVERIFY(!fx->module().TableInvoices->isOpen());
    // The staging rows written by the other module are gone after creation.
    QVERIFY(fx->module().TableTemp->isEmpty());
    // The events table is filtered on the current location, "1".
    QVERIFY(fx->module().PlannerTable->filtered());
    QCOMPARE(fx->module().PlannerTable->recordCount(), 1);
    // Changing the location re-filters the open events table: there is still one row, but now it
    // is the other event.
    form->flags()->setElocation(QStringLiteral("2"));
    QCOMPARE(fx->module().PlannerTable->recordCount(), 1);
    QCOMPARE(fx->module().PlannerTable->field("SUBJECT").toString(), QStringLiteral("elsewhere"));
    QVERIFY(prompt->messages().isEmpty());
}

void TestMainForm::plannerHoursFromSettings_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QList<int>>("hours"); // display start, end, working start, end
    // The rows fit half-hour units with one hour of margin. 09:00 to 17:00 is slots 18 to 34, so
    // the display runs from 16 to 36, and the working hours sit at 18-16=2 and 34-16=18 from the
    // display start; a midnight start clamps the display start at 0.
    QTest::newRow("nine to five") << true << QTime(9, 0) << QTime(17, 0)
                                  << QList<int>{16, 36, 2, 18};
    QTest::newRow("minutes are ignored")
        << true << QTime(9, 45) << QTime(17, 30) << QList<int>{16, 36, 2, 18};
    QTest::newRow("midnight start")
        << true << QTime(0, 0) << QTime(23, 0) << QList<int>{0, 48, 0, 46};
    // With no settings row, the numbers are the same as a start and end of 00:00 would give.
    QTest::newRow("no settings record") << false << QTime() << QTime() << QList<int>{0, 2, 0, 0};
}

void TestMainForm::plannerHoursFromSettings()
{
    QFETCH(bool, record);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QList<int>, hours);
    if (record)
        fx->addRow("settings", {{"StartTime", start}, {"EndTime", end}});
    PlannerHours seen;
    form = std::make_unique<TMainForm>(&fx->module(), fx->environment());
    // Set before formCreate(), since the hours are pushed during creation.
    form->hooks().plannerHoursSet = [&](const PlannerHours &h) {
        seen = h;
    };
    form->formCreate();
    const PlannerHours h = form->plannerHours();
    QCOMPARE((QList<int>{h.displayStart, h.displayEnd, h.workingStart, h.workingEnd}), hours);
    QCOMPARE(seen.displayEnd, h.displayEnd);
    // Each unit is thirty minutes, which is why every hour counts as two.
    QCOMPARE(h.unitMinutes, 30);
}

void TestMainForm::importRule_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("enabled");
    // The running system's own name must enable import; of the two named systems, only the second
    // row's disables it.
    QTest::newRow("this platform") << QSysInfo::prettyProductName() << true;
    QTest::newRow("vista") << "Windows Vista" << false;
    QTest::newRow("xp") << "Windows XP" << true;
}

void TestMainForm::importRule()
{
    QFETCH(QString, system);
    QFETCH(bool, enabled);
    // Starts opposite to the expectation, so the comparison proves the hook ran.
    bool hookState = !enabled;
    form = std::make_unique<TMainForm>(&fx->module(), fx->environment({"PDF"}, system));
    form->hooks().importEnabled = [&](bool on) {
        hookState = on;
    };
    form->formCreate();
    QCOMPARE(form->importEnabled(), enabled);
    QCOMPARE(hookState, enabled);
}

void TestMainForm::showFillsPickListAndVat()
{
    // A VAT number made only of spaces, which must leave cbVAT false after show, even though the
    // test sets it true.
    fx->addRow("settings", {{"VATregNumber", "   "}});
    CustomerPickList seen;
    form = std::make_unique<TMainForm>(&fx->module(), fx->environment());
    form->hooks().customerPickListChanged = [&](const CustomerPickList &l) {
        seen = l;
    };
    form->formCreate();
    // Set after creation, so only the work done when the form is shown can clear it.
    form->flags()->cbVAT = true;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    // With no customers, the list holds a single placeholder entry with key "0", and saving events
    // stays disabled.
    QCOMPARE(seen.names, QStringList{"No Customers Defined"});
    QCOMPARE(seen.keys, QStringList{"0"});
    QCOMPARE(seen.selected, 0);
    QVERIFY(!seen.saveEventsEnabled);
    QVERIFY(!form->saveEventsEnabled());
    // A blank VAT number after trimming is not a registration.
    QVERIFY(!form->flags()->cbVAT);
}

void TestMainForm::pickListWithCustomers()
{
    fx->addRow("customer", {{"BusinessName", "ZEBRA LTD"}});
    fx->addRow("customer", {{"BusinessName", "acme"}});
    fx->addRow("customer", {{"BusinessName", "MIDDLE CO"}});
    fx->addRow("settings", {{"VATregNumber", " GB123 "}});
    create();
    // Moves the customer table to its last record, so the test can check that building the list
    // does not move it.
    fx->module().TableCustomer->last();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const CustomerPickList &list = form->customerPickList();
    // Business-name order, letter case ignored; keys at the same positions.
    QCOMPARE(list.names, (QStringList{"acme", "MIDDLE CO", "ZEBRA LTD"}));
    // Keys follow insertion order (1, 2, 3), so the sorted names carry keys 2, 3 and 1.
    QCOMPARE(list.keys, (QStringList{"2", "3", "1"}));
    // The first entry is selected and, with customers present, saving events is enabled.
    QCOMPARE(list.selected, 0);
    QVERIFY(list.saveEventsEnabled);
    QVERIFY(form->flags()->cbVAT);
    // The customer table's current record stayed where it was.
    QCOMPARE(fx->module().TableCustomer->field("BusinessName").toString(),
             QStringLiteral("ZEBRA LTD"));

    // The list follows the table's current order: by key once the index is dropped.
    QVERIFY(fx->module().TableCustomer->setIndexName(QString()));
    form->RefreshCustomerPickList(false);
    QCOMPARE(form->customerPickList().names, (QStringList{"ZEBRA LTD", "acme", "MIDDLE CO"}));
    QCOMPARE(form->customerPickList().keys, (QStringList{"1", "2", "3"}));
}

void TestMainForm::firstPaintRemovesSplash()
{
    create();
    auto *splash = new QWidget;
    QPointer<QWidget> watch(splash);
    int progress = 0;
    // The callback records progress; the form must report 100 on its first paint and then delete
    // the splash, possibly later, hence the QTRY_VERIFY below.
    form->setSplash(splash, [&](int p) { progress = p; });
    splash->show();
    QSignalSpy painted(form.get(), &TMainForm::firstPainted);
    form->show();
    // The first paint arrives through the event loop, so the count is polled.
    QTRY_COMPARE(painted.count(), 1);
    // repaintyn is set once the first paint has happened.
    QVERIFY(form->flags()->repaintyn);
    QCOMPARE(progress, 100);
    QTRY_VERIFY(watch.isNull());
    // Later paints do nothing more.
    form->repaint();
    QCOMPARE(painted.count(), 1);
}

void TestMainForm::navigation_data()
{
    QTest::addColumn<MainPage>("page");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("exit");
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

void TestMainForm::navigation()
{
    QFETCH(MainPage, page);
    QFETCH(QString, enter);
    QFETCH(QString, exit);
    QFETCH(QString, panel);
    create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *nav = form->findChild<QWidget *>(QStringLiteral("pnlNavigation"));
    auto *pagePanel = form->findChild<QWidget *>(panel);
    QVERIFY(nav && pagePanel);

    QTest::mouseClick(button(enter), Qt::LeftButton);
    QCOMPARE(form->activePage(), page);
    // Only the entered page's tab is enabled, and the page's panel replaces the navigation panel.
    for (MainPage p : {MainPage::MainMenu, MainPage::Appointments, MainPage::Customers,
                       MainPage::Invoices, MainPage::Settings})
        QCOMPARE(form->isTabEnabled(p), p == page);
    QVERIFY(pagePanel->isVisible());
    QVERIFY(!nav->isVisible());

    // The exit button returns to the main menu, re-enables only its tab and shows the navigation
    // panel again.
    QTest::mouseClick(button(exit), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    for (MainPage p : {MainPage::MainMenu, MainPage::Appointments, MainPage::Customers,
                       MainPage::Invoices, MainPage::Settings})
        QCOMPARE(form->isTabEnabled(p), p == MainPage::MainMenu);
    QVERIFY(!pagePanel->isVisible());
    QVERIFY(nav->isVisible());
    // Entering and leaving any page raises no message.
    QVERIFY(prompt->messages().isEmpty());
}

void TestMainForm::appointmentsLocationCancelled()
{
    create();
    QList<bool> filterWhenAsked;
    bool answer = false;
    int entered = 0;
    // Records whether the events table was already filtered when the location was asked for. False
    // on both calls shows the filter is applied only after a yes.
    form->hooks().chooseLocation = [&] {
        filterWhenAsked << fx->module().PlannerTable->filtered();
        return answer;
    };
    form->hooks().appointmentsEntered = [&] {
        ++entered;
    };
    // A declined location keeps the main menu, leaves the table unfiltered and never calls
    // appointmentsEntered.
    form->btnAppointmentsClick();
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    QVERIFY(!fx->module().PlannerTable->filtered());
    QCOMPARE(entered, 0);

    answer = true;
    form->btnAppointmentsClick();
    QCOMPARE(filterWhenAsked, (QList<bool>{false, false}));
    QCOMPARE(form->activePage(), MainPage::Appointments);
    QVERIFY(fx->module().PlannerTable->filtered());
    QCOMPARE(entered, 1);

    // Leaving the page removes the location filter again.
    form->btnAppointmentsExitClick();
    QVERIFY(!fx->module().PlannerTable->filtered());
}

void TestMainForm::invoicesPageOpensAndClosesItsTable()
{
    create();
    bool prepared = false;
    // The hook must run on entry, along with cbinvedit being set and the invoice table and both
    // queries being open.
    form->hooks().prepareInvoices = [&] {
        prepared = true;
    };
    form->btnInvoicesClick();
    QVERIFY(prepared);
    QVERIFY(form->flags()->cbinvedit);
    QVERIFY(fx->module().TableInvoices->isOpen());
    QVERIFY(fx->module().QueryInvoice5->open());
    QVERIFY(fx->module().QueryInvoice1->open());

    form->btnInvoicesExitClick();
    QVERIFY(!form->flags()->cbinvedit);
    QVERIFY(!fx->module().TableInvoices->isOpen());
    QVERIFY(!fx->module().QueryInvoice5->isOpen());
    QVERIFY(!fx->module().QueryInvoice1->isOpen());
}

void TestMainForm::settingsCaptionAndVat()
{
    // PerHourYN set to false gives the per-session caption on the first visit.
    fx->addRow("settings", {{"PerHourYN", false}});
    create();
    QString caption;
    form->hooks().setCostCaption = [&](const QString &c) {
        caption = c;
    };
    form->btnSettingsClick();
    QCOMPARE(caption, QStringLiteral("Cost Per Session:"));

    // The settings page stores a VAT number; leaving the page takes it up.
    Table &settings = *fx->module().TableSettings;
    QVERIFY(settings.edit());
    settings.setField("VATregNumber", "GB999");
    settings.setField("PerHourYN", true);
    QVERIFY(settings.post());
    // Posting alone does not update cbVAT; only leaving the settings page reads the stored number.
    QVERIFY(!form->flags()->cbVAT);
    form->btnSettingsExitClick();
    QVERIFY(form->flags()->cbVAT);
    form->btnSettingsClick();
    // The caption is worked out on each entry, so the changed PerHourYN now gives the per-hour
    // text.
    QCOMPARE(caption, QStringLiteral("Cost Per Hour:"));
}

void TestMainForm::customerExitKeepsSaveEventsState()
{
    create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!form->saveEventsEnabled()); // no customers yet

    int entered = 0;
    form->hooks().customersEntered = [&] {
        ++entered;
    };
    form->btnCustomersClick();
    QCOMPARE(entered, 1);
    // A customer is added on the page; leaving refreshes the list but does
    // not enable "SAVE EVENTS" (only the start-up form does).
    Table &customers = *fx->module().TableCustomer;
    QVERIFY(customers.insert());
    customers.setField("BusinessName", "NEW CUSTOMER");
    QVERIFY(customers.post());
    customers.last();
    form->btnCustomersExitClick();
    QCOMPARE(form->customerPickList().names, QStringList{"NEW CUSTOMER"});
    QVERIFY(!form->saveEventsEnabled());

    // Entering the page again makes the first record current.
    form->btnCustomersClick();
    // recNo counts from 0, so 0 is the first record.
    QCOMPARE(customers.recNo(), 0);
}

void TestMainForm::exitAsksFirst()
{
    create();
    form->show();
    QSignalSpy ending(form.get(), &TMainForm::applicationEnding);
    // Queues No for the exit confirmation: nothing ends, and all eight tables stay open.
    prompt->answer(Answer::No);
    action("Exit1")->trigger();
    QCOMPARE(prompt->messages(), QStringList{"Close Quillory?"});
    QCOMPARE(prompt->messageCalls().first().request.kind, MessageKind::Confirmation);
    QCOMPARE(prompt->messageCalls().first().request.buttons, MessageButtons::YesNo);
    QCOMPARE(ending.count(), 0);
    for (Table *t : eightTables())
        QVERIFY(t->isOpen());

    // TableInvoices is opened first to show that a confirmed exit leaves it open.
    fx->module().TableInvoices->open();
    prompt->answer(Answer::Yes);
    action("Exit1")->trigger();
    QCOMPARE(ending.count(), 1);
    for (Table *t : eightTables())
        QVERIFY2(!t->isOpen(), qPrintable(t->objectName()));
    // Invoices and location are not among the tables closed here.
    QVERIFY(fx->module().TableInvoices->isOpen());
    QVERIFY(!form->isVisible());
}

void TestMainForm::frameCloseNoKeepsRunning()
{
    create();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QSignalSpy ending(form.get(), &TMainForm::applicationEnding);
    prompt->answer(Answer::No);
    // close() returns false when the confirmation gets No, because the close is refused.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    // A refused close leaves the tables open and emits nothing.
    for (Table *t : eightTables())
        QVERIFY(t->isOpen());
    QCOMPARE(ending.count(), 0);

    prompt->answer(Answer::Yes);
    QVERIFY(form->close());
    QCOMPARE(ending.count(), 1);
    // Each close attempt asks once, so two attempts give the question twice.
    QCOMPARE(prompt->messages(), (QStringList{"Close Quillory?", "Close Quillory?"}));
    for (Table *t : eightTables())
        QVERIFY(!t->isOpen());
}

void TestMainForm::helpMenu()
{
    create();
    auto *about = new TAboutBox(fx->startDirectory(), QStringLiteral("Debian"), form.get());
    // Registered under its class name, so the About action can show this box; the prompt logs that
    // as a modal call carrying the box's object name.
    form->registerWindow(QStringLiteral("TAboutBox"), about);
    // Drops the calls made during creation, so the asserted entries are exactly those of the four
    // triggered actions.
    prompt->clear();
    action("Website1")->trigger();
    action("Publisher1")->trigger();
    action("About1")->trigger();
    action("PrinterSetup1")->trigger();
    // One logged call per action, in trigger order: two URLs, one modal window and one printer
    // dialog.
    QCOMPARE(prompt->calls.size(), 4);
    QCOMPARE(prompt->calls.at(0).what, QStringLiteral("url"));
    // The website and publisher addresses come from TMainForm's static accessors and must differ.
    QCOMPARE(prompt->calls.at(0).url, QUrl(TMainForm::websiteAddress()));
    QCOMPARE(prompt->calls.at(1).url, QUrl(TMainForm::publisherAddress()));
    QVERIFY(prompt->calls.at(0).url != prompt->calls.at(1).url);
    QCOMPARE(prompt->calls.at(2).what, QStringLiteral("modal"));
    QCOMPARE(prompt->calls.at(2).window, about->objectName());
    // With no queued printer choice, the printer call returns false, as a cancelled setup would.
    QCOMPARE(prompt->calls.at(3).what, QStringLiteral("printer"));
}

void TestMainForm::pagePanelHostsContent()
{
    create();
    auto *first = new QLabel(QStringLiteral("customers"));
    QPointer<QLabel> watch(first);
    // The content is reparented into the page's container, pnlCustomers.
    form->setPagePanel(MainPage::Customers, first);
    QCOMPARE(form->pagePanel(MainPage::Customers), first);
    QCOMPARE(first->parentWidget(), form->findChild<QWidget *>(QStringLiteral("pnlCustomers")));
    form->show();
    form->btnCustomersClick();
    // Entering the customers page makes the hosted content visible.
    QVERIFY(first->isVisible());

    auto *second = new QLabel(QStringLiteral("again"));
    // Replacing a page panel deletes the previous one, possibly later, hence the polling.
    form->setPagePanel(MainPage::Customers, second);
    QTRY_VERIFY(watch.isNull());
    QVERIFY(second->isVisible());
    form->btnCustomersExitClick();
    QVERIFY(!second->isVisible());
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
