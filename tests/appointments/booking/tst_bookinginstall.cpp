// The booking windows inside the real main window: the planner's Insert key
// and INSERT book through them at the current location, a double-click opens
// the editor and "Delete Event" on a grouped event the group deletion window.
#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/daysource.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "clockoverride.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "ui/scriptedprompt.h"
#include "windowcontrols.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

// Drives the booking windows through the real main window and checks what lands in plandb and the
// planner's day source. Every test starts from init, which fixes the clock at 08:00 on 2 September
// 2024, opens fresh data with two resources, one customer, cost settings and a leftover staging
// row, then builds and shows the window. A test enters the planner through enterPlanner, queues
// one handler on prompt for each modal window its action will open, in the order they open, and
// then fires the action. cleanup drops the window pointers and then destroys the fixture before
// the clock.
class TestBookingInstall : public QObject, private WindowControls
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertKeyBooksAtTheCurrentLocation();
    void insertButtonBooksANonInvoiceEvent();
    void editorAndGroupDeletionFromThePlanner();

private:
    void enterPlanner(int row);
    // Gives the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row, so a bad query makes the comparison fail instead of reading past the end.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(data->database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // qobject_cast gives null if the appointments panel is not a PlannerPage, so callers assume
    // the planner page has been built by entering it.
    PlannerPage *planner() const
    {
        return qobject_cast<PlannerPage *>(form->pagePanel(MainPage::Appointments));
    }

    ScriptedPrompt prompt;
    // Owns the data module and main window that data and form point into, so those two pointers
    // are only valid while app is set.
    std::unique_ptr<MainWindowFixture> app;
    // Optional so each init can install a new fixed time and cleanup can end it after the fixture
    // is gone.
    std::optional<ClockOverride> clock;
    DataModule *data = nullptr;
    MainWindow *form = nullptr;
};

void TestBookingInstall::init()
{
    // Set before the fixture is built so the program starts at this time; the tests treat 2
    // September 2024 as today.
    clock.emplace(QDateTime(QDate(2024, 9, 2), QTime(8, 0)));
    app = std::make_unique<MainWindowFixture>();
    data = &app->openData();
    QSqlQuery q(data->database());
    QVERIFY(q.exec("INSERT INTO resource (ResName) VALUES ('MAIN HALL'), ('KITCHEN')"));
    QVERIFY(q.exec("INSERT INTO customer (BusinessName) VALUES ('ACME')"));
    // BasicCost 250000 is the count that the Insert-key booking later stores as COSTperSESSION.
    QVERIFY(q.exec("INSERT INTO settings (StartTime, EndTime, BasicCost, PerHourYN) "
                   "VALUES (32400000, 61200000, 250000, 1)"));
    // Fills the staging table so the check at the end of init can show that startup empties it.
    QVERIFY(q.exec("INSERT INTO tempdb (CUSTOMERname) VALUES ('LEFT BY A CRASH')"));

    form = &app->createMainWindow({"TFormResource", "TFormAppointment2", "TFormSelectEvent",
                                   "TFormEventEdit", "TFormDeleteEvent", "TformEventLink",
                                   "TformAppointment"});
    // The fixture can fail the test while building the window; stopping here keeps show and the
    // staging check from running on a window that was not built.
    if (QTest::currentTestFailed())
        return;
    form->show();
    // A staging table left full by a crash is emptied when the program starts.
    QCOMPARE(scalar("SELECT COUNT(*) FROM tempdb").toInt(), 0);
}

void TestBookingInstall::cleanup()
{
    // The raw pointers are cleared before the fixture that owns their targets is destroyed, and
    // the fixture goes before the clock so it closes under the fixed time.
    form = nullptr;
    data = nullptr;
    app.reset();
    clock.reset();
}

void TestBookingInstall::enterPlanner(int row)
{
    // The location chooser opens modally from the Appointments button; the handler picks the row,
    // presses Select and hands the dialog's result back as the value of its exec.
    prompt.handleModal([row](QDialog *dialog) {
        dialog->show();
        qobject_cast<LocationChooserDialog *>(dialog)->setCurrentRow(row);
        click(dialog, "btnSelect");
        return dialog->result();
    });
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::Appointments);
    // Leaves the prompt empty so each test's own handlers and message checks start clean.
    prompt.clear();
}

void TestBookingInstall::insertKeyBooksAtTheCurrentLocation()
{
    enterPlanner(1);
    // Row 1 is the second resource inserted, KITCHEN, whose key is "2".
    QCOMPARE(form->session()->locationKey, QStringLiteral("2"));
    PlannerWidget *grid = planner()->planner();
    QString opened;
    prompt.handleModal([&](QDialog *entry) {
        opened = entry->objectName();
        entry->show();
        // Rejecting when the defaults differ leaves nothing saved, so the plandb check below fails
        // instead of a booking being made at the wrong time.
        if (control<QDateEdit>(entry, "dtEventDate")->date() != QDate(2024, 9, 2) ||
            control<QLineEdit>(entry, "eStartTime")->text() != "13:00" ||
            control<QLineEdit>(entry, "eEndTime")->text() != "14:00")
            return int(QDialog::Rejected);
        auto *customer = control<QComboBox>(entry, "cbCustomer");
        customer->setFocus();
        // Moves the combo's selection down one entry to choose a customer; an invoiced booking
        // needs one.
        QTest::keyClick(customer, Qt::Key_Down);
        control<QLineEdit>(entry, "eEvent")->setText("YOGA");
        control<QLineEdit>(entry, "eVenue")->setText("HALL");
        click(entry, "btnAddEvent");
        // Queued before Save is pressed so the confirmation question that Save asks is answered
        // Yes; its text is checked after the window closes.
        prompt.answer(Answer::Yes);
        click(entry, "btnSaveEvents");
        return entry->result();
    });
    // 08:00 is the first shown slot, 13:00 the tenth; Shift+Down takes 13:30 too.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->slotRect(0, 10).center());
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Insert);
    // The lowercase f tells this entry window apart from TFormAppointment2, which the Insert
    // button opens for non-invoice bookings.
    QCOMPARE(opened, "TformAppointment");
    QCOMPARE(prompt.messages(),
             QStringList{"Are you sure you wish to add the\n1 new event to the Planner?"});
    // The 13:00 start comes from the selected slot, location 2 from the chooser row, and 250000
    // from BasicCost in settings.
    QCOMPARE(scalar("SELECT LOCATIONKEY || ' ' || STARTTIME || ' ' || COSTperSESSION FROM plandb")
                 .toString(),
             "2 2024-09-02 13:00:00 250000");
    QCOMPARE(planner()->daySource()->items().size(), 1);
    QCOMPARE(planner()->daySource()->items().first().subject, "YOGA");
}

