// The event type chooser and the two entry windows on the offscreen platform:
// the real fields, buttons and waiting list pressed with QTest over a real
// quillory.db, every message read through the scripted prompt.
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventtypedialog.h"
#include "bookingdata.h"
#include "ui/appwindows.h"
#include "ui/colorcombo.h"
#include "windowcontrols.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>

// Drives the event type chooser and the invoiced and non-invoice entry windows through their real
// widgets, checking what the scripted prompt collects and which rows end up in the tempdb staging
// table and in plandb. init builds fresh data with ACME and ZENITH, a settings row and location 3,
// creates the windows, registers them in the AppWindows the chooser reads, and prepares the
// invoiced window for one slot; cleanup destroys the windows before the data they were handed. The
// helpers press controls as a user would, so masks, key filters and focus-out checks run. Many
// tests follow one order: open a window, fill it in, stage with ADD EVENT or FINISH, answer the
// prompt, then SAVE EVENTS.
class EntryWindowsTest : public QObject, private WindowControls
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooserPreparesTheWindow_data();
    void chooserPreparesTheWindow();
    void customerDefaults_data();
    void customerDefaults();
    void timeBoxesAreCheckedWhenLeft_data();
    void timeBoxesAreCheckedWhenLeft();
    void countedFaults_data();
    void countedFaults();
    void singleEventIsSavedAtTheCurrentLocation();
    void seriesOfDates_data();
    void seriesOfDates();
    void dateList();
    void moreDatesWhileEventsWait();
    void deleteCurrentAndCancel();
    void saveEventsWritesAllOrNothing();
    void finishLeavingNothingStaged_data();
    void finishLeavingNothingStaged();
    void nonInvoiceEvents();
    void everyListedColourIsBooked_data();
    void everyListedColourIsBooked();
    void seriesWaitsForTheSingleEventToBeSaved();
    void timeBoxesTakeOnlyATime_data();
    void timeBoxesTakeOnlyATime();

