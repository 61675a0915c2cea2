// The planner page and the location chooser inside the real main window:
// "&APPOINTMENTS EDITOR" runs the chooser, SELECT opens the page on that
// location's diary, CANCEL leaves the main menu.
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/planner/plannerwidget.h"
#include "clockoverride.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Each test builds a new main window fixture over a new store, with a fixed clock and the scripted
// prompt installed in place of real modal dialogs.
class PlannerInstallTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectOpensThePageOnThatLocation();
    void cancelKeepsTheMainMenu();
    void savedHoursApplyAtTheNextScaleChange();
    void deletedPageHearsNothing();

private:
    void sql(const QString &text, const QVariantList &values = {});
    void pressSelectOn(int row);

    // Kept optional so init can start the fixed clock before anything reads the time, and cleanup
    // can stop it last.
    std::optional<ClockOverride> clock;
    ScriptedPrompt prompt;
    std::unique_ptr<MainWindowFixture> app; // a fresh store for each test
    DataModule *data = nullptr;
    MainWindow *form = nullptr;
    PlannerPage *page = nullptr;
};

// Binds the values in order. QVERIFY2 fails the test but returns only from this helper, so a
// caller goes on after a failed statement.
void PlannerInstallTest::sql(const QString &text, const QVariantList &values)
{
    QSqlQuery q(data->database());
    q.prepare(text);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(text));
}

void PlannerInstallTest::init()
{
    // The clock is fixed before the fixture exists, so the store and the window see the fixed day
    // and time from the start.
    clock.emplace(QDateTime(QDate(2024, 9, 2), QTime(8, 0)));
    app = std::make_unique<MainWindowFixture>();
    data = &app->openData();
    // Working hours 10:00 to 16:00; two locations, an event at each today.
    sql("INSERT INTO settings (StartTime, EndTime) VALUES (?, ?)", {36000000, 57600000});
    // The tests expect MAIN HALL to get key 1 and KITCHEN key 2, so row 1 in the chooser means key
    // "2".
    sql("INSERT INTO resource (ResName) VALUES ('MAIN HALL'), ('KITCHEN')");
    sql("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, STARTTIME, ENDTIME, SUBJECT) VALUES "
        "(1, '{A}', '2024-09-02 11:00:00', '2024-09-02 12:00:00', 'HALL CLASS'), "
        "(2, '{K}', '2024-09-02 12:00:00', '2024-09-02 13:00:00', 'COOKERY')");
    // Installed before the main window is created, so every modal the window opens goes to the
    // script.
    Prompts::install(&prompt);

    form = &app->createMainWindow({"TFormResource"});
    // If creating the window has already failed the test, init stops here instead of using a
    // window that may not exist.
    if (QTest::currentTestFailed())
        return;
    page = qobject_cast<PlannerPage *>(form->pagePanel(MainPage::Appointments));
    QVERIFY(page);
    form->resize(1200, 900);
    form->show();
}

void PlannerInstallTest::cleanup()
{
    // The raw pointers into the fixture are cleared before it is destroyed. The prompt is removed
    // only after the window is gone, and the clock is stopped last.
    page = nullptr;
    form = nullptr;
    data = nullptr;
    app.reset();
    Prompts::install(nullptr);
    clock.reset();
}

void PlannerInstallTest::pressSelectOn(int row)
{
    // The script runs this lambda in place of the chooser's modal run. Its return value, the
    // dialog's result after the click, is what the main window gets back.
    prompt.handleModal([row](QDialog *dialog) {
        dialog->show();
        // The only modal expected here is the location chooser, so the cast is used without a
        // check.
        auto *chooser = qobject_cast<LocationChooserDialog *>(dialog);
        chooser->setCurrentRow(row);
        QTest::mouseClick(chooser->findChild<QPushButton *>("btnSelect"), Qt::LeftButton);
        return dialog->result();
    });
}