void TestBookingInstall::insertButtonBooksANonInvoiceEvent()
{
    // Row 0 is MAIN HALL, whose key is "1".
    enterPlanner(0);
    planner()->showDay(QDate(2024, 9, 9));
    QStringList opened;
    // Handlers run in the order the windows open: the kind chooser first, then the entry window it
    // leads to.
    prompt.handleModal([&](QDialog *chooser) {
        opened << chooser->objectName();
        chooser->show();
        click(chooser, "btnNONINVOICED");
        return chooser->result();
    });
    prompt.handleModal([&](QDialog *entry) {
        opened << entry->objectName();
        entry->show();
        control<QLineEdit>(entry, "eEvent")->setText("ADMIN");
        control<QLineEdit>(entry, "eVenue")->setText("OFFICE");
        click(entry, "btnAddEvent");
        prompt.answer(Answer::Yes);
        click(entry, "btnSaveEvents");
        return entry->result();
    });
    click(planner(), "btnInsert");
    QCOMPARE(opened, (QStringList{"TFormSelectEvent", "TFormAppointment2"}));
    // Non-invoice bookings start on today's date whatever the planner shows.
    QCOMPARE(scalar("SELECT LOCATIONKEY || ' ' || date(STARTTIME) || ' ' || CUSTOMERunique || ' ' "
                    "|| INVOICEbarcode FROM plandb")
                 .toString(),
             "1 2024-09-02 0 xxxxxxxx");
    // The planner moves back to the booked date, which is why the new event is among the day
    // source's items.
    QCOMPARE(planner()->view().firstDay(), QDate(2024, 9, 2));
    QCOMPARE(planner()->daySource()->items().size(), 1);
}

void TestBookingInstall::editorAndGroupDeletionFromThePlanner()
{
    QSqlQuery q(data->database());
    // Both rows share customer 1, barcode 11111111 and GroupEventFlag 1, which makes them one
    // group.
    QVERIFY(q.exec("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, CUSTOMERunique, INVOICEnumber, "
                   "INVOICEbarcode, GroupEventFlag, STARTTIME, ENDTIME, SUBJECT, NOTES, VENUE, "
                   "INVOICERAISED) VALUES "
                   "(1, '{A}', 1, '', '11111111', 1, '2024-09-02 10:00:00', "
                   "'2024-09-02 11:00:00', 'YOGA', 'YOGA at HALL', 'HALL', 0), "
                   "(1, '{B}', 1, '', '11111111', 1, '2024-09-02 12:00:00', "
                   "'2024-09-02 13:00:00', 'YOGA', 'YOGA at HALL', 'HALL', 0)"));
    enterPlanner(0);
    PlannerWidget *grid = planner()->planner();
    // Checks the event is drawn before its rectangle is used as a click point.
    QVERIFY(!grid->itemRect("{A}").isEmpty());

    prompt.handleModal([&](QDialog *editor) {
        editor->show();
        // Rejects unless the editor shows that the event is one of several and locks the customer
        // choice, so a wrong window leaves SUBJECT unchanged and the check below fails.
        if (editor->objectName() != "TFormEventEdit" ||
            !control<QLabel>(editor, "lblMultiple")->isVisible() ||
            control<QComboBox>(editor, "cbCustomer")->isEnabled())
            return int(QDialog::Rejected);
        control<QLineEdit>(editor, "eEvent")->setText("PILATES");
        click(editor, "btnSave");
        return editor->result();
    });
    QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->itemRect("{A}").center());
    // An empty message list shows that saving the edit asked no question.
    QVERIFY(prompt.messages().isEmpty());
    QCOMPARE(scalar("SELECT SUBJECT FROM plandb WHERE PLANNERKEY = '{A}'").toString(), "PILATES");
    QCOMPARE(planner()->daySource()->item("{A}")->subject, "PILATES");

    prompt.handleModal([&](QDialog *groupDelete) {
        groupDelete->show();
        // Choosing to delete the associated events removes the whole group, not only {B}.
        control<QRadioButton>(groupDelete, "rbDeleteAssociated")->click();
        click(groupDelete, "btnDelete");
        return groupDelete->result();
    });
    // The click selects {B} so the DeleteEvent action works on it.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->itemRect("{B}").center());
    planner()->findChild<QAction *>("DeleteEvent")->trigger();
    QVERIFY(prompt.messages().isEmpty());
    // Zero rows left shows {A} went with {B}, though only {B} was selected.
    QCOMPARE(scalar("SELECT COUNT(*) FROM plandb").toInt(), 0);
    QVERIFY(planner()->daySource()->items().isEmpty());
}

QTEST_MAIN(TestBookingInstall)
#include "tst_bookinginstall.moc"