private:
    // Looks up a named child of the invoiced window only; tests on the non-invoice window call
    // control with that window instead.
    template <class T> T *in(const QString &name) { return control<T>(invoiced.get(), name); }
    using WindowControls::click;
    void click(const QString &button) { click(invoiced.get(), button); }
    // Clears first and then types key by key, so the box's mask and key filter see each character,
    // unlike setText.
    void type(const QString &box, const QString &text)
    {
        QLineEdit *edit = in<QLineEdit>(box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Sets the entry just before the wanted one and presses Down, so the choice arrives as a key
    // press; for index 0 it starts from -1, nothing chosen.
    void chooseCustomer(int index)
    {
        auto *combo = in<QComboBox>("cbCustomer");
        combo->setFocus();
        combo->setCurrentIndex(index - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    }
    // Each date is set in the date box and added with ADD DATE, so the list keeps the order given,
    // not date order.
    void addDates(QWidget *window, const QList<QDate> &dates)
    {
        for (const QDate &d : dates) {
            control<QDateEdit>(window, "dtEventDates")->setDate(d);
            click(window, "btnAddDate");
        }
    }
    // A complete booking for ACME, 09:00 to 10:30 per HOUR at 25.
    void fillIn()
    {
        chooseCustomer(0);
        type("eEvent", "yoga");
        type("eVenue", "hall");
        type("eNotes", "mats");
        type("eCost", "25");
        type("eStartTime", "09:00");
        type("eEndTime", "10:30");
        in<QRadioButton>("rbPerHour")->setChecked(true);
    }
    // Focus-out checks and key clicks need the window to be active, not just shown, on the
    // offscreen platform.
    void open(EventEntryDialog *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // The true argument is passed as the main window does after the customer page.
    void refreshCustomers() { invoiced->refreshCustomers(true); }

    std::unique_ptr<BookingData> db;
    AppWindows windows;
    std::unique_ptr<InvoicedEventDialog> invoiced;
    std::unique_ptr<NonInvoiceEventDialog> nonInvoice;
    std::unique_ptr<EventTypeDialog> chooser;
    // BusinessUnique of ACME, used for custextras rows, for the deleted-customer case and for the
    // CUSTOMERunique expected in plandb.
    qint64 acme = 0;
    // 10 Sept 2024, 09:00 to 10:30: the slot init prepares the invoiced window with, and that
    // finishLeavingNothingStaged gives the non-invoice window.
    const BookingSlot slot{QDate(2024, 9, 10), QTime(9, 0), QTime(10, 30)};
};

void EntryWindowsTest::init()
{
    db = std::make_unique<BookingData>();
    acme = db->addCustomer("ACME");
    db->addCustomer("ZENITH");
    // The chooser test expects these settings to show as cost 30.00 with PER SESSION checked,
    // since PerHourYN is 0.
    db->db.insert("settings", {{"BasicCost", 300000}, {"PerHourYN", 0}});
    // Every event saved in these tests is expected to carry LOCATIONKEY 3.
    db->flags.setLocationKey("3");
    invoiced = std::make_unique<InvoicedEventDialog>(db->data.get(), &db->flags);
    nonInvoice = std::make_unique<NonInvoiceEventDialog>(db->data.get(), &db->flags);
    chooser = std::make_unique<EventTypeDialog>(&windows);
    // The chooser opens the windows registered here, so the non-invoice window needs no prepare of
    // its own in the chooser test.
    windows.invoicedEvent = invoiced.get();
    windows.nonInvoiceEvent = nonInvoice.get();
    // Both caches are read again after the inserts above, before the combo is filled from them.
    db->data->customers()->refresh();
    db->data->settings()->refresh();
    refreshCustomers();
    invoiced->prepare(slot, true);
}

void EntryWindowsTest::cleanup()
{
    // Windows go first because each holds db->data, which must outlive them.
    chooser.reset();
    nonInvoice.reset();
    invoiced.reset();
    db.reset();
}

void EntryWindowsTest::chooserPreparesTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("customer");
    // Columns: button pressed, objectName of the window expected to open, its expected date,
    // barcode and customer text; an empty window means none opens.
    QTest::newRow("invoiced") << "btnINVOICED"
                              << "TformAppointment" << QDate(2024, 9, 10) << "10000000"
                              << QString();
    QTest::newRow("non-invoiced") << "btnNONINVOICED"
                                  << "TFormAppointment2" << QDate(2024, 9, 2) << "xxxxxxxx"
                                  << "NON INVOICE EVENT";
    // CANCEL closes the chooser rejected and opens no entry window.
    QTest::newRow("cancel") << "btnCancel" << QString() << QDate() << QString() << QString();
}

void EntryWindowsTest::chooserPreparesTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QDate, date);
    QFETCH(QString, barcode);
    QFETCH(QString, customer);
    // The digit source returns 1 when its counter is a multiple of 8 and 0 otherwise, so the first
    // eight digits drawn are 1,0,0,0,0,0,0,0, matching the expected 10000000.
    Barcodes::setDigitSource([n = 0]() mutable { return n++ % 8 == 0 ? 1 : 0; });
    chooser->setSlot({QDate(2024, 9, 10), QTime(14, 0), QTime(15, 30)});
    chooser->show();
    // INVOICED is the default button, so Enter picks an invoiced booking.
    QCOMPARE(control<QPushButton>(chooser.get(), "btnINVOICED")->isDefault(), true);
    EventEntryDialog *opened = nullptr;
    // The entry window opens modally: the handler records which dialog opened and rejects it at
    // once, so the click returns and its prepared state can be read.
    db->prompt.handleModal([&](QDialog *d) {
        opened = qobject_cast<EventEntryDialog *>(d);
        return int(QDialog::Rejected);
    });
    click(chooser.get(), button);
    // The chooser hides before the entry window shows, whichever button was pressed.
    QVERIFY(!chooser->isVisible());
    if (window.isEmpty()) {
        QCOMPARE(chooser->result(), int(QDialog::Rejected));
        QVERIFY(!opened);
        return;
    }
    QCOMPARE(chooser->result(), int(QDialog::Accepted));
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), window);
    QCOMPARE(opened->barcode(), barcode);
    QCOMPARE(control<QDateEdit>(opened, "dtEventDate")->date(), date);
    QCOMPARE(control<QDateEdit>(opened, "dtEventDates")->date(), date);
    // The slot's 14:00 to 15:30 passes through to the time boxes, while the expected date differs
    // between the two windows.
    QCOMPARE(control<QLineEdit>(opened, "eStartTime")->text(), "14:00");
    QCOMPARE(control<QLineEdit>(opened, "eEndTime")->text(), "15:30");
    // The settings row's BasicCost of 300000 is expected to show as 30.00.
    QCOMPARE(control<QLineEdit>(opened, "eCost")->text(), "30.00");
    QCOMPARE(control<QLineEdit>(opened, "eExpenses")->text(), "0");
    QVERIFY(control<QRadioButton>(opened, "rbPerSession")->isChecked());
    QCOMPARE(control<QComboBox>(opened, "cbCustomer")->currentText(), customer);
    QVERIFY(control<QPushButton>(opened, "btnFinish")->isEnabled());
    QVERIFY(control<QPushButton>(opened, "btnAddDate")->isEnabled());
}

void EntryWindowsTest::customerDefaults_data()
{
    QTest::addColumn<bool>("hasDefaults");
    QTest::newRow("with booking defaults") << true;
    QTest::newRow("without") << false;
}

