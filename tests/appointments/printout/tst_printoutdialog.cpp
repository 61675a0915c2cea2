/*
 * Drives the PRINTING EVENTS window on a test store with the clock pinned to 10 March, opening it
 * through ScriptedPrompt, whose modal hook runs each test's steps while the window is shown and
 * records every modal window and message. The tests check captions and hints, the default
 * seven-day range, the event list for the session's location key, how an early end date is
 * refused, and printing with no events. They also cover handing the listing to the preview and
 * closing the window, which closes the events query.
 */
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutdialog.h"
#include "clockoverride.h"
#include "data/clock.h"
#include "data/namedquery.h"
#include "data/sessionstate.h"
#include "printoutfixture.h"
#include "ui/appwindows.h"
#include "ui/scriptedprompt.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// 10 March 2024; init pins the clock to 09:30 on it, so the window opens on 10 to 16 March.
const QDate today(2024, 3, 10);

// The window on a real store with the listing it prints to.
struct PrintOutWindow
{
    // The store, flags and listing are declared before form so they exist when form is given their
    // addresses, and they are destroyed after it.
    PrintOutFixture store;
    SessionState flags;
    EventsListingPreview listing;
    AppWindows windows; // the listing, held as at start-up
    PrintOutDialog form{store.data.get(), &flags, &windows};

    // windows goes to the form by address; the listing is stored in it in the constructor body,
    // once every member, form included, exists.
    PrintOutWindow() { windows.eventsListing = &listing; }

    // A missing control stops the whole run with qFatal rather than returning null.
    template <class T> T *control(const char *name)
    {
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QDateEdit *startDate() { return control<QDateEdit>("StartDate"); }
    QDateEdit *endDate() { return control<QDateEdit>("EndDate"); }
    QString total() { return control<QLineEdit>("eTotalEvents")->text(); }
    int listed() { return control<QTableView>("gridEvents")->model()->rowCount(); }
    QString cell(int row, int column)
    {
        const QAbstractItemModel *model = control<QTableView>("gridEvents")->model();
        // The cell's text is read through the default display role.
        return model->index(row, column).data().toString();
    }
    void press(const char *name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
};

// Opens the window as the planner's PRINT does and runs the steps while it is shown.
int openAndRun(PrintOutWindow &w, ScriptedPrompt &prompt, const std::function<void()> &steps)
{
    // The dialog is shown so focus, activation and keys work during steps; whatever result it
    // holds after hiding becomes the modal result.
    prompt.handleModal([&](QDialog *dialog) {
        dialog->show();
        steps();
        dialog->hide();
        return dialog->result();
    });
    // showPrintOut returns the modal result, which the tests compare with Accepted or Rejected.
    return w.form.showPrintOut();
}

} // namespace

class TestPrintOutDialog : public QObject
{
    Q_OBJECT
    std::optional<ClockOverride> clock;

private slots:
    // Each test function gets a fresh clock override, and cleanup drops it so it never outlives
    // the test.
    void init() { clock.emplace(QDateTime(today, QTime(9, 30))); }
    void cleanup() { clock.reset(); }

    void controlsCarryCaptionsAndHints_data();
    void controlsCarryCaptionsAndHints();
    void opensOnTheComingWeek();
    void showResultsListsTheCurrentLocation_data();
    void showResultsListsTheCurrentLocation();
    void pickingStartDateResetsTheRange();
    void endDateBeforeStartIsRefused();
    void typingADateWaitsUntilItIsComplete();
    void oneMessagePerPickOfAnEarlyEndDate_data();
    void oneMessagePerPickOfAnEarlyEndDate();
    void printRefusesZeroEvents();
    void printShowsTheListingAndCloses();
    void cancelClosesAndReleases();
};

void TestPrintOutDialog::controlsCarryCaptionsAndHints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<QString>("hint");

    QTest::newRow("start") << "StartDate"
                           << "Start Date:"
                           << "choose START day to display";
    QTest::newRow("end") << "EndDate"
                         << "End Date:"
                         << "choose END day to display";
    QTest::newRow("show") << "btnShowResults"
                          << "SHOW RESULTS"
                          << "show the results using the dates";
    QTest::newRow("list") << "gridEvents"
                          << "Events"
                          << "list of events between the specified dates";
    QTest::newRow("total") << "eTotalEvents"
                           << "Total Events:"
                           << "Total number of events between\nthe dates you have selected";
    QTest::newRow("print") << "btnPrint"
                           << "PRINT"
                           << "print the events listed above";
    QTest::newRow("cancel") << "btnCancel"
                            << "CANCEL"
                            << "cancel printing";
}

