// The event editor, the linking window and the group deletion window on the
// offscreen platform over a real quillory.db, opened on events the planner's
// day source holds, as the planner opens them.
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/planner/daysource.h"
#include "bookingdata.h"
#include "ui/appwindows.h"
#include "windowcontrols.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// Drives the three booking windows through their child controls, found by object name with
// control<T>() and pressed with click(), over a database rebuilt for every test function.
class EventWindowsTest : public QObject, private WindowControls
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorCustomerList_data();
    void editorCustomerList();
    void pastWarning_data();
    void pastWarning();
    void saveWritesOnlyWhatChanged();
    void saveCountsFaults();
    void saveNeedsACustomerOnFile_data();
    void saveNeedsACustomerOnFile();
    void timeBoxesTakeOnlyATime();
    void linkJoinsTheChosenGroup();
    void linkWithoutCandidatesOrChoice();
    void unlinkLeavesTheGroup();
    void groupDeletion_data();
    void groupDeletion();

private:
    // Finds a child of the event editor by object name and type, so tests name controls as the
    // form does.
    template <class T> T *ed(const QString &name) { return control<T>(editor.get(), name); }
    // Opens the editor on an event as a double-click in the planner does.
    void openEditor(const QString &key)
    {
        // Events are added after init, so the day source must reload before the key can be
        // selected and an item built from it.
        QVERIFY(source->reload());
        QVERIFY(source->selectItem(key));
        editor->prepare(*source->item(key));
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Created in init and destroyed in cleanup, so each test function starts from a fresh
    // database.
    std::unique_ptr<BookingData> db;
    std::unique_ptr<PlannerDaySource> source;
    // Registry handed to the editor; init stores the link window in it so the editor's Link button
    // opens the window this test owns and scripts.
    AppWindows windows;
    std::unique_ptr<EventEditDialog> editor;
    std::unique_ptr<EventLinkDialog> link;
    std::unique_ptr<EventGroupDeleteDialog> groupDelete;
    // Customer keys returned by addCustomer, used to attach events and to check CUSTOMERunique
    // after a save.
    qint64 acme = 0;
    qint64 zenith = 0;
};

// Qt runs this before each test function, and before each data row of a data-driven one.
void EventWindowsTest::init()
{
    db = std::make_unique<BookingData>();
    // ZENITH is added before ACME, yet the tests expect the editor's list as ACME then ZENITH, so
    // index 1 selects ZENITH in saveWritesOnlyWhatChanged.
    zenith = db->addCustomer("ZENITH");
    acme = db->addCustomer("ACME");
    // The customer table is cached, so it is refreshed to see the two rows just inserted.
    db->data->customers()->refresh();
    // The lambda reads db->flags each time it is called, so a location change made after
    // construction still reaches the source.
    source = std::make_unique<PlannerDaySource>(db->data->events(), db->data->connectionName(),
                                                [this] { return db->flags.locationKey; });
    // Fourteen days from 1 September cover every event date used here, 1 to 5 September 2024.
    source->setShownDays(QDate(2024, 9, 1), 14);
    editor = std::make_unique<EventEditDialog>(db->data.get(), &windows);
    // The editor and the group deletion window both act on the planner's source, as in the running
    // program.
    editor->setPlanner(source.get());
    link = std::make_unique<EventLinkDialog>(db->data->linkCandidates());
    groupDelete = std::make_unique<EventGroupDeleteDialog>(db->data.get());
    groupDelete->setPlanner(source.get());
    windows.eventLink = link.get();
}

// Destroys in reverse order of creation: the windows hold raw pointers to the data module and the
// source, so they go before those.
void EventWindowsTest::cleanup()
{
    groupDelete.reset();
    link.reset();
    editor.reset();
    source.reset();
    db.reset();
}

// Each row sets up one event kind and states the customer list and which group controls the editor
// should show.
void EventWindowsTest::editorCustomerList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("listEnabled");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("linkShown");
    QTest::addColumn<bool>("unlinkShown");
    const QStringList both{"ACME", "ZENITH"};
    QTest::newRow("alone") << "alone" << both << "ACME" << true << false << true << false;
    QTest::newRow("group member") << "group" << both << "ACME" << false << true << false << true;
    // A non-invoiced event lists only its placeholder entry, with the list disabled and no Link
    // button.
    QTest::newRow("non-invoice") << "free" << QStringList{"NON INVOICED EVENT"}
                                 << "NON INVOICED EVENT" << false << false << false << false;
    // When the event's customer has been deleted, the list holds the remaining customers with
    // nothing selected and stays editable.
    QTest::newRow("customer gone")
        << "gone" << QStringList{"ZENITH"} << QString() << true << false << true << false;
    // With the customer table empty, the placeholder is listed and selected, yet the list stays
    // enabled.
    QTest::newRow("no customers") << "none" << QStringList{"No Customers Defined"}
                                  << "No Customers Defined" << true << false << true << false;
}