void EntryWindowsTest::customerDefaults()
{
    QFETCH(bool, hasDefaults);
    // The defaults row only exists in the first case; without it, choosing ACME finds nothing in
    // custextras.
    if (hasDefaults)
        db->db.insert("custextras", {{"BusinessUnique", acme},
                                     {"Subject", "PILATES"},
                                     {"Venue", "GYM"},
                                     {"Color", "clRed"},
                                     {"CostPerSession", 420000}});
    open(invoiced.get());
    // Values typed before the choice show which fields the customer's defaults replace and which
    // they leave alone.
    type("eEvent", "old");
    type("eVenue", "old");
    type("eCost", "12");
    in<QRadioButton>("rbPerHour")->setChecked(true);
    type("eExpenses", "3");
    chooseCustomer(0);
    // Without defaults, event and venue are emptied rather than kept, and the colour returns to
    // the combo's first entry.
    QCOMPARE(in<QLineEdit>("eEvent")->text(), hasDefaults ? "PILATES" : "");
    QCOMPARE(in<QLineEdit>("eVenue")->text(), hasDefaults ? "GYM" : "");
    QCOMPARE(in<ColorCombo>("cbColour")->color(),
             hasDefaults ? Colors::Red : in<ColorCombo>("cbColour")->itemData(0).value<ColorRef>());
    // CostPerSession 420000 is expected to show as 42.00; without defaults the typed 12 stays,
    // unlike event and venue.
    QCOMPARE(in<QLineEdit>("eCost")->text(), hasDefaults ? "42.00" : "12");
    // Neither case touches the per-hour choice or the expenses.
    QVERIFY(in<QRadioButton>("rbPerHour")->isChecked());
    QCOMPARE(in<QLineEdit>("eExpenses")->text(), "3");
}

void EntryWindowsTest::timeBoxesAreCheckedWhenLeft_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString start = "The start time entry is invalid.\nPlease correct with a valid entry.";
    const QString end = "The end time entry is invalid.\nPlease correct with a valid entry.";
    // 24:00 and 12:60 pass the mask but are not valid times.
    QTest::newRow("start 24:00") << "eStartTime"
                                 << "24:00" << start;
    QTest::newRow("start 12:60") << "eStartTime"
                                 << "12:60" << start;
    // 9:5 lacks the two-digit parts the check needs.
    QTest::newRow("end 9:5") << "eEndTime"
                             << "9:5" << end;
    // The entry mask keeps letters out: the box is left without a time.
    QTest::newRow("end letters") << "eEndTime"
                                 << "ab:cd" << end;
    // 23:59 is accepted, so leaving the box raises nothing and focus moves on.
    QTest::newRow("valid") << "eEndTime"
                           << "23:59" << QString();
}

void EntryWindowsTest::timeBoxesAreCheckedWhenLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    open(invoiced.get());
    QLineEdit *edit = in<QLineEdit>(box);
    edit->setFocus();
    type(box, text);
    // Leaving the box with Tab triggers the check; typing alone raises nothing.
    QTest::keyClick(edit, Qt::Key_Tab);
    if (message.isEmpty()) {
        QVERIFY(db->prompt.messages().isEmpty());
        QVERIFY(!edit->hasFocus());
        return;
    }
    // Exactly one error message, and focus returns to the box so it must be corrected before
    // moving on.
    QCOMPARE(db->prompt.messages(), QStringList{message});
    QCOMPARE(db->prompt.calls.first().request.kind, MessageKind::Error);
    QVERIFY(edit->hasFocus());
}

void EntryWindowsTest::countedFaults_data()
{
    QTest::addColumn<QString>("button");
    // Tokens in blank: a field name is cleared; customer, end, start, comma and deleted name the
    // special faults applied below.
    QTest::addColumn<QStringList>("blank");
    QTest::addColumn<QString>("message");
    QTest::newRow("end equals start")
        << "btnAddEvent" << QStringList{"end"} << "UNABLE TO SAVE EVENT DETAILS\nThere is 1 error";
    QTest::newRow("title venue customer")
        << "btnAddEvent" << QStringList{"eEvent", "eVenue", "customer"}
        << "UNABLE TO SAVE EVENT DETAILS\nThere are 3 errors";
    // FINISH with multiple dates on and no date added counts the empty date list as a second error
    // besides the comma.
    QTest::newRow("cost with a comma, no dates")
        << "btnFinish" << QStringList{"comma"} << "UNABLE TO ADD EVENT DETAILS\nThere are 2 errors";
    // The customer row is deleted after ACME has been chosen, so the combo still shows a customer
    // the table no longer holds.
    QTest::newRow("deleted customer") << "btnAddEvent" << QStringList{"deleted"}
                                      << "UNABLE TO SAVE EVENT DETAILS\nThere is 1 error";
    // An unreadable start is reported by itself with the time text, not in the counted error
    // summary.
    QTest::newRow("unreadable start")
        << "btnAddEvent" << QStringList{"start"} << "'9:5' is not a valid time";
}

