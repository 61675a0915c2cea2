// The booking windows' CUSTOMER list over a real quillory.db: the customer
// chosen is handed on by its BusinessUnique, from the entry window to the
// staged and saved event and back into the event editor, also when two
// customers share a name and when the list is read again while one is chosen.
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/daysource.h"
#include "bookingdata.h"
#include "ui/appwindows.h"
#include "ui/recordlistmodel.h"
#include "windowcontrols.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The entry a combo box shows carries this customer's key as an integer.
#define VERIFY_KEY(combo, key)                                                                     \
    do {                                                                                           \
        const QVariant shownKey = keyShown(combo);                                                 \
        QCOMPARE(shownKey.typeId(), int(QMetaType::LongLong));                                     \
        QCOMPARE(shownKey.toLongLong(), qint64(key));                                              \
    } while (false)

class CustomerChoiceTest : public QObject, private WindowControls
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyOfTheChosenCustomer_data();
    void keyOfTheChosenCustomer();
    void choiceOutlivesTheListBeingReadAgain();

private:
    // The list as the main window hands it after the customer page.
    void refreshList()
    {
        db->data->customers()->refresh();
        entry->refreshCustomers(true);
    }
    // The key the combo box's own model holds for its entry shown: an integer
    // read from the customer table, never a text.
    static QVariant keyShown(QComboBox *combo)
    {
        auto *model = qobject_cast<RecordListModel *>(combo->model());
        if (!model || combo->currentIndex() < 0)
            return QVariant();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("BusinessUnique"))
                return model->value(combo->currentIndex(), c);
        return QVariant();
    }
    // Chooses an entry with the keyboard, as a user does.
    void chooseEntry(int row)
    {
        auto *combo = control<QComboBox>(entry.get(), "cbCustomer");
        combo->setFocus();
        combo->setCurrentIndex(row - 1);
        QTest::keyClick(combo, Qt::Key_Down);
    }
    // Stages and saves one event for the customer chosen.
    void book()
    {
        for (const char *box : {"eEvent", "eNotes"})
            control<QLineEdit>(entry.get(), box)->setText("YOGA");
        click(entry.get(), "btnAddEvent");
        db->prompt.answer(Answer::Yes);
        click(entry.get(), "btnSaveEvents");
        QCOMPARE(db->prompt.messages(),
                 QStringList{"Are you sure you wish to add the\n1 new event to the Planner?"});
        QCOMPARE(db->db.count("plandb"), 1);
    }

    std::unique_ptr<BookingData> db;
    std::unique_ptr<PlannerDaySource> source;
    AppWindows windows;
    std::unique_ptr<InvoicedEventDialog> entry;
    std::unique_ptr<EventEditDialog> editor;
    QList<qint64> keys; // ACME (north), ACME (south), ZENITH: the list's order
};

void CustomerChoiceTest::init()
{
    db = std::make_unique<BookingData>();
    // Entered in this order, listed by name: both ACMEs, then ZENITH.
    const qint64 north = db->addCustomer("ACME");
    const qint64 zenith = db->addCustomer("ZENITH");
    const qint64 south = db->addCustomer("ACME");
    keys = {north, south, zenith};
    db->db.insert("custextras", {{"BusinessUnique", north}, {"Venue", "NORTH HALL"}});
    db->db.insert("custextras", {{"BusinessUnique", south}, {"Venue", "SOUTH HALL"}});
    db->db.insert("custextras", {{"BusinessUnique", zenith}, {"Venue", "ZENITH HALL"}});
    entry = std::make_unique<InvoicedEventDialog>(db->data.get(), &db->flags);
    refreshList();
    entry->prepare({QDate(2024, 9, 10), QTime(9, 0), QTime(10, 30)}, false);
    entry->show();
    QVERIFY(QTest::qWaitForWindowExposed(entry.get()));
    source = std::make_unique<PlannerDaySource>(db->data->events(), db->data->connectionName(),
                                                [this] { return db->flags.locationKey; });
    source->setShownDays(QDate(2024, 9, 1), 14);
    editor = std::make_unique<EventEditDialog>(db->data.get(), &windows);
    editor->setPlanner(source.get());
}

void CustomerChoiceTest::cleanup()
{
    editor.reset();
    source.reset();
    entry.reset();
    db.reset();
}

void CustomerChoiceTest::keyOfTheChosenCustomer_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("venue");
    QTest::newRow("the first ACME") << 0 << "NORTH HALL";
    QTest::newRow("the second ACME") << 1 << "SOUTH HALL";
    QTest::newRow("ZENITH") << 2 << "ZENITH HALL";
}

void CustomerChoiceTest::keyOfTheChosenCustomer()
{
    QFETCH(int, row);
    QFETCH(QString, venue);
    const qint64 key = keys[row];
    auto *combo = control<QComboBox>(entry.get(), "cbCustomer");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, (QStringList{"ACME", "ACME", "ZENITH"}));
    QCOMPARE(combo->currentIndex(), -1);

    chooseEntry(row);
    VERIFY_KEY(combo, key);
    // The booking defaults are those of the customer with that key.
    QCOMPARE(control<QLineEdit>(entry.get(), "eVenue")->text(), venue);
    book();
    const QVariantMap saved = db->db.row("plandb");
    QCOMPARE(saved["CUSTOMERunique"].toLongLong(), key);
    QCOMPARE(saved["NOTES"].toString(), "YOGA at " + venue + "\rfor " + shown[row] + "\rYOGA");

    // The editor shows the same customer, and saving keeps its key.
    const QString plannerKey = saved["PLANNERKEY"].toString();
    QVERIFY(source->reload());
    QVERIFY(source->selectItem(plannerKey));
    editor->prepare(*source->item(plannerKey));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto *edited = control<QComboBox>(editor.get(), "cbCustomer");
    QCOMPARE(edited->currentIndex(), row);
    VERIFY_KEY(edited, key);
    click(editor.get(), "btnSave");
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(db->db.row("plandb")["CUSTOMERunique"].toLongLong(), key);

    // Choosing another entry (the other ACME for an ACME) hands on its key.
    const int other = row == 0 ? 1 : 0;
    QVERIFY(source->reload());
    QVERIFY(source->selectItem(plannerKey));
    editor->prepare(*source->item(plannerKey));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    edited->setCurrentIndex(other);
    VERIFY_KEY(edited, keys[other]);
    click(editor.get(), "btnSave");
    QCOMPARE(db->db.row("plandb")["CUSTOMERunique"].toLongLong(), keys[other]);
}

void CustomerChoiceTest::choiceOutlivesTheListBeingReadAgain()
{
    auto *combo = control<QComboBox>(entry.get(), "cbCustomer");
    chooseEntry(1);
    VERIFY_KEY(combo, keys[1]);
    // A customer added on the customer page sorts first; the entries move.
    const qint64 first = db->addCustomer("AARDVARK");
    refreshList();
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), "AARDVARK");
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(combo->currentText(), "ACME");
    VERIFY_KEY(combo, keys[1]);
    book();
    QCOMPARE(db->db.row("plandb")["CUSTOMERunique"].toLongLong(), keys[1]);
    QVERIFY(db->db.row("plandb")["CUSTOMERunique"].toLongLong() != first);

    // Prepared again, nothing is chosen; the list still reads the table.
    entry->prepare({QDate(2024, 9, 11), QTime(9, 0), QTime(10, 0)}, false);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->count(), 4);
}

QTEST_MAIN(CustomerChoiceTest)
#include "tst_customerchoice.moc"