void TestPrintOutDialog::controlsCarryCaptionsAndHints()
{
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    QFETCH(QString, hint);

    PrintOutWindow w;
    QWidget *control = w.form.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), accessible);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(w.form.windowTitle(), QStringLiteral("PRINTING EVENTS"));
    // The ampersand marks P as the keyboard shortcut; the accessible name above is plain "PRINT".
    QCOMPARE(w.control<QPushButton>("btnPrint")->text(), QStringLiteral("&PRINT"));
}

void TestPrintOutDialog::opensOnTheComingWeek()
{
    PrintOutWindow w;
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        QVERIFY(w.form.isVisible());
        QCOMPARE(w.startDate()->date(), today);
        // Six days on gives a seven-day range, 10 to 16 March.
        QCOMPARE(w.endDate()->date(), today.addDays(6));
        // Nothing is listed until SHOW RESULTS is pressed.
        QCOMPARE(w.total(), QStringLiteral("0"));
        QCOMPARE(w.listed(), 0);
    });
    // The only call is the window itself, recorded under the name "TFormPrintOut".
    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(prompt.calls.first().what, QStringLiteral("modal"));
    QCOMPARE(prompt.calls.first().window, QStringLiteral("TFormPrintOut"));
}

void TestPrintOutDialog::showResultsListsTheCurrentLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QList<QDateTime>>("starts");

    const QDateTime monday(QDate(2024, 3, 11), QTime(10, 0));
    const QDateTime friday(QDate(2024, 3, 15), QTime(14, 0));
    const QDateTime tuesday(QDate(2024, 3, 12), QTime(10, 0));
    // Expected subjects are in start order, though FRIDAY CLASS is added before MONDAY CLASS.
    QTest::newRow("location 1") << "1" << QStringList{"MONDAY CLASS", "FRIDAY CLASS"}
                                << QList<QDateTime>{monday, friday};
    QTest::newRow("location 2") << "2" << QStringList{"OTHER ROOM"} << QList<QDateTime>{tuesday};
    // A key with no events gives an empty list and no message.
    QTest::newRow("location deleted") << "5" << QStringList{} << QList<QDateTime>{};
}

void TestPrintOutDialog::showResultsListsTheCurrentLocation()
{
    QFETCH(QString, location);
    QFETCH(QStringList, subjects);
    QFETCH(QList<QDateTime>, starts);

    PrintOutWindow w;
    w.store.addEvent(1, "2024-03-15 14:00", "2024-03-15 15:00", "FRIDAY CLASS");
    w.store.addEvent(1, "2024-03-11 10:00", "2024-03-11 11:00", "MONDAY CLASS");
    // On the end date itself; no row expects it in the list.
    w.store.addEvent(1, "2024-03-16 14:00", "2024-03-16 15:00", "ON THE END DATE");
    w.store.addEvent(2, "2024-03-12 10:00", "2024-03-12 11:00", "OTHER ROOM");
    // The location key comes from the session flags as text and chooses which events SHOW RESULTS
    // lists.
    w.flags.setLocationKey(location);

    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        w.press("btnShowResults");
        QCOMPARE(w.total(), QString::number(subjects.size()));
        QCOMPARE(w.form.totalEvents(), subjects.size());
        QCOMPARE(w.listed(), subjects.size());
        const QAbstractItemModel *model = w.control<QTableView>("gridEvents")->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), "DATE / START TIME");
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), "EVENT DETAILS");
        const QLocale locale;
        for (int row = 0; row < subjects.size(); ++row) {
            // Column 0 joins the default locale's short date and short time with one space.
            QCOMPARE(w.cell(row, 0),
                     locale.toString(starts.at(row).date(), QLocale::ShortFormat) + ' ' +
                         locale.toString(starts.at(row).time(), QLocale::ShortFormat));
            QCOMPARE(w.cell(row, 1), subjects.at(row));
        }
    });
    QVERIFY(prompt.messages().isEmpty());
}

void TestPrintOutDialog::pickingStartDateResetsTheRange()
{
    PrintOutWindow w;
    w.store.addEvent(1, "2024-03-11 10:00", "2024-03-11 11:00", "MONDAY CLASS");
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        w.press("btnShowResults");
        QCOMPARE(w.total(), QStringLiteral("1"));
        // Focus is moved away so the check below shows the window moving it back to SHOW RESULTS.
        w.control<QPushButton>("btnCancel")->setFocus();

        // A start of 2 April moves the end to 8 April, start plus six, and clears the earlier
        // results.
        w.startDate()->setDate(QDate(2024, 4, 2));
        QCOMPARE(w.endDate()->date(), QDate(2024, 4, 8));
        QCOMPARE(w.total(), QStringLiteral("0"));
        QCOMPARE(w.listed(), 0);
        QCOMPARE(w.form.focusWidget(), w.control<QPushButton>("btnShowResults"));
    });
    QVERIFY(prompt.messages().isEmpty());
}