void EntryWindowsTest::countedFaults()
{
    QFETCH(QString, button);
    QFETCH(QStringList, blank);
    QFETCH(QString, message);
    open(invoiced.get());
    fillIn();
    if (button == "btnFinish") {
        // Switches to multiple dates, since FINISH belongs to that panel.
        in<QCheckBox>("cbMultipleDates")->click();
    }
    for (const QString &b : blank) {
        if (b == "customer")
            in<QComboBox>("cbCustomer")->setCurrentIndex(-1);
        else if (b == "end")
            type("eEndTime", "09:00");
        else if (b == "start")
            in<QLineEdit>("eStartTime")->setText("9:5");
        else if (b == "comma")
            type("eCost", "1,000");
        else if (b == "deleted")
            QVERIFY(db->db.exec("DELETE FROM customer WHERE BusinessUnique = ?", {acme}));
        else
            in<QLineEdit>(b)->clear();
    }
    // Drops any message raised while filling in, so only the button's own messages are compared.
    db->prompt.clear();
    click(button);
    QCOMPARE(db->prompt.messages(), QStringList{message});
    // After any failure nothing is staged, SAVE EVENTS stays off and the form is still editable.
    QCOMPARE(db->db.count("tempdb"), 0);
    QVERIFY(!in<QPushButton>("btnSaveEvents")->isEnabled());
    QVERIFY(in<QLineEdit>("eNotes")->isEnabled());
}

void EntryWindowsTest::singleEventIsSavedAtTheCurrentLocation()
{
    open(invoiced.get());
    // With nothing staged there is nothing to save or delete.
    QVERIFY(!in<QPushButton>("btnSaveEvents")->isEnabled());
    QVERIFY(!in<QPushButton>("btnDeleteCurrent")->isEnabled());
    fillIn();
    click("btnAddEvent");
    QVERIFY(db->prompt.messages().isEmpty());
    // Only one single event can wait at a time: ADD EVENT rests until it is saved.
    QVERIFY(!in<QPushButton>("btnAddEvent")->isEnabled());
    QVERIFY(in<QPushButton>("btnSaveEvents")->isEnabled());
    auto *grid = in<QTableView>("gridEvents");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->columnCount(), 10);
    QStringList cells;
    for (int c = 0; c < 10; ++c)
        cells << grid->model()->index(0, c).data().toString();
    // The typed lower-case text comes back in capitals; 50.00 is the expected cost for 25 per hour
    // over 09:00 to 10:30.
    QCOMPARE(cells, (QStringList{"10/09/2024", "YOGA", "ACME", "HALL", "09:00", "10:30", "MATS",
                                 "50.00", "True", "0.00"}));
    const QVariantMap staged = db->db.row("tempdb");
    // 09:00 to 10:30 is 90 minutes.
    QCOMPARE(staged["SESSIONLENGTH"], QVariant(90));
    QCOMPARE(staged["INVOICERAISED"], QVariant(0));

    QSignalSpy saved(invoiced.get(), &EventEntryDialog::eventsSaved);
    db->prompt.clear();
    // Answering No saves nothing and keeps the window open with the event still staged.
    db->prompt.answer(Answer::No);
    click("btnSaveEvents");
    QCOMPARE(db->prompt.messages(),
             QStringList{"Are you sure you wish to add the\n1 new event to the Planner?"});
    QCOMPARE(db->db.count("plandb"), 0);
    QVERIFY(invoiced->isVisible());

    db->prompt.answer(Answer::Yes);
    click("btnSaveEvents");
    QCOMPARE(invoiced->result(), int(QDialog::Accepted));
    QCOMPARE(saved.count(), 1);
    // eventsSaved carries the booked date as its first argument.
    QCOMPARE(saved.first().first().toDate(), QDate(2024, 9, 10));
    QCOMPARE(db->db.count("tempdb"), 0);
    const QVariantMap e = db->db.row("plandb");
    QCOMPARE(e["LOCATIONKEY"].toInt(), 3);
    QCOMPARE(e["CUSTOMERunique"].toLongLong(), acme);
    QCOMPARE(e["INVOICEbarcode"].toString(), invoiced->barcode());
    QCOMPARE(e["GroupEventFlag"].toBool(), false);
    QCOMPARE(e["STARTTIME"].toString(), "2024-09-10 09:00:00");
    // NOTES joins event, venue, customer and extra notes with carriage returns, all in capitals.
    QCOMPARE(e["NOTES"].toString(), "YOGA at HALL\rfor ACME\rMATS");
    // The shown 50.00 is expected to be stored as 500000, the same factor as 30.00 from 300000.
    QCOMPARE(e["COSTperSESSION"].toLongLong(), 500000);
    QCOMPARE(e["SESSIONLENGTH"].toInt(), 90);
    // Reset for the next booking.
    QVERIFY(in<QPushButton>("btnAddEvent")->isEnabled());
    QVERIFY(!in<QCheckBox>("cbMultipleDates")->isChecked());
    QVERIFY(in<QLineEdit>("eNotes")->text().isEmpty());
}