void EventWindowsTest::editorCustomerList()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QFETCH(bool, listEnabled);
    QFETCH(bool, multiple);
    QFETCH(bool, linkShown);
    QFETCH(bool, unlinkShown);
    // The non-invoice kind stores customer 0 with the barcode "xxxxxxxx"; every other kind is
    // ACME's event with barcode "11111111", grouped only for "group".
    const bool free = kind == "free";
    db->addEvent("{E}", free ? 0 : acme, free ? "xxxxxxxx" : "11111111", "2024-09-03 10:00",
                 "2024-09-03 11:00", kind == "group");
    // The customer row is removed after the event is inserted, so the event keeps a key that no
    // longer matches a customer.
    if (kind == "gone")
        db->db.exec("DELETE FROM customer WHERE BusinessUnique = ?", {acme});
    if (kind == "none")
        db->db.exec("DELETE FROM customer");
    // Refreshed again so deletions made by the row reach the list before the editor fills it.
    db->data->customers()->refresh();
    openEditor("{E}");
    auto *customers = ed<QComboBox>("cbCustomer");
    QStringList shown;
    for (int i = 0; i < customers->count(); ++i)
        shown << customers->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(customers->currentText(), selected);
    QCOMPARE(customers->isEnabled(), listEnabled);
    QCOMPARE(ed<QLabel>("lblMultiple")->isVisible(), multiple);
    // The label's text is checked on every row, even where it is hidden.
    QCOMPARE(ed<QLabel>("lblMultiple")->text(), "ONE OF\nMULTIPLE\nEVENTS");
    QCOMPARE(ed<QPushButton>("btnLink")->isVisible(), linkShown);
    QCOMPARE(ed<QPushButton>("btnUnlink")->isVisible(), unlinkShown);
    // Focus can only be observed on the active window, and the offscreen platform may not activate
    // the editor, so an inactive editor passes.
    QVERIFY(ed<QLineEdit>("eEvent")->hasFocus() || !editor->isActiveWindow());
    QCOMPARE(ed<QLineEdit>("eEvent")->text(), "YOGA");
    // Notes stored with \r line breaks, as read back in saveWritesOnlyWhatChanged, appear in the
    // box with \n.
    QCOMPARE(ed<QPlainTextEdit>("mNotes")->toPlainText(), "YOGA at HALL\nfor ACME\nMATS");
    QCOMPARE(ed<QLineEdit>("eSpecificNotes")->text(), "MATS");
    // The cost is shown with two decimals, 25 becoming "25.00".
    QCOMPARE(ed<QLineEdit>("eTotalCost")->text(), "25.00");
    QCOMPARE(ed<QLabel>("lblChargeType")->text(), "SESSION");
    QCOMPARE(ed<QLineEdit>("eStartTime")->text(), "10:00");
    QCOMPARE(ed<QDateEdit>("dtDate")->date(), QDate(2024, 9, 3));
}

// The rows straddle the fixed clock of 08:30 on 2 September, so the warning depends on the start
// time as well as the date.
void EventWindowsTest::pastWarning_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("warned");
    // Now is 2 September 2024, 08:30.
    QTest::newRow("yesterday") << "2024-09-01 10:00" << true;
    QTest::newRow("today, started an hour ago") << "2024-09-02 07:30" << true;
    QTest::newRow("today, starts in an hour") << "2024-09-02 09:30" << false;
    QTest::newRow("tomorrow") << "2024-09-03 07:00" << false;
}

void EventWindowsTest::pastWarning()
{
    QFETCH(QString, start);
    QFETCH(bool, warned);
    // Each event lasts 30 minutes: a 07:30 start ends at 08:00, before now, and a 09:30 start ends
    // at 10:00.
    const QDateTime s = QDateTime::fromString(start, "yyyy-MM-dd HH:mm");
    db->addEvent("{E}", acme, "11111111", start, s.addSecs(1800).toString("yyyy-MM-dd HH:mm"));
    openEditor("{E}");
    QCOMPARE(ed<QLabel>("lblPastWarning")->isVisible(), warned);
    QCOMPARE(ed<QLabel>("lblPastWarning")->text(), "Warning: this appointment occurs in the past");
}