void TestPrintOutDialog::endDateBeforeStartIsRefused()
{
    PrintOutWindow w;
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        // 9 March is a day before the start, so it is refused and the end stays 16 March.
        w.endDate()->setDate(today.addDays(-1));
        QCOMPARE(w.endDate()->date(), today.addDays(6));
        QCOMPARE(w.total(), QStringLiteral("0"));
        QCOMPARE(w.form.focusWidget(), w.control<QPushButton>("btnShowResults"));
    });
    const QList<ScriptedPrompt::Call> messages = prompt.messageCalls();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().request.kind, MessageKind::Error);
    QCOMPARE(messages.first().request.text,
             QStringLiteral("END DATE cannot be before the START DATE"));

    // A later end date is simply taken.
    prompt.clear();
    openAndRun(w, prompt, [&] {
        w.endDate()->setDate(today.addDays(30));
        QCOMPARE(w.endDate()->date(), today.addDays(30));
    });
    QVERIFY(prompt.messages().isEmpty());
}

void TestPrintOutDialog::typingADateWaitsUntilItIsComplete()
{
    // Typing "20" into the end date's day passes through "2", a day before the
    // start: only the finished date counts.
    PrintOutWindow w;
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        QDateEdit *end = w.endDate();
        // A fixed format makes the day section and the typed digits mean the same under any
        // locale.
        end->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        w.form.activateWindow();
        // Key clicks only reach the field once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        end->setFocus();
        end->setSelectedSection(QDateTimeEdit::DaySection);
        // After the first key the day reads 2, before the start, yet no message may appear until
        // Return.
        QTest::keyClicks(end, QStringLiteral("20"));
        QVERIFY(prompt.messages().isEmpty());
        QTest::keyClick(end, Qt::Key_Return);
        QCOMPARE(end->date(), QDate(2024, 3, 20));
    });
    QVERIFY(prompt.messages().isEmpty());
}

// An end date of 2 March against a start of 10 March, picked three ways: the
// refusal comes once, after the pick, and the range becomes the start's week.
void TestPrintOutDialog::oneMessagePerPickOfAnEarlyEndDate_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked in the calendar") << "click";
    // Each arrow key in the calendar moves the date: browsing is no pick.
    QTest::newRow("browsed to in the calendar and taken with Return") << "keys";
    QTest::newRow("typed, then the field left") << "typed";
}

void TestPrintOutDialog::oneMessagePerPickOfAnEarlyEndDate()
{
    QFETCH(QString, how);
    PrintOutWindow w;
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        QDateEdit *end = w.endDate();
        end->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        // Every pick starts from the default end of 16 March.
        QCOMPARE(end->date(), QDate(2024, 3, 16));
        if (how == QLatin1String("typed")) {
            end->setFocus();
            end->setSelectedSection(QDateTimeEdit::DaySection);
            // "02" makes 2 March; moving focus to CANCEL finishes the edit, which is when the
            // refusal should come.
            QTest::keyClicks(end, QStringLiteral("02"));
            QVERIFY(prompt.messages().isEmpty());
            w.control<QPushButton>("btnCancel")->setFocus();
        } else {
            // The pop-up opens from the arrow at the field's right end.
            QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() - 6, end->height() / 2));
            QCalendarWidget *calendar = end->calendarWidget();
            QTRY_VERIFY(calendar->isVisible());
            auto *view = calendar->findChild<QAbstractItemView *>();
            QVERIFY(view);
            if (how == QLatin1String("keys")) {
                // Two Up keys step back a week each, 16 to 9 to 2 March, without a message; Return
                // takes the date.
                QTest::keyClick(view, Qt::Key_Up);
                QTest::keyClick(view, Qt::Key_Up);
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                // 2 March: the first "2" after the heading row, past February's days.
                QModelIndex day;
                // Row 0 holds the weekday names; both loop conditions stop at the first match.
                for (int row = 1; row < view->model()->rowCount() && !day.isValid(); ++row)
                    for (int col = 0; col < view->model()->columnCount() && !day.isValid(); ++col) {
                        const QModelIndex i = view->model()->index(row, col);
                        if (i.data().toString() == QLatin1String("2"))
                            day = i;
                    }
                QVERIFY(day.isValid());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(day).center());
            }
            // The pop-up closes once a date is taken.
            QTRY_VERIFY(!calendar->isVisible());
        }
        // QTRY waits, since the message may come only after the current event handling ends.
        QTRY_COMPARE(prompt.messages().size(), 1);
        // The refused date is undone and the end returns to 16 March.
        QCOMPARE(end->date(), QDate(2024, 3, 16));
        QCOMPARE(w.form.focusWidget(), w.control<QPushButton>("btnShowResults"));
        // The wait lets any late second message arrive before the single-message check after the
        // steps.
        QTest::qWait(50); // nothing more follows
    });
    QCOMPARE(prompt.messages(), QStringList{"END DATE cannot be before the START DATE"});
}