void EntryWindowsTest::seriesOfDates_data()
{
    QTest::addColumn<bool>("sameInvoice");
    QTest::newRow("all on same invoice") << true;
    QTest::newRow("separate invoices") << false;
}

void EntryWindowsTest::seriesOfDates()
{
    QFETCH(bool, sameInvoice);
    open(invoiced.get());
    fillIn();
    in<QCheckBox>("cbMultipleDates")->click();
    // Ticking multiple dates swaps the single-date panel for the date list, starting at the slot's
    // day.
    QVERIFY(in<QWidget>("pnlMultiple")->isVisible());
    QVERIFY(!in<QWidget>("pnlSingle")->isVisible());
    QCOMPARE(in<QDateEdit>("dtEventDates")->date(), slot.day);
    if (!sameInvoice)
        in<QCheckBox>("cbSameInvoice")->click();
    QCOMPARE(in<QPushButton>("btnFinish")->isVisible(), sameInvoice);
    QCOMPARE(in<QPushButton>("btnFinish2")->isVisible(), !sameInvoice);
    // Dates are entered out of order; the rows read back by rowid follow this same order, not
    // calendar order.
    const QList<QDate> dates{QDate(2024, 9, 17), QDate(2024, 9, 10), QDate(2024, 9, 24)};
    addDates(invoiced.get(), dates);
    QCOMPARE(in<QListWidget>("lbDates")->count(), 3);
    click(sameInvoice ? "btnFinish" : "btnFinish2");
    QVERIFY(db->prompt.messages().isEmpty());
    // After FINISH the date controls rest until the staged events are saved or deleted.
    for (const char *off : {"btnAddDate", "btnDeleteDate", "lbDates", "dtEventDates",
                            "cbMultipleDates", "cbSameInvoice", "eNotes", "btnFinish"})
        QVERIFY2(!in<QWidget>(off)->isEnabled(), off);
    // The note box forces capitals on what it shows; the stored note keeps its case.
    QCOMPARE(in<QLineEdit>("eNotes")->text(), sameInvoice ? "SESSION 3 OF 3 MATS" : "MATS");

    db->prompt.answer(Answer::Yes);
    click("btnSaveEvents");
    QCOMPARE(db->prompt.messages().last(),
             "Are you sure you wish to add the\n3 new events to the Planner?");
    // Read through a second connection, so the rows checked are those actually written to the
    // file.
    QSqlQuery q(db->db.sideDatabase());
    QVERIFY(q.exec("SELECT INVOICEbarcode, GroupEventFlag, NOTESextra, STARTTIME FROM plandb "
                   "ORDER BY rowid"));
    QSet<QString> codes;
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(q.next());
        codes << q.value(0).toString();
        // Same invoice marks each event as a group and numbers it as a session; separate invoices
        // keep the plain note.
        QCOMPARE(q.value(1).toBool(), sameInvoice);
        QCOMPARE(q.value(2).toString(),
                 sameInvoice ? QString("Session %1 of 3 MATS").arg(k) : QString("MATS"));
        QCOMPARE(q.value(3).toDateTime().date(), dates[k - 1]);
    }
    // One shared barcode for the same invoice, three for separate ones, and none the non-invoice
    // code.
    QCOMPARE(codes.size(), sameInvoice ? 1 : 3);
    QVERIFY(!codes.contains("xxxxxxxx"));
}

void EntryWindowsTest::dateList()
{
    open(invoiced.get());
    in<QCheckBox>("cbMultipleDates")->click();
    // Deleting with nothing selected only warns.
    click("btnDeleteDate");
    QCOMPARE(db->prompt.messages(), QStringList{"Select an item first!"});

    QList<QDate> year;
    // 52 weekly dates from 2 Sept 2024.
    for (int i = 0; i < 52; ++i)
        year << QDate(2024, 9, 2).addDays(7 * i);
    addDates(invoiced.get(), year);
    QCOMPARE(invoiced->listedDates(), 52);
    // A full list takes no 53rd date: ADD DATE rests until one is deleted, and
    // its hint says why.
    auto *addDate = in<QPushButton>("btnAddDate");
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(addDate);
    QVERIFY(!addDate->isEnabled());
    QCOMPARE(addDate->toolTip(),
             "the list holds 52 dates, the most it takes:\ndelete a date to add another");
    QCOMPARE(spoken->text(QAccessible::Description),
             "the list holds 52 dates, the most it takes: delete a date to add another");
    auto *list = in<QListWidget>("lbDates");
    // Selects the second date, 9 Sept, so the one after it moves up.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    click("btnDeleteDate");
    QCOMPARE(list->count(), 51);
    // With 9 Sept gone, row 1 holds 16 Sept.
    QCOMPARE(list->item(1)->text(), "16/09/2024");
    // Below 52 dates ADD DATE is enabled again and both hints return to the plain text.
    QVERIFY(addDate->isEnabled());
    QCOMPARE(addDate->toolTip(), "add date to list");
    QCOMPARE(spoken->text(QAccessible::Description), "add date to list");
}

