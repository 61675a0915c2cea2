// The pages and the windows they open, as the program starts them: each page
// wires its own windows when start-up creates them, pages hear of each other
// through the main window's signals, and a page that goes leaves its windows
// working without it. A screen reader's stand-in listens from the start.
#include "accessibilityrecorder.h"
#include "app/startup.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/eventrules.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "data/checktables.h"
#include "data/datamodule.h"
#include "invoicing/invoiceeditdialog.h"
#include "invoicing/invoicespage.h"
#include "mainwindowfixture.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestPageWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aCustomerGoesFromItsPageToAnInvoice();
    void plannerWindowsOutliveThePlanner();
    void invoiceListOutlivesTheInvoicesPage();

private:
    MainWindow *main() const { return startup->mainWindow(); }
    DataModule *data() const { return startup->data(); }
    template <class T> T *control(QWidget *in, const char *name)
    {
        T *found = in->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void press(const char *name)
    {
        QTest::mouseClick(control<QPushButton>(main(), name), Qt::LeftButton);
    }
    void click(QWidget *in, const char *name)
    {
        QTest::mouseClick(control<QPushButton>(in, name), Qt::LeftButton);
    }
    static void type(QWidget *in, const char *name, const QString &text)
    {
        auto *edit = in->findChild<QLineEdit *>(QLatin1String(name));
        edit->clear();
        edit->insert(text);
    }
    // "&APPOINTMENTS EDITOR" on the location in the given row.
    void enterPlanner(int row);
    PlannerPage *planner() const
    {
        return qobject_cast<PlannerPage *>(main()->pagePanel(MainPage::Appointments));
    }
    void addEvent(const QString &key, const QString &barcode, const QString &start);

    std::unique_ptr<ClockOverride> clock;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<Startup> startup;
};

void TestPageWiring::initTestCase()
{
    AccessibilityRecorder::start();
}

void TestPageWiring::init()
{
    clock = std::make_unique<ClockOverride>(QDateTime(QDate(2024, 9, 2), QTime(8, 0)));
    db = std::make_unique<TestDatabase>(TestDatabase::Layout::StartDirectory);
    // Working hours 09:00 to 17:00, charged by the hour.
    QVERIFY2(db->insert(QStringLiteral("settings"), {{QStringLiteral("StartTime"), 32400000},
                                                     {QStringLiteral("EndTime"), 61200000},
                                                     {QStringLiteral("BasicCost"), 250000},
                                                     {QStringLiteral("PerHourYN"), 1},
                                                     {QStringLiteral("InvoiceTerms"), 30},
                                                     {QStringLiteral("InvoiceTerms2"), 7}}) > 0,
             qPrintable(db->lastError()));
    QVERIFY(db->insert(QStringLiteral("customer"), {{QStringLiteral("BusinessName"), "ACME"}}) > 0);
    prompt = std::make_unique<ScriptedPrompt>();
    StartupEnvironment env;
    env.startDirectory = db->rootPath();
    env.tableCheck = [](const QString &dataDirectory, TableCheckReport *report) {
        return prepareDatabase(dataDirectory, &report->problem);
    };
    env.mainWindow = testEnvironment(db->rootPath());
    startup = std::make_unique<Startup>(env);
    QVERIFY(startup->run());
    main()->resize(1200, 900);
    main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    prompt->clear();
    AccessibilityRecorder::clear();
}

void TestPageWiring::cleanup()
{
    startup.reset();
    prompt.reset();
    db.reset();
    clock.reset();
}

void TestPageWiring::enterPlanner(int row)
{
    prompt->handleModal([this, row](QDialog *dialog) {
        dialog->show();
        qobject_cast<LocationChooserDialog *>(dialog)->setCurrentRow(row);
        click(dialog, "btnSelect");
        return dialog->result();
    });
    press("btnAppointments");
    QCOMPARE(main()->activePage(), MainPage::Appointments);
}

void TestPageWiring::addEvent(const QString &key, const QString &barcode, const QString &start)
{
    const QDateTime from = QDateTime::fromString(start, Qt::ISODate);
    QVERIFY2(
        db->insert(QStringLiteral("plandb"),
                   {{QStringLiteral("LOCATIONKEY"), 1},
                    {QStringLiteral("PLANNERKEY"), key},
                    {QStringLiteral("CUSTOMERunique"), 0},
                    {QStringLiteral("INVOICEnumber"), QString()},
                    {QStringLiteral("INVOICEbarcode"), barcode},
                    {QStringLiteral("GroupEventFlag"), 1},
                    {QStringLiteral("STARTTIME"), from.toString(Qt::ISODate).replace('T', ' ')},
                    {QStringLiteral("ENDTIME"),
                     from.addSecs(3600).toString(Qt::ISODate).replace('T', ' ')},
                    {QStringLiteral("SUBJECT"), QStringLiteral("YOGA")},
                    {QStringLiteral("VENUE"), QStringLiteral("HALL")},
                    {QStringLiteral("INVOICERAISED"), 0}}) > 0,
        qPrintable(db->lastError()));
}

