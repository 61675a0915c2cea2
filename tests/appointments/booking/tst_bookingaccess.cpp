// The booking windows heard by a screen reader that listens from before the
// first window exists: every control by its caption, its hint as its
// description, and one message for one press of a button.
#include "accessibilityrecorder.h"
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/daysource.h"
#include "bookingdata.h"
#include "ui/appwindows.h"
#include "windowcontrols.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The control<T>(window, name) lookup comes from the private WindowControls base. Every member is
// rebuilt in init and released in cleanup.
class BookingAccessTest : public QObject, private WindowControls
{
    Q_OBJECT

private slots:
    // Runs once, before init builds any dialog, so the recorder hears every window from its
    // creation.
    void initTestCase() { AccessibilityRecorder::start(); }
    void init();
    void cleanup();

    void controlsAnnounceCaptionAndHint_data();
    void controlsAnnounceCaptionAndHint();
    void everyControlHasACaption();
    void onePressOneMessage_data();
    void onePressOneMessage();

private:
    // Waits until the window is really active, because the focus and the message boxes depend on
    // the active window.
    void open(QDialog *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // The event on 3 September falls inside the days the source shows, 1 September plus 14 days.
    // reload must come before selectItem so that the new row is found, and the editor is prepared
    // from that item.
    void openEditor()
    {
        db->addEvent("{E}", acme, "11111111", "2024-09-03 10:00", "2024-09-03 11:00");
        QVERIFY(source->reload());
        QVERIFY(source->selectItem("{E}"));
        editor->prepare(*source->item("{E}"));
        open(editor.get());
    }
    // "editor" opens the edit dialog. Any other name, "entry" included, opens the invoiced entry
    // dialog.
    QDialog *window(const QString &which)
    {
        if (which == "editor") {
            openEditor();
            return editor.get();
        }
        open(invoiced.get());
        return invoiced.get();
    }

    std::unique_ptr<BookingData> db;
    std::unique_ptr<PlannerDaySource> source;
    AppWindows windows;
    std::unique_ptr<InvoicedEventDialog> invoiced;
    std::unique_ptr<NonInvoiceEventDialog> nonInvoice;
    std::unique_ptr<EventEditDialog> editor;
    // The key of the customer ACME inserted in init.
    qint64 acme = 0;
};

// The customers and settings tables are refreshed after the insert so that the dialogs list ACME.
// Both entry dialogs get a slot on 10 September from 9:00 to 10:30. The source reads the location
// key through the lambda each time it is asked.
void BookingAccessTest::init()
{
    db = std::make_unique<BookingData>();
    acme = db->addCustomer("ACME");
    db->data->customers()->refresh();
    db->data->settings()->refresh();
    invoiced = std::make_unique<InvoicedEventDialog>(db->data.get(), &db->flags);
    nonInvoice = std::make_unique<NonInvoiceEventDialog>(db->data.get(), &db->flags);
    invoiced->refreshCustomers(true);
    const BookingSlot slot{QDate(2024, 9, 10), QTime(9, 0), QTime(10, 30)};
    invoiced->prepare(slot, true);
    nonInvoice->prepare(slot, true);
    source = std::make_unique<PlannerDaySource>(db->data->events(), db->data->connectionName(),
                                                [this] { return db->flags.locationKey; });
    source->setShownDays(QDate(2024, 9, 1), 14);
    editor = std::make_unique<EventEditDialog>(db->data.get(), &windows);
    editor->setPlanner(source.get());
}

// Released in reverse order: the editor before the source it points to, and the dialogs before the
// BookingData whose data module and flags they were given.
void BookingAccessTest::cleanup()
{
    editor.reset();
    source.reset();
    nonInvoice.reset();
    invoiced.reset();
    db.reset();
}

// In the rows, "entry" means the invoiced entry dialog. The last row expects the shown value
// SESSION as the label's description, beside its caption CHARGE.
void BookingAccessTest::controlsAnnounceCaptionAndHint_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("customer") << "entry"
                              << "cbCustomer"
                              << "CUSTOMER"
                              << "select the customer";
    QTest::newRow("colour") << "entry"
                            << "cbColour"
                            << "EVENT COLOUR"
                            << "select the event box colour to be shown in the planner";
    QTest::newRow("date list") << "entry"
                               << "lbDates"
                               << "event dates"
                               << "shows the event dates to be added";
    QTest::newRow("waiting list") << "entry"
                                  << "gridEvents"
                                  << "events to be added"
                                  << "events to be added";
    QTest::newRow("start time") << "entry"
                                << "eStartTime"
                                << "TIME (start)"
                                << "displays the START time";
    QTest::newRow("multiple dates") << "entry"
                                    << "cbMultipleDates"
                                    << "More than one date to add?"
                                    << "tick for adding multiple events with these details";
    QTest::newRow("same invoice") << "entry"
                                  << "cbSameInvoice"
                                  << "ALL ON SAME INVOICE:"
                                  << "untick to increment invoice numbers for each event";
    QTest::newRow("editor's customer")
        << "editor"
        << "cbCustomer"
        << "CUSTOMER"
        << "change the customer - only if the event is not part of a series";
    // A value shown beside its caption is read with it.
    QTest::newRow("editor's charge") << "editor"
                                     << "lblChargeType"
                                     << "CHARGE"
                                     << "SESSION";
}

