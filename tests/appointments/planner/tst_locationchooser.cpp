// The location chooser on the offscreen platform: the first run, SELECT and
// CANCEL, the name box of NEW and EDIT, and DELETE with its refusals.
#include "appointments/planner/daysource.h"
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "plannerdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

// Each test gets its own PlannerData and chooser from init. The chooser is built from that store's
// location table and flags, so cleanup drops the chooser before the store.
class FormResourceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStoreOffersTheDefaultResource();
    void selectShowsThatLocationsDiary();
    void cancelLeavesTheLocation();
    void newAndEditUseTheNameBox();
    void blankNameIsRefused();
    void returnAndEscapeInTheNameBox_data();
    void returnAndEscapeInTheNameBox();
    void deleteRules();
    void deleteTheCurrentLocation();
    void failedDeletion();

private:
    // Finds a child of the chooser by object name. qFatal stops the whole run rather than failing
    // one test, so a renamed control shows up at once instead of crashing later on a null pointer.
    template <class T> T *control(const QString &name)
    {
        T *c = form->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Clicks with the mouse, as a user would, so a disabled button does nothing and the test can
    // see that.
    void click(const QString &name)
    {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
    QStringList names();
    void addResources(const QStringList &names);

    // The store is declared first and the chooser second, but cleanup resets them in the reverse
    // order by hand.
    std::unique_ptr<PlannerData> db;
    std::unique_ptr<LocationChooserDialog> form;
};

void FormResourceTest::init()
{
    db = std::make_unique<PlannerData>();
    form = std::make_unique<LocationChooserDialog>(db->data->locations(), &db->flags);
}

void FormResourceTest::cleanup()
{
    form.reset();
    db.reset();
}

QStringList FormResourceTest::names()
{
    // Reads column 0 of every row through the grid's own model, so the result is what the user
    // sees rather than what the table holds.
    const QAbstractItemModel *grid = control<QTableView>("dbgResource")->model();
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->index(r, 0).data().toString();
    return out;
}

void FormResourceTest::addResources(const QStringList &list)
{
    // Writes straight to the resource table, not through the chooser. The rows get keys in
    // insertion order, and the chooser lists them only when it is next shown, so every test that
    // calls this does so before show().
    for (const QString &n : list)
        db->exec("INSERT INTO resource (ResName) VALUES (?)", {n});
}

void FormResourceTest::freshStoreOffersTheDefaultResource()
{
    // Shown on an empty table, the chooser creates the single default row with key 1. With only
    // one row, Delete stays disabled and Cancel is the default button.
    form->show();
    QCOMPARE(names(), QStringList{"DEFAULT LOCATION"});
    QCOMPARE(db->scalar("SELECT ResourceUnique FROM resource").toInt(), 1);
    QVERIFY(!control<QPushButton>("btnDelete")->isEnabled());
    QVERIFY(control<QPushButton>("btnCancel")->isDefault());
    QCOMPARE(control<QTableView>("dbgResource")->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Resource Description"));
}

void FormResourceTest::selectShowsThatLocationsDiary()
{
    // With rows already on file, no default is created: MAIN HALL gets key 1 and KITCHEN key 2.
    // The two events below belong to those keys.
    addResources({"MAIN HALL", "KITCHEN"});
    db->addEvent(1, "{A}", "2024-09-02 10:00", "2024-09-02 11:00");
    db->addEvent(2, "{K}", "2024-09-02 12:00", "2024-09-02 13:00");
    PlannerPage page(db->data->events(), db->data->connectionName(), &db->flags);
    page.resize(900, 700);
    page.show();
    // Nothing here links the chooser to the page, so this lambda stands in for that link and sets
    // the title from the chosen name.
    connect(form.get(), &LocationChooserDialog::resourceSelected, &page,
            [&page](int, const QString &name) { page.setTitle(PlannerView::resourceTitle(name)); });

    form->show();
    QCOMPARE(names(), (QStringList{"MAIN HALL", "KITCHEN"}));
    QVERIFY(control<QPushButton>("btnDelete")->isEnabled());
    // Row 1 is KITCHEN, so SELECT accepts the dialog and stores its key "2" as the location flag.
    form->setCurrentRow(1);
    click("btnSelect");
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(db->flags.locationKey, QStringLiteral("2"));
    QCOMPARE(page.title(), QStringLiteral(" Appointments Editor - KITCHEN"));

    // Once the page has the location key 2, only KITCHEN's event gets a box. The count of 1 shows
    // that the events table itself is narrowed to that location.
    page.showDay(QDate(2024, 9, 2));
    QVERIFY(!page.planner()->itemRect("{K}").isEmpty());
    QVERIFY(page.planner()->itemRect("{A}").isEmpty());
    QVERIFY(page.daySource()->selectItem("{K}"));
    QCOMPARE(db->data->events()->recordCount(), 1);
}

void FormResourceTest::cancelLeavesTheLocation()
{
    addResources({"MAIN HALL", "KITCHEN"});
    QSignalSpy selected(form.get(), &LocationChooserDialog::resourceSelected);
    form->show();
    // Highlighting a row is not choosing it. Cancel rejects the dialog, leaves the flag at its
    // starting "1" and emits no selection.
    form->setCurrentRow(1);
    click("btnCancel");
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(db->flags.locationKey, QStringLiteral("1"));
    QCOMPARE(selected.count(), 0);
}

void FormResourceTest::newAndEditUseTheNameBox()
{
    form->show();
    auto *box = control<QWidget>("pnlResourceEdit");
    auto *name = control<QLineEdit>("edResName");
    // The name box stays hidden until NEW or EDIT opens it.
    QVERIFY(!box->isVisible());

    click("btnNew");
    QVERIFY(box->isVisible());
    QCOMPARE(control<QLabel>("lblResourceEdit")->text(), QStringLiteral("ADDING RESOURCES"));
    // The line edit turns typed letters into capitals as they arrive.
    QTest::keyClicks(name, "garden room");
    QCOMPARE(name->text(), QStringLiteral("GARDEN ROOM")); // names in capitals
    // Saving closes the box, empties the line edit for the next use and adds the row after the
    // default one.
    click("btnSaveRes");
    QVERIFY(!box->isVisible());
    QVERIFY(name->text().isEmpty());
    QCOMPARE(names(), (QStringList{"DEFAULT LOCATION", "GARDEN ROOM"}));
    QVERIFY(control<QPushButton>("btnDelete")->isEnabled()); // two resources now

    // EDIT loads the highlighted row's name into the box. selectAll makes the typing that follows
    // replace that name.
    form->setCurrentRow(1);
    click("btnEdit");
    QCOMPARE(control<QLabel>("lblResourceEdit")->text(), QStringLiteral("EDITING THE RESOURCE"));
    QCOMPARE(name->text(), QStringLiteral("GARDEN ROOM"));
    name->selectAll();
    QTest::keyClicks(name, "annex");
    click("btnSaveRes");
    QCOMPARE(names(), (QStringList{"DEFAULT LOCATION", "ANNEX"}));
    // The rename keeps the row's key 2 and changes only its name.
    QCOMPARE(db->scalar("SELECT ResName FROM resource WHERE ResourceUnique = 2").toString(),
             QStringLiteral("ANNEX"));

    // The box's own cancel throws away the typing and adds no row, without any message.
    click("btnNew");
    QTest::keyClicks(name, "unsaved");
    click("btnCancelRes");
    QVERIFY(!box->isVisible());
    QCOMPARE(names().size(), 2);
    QVERIFY(db->prompt.messages().isEmpty());
}

void FormResourceTest::blankNameIsRefused()
{
    form->show();
    // Saving an empty name gives one error message. The box stays open so the name can be typed,
    // and nothing is added.
    click("btnNew");
    click("btnSaveRes");
    QCOMPARE(db->prompt.messages(), QStringList{"RESOURCE NAME cannot be left blank"});
    QCOMPARE(db->prompt.messageCalls().value(0).request.kind, MessageKind::Error);
    QVERIFY(control<QWidget>("pnlResourceEdit")->isVisible());
    QCOMPARE(names().size(), 1);
}

void FormResourceTest::returnAndEscapeInTheNameBox_data()
{
    // Each row gives the button that opens the box, the key pressed in the box, and the names
    // expected afterwards.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Return saves a new name")
        << "btnNew" << int(Qt::Key_Return) << QStringList{"DEFAULT LOCATION", "GYM"};
    QTest::newRow("Enter as well")
        << "btnNew" << int(Qt::Key_Enter) << QStringList{"DEFAULT LOCATION", "GYM"};
    // On a fresh store the only row is the default one, so EDIT renames it and no other row
    // exists.
    QTest::newRow("Return saves a changed name")
        << "btnEdit" << int(Qt::Key_Return) << QStringList{"GYM"};
    // Escape closes the box but not the dialog, so only the default row remains.
    QTest::newRow("Escape closes the box only")
        << "btnNew" << int(Qt::Key_Escape) << QStringList{"DEFAULT LOCATION"};
}

void FormResourceTest::returnAndEscapeInTheNameBox()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    form->show();
    // Keys reach the focused line edit only when the dialog's window is active, so the test waits
    // for that before typing.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *box = control<QWidget>("pnlResourceEdit");
    auto *name = control<QLineEdit>("edResName");
    click(button);
    // Opening the box moves focus to the name edit, so the typing needs no click first.
    QVERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, "gym");
    // The key is stored as an int in the data table and cast back to a key here.
    QTest::keyClick(name, Qt::Key(key));

    QTEST(names(), "names");
    QVERIFY(!box->isVisible());
    QVERIFY(form->isVisible()); // CANCEL was not pressed
    QVERIFY(db->prompt.messages().isEmpty());
    // With the box closed, the keys are the window's again.
    QVERIFY(control<QPushButton>("btnCancel")->isDefault());
    QTest::keyClick(control<QTableView>("dbgResource"), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
}

void FormResourceTest::deleteRules()
{
    addResources({"MAIN HALL", "KITCHEN"});
    // The event belongs to key 2, KITCHEN, which is deleted below.
    db->addEvent(2, "{K}", "2024-09-02 12:00", "2024-09-02 13:00");
    form->show();

    // Row 0 is MAIN HALL with key 1. It is refused as the default even though its name is not
    // DEFAULT LOCATION, so the rule goes by key.
    form->setCurrentRow(0);
    click("btnDelete");
    QCOMPARE(db->prompt.messages(), QStringList{"Unable to delete the default resource"});

    db->prompt.clear();
    form->setCurrentRow(1);
    // The scripted prompt answers No to the next question, and both rows stay.
    db->prompt.answer(Answer::No);
    click("btnDelete");
    QCOMPARE(names().size(), 2);

    // The same question is asked again and answered Yes, so messages holds it twice, once for each
    // click.
    db->prompt.answer(Answer::Yes);
    click("btnDelete");
    const QString question = "WARNING\n"
                             "If you delete the resource you will\n"
                             "orphan events in the Planner that\n"
                             "are associated with it and they\n"
                             "will not be recoverable once it has\n"
                             "been removed.\n"
                             "\n"
                             "DELETE THIS RESOURCE: Are You Sure?";
    QCOMPARE(db->prompt.messages(), (QStringList{question, question}));
    QCOMPARE(db->prompt.messageCalls().value(0).request.buttons, MessageButtons::YesNo);
    QCOMPARE(names(), QStringList{"MAIN HALL"});
    // With one row left, Delete is disabled again, as on a fresh store.
    QVERIFY(!control<QPushButton>("btnDelete")->isEnabled());
    // Its events stay in the diary, shown by no resource.
    QCOMPARE(db->count("{K}"), 1);
}

void FormResourceTest::deleteTheCurrentLocation()
{
    addResources({"MAIN HALL", "KITCHEN"});
    // The flag is set before show, so the chooser highlights KITCHEN's row when it opens.
    db->flags.setLocationKey("2");
    form->show();
    QCOMPARE(form->currentRow(), 1); // the current location is highlighted
    db->prompt.answer(Answer::Yes);
    click("btnDelete");
    // Deleting the location in use moves the flag back to the default key "1".
    QCOMPARE(db->flags.locationKey, QStringLiteral("1"));
}

void FormResourceTest::failedDeletion()
{
    addResources({"MAIN HALL", "KITCHEN"});
    form->show();
    form->setCurrentRow(1);
    // The row goes away behind the chooser's back.
    db->exec("DELETE FROM resource WHERE ResourceUnique = 2");
    db->prompt.answer(Answer::Yes);
    // The prompt is answered Yes but the delete finds no row. The error carries the code RES137,
    // and the list is reloaded so the vanished row disappears from it.
    click("btnDelete");
    QCOMPARE(db->prompt.messages().last(), QStringLiteral("Error deleting the resource [RES137]"));
    QCOMPARE(names(), QStringList{"MAIN HALL"});
}

QTEST_MAIN(FormResourceTest)
#include "tst_locationchooser.moc"