// A customer entered on the customer page is offered by the planner's entry
// window once the page is left; the event booked there is shown by the
// planner and raised as an invoice on the invoices page. Each step crosses
// from one page to the next through the main window, and each window reports
// to the page that opened it.
void TestPageWiring::aCustomerGoesFromItsPageToAnInvoice()
{
    // One customer was on file at start-up, so SAVE EVENTS is usable.
    QVERIFY(main()->saveEventsEnabled());
    press("btnCustomers");
    prompt->handleModal([this](QDialog *d) {
        type(d, "BusinessName", QStringLiteral("hill farm"));
        type(d, "Firstname", QStringLiteral("Ana"));
        type(d, "Surname", QStringLiteral("Lee"));
        type(d, "Postcode", QStringLiteral("ab1 2cd"));
        type(d, "Email", QStringLiteral("ana@hillfarm.example"));
        prompt->answer(Answer::Yes);
        click(d, "btnSaveNewCustomer");
        return d->result();
    });
    click(main()->pagePanel(MainPage::Customers), "btnCustInsert");
    const qint64 customer =
        data()->customers()->field(QStringLiteral("BusinessUnique")).toLongLong();
    QVERIFY(customer > 0);
    press("btnCustomersExit");
    prompt->clear();

    // The location chooser names the planner page, and a screen reader hears it.
    enterPlanner(0);
    const QString title = planner()->title();
    QCOMPARE(title, PlannerView::resourceTitle(QStringLiteral("DEFAULT LOCATION")));
    bool titleHeard = false;
    for (const AccessibilityRecorder::Heard &h : AccessibilityRecorder::heard())
        titleHeard = titleHeard || (h.type == QAccessible::NameChanged && h.name == title);
    QVERIFY(titleHeard);

    // The Insert key on 13:00 opens the invoiced entry window with the new
    // customer; the event booked for Thursday moves the planner there.
    QStringList offered;
    prompt->handleModal([&](QDialog *entry) {
        entry->show();
        auto *customers = control<QComboBox>(entry, "cbCustomer");
        for (int i = 0; i < customers->count(); ++i)
            offered << customers->itemText(i);
        customers->setCurrentIndex(int(offered.indexOf(QStringLiteral("HILL FARM"))));
        control<QDateEdit>(entry, "dtEventDate")->setDate(QDate(2024, 9, 5));
        type(entry, "eEvent", QStringLiteral("POTTERY"));
        type(entry, "eVenue", QStringLiteral("BARN"));
        click(entry, "btnAddEvent");
        prompt->answer(Answer::Yes);
        click(entry, "btnSaveEvents");
        return entry->result();
    });
    PlannerWidget *grid = planner()->planner();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->slotRect(0, 10).center());
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(offered, (QStringList{QStringLiteral("ACME"), QStringLiteral("HILL FARM")}));
    QCOMPARE(prompt->messages(),
             QStringList{"Are you sure you wish to add the\n1 new event to the Planner?"});
    QCOMPARE(db->scalar(QStringLiteral("SELECT CUSTOMERunique || ' ' || STARTTIME FROM plandb"))
                 .toString(),
             QStringLiteral("%1 2024-09-05 13:00:00").arg(customer));
    QCOMPARE(planner()->view().firstDay(), QDate(2024, 9, 5));
    QCOMPARE(planner()->daySource()->items().size(), 1);
    press("btnAppointmentsExit");
    prompt->clear();

    // The invoices page lists the booking; the creation window hands back the
    // invoice it stored, and the booking leaves the not-invoiced list.
    press("btnInvoices");
    QWidget *invoices = main()->pagePanel(MainPage::Invoices);
    QPushButton *raise = control<QPushButton>(invoices, "btnSelectNonInvoice");
    QVERIFY(raise->isEnabled());
    prompt->handleModal([this](QDialog *create) {
        create->show();
        type(create, "eventinvnumber", QStringLiteral("701"));
        click(create, "btnCreateInvoice");
        return create->result();
    });
    QTest::mouseClick(raise, Qt::LeftButton);
    QVERIFY2(prompt->messages().isEmpty(), qPrintable(prompt->messages().join(" | ")));
    QCOMPARE(data()->invoices()->field(QStringLiteral("InvNumber")).toString(),
             QStringLiteral("701"));
    QCOMPARE(data()->invoices()->field(QStringLiteral("InvCustomerUnique")).toLongLong(), customer);
    QVERIFY(!raise->isEnabled());
}