void EntryWindowsTest::moreDatesWhileEventsWait()
{
    open(invoiced.get());
    fillIn();
    click("btnAddEvent");
    db->prompt.clear();
    in<QCheckBox>("cbMultipleDates")->click();
    // The warning does not untick the box: the date panel still shows.
    QCOMPARE(db->prompt.messages(), QStringList{"Click SAVE EVENTS before adding more!"});
    QVERIFY(in<QWidget>("pnlMultiple")->isVisible());
}

void EntryWindowsTest::deleteCurrentAndCancel()
{
    open(invoiced.get());
    fillIn();
    in<QCheckBox>("cbMultipleDates")->click();
    addDates(invoiced.get(), {QDate(2024, 9, 17), QDate(2024, 9, 24)});
    click("btnFinish");
    auto *grid = in<QTableView>("gridEvents");
    // Delete Current acts on the selected grid row, after a Yes to its question.
    grid->selectRow(0);
    db->prompt.clear();
    db->prompt.answer(Answer::Yes);
    click("btnDeleteCurrent");
    QCOMPARE(db->prompt.messages(), QStringList{"Delete the Event: Are you sure?"});
    QCOMPARE(db->db.count("tempdb"), 1);
    // With one event of the series still staged, FINISH stays off.
    QVERIFY(!in<QPushButton>("btnFinish")->isEnabled());

    db->prompt.answer(Answer::Yes);
    grid->selectRow(0);
    click("btnDeleteCurrent");
    // The last waiting event gone: the multiple-date controls are free again.
    QCOMPARE(db->db.count("tempdb"), 0);
    for (const char *on :
         {"btnFinish", "btnAddDate", "lbDates", "cbMultipleDates", "eNotes", "cbSameInvoice"})
        QVERIFY2(in<QWidget>(on)->isEnabled(), on);
    // Removing the last staged event also clears the notes and turns SAVE EVENTS off.
    QVERIFY(in<QLineEdit>("eNotes")->text().isEmpty());
    QVERIFY(!in<QPushButton>("btnSaveEvents")->isEnabled());

    click("btnFinish"); // the list still holds the two dates
    // FINISH stages the two dates still in the list again.
    QCOMPARE(db->db.count("tempdb"), 2);
    db->prompt.clear();
    db->prompt.answer(Answer::No);
    // With events staged, CANCEL asks first; No keeps the window and the staged rows.
    click("btnCancel");
    const QString question = "2 new appointment(s) are waiting to be \n"
                             "added (NOTE: new event entries will be deleted)\n\n"
                             "Are you sure you wish to cancel?";
    QCOMPARE(db->prompt.messages(), QStringList{question});
    QVERIFY(invoiced->isVisible());
    QCOMPARE(db->db.count("tempdb"), 2);
    db->prompt.answer(Answer::Yes);
    QTest::keyClick(invoiced.get(), Qt::Key_Escape); // the same as CANCEL
    QCOMPARE(db->prompt.messages().last(), question);
    // Yes closes the window rejected and removes the staged events without writing plandb.
    QVERIFY(!invoiced->isVisible());
    QCOMPARE(invoiced->result(), int(QDialog::Rejected));
    QCOMPARE(db->db.count("tempdb"), 0);
    QCOMPARE(db->db.count("plandb"), 0);
    QVERIFY(!in<QCheckBox>("cbMultipleDates")->isChecked());
}