// Changes every field, then checks that each changed value is stored and that unchanged or
// equivalent fields keep their old values.
void EventWindowsTest::saveWritesOnlyWhatChanged()
{
    db->addEvent("{E}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    // Set before the editor opens, so it reads the event as charged by the hour and shows
    // "HOURLY".
    db->db.exec("UPDATE plandb SET AMOUNTflag = 1");
    openEditor("{E}");
    QCOMPARE(ed<QLabel>("lblChargeType")->text(), "HOURLY");
    ed<QLineEdit>("eEvent")->setText("PILATES");
    ed<QComboBox>("cbCustomer")->setCurrentIndex(1); // ZENITH
    ed<QDateEdit>("dtDate")->setDate(QDate(2024, 9, 5));
    ed<QLineEdit>("eEndTime")->setText("12:15");
    ed<QLineEdit>("eVenue")->setText(" HALL ");
    ed<QLineEdit>("eTotalCost")->setText("30");
    ed<QLineEdit>("eSpecificNotes")->setText("TOWELS");
    // Scripts the colour chooser's answer, so the click on the colour shape below takes blue
    // without a real dialog.
    db->prompt.chooseColor(QColor(0, 0, 255));
    click(editor.get(), "shpColour");
    click(editor.get(), "btnSave");
    // No message means the save passed validation; the dialog then closes as accepted.
    QVERIFY(db->prompt.messages().isEmpty());
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    const QVariantMap e = db->event("{E}");
    QCOMPARE(e["SUBJECT"].toString(), "PILATES");
    QCOMPARE(e["STARTTIME"].toString(), "2024-09-05 10:00:00");
    QCOMPARE(e["ENDTIME"].toString(), "2024-09-05 12:15:00");
    QCOMPARE(e["CUSTOMERunique"].toLongLong(), zenith);
    // The box text keeps the lines as left; the customer line is not rewritten.
    QCOMPARE(e["NOTES"].toString(), "YOGA at HALL\rfor ACME\rMATS");
    QCOMPARE(e["VENUE"].toString(), "HALL"); // the same once trimmed: not written
    // The length in minutes follows from the new times: 10:00 to 12:15 is 135.
    QCOMPARE(e["SESSIONLENGTH"].toInt(), 135);
    QCOMPARE(e["COSTperSESSION"].toLongLong(), 300000); // not recomputed from the hours
    QCOMPARE(e["AMOUNTflag"].toBool(), true);
    QCOMPARE(e["NOTESextra"].toString(), "TOWELS");
    // Location 1 is untouched by the edit.
    QCOMPARE(e["COLOR"].toLongLong(), qint64(Colors::Blue));
    QCOMPARE(e["LOCATIONKEY"].toInt(), 1);
}

// Two failed saves: first the end equal to the start gives 1 error, then that fault plus an empty
// subject and negative expenses give 3.
void EventWindowsTest::saveCountsFaults()
{
    db->addEvent("{E}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    openEditor("{E}");
    ed<QLineEdit>("eEndTime")->setText("10:00");
    click(editor.get(), "btnSave");
    ed<QLineEdit>("eEvent")->clear();
    ed<QLineEdit>("eExpenses")->setText("-1");
    click(editor.get(), "btnSave");
    // Messages accumulate across both saves, one per failed attempt, and the row stays as stored.
    QCOMPARE(db->prompt.messages(),
             (QStringList{"UNABLE TO UPDATE EVENT DETAILS\nThere is 1 error",
                          "UNABLE TO UPDATE EVENT DETAILS\nThere are 3 errors"}));
    QVERIFY(editor->isVisible());
    QCOMPARE(db->event("{E}")["ENDTIME"].toString(), "2024-09-03 11:00:00");
    QCOMPARE(db->event("{E}")["SUBJECT"].toString(), "YOGA");
}

// The two ways an event can have no customer on file: the table is empty, or only the event's own
// customer was removed.
void EventWindowsTest::saveNeedsACustomerOnFile_data()
{
    QTest::addColumn<QString>("customers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none on file") << "DELETE FROM customer"
                                  << "No Customers Defined";
    QTest::newRow("the event's customer gone")
        << "DELETE FROM customer WHERE BusinessName = 'ACME'" << QString();
}

void EventWindowsTest::saveNeedsACustomerOnFile()
{
    QFETCH(QString, customers);
    QFETCH(QString, shown);
    db->addEvent("{E}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    // The row's SQL is checked here because a failed delete would leave the customer and make the
    // save succeed.
    QVERIFY(db->db.exec(customers));
    db->data->customers()->refresh();
    openEditor("{E}");
    QCOMPARE(ed<QComboBox>("cbCustomer")->currentText(), shown);
    // A change that would be written if the save passed, so the unchanged NOTESextra shows the
    // save was refused.
    ed<QLineEdit>("eSpecificNotes")->setText("TOWELS");
    click(editor.get(), "btnSave");
    QCOMPARE(db->prompt.messages(),
             QStringList{"UNABLE TO UPDATE EVENT DETAILS\nThere is 1 error"});
    QVERIFY(editor->isVisible());
    QCOMPARE(db->event("{E}")["CUSTOMERunique"].toLongLong(), acme);
    QCOMPARE(db->event("{E}")["NOTESextra"].toString(), "MATS");
}

// Letters are refused and the colon comes from the box's own format, so the keys give "10:15" and
// the final 9 finds no place left.
void EventWindowsTest::timeBoxesTakeOnlyATime()
{
    db->addEvent("{E}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    openEditor("{E}");
    for (const char *name : {"eStartTime", "eEndTime"}) {
        QLineEdit *edit = ed<QLineEdit>(name);
        edit->setFocus();
        edit->clear();
        // The cursor is put at the start so typed digits fill the box from the first position.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, "1a015x9");
        QCOMPARE(edit->text(), "10:15");
    }
}

// {A} is linked into {B}'s group; {C} is the other candidate and must stay out of it.
void EventWindowsTest::linkJoinsTheChosenGroup()
{
    db->addEvent("{A}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    db->addEvent("{B}", acme, "22222222", "2024-09-05 10:00", "2024-09-05 11:00", false, false, 2);
    db->addEvent("{C}", acme, "33333333", "2024-09-04 10:00", "2024-09-04 11:00");
    openEditor("{A}");
    // Scripts the next modal window: the lambda receives it and its return value becomes the
    // window's result.
    db->prompt.handleModal([&](QDialog *d) {
        auto *grid = control<QTableView>(d, "gridLink");
        const QStringList headers{grid->model()->headerData(0, Qt::Horizontal).toString(),
                                  grid->model()->headerData(1, Qt::Horizontal).toString()};
        // Returning Rejected when the grid's headers or its two candidate rows are not as expected
        // makes the later checks fail instead of linking a wrong event.
        if (headers != QStringList{"DATE / START TIME", "EVENT DETAILS"} ||
            grid->model()->rowCount() != 2)
            return int(QDialog::Rejected);
        grid->selectRow(1); // {B}, the later one
        click(d, "btnLinkEvent");
        return d->result();
    });
    click(editor.get(), "btnLink");
    QVERIFY(db->prompt.messages().isEmpty());
    // A distinct result, not Accepted, reports that the event's grouping changed.
    QCOMPARE(editor->result(), EventEditDialog::GroupingChanged);
    // Joining takes the chosen event's barcode and marks both events as grouped.
    QCOMPARE(db->event("{A}")["INVOICEbarcode"].toString(), "22222222");
    QCOMPARE(db->event("{A}")["GroupEventFlag"].toBool(), true);
    QCOMPARE(db->event("{B}")["GroupEventFlag"].toBool(), true);
    QCOMPARE(db->event("{C}")["GroupEventFlag"].toBool(), false);
}

// Covers the two ways Link ends with nothing changed: no candidates at all, and a choice made then
// cancelled.
void EventWindowsTest::linkWithoutCandidatesOrChoice()
{
    db->addEvent("{A}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
    // {Z} belongs to another customer, so {A} has no event to link to yet.
    db->addEvent("{Z}", zenith, "22222222", "2024-09-03 12:00", "2024-09-03 13:00");
    openEditor("{A}");
    click(editor.get(), "btnLink");
    QCOMPARE(db->prompt.messages(),
             QStringList{"There are no appointments\nto link this event to."});
    QVERIFY(editor->isVisible());

    // Added while the editor stays open, so the candidates are looked up anew at the second click.
    db->addEvent("{B}", acme, "33333333", "2024-09-04 10:00", "2024-09-04 11:00");
    db->prompt.handleModal([&](QDialog *d) {
        control<QTableView>(d, "gridLink")->selectRow(0);
        click(d, "btnCancel");
        return d->result();
    });
    click(editor.get(), "btnLink");
    QVERIFY(editor->isVisible());
    // Cancelling after selecting a row leaves no choice behind, and neither event's barcode or
    // group flag changes.
    QVERIFY(!link->choice());
    QCOMPARE(db->event("{A}")["INVOICEbarcode"].toString(), "11111111");
    QCOMPARE(db->event("{B}")["GroupEventFlag"].toBool(), false);
}

// A No to the confirmation leaves the event grouped; a Yes gives it its own barcode and clears its
// flag.
void EventWindowsTest::unlinkLeavesTheGroup()
{
    db->addEvent("{A}", acme, "22222222", "2024-09-03 10:00", "2024-09-03 11:00", true);
    db->addEvent("{B}", acme, "22222222", "2024-09-05 10:00", "2024-09-05 11:00", true);
    openEditor("{A}");
    // Scripts the reply to the confirmation that the Unlink button raises.
    db->prompt.answer(Answer::No);
    click(editor.get(), "btnUnlink");
    QCOMPARE(db->prompt.messages(), QStringList{"UNLINK THIS EVENT: Are You Sure?"});
    QVERIFY(editor->isVisible());
    QCOMPARE(db->event("{A}")["GroupEventFlag"].toBool(), true);

    db->prompt.answer(Answer::Yes);
    click(editor.get(), "btnUnlink");
    QCOMPARE(editor->result(), EventEditDialog::GroupingChanged);
    QCOMPARE(db->event("{A}")["INVOICEbarcode"].toString(), "10000000");
    QCOMPARE(db->event("{A}")["GroupEventFlag"].toBool(), false);
    // {B} keeps its group flag although {A} has left its group.
    QCOMPARE(db->event("{B}")["GroupEventFlag"].toBool(), true);
}

// {A}, {B} and {C} share barcode "11111111" and {D} has its own; each row chooses an option and
// lists the planner keys left afterwards.
void EventWindowsTest::groupDeletion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("customerGone");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("result");
    QTest::newRow("just this one") << "rbJustDelete" << false << QStringList{"{B}", "{C}", "{D}"}
                                   << QStringList() << int(QDialog::Accepted);
    QTest::newRow("associated as well") << "rbDeleteAssociated" << false << QStringList{"{D}"}
                                        << QStringList() << int(QDialog::Accepted);
    // With the customer removed, the associated deletion fails as a whole: a message, a rejected
    // window and all four rows kept.
    QTest::newRow("customer gone")
        << "rbDeleteAssociated" << true << QStringList{"{A}", "{B}", "{C}", "{D}"}
        << QStringList{"An error occurred while\ndeleting the events"} << int(QDialog::Rejected);
    QTest::newRow("cancel") << "btnCancel" << false << QStringList{"{A}", "{B}", "{C}", "{D}"}
                            << QStringList() << int(QDialog::Rejected);
}

void EventWindowsTest::groupDeletion()
{
    QFETCH(QString, option);
    QFETCH(bool, customerGone);
    QFETCH(QStringList, left);
    QFETCH(QStringList, messages);
    QFETCH(int, result);
    db->addEvent("{A}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00", true);
    db->addEvent("{B}", acme, "11111111", "2024-09-04 10:00", "2024-09-04 11:00", true, false, 2);
    db->addEvent("{C}", acme, "11111111", "2024-09-05 10:00", "2024-09-05 11:00", true);
    db->addEvent("{D}", acme, "22222222", "2024-09-05 10:00", "2024-09-05 11:00", true);
    // The customer row goes after the events exist, so they still carry its key.
    if (customerGone)
        db->db.exec("DELETE FROM customer WHERE BusinessUnique = ?", {acme});
    QVERIFY(source->reload());
    QVERIFY(source->selectItem("{A}"));
    groupDelete->prepare(*source->item("{A}"));
    groupDelete->show();
    // The defaults favour the least harm: only this event is chosen, and Cancel is the default
    // button, so Enter cancels.
    QVERIFY(control<QRadioButton>(groupDelete.get(), "rbJustDelete")->isChecked());
    QVERIFY(control<QPushButton>(groupDelete.get(), "btnCancel")->isDefault());
    // Rows naming a radio button choose it and press Delete; the other row names the button to
    // press.
    if (option.startsWith("rb")) {
        control<QRadioButton>(groupDelete.get(), option)->click();
        click(groupDelete.get(), "btnDelete");
    } else {
        click(groupDelete.get(), option);
    }
    QCOMPARE(db->prompt.messages(), messages);
    QCOMPARE(groupDelete->result(), result);
    // Reads through the side connection, so the check does not depend on the data module's cached
    // tables.
    QSqlQuery q(db->db.sideDatabase());
    QVERIFY(q.exec("SELECT PLANNERKEY FROM plandb ORDER BY PLANNERKEY"));
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    QCOMPARE(keys, left);
    // The day source must drop {A} exactly when its row is gone from the table.
    QCOMPARE(source->indexOf("{A}") >= 0, left.contains("{A}"));
}

QTEST_MAIN(EventWindowsTest)
#include "tst_eventwindows.moc"