// The planner page goes; the windows it opened stay usable without it and no
// longer reach into it.
void TestPageWiring::plannerWindowsOutliveThePlanner()
{
    addEvent(QStringLiteral("{A}"), QStringLiteral("11111111"),
             QStringLiteral("2024-09-02T10:00:00"));
    addEvent(QStringLiteral("{B}"), QStringLiteral("11111111"),
             QStringLiteral("2024-09-02T12:00:00"));
    enterPlanner(0);
    prompt->clear();
    PlannerWidget *grid = planner()->planner();

    // Both windows opened once from the page, and closed again.
    prompt->handleModal([](QDialog *) { return int(QDialog::Rejected); });
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->itemRect("{A}").center());
    prompt->handleModal([](QDialog *) { return int(QDialog::Rejected); });
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->itemRect("{B}").center());
    planner()->findChild<QAction *>(QStringLiteral("DeleteEvent"))->trigger();
    QCOMPARE(prompt->calls.size(), 2);
    QCOMPARE(prompt->calls.at(0).window, QStringLiteral("TFormEventEdit"));
    QCOMPARE(prompt->calls.at(1).window, QStringLiteral("TFormDeleteEvent"));
    prompt->clear();

    QPointer<PlannerPage> gone = planner();
    main()->setPagePanel(MainPage::Appointments, nullptr);
    QTRY_VERIFY(gone.isNull());
    const AppWindows &windows = main()->windows();

    // The editor has no planner to write through: it writes nothing.
    EventEditDialog *editor = windows.eventEdit;
    editor->show();
    type(editor, "eEvent", QStringLiteral("PILATES"));
    click(editor, "btnSave");
    QCOMPARE(db->scalar(QStringLiteral("SELECT SUBJECT FROM plandb WHERE PLANNERKEY = '{A}'"))
                 .toString(),
             QStringLiteral("YOGA"));

    // Nor the group deletion window: it tells why and keeps the event.
    EventGroupDeleteDialog *groupDelete = windows.groupDelete;
    groupDelete->show();
    click(groupDelete, "btnDelete");
    QCOMPARE(prompt->messages(), QStringList{EventRules::deleteNoSelectionMessage()});
    QCOMPARE(db->count(QStringLiteral("plandb")), 2);
    groupDelete->reject();
    prompt->clear();

    // An entry window still books, with no page to follow it.
    NonInvoiceEventDialog *entry = windows.nonInvoiceEvent;
    entry->prepare({QDate(2024, 9, 3), QTime(9, 0), QTime(10, 0)}, false);
    entry->show();
    type(entry, "eEvent", QStringLiteral("ADMIN"));
    type(entry, "eVenue", QStringLiteral("OFFICE"));
    click(entry, "btnAddEvent");
    prompt->answer(Answer::Yes);
    click(entry, "btnSaveEvents");
    QCOMPARE(db->count(QStringLiteral("plandb"), QStringLiteral("SUBJECT = 'ADMIN'")), 1);

    // The main window still runs the location chooser on an empty page.
    enterPlanner(0);
}

// The invoices page goes while its list is filtered: the list is read again
// without its filter, and the windows that reported to the page report to
// nothing.
void TestPageWiring::invoiceListOutlivesTheInvoicesPage()
{
    db->insert(QStringLiteral("invoices"),
               TestRows::raisedInvoice(QStringLiteral("501"), QDate(2024, 8, 1),
                                       QStringLiteral("10000501"), 1, 100'0000,
                                       {{QStringLiteral("InvPaidYN"), 1}}));
    db->insert(QStringLiteral("invoices"),
               TestRows::raisedInvoice(QStringLiteral("502"), QDate(2024, 8, 1),
                                       QStringLiteral("10000502"), 1, 100'0000));
    press("btnInvoices");
    QWidget *page = main()->pagePanel(MainPage::Invoices);
    control<QCheckBox>(page, "Jvs1")->setChecked(true); // UNPAID
    QCOMPARE(data()->invoices()->recordCount(), 1);
    press("btnInvoicesExit");

    QPointer<QWidget> gone = page;
    main()->setPagePanel(MainPage::Invoices, nullptr);
    QTRY_VERIFY(gone.isNull());

    press("btnInvoices");
    QCOMPARE(main()->activePage(), MainPage::Invoices);
    QCOMPARE(data()->invoices()->recordCount(), 2);
    emit main()->windows().invoiceEdit->invoiceUpdated();
    QCOMPARE(data()->invoices()->recordCount(), 2);
    QVERIFY(prompt->messages().isEmpty());
}

QTEST_MAIN(TestPageWiring)
#include "tst_pagewiring.moc"