void TestPrintOutDialog::printRefusesZeroEvents()
{
    PrintOutWindow w;
    w.store.addEvent(1, "2024-03-11 10:00", "2024-03-11 11:00", "MONDAY CLASS");
    ScriptedPrompt prompt;
    openAndRun(w, prompt, [&] {
        // The total is still 0 because SHOW RESULTS was never pressed.
        w.press("btnPrint"); // without SHOW RESULTS
        QVERIFY(w.form.isVisible());
    });
    QCOMPARE(prompt.messages(), QStringList{"Unable to print: ZERO events selected"});
    QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Error);
    // Two calls, the window and the message, so no preview was opened.
    QCOMPARE(prompt.calls.size(), 2); // the window and the message, no preview
}

void TestPrintOutDialog::printShowsTheListingAndCloses()
{
    PrintOutWindow w;
    // Six days times twelve hours gives 72 half-hour events, 10 to 15 March from 08:00 to 19:30,
    // all inside the default range.
    for (int day = 0; day < 6; ++day)
        for (int hour = 8; hour < 20; ++hour)
            w.store.addEvent(
                1,
                QStringLiteral("2024-03-%1 %2:00").arg(10 + day).arg(hour, 2, 10, QLatin1Char('0')),
                QStringLiteral("2024-03-%1 %2:30").arg(10 + day).arg(hour, 2, 10, QLatin1Char('0')),
                QStringLiteral("CLASS %1-%2").arg(day).arg(hour));
    ScriptedPrompt prompt;
    int previewPages = 0;
    int preparedPages = 0;
    QString jobName;
    QPageLayout page;
    QDate from, to;
    int result = openAndRun(w, prompt, [&] {
        w.press("btnShowResults");
        QCOMPARE(w.total(), QStringLiteral("72"));
        // This handler replaces the first one for the next modal window, the preview; any other
        // dialog is rejected.
        prompt.handleModal([&](QDialog *dialog) {
            auto *preview = qobject_cast<EventsListingPreview *>(dialog);
            if (!preview)
                return int(QDialog::Rejected);
            dialog->show();
            previewPages = preview->previewPageCount();
            preparedPages = preview->report().pageCount();
            jobName = preview->printer()->docName();
            page = preview->printer()->pageLayout();
            from = preview->from();
            to = preview->to();
            // The preview is rejected, yet the result check below expects the print window to
            // close as Accepted.
            dialog->reject();
            return int(QDialog::Rejected);
        });
        w.press("btnPrint");
    });

    QCOMPARE(prompt.calls.size(), 2);
    QCOMPARE(prompt.calls.at(1).window, QStringLiteral("TFormQRprinting"));
    QVERIFY(preparedPages > 1); // 72 lines run over several pages
    QCOMPARE(previewPages, preparedPages);
    QCOMPARE(jobName, QStringLiteral("QUILLORY events listing"));
    QCOMPARE(page.orientation(), QPageLayout::Landscape);
    QCOMPARE(page.pageSize().id(), QPageSize::A4);
    QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    QCOMPARE(from, today);
    QCOMPARE(to, today.addDays(6));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!w.form.isVisible());
    // Closing the window after printing leaves the events query closed.
    QVERIFY(!w.store.data->printOutEvents()->isOpen());
}

void TestPrintOutDialog::cancelClosesAndReleases()
{
    PrintOutWindow w;
    w.store.addEvent(1, "2024-03-11 10:00", "2024-03-11 11:00", "MONDAY CLASS");
    ScriptedPrompt prompt;
    const int result = openAndRun(w, prompt, [&] {
        w.press("btnShowResults");
        // SHOW RESULTS opens the events query; the checks after CANCEL show it closed again.
        QVERIFY(w.store.data->printOutEvents()->isOpen());
        w.press("btnCancel");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!w.store.data->printOutEvents()->isOpen());
    // The total reads 0 after cancelling.
    QCOMPARE(w.total(), QStringLiteral("0"));
    // One call only: the window, with no message and no preview.
    QCOMPARE(prompt.calls.size(), 1);
}

QTEST_MAIN(TestPrintOutDialog)
#include "tst_printoutdialog.moc"