void PlannerInstallTest::selectOpensThePageOnThatLocation()
{
    // The working hours of the settings, one more hour each side.
    QCOMPARE(page->planner()->timeScale(), TimeScales::compute(10, 16, 30));
    // The handler must be in place before the click that opens the chooser.
    pressSelectOn(1);
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::Appointments);
    QCOMPARE(form->session()->locationKey, QStringLiteral("2"));
    QCOMPARE(page->title(), QStringLiteral(" Appointments Editor - KITCHEN"));
    // The page opens on the fixed clock's day, where both events fall.
    QCOMPARE(page->planner()->firstDay(), QDate(2024, 9, 2));
    QVERIFY(!page->planner()->itemRect("{K}").isEmpty());
    QVERIFY(page->planner()->itemRect("{A}").isEmpty());

    // The page is left and opened again with row 0, so the same page must switch its diary to MAIN
    // HALL.
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointmentsExit"), Qt::LeftButton);
    pressSelectOn(0);
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    QCOMPARE(page->title(), QStringLiteral(" Appointments Editor - MAIN HALL"));
    QVERIFY(!page->planner()->itemRect("{A}").isEmpty());
    QVERIFY(page->planner()->itemRect("{K}").isEmpty());
}

void PlannerInstallTest::cancelKeepsTheMainMenu()
{
    prompt.handleModal([](QDialog *dialog) {
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    // Cancel keeps the main menu, and the location flag stays at "1".
    QCOMPARE(form->activePage(), MainPage::MainMenu);
    QCOMPARE(form->session()->locationKey, QStringLiteral("1"));
    QCOMPARE(prompt.calls.value(0).window, QStringLiteral("TFormResource"));
}

void PlannerInstallTest::savedHoursApplyAtTheNextScaleChange()
{
    // QVERIFY2 inside these lambdas returns only from the lambda, so a missing control fails the
    // test but the steps after it still run.
    auto click = [this](const char *name) {
        auto *button = form->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    auto type = [this](const char *name, const QString &text) {
        auto *edit = form->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY2(edit, name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };

    // New working hours 07:00 to 12:00 saved on the settings page.
    click("btnSettings");
    QCOMPARE(form->activePage(), MainPage::Settings);
    click("imgOther");
    type("eStartTime", QStringLiteral("07:00:00"));
    type("eEndTime", QStringLiteral("12:00:00"));
    click("btnSaveOther");
    // Any refusal message is joined into the failure text so the reason shows.
    QVERIFY2(prompt.messages().isEmpty(), qPrintable(prompt.messages().join(QLatin1Char('|'))));
    click("btnSettingsExit");
    pressSelectOn(0);
    click("btnAppointments");
    QCOMPARE(form->activePage(), MainPage::Appointments);

    // The grid keeps its hours until the scale changes, then shows the new
    // ones, at either unit.
    QCOMPARE(page->planner()->timeScale(), TimeScales::compute(10, 16, 30));
    click("rbScale15");
    // Changing the scale rebuilds it from the saved hours 07:00 to 12:00. Both units use them
    // afterwards.
    QCOMPARE(page->planner()->timeScale(), TimeScales::compute(7, 12, 15));
    click("rbScale30");
    QCOMPARE(page->planner()->timeScale(), TimeScales::compute(7, 12, 30));
    // One hour before 07:00: 6 * 60 = 360 minutes.
    QCOMPARE(page->planner()->timeScale().firstMinute(), 6 * 60);
}

void PlannerInstallTest::deletedPageHearsNothing()
{
    // The page's connections to the main window and the location chooser go
    // with it: entering the page, new hours and a new location after it is
    // gone reach nothing.
    QPointer<PlannerPage> gone = page;
    // Removing the panel deletes the page. QTRY_VERIFY keeps the event loop running until the
    // pointer is cleared, which also covers a deferred deletion.
    form->setPagePanel(MainPage::Appointments, nullptr);
    QTRY_VERIFY(gone.isNull());
    page = nullptr;
    // The chooser still works and the flag still changes, but there is no page left to retitle.
    pressSelectOn(1);
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::Appointments);
    QCOMPARE(form->session()->locationKey, QStringLiteral("2"));
    // Nothing is checked after this call: the test passes if new hours reach no deleted page and
    // nothing crashes.
    form->refreshPlannerHours(15);
}

QTEST_MAIN(PlannerInstallTest)
#include "tst_plannerinstall.moc"