void EntryWindowsTest::saveEventsWritesAllOrNothing()
{
    open(invoiced.get());
    fillIn();
    in<QCheckBox>("cbMultipleDates")->click();
    addDates(invoiced.get(), {QDate(2024, 9, 17), QDate(2024, 9, 24)});
    click("btnFinish");
    // The store refuses the second event after the first was written.
    QVERIFY(db->db.exec("CREATE TRIGGER refuse BEFORE INSERT ON plandb WHEN NEW.STARTTIME "
                        "LIKE '2024-09-24%' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db->prompt.clear();
    db->prompt.answer(Answer::Yes);
    click("btnSaveEvents");
    // Two messages: the confirmation, then an error carrying the database's text.
    QCOMPARE(db->prompt.messages().size(), 2);
    QCOMPARE(db->prompt.calls.last().request.kind, MessageKind::Error);
    QVERIFY(db->prompt.messages().last().contains("refused"));
    QVERIFY(invoiced->isVisible());
    // The 17 Sept event written before the refusal is not kept, and both events stay staged and
    // listed.
    QCOMPARE(db->db.count("plandb"), 0);
    QCOMPARE(db->db.count("tempdb"), 2);
    QCOMPARE(in<QTableView>("gridEvents")->model()->rowCount(), 2);
}

void EntryWindowsTest::finishLeavingNothingStaged_data()
{
    QTest::addColumn<bool>("nonInvoiceWindow");
    QTest::addColumn<bool>("sameInvoice");
    QTest::addColumn<QString>("message");
    // Each path names its own code in the message, so the three cases can be told apart.
    QTest::newRow("same invoice") << false << true
                                  << "Error: Temporary Table is empty! [APPDETAILS1010:67]";
    QTest::newRow("separate invoices")
        << false << false << "Error: Temporary Table is empty! [APPDETAILS952]";
    QTest::newRow("non-invoice") << true << true << "Error: Temporary Table is empty! [APD2-514]";
}

void EntryWindowsTest::finishLeavingNothingStaged()
{
    QFETCH(bool, nonInvoiceWindow);
    QFETCH(bool, sameInvoice);
    QFETCH(QString, message);
    EventEntryDialog *w = invoiced.get();
    if (nonInvoiceWindow) {
        w = nonInvoice.get();
        // Only the invoiced window is prepared by init.
        w->prepare(slot, true);
    }
    open(w);
    // The non-invoice window has no customer or cost to fill in.
    if (!nonInvoiceWindow)
        fillIn();
    control<QLineEdit>(w, "eEvent")->setText("YOGA");
    control<QLineEdit>(w, "eVenue")->setText("HALL");
    control<QCheckBox>(w, "cbMultipleDates")->click();
    if (!sameInvoice)
        control<QCheckBox>(w, "cbSameInvoice")->click();
    addDates(w, {QDate(2024, 9, 17), QDate(2024, 9, 24)});
    // The store refuses the second date, so the batch stages nothing.
    QVERIFY(db->db.exec("CREATE TRIGGER refuse BEFORE INSERT ON tempdb WHEN NEW.EVENTdate = "
                        "'2024-09-24' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db->prompt.clear();
    click(w, sameInvoice ? "btnFinish" : "btnFinish2");
    QCOMPARE(db->prompt.messages(), QStringList{message + "\nCannot store the record in "
                                                          "tempdb.DB: refused"});
    QCOMPARE(db->db.count("tempdb"), 0);
    QVERIFY(!control<QPushButton>(w, "btnSaveEvents")->isEnabled());
    QVERIFY(!control<QPushButton>(w, "btnDeleteCurrent")->isEnabled());
    // The controls are given back: once the store takes the dates, FINISH
    // stages them.
    for (const char *on : {"btnAddDate", "btnDeleteDate", "lbDates", "dtEventDates",
                           "cbMultipleDates", "eNotes", sameInvoice ? "btnFinish" : "btnFinish2"})
        QVERIFY2(control<QWidget>(w, on)->isEnabled(), on);
    // Dropping the trigger shows the window was left ready: the same FINISH now stages both dates.
    QVERIFY(db->db.exec("DROP TRIGGER refuse"));
    db->prompt.clear();
    click(w, sameInvoice ? "btnFinish" : "btnFinish2");
    QVERIFY(db->prompt.messages().isEmpty());
    QCOMPARE(db->db.count("tempdb"), 2);
    QVERIFY(control<QPushButton>(w, "btnSaveEvents")->isEnabled());
}

void EntryWindowsTest::nonInvoiceEvents()
{
    nonInvoice->prepare({QDate(2024, 9, 10), QTime(14, 0), QTime(15, 0)}, true);
    open(nonInvoice.get());
    QWidget *w = nonInvoice.get();
    // The non-invoice window takes no customer and has no same-invoice choice.
    QVERIFY(!control<QComboBox>(w, "cbCustomer")->isEnabled());
    QVERIFY(!control<QCheckBox>(w, "cbSameInvoice")->isVisible());
    control<QLineEdit>(w, "eEvent")->setText("ADMIN");
    control<QLineEdit>(w, "eVenue")->setText("OFFICE");
    control<QLineEdit>(w, "eNotes")->setText("TAX");
    click(w, "btnAddEvent");
    QVERIFY(db->prompt.messages().isEmpty());
    // Ticking multiple dates while an event is staged warns, as in moreDatesWhileEventsWait, but
    // the dates can still be added.
    control<QCheckBox>(w, "cbMultipleDates")->click(); // warns: one waits already
    db->prompt.clear();
    addDates(w, {QDate(2024, 9, 3), QDate(2024, 9, 4)});
    click(w, "btnFinish");
    // The notes box keeps TAX: without the same-invoice grouping no session numbering is added.
    QCOMPARE(control<QLineEdit>(w, "eNotes")->text(), "TAX");
    db->prompt.answer(Answer::Yes);
    click(w, "btnSaveEvents");
    QCOMPARE(db->db.count("plandb"), 3);
    // All three events are saved with customer 0, the xxxxxxxx barcode, no group flag and the same
    // notes.
    QCOMPARE(db->db.count("plandb",
                          "CUSTOMERunique = 0 AND INVOICEbarcode = 'xxxxxxxx' AND "
                          "GroupEventFlag = 0 AND NOTESextra = 'TAX' AND "
                          "NOTES = ?",
                          {"ADMIN at OFFICE\rTAX"}),
             3);
    // The first row is the single event added earlier, on the window's own date rather than the
    // added 3 and 4 Sept.
    QCOMPARE(db->db.row("plandb", "rowid = 1")["STARTTIME"].toString(), "2024-09-02 14:00:00");
}

void EntryWindowsTest::everyListedColourIsBooked_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("customerDefault");
    // clBtnFace and clWindow are named system colours; the third case gets clBtnFace from the
    // customer's defaults instead of choosing it.
    QTest::newRow("clBtnFace chosen") << "clBtnFace" << false;
    QTest::newRow("clWindow chosen") << "clWindow" << false;
    QTest::newRow("customer's default clBtnFace") << "clBtnFace" << true;
    QTest::newRow("clRed chosen") << "clRed" << false;
}

void EntryWindowsTest::everyListedColourIsBooked()
{
    QFETCH(QString, colour);
    QFETCH(bool, customerDefault);
    // Parses the name the same way the custextras Color value is read.
    const ColorRef chosen = *Colors::stringToColor(colour);
    if (customerDefault)
        db->db.insert("custextras", {{"BusinessUnique", acme},
                                     {"Subject", "YOGA"},
                                     {"Venue", "HALL"},
                                     {"Color", colour},
                                     {"CostPerSession", 250000}});
    open(invoiced.get());
    fillIn();
    // With a default, choosing ACME in fillIn has already set the colour.
    if (!customerDefault)
        in<ColorCombo>("cbColour")->setColor(chosen);
    QCOMPARE(in<ColorCombo>("cbColour")->color(), chosen);
    click("btnAddEvent");
    QCOMPARE(db->prompt.messages(), QStringList());
    QCOMPARE(db->db.count("tempdb"), 1);
    db->prompt.answer(Answer::Yes);
    click("btnSaveEvents");
    // The stored COLOR read back as a ColorRef must equal the colour chosen.
    QCOMPARE(ColorRef(db->db.row("plandb")["COLOR"].toLongLong()), chosen);
}

void EntryWindowsTest::seriesWaitsForTheSingleEventToBeSaved()
{
    open(invoiced.get());
    fillIn();
    click("btnAddEvent");
    in<QCheckBox>("cbMultipleDates")->click();
    QCOMPARE(db->prompt.messages(), QStringList{"Click SAVE EVENTS before adding more!"});
    addDates(invoiced.get(), {QDate(2024, 9, 17), QDate(2024, 9, 24), QDate(2024, 10, 1)});
    // The same-invoice FINISH rests while an event waits: its sessions would
    // count the waiting event.
    QVERIFY(!in<QPushButton>("btnFinish")->isEnabled());
    // Called directly because a disabled button ignores clicks; it still warns and stages nothing
    // more.
    invoiced->btnFinishClick();
    QCOMPARE(db->prompt.messages().last(), "Click SAVE EVENTS before adding more!");
    // Only the single event waits in tempdb.
    QCOMPARE(db->db.count("tempdb"), 1);

    in<QTableView>("gridEvents")->selectRow(0);
    db->prompt.answer(Answer::Yes);
    // Deleting the waiting event frees FINISH.
    click("btnDeleteCurrent");
    QVERIFY(in<QPushButton>("btnFinish")->isEnabled());
    type("eNotes", "mats");
    click("btnFinish");
    QSqlQuery q(db->db.sideDatabase());
    QVERIFY(q.exec("SELECT NOTESextra, GroupEventFlag FROM tempdb ORDER BY rowid"));
    for (int k = 1; k <= 3; ++k) {
        QVERIFY(q.next());
        // The sessions count only the three new dates, 1 to 3 of 3, not the deleted event.
        QCOMPARE(q.value(0).toString(), QString("Session %1 of 3 MATS").arg(k));
        QCOMPARE(q.value(1).toBool(), true);
    }
}

void EntryWindowsTest::timeBoxesTakeOnlyATime_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Four digits get a colon after the second.
    QTest::newRow("digits get their colon") << "eStartTime"
                                            << "0930"
                                            << "09:30";
    // Letters are dropped as typed, leaving 12:3.
    QTest::newRow("letters are refused") << "eEndTime"
                                         << "1a2b:3c"
                                         << "12:3";
    // The box holds no more than five characters, so the last digit is refused.
    QTest::newRow("no more than five") << "eEndTime"
                                       << "12:345"
                                       << "12:34";
}

void EntryWindowsTest::timeBoxesTakeOnlyATime()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    open(invoiced.get());
    QLineEdit *edit = in<QLineEdit>(box);
    edit->setFocus();
    edit->clear();
    // Typing starts at the beginning of an empty box, so the shown text depends only on the keys
    // typed.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

QTEST_MAIN(EntryWindowsTest)
#include "tst_entrywindows.moc"