// In the entry window, a customer is chosen and multiple dates is ticked before anything is read.
// For a combo box, its role must be ComboBox and its value must be its non-empty current text.
void BookingAccessTest::controlsAnnounceCaptionAndHint()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QDialog *w = this->window(window);
    if (window == "entry") {
        auto *customers = WindowControls::control<QComboBox>(w, "cbCustomer");
        customers->setCurrentIndex(0);
        WindowControls::control<QCheckBox>(w, "cbMultipleDates")->click();
    }
    QWidget *shown = WindowControls::control<QWidget>(w, control);
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(shown);
    QCOMPARE(heard->text(QAccessible::Name), name);
    QCOMPARE(heard->text(QAccessible::Description), description);
    if (auto *combo = qobject_cast<QComboBox *>(shown)) {
        QCOMPARE(heard->role(), QAccessible::ComboBox);
        QVERIFY(!combo->currentText().isEmpty());
        QCOMPARE(heard->text(QAccessible::Value), combo->currentText());
    }
}

// Checks every control in the three windows. A combo box must not be named by the text it
// currently shows.
void BookingAccessTest::everyControlHasACaption()
{
    // A control of its own, not a part of a list, a picker or a grid.
    auto isPart = [](QWidget *w, QWidget *window) {
        // Walks up to the window. A widget inside a combo box, spin box or item view is part of
        // that control, such as the line edit inside a spin box.
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) ||
                qobject_cast<QAbstractItemView *>(p))
                return true;
        return false;
    };
    // Each window is opened so that its controls are in the state a user meets.
    openEditor();
    open(invoiced.get());
    open(nonInvoice.get());
    for (QDialog *window :
         {static_cast<QDialog *>(invoiced.get()), static_cast<QDialog *>(nonInvoice.get()),
          static_cast<QDialog *>(editor.get())}) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) ||
                                 qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                                 qobject_cast<QAbstractSpinBox *>(w) ||
                                 qobject_cast<QAbstractItemView *>(w);
            // Header views are item views too, but they are skipped.
            if (!control || isPart(w, window) || qobject_cast<QHeaderView *>(w))
                continue;
            QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w);
            const QString name = heard->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(window->objectName() + " " + w->objectName()));
            if (auto *combo = qobject_cast<QComboBox *>(w))
                QVERIFY2(name != combo->currentText(), qPrintable(name));
        }
    }
}

// Each row names the time field that gets the bad text and the button that is pressed.
void BookingAccessTest::onePressOneMessage_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");
    QTest::newRow("ADD EVENT, start") << "entry"
                                      << "eStartTime"
                                      << "btnAddEvent";
    QTest::newRow("ADD EVENT, end") << "entry"
                                    << "eEndTime"
                                    << "btnAddEvent";
    QTest::newRow("SAVE, start") << "editor"
                                 << "eStartTime"
                                 << "btnSave";
    QTest::newRow("SAVE, end") << "editor"
                               << "eEndTime"
                               << "btnSave";
}

// The entry window gets a customer, an event and a venue, so that only the time can fail. The
// malformed time is typed while its field has the focus, and each box takes the activation as a
// real one does. Exactly one message must follow, nothing may be staged in tempdb, and the window
// must stay open.
void BookingAccessTest::onePressOneMessage()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, button);
    QDialog *w = this->window(window);
    if (window == "entry") {
        control<QComboBox>(w, "cbCustomer")->setCurrentIndex(0);
        control<QLineEdit>(w, "eEvent")->setText("YOGA");
        control<QLineEdit>(w, "eVenue")->setText("HALL");
    }
    QLineEdit *edit = control<QLineEdit>(w, box);
    edit->setFocus();
    edit->setText("9:5");
    BoxTakingPrompt boxes;
    Prompts::install(&boxes);
    // A screen reader presses the button without moving the focus to it.
    QAccessible::queryAccessibleInterface(control<QPushButton>(w, button))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // QTRY waits for the message, which may arrive after the event loop has run.
    QTRY_VERIFY(!boxes.messages().isEmpty());
    // The shared prompt is put back before the local boxes object is destroyed, so Prompts never
    // keeps a pointer to it.
    Prompts::install(&db->prompt);
    QCOMPARE(boxes.messages(), QStringList{"'9:5' is not a valid time"});
    QCOMPARE(db->db.count("tempdb"), 0);
    QVERIFY(w->isVisible());
}

// The dialogs need a full QApplication.
QTEST_MAIN(BookingAccessTest)
#include "tst_bookingaccess.moc"
