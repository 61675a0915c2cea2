// The print-out inside the real main window: the planner's PRINT opens it on
// the coming week of the current location, and &PRINT finds the events
// listing created later at start-up.
#include "appointments/planner/locationchooserdialog.h"
#include "appointments/planner/plannerpage.h"
#include "appointments/printout/eventslistingpreview.h"
#include "appointments/printout/printoutdialog.h"
#include "clockoverride.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "ui/scriptedprompt.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

class TestPrintOutInstall : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void plannerPrintOpensThePrintOut();

private:
    ScriptedPrompt prompt;
    std::unique_ptr<MainWindowFixture> app;
    std::optional<ClockOverride> clock;
    DataModule *data = nullptr;
    MainWindow *form = nullptr;
};

void TestPrintOutInstall::init()
{
    clock.emplace(QDateTime(QDate(2024, 9, 2), QTime(8, 0)));
    app = std::make_unique<MainWindowFixture>();
    data = &app->openData();
    QSqlQuery q(data->database());
    QVERIFY(q.exec("INSERT INTO resource (ResName) VALUES ('MAIN HALL'), ('KITCHEN')"));
    QVERIFY(
        q.exec("INSERT INTO plandb (LOCATIONKEY, PLANNERKEY, STARTTIME, ENDTIME, SUBJECT) VALUES "
               "(1, '{A}', '2024-09-03 11:00:00', '2024-09-03 12:00:00', 'HALL CLASS'), "
               "(2, '{K}', '2024-09-03 12:00:00', '2024-09-03 13:00:00', 'COOKERY'), "
               "(2, '{L}', '2024-09-06 12:00:00', '2024-09-06 13:00:00', 'BAKING')"));

    // The windows in their start-up order, the print-out long before the listing.
    form = &app->createMainWindow({"TFormResource", "TFormPrintOut", "TFormQRprinting"});
    if (QTest::currentTestFailed())
        return;
    form->show();
}

void TestPrintOutInstall::cleanup()
{
    form = nullptr;
    data = nullptr;
    app.reset();
    clock.reset();
}

void TestPrintOutInstall::plannerPrintOpensThePrintOut()
{
    // Into the Appointments Editor on the second location.
    prompt.handleModal([](QDialog *dialog) {
        dialog->show();
        qobject_cast<LocationChooserDialog *>(dialog)->setCurrentRow(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnSelect"), Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(form->findChild<QPushButton *>("btnAppointments"), Qt::LeftButton);
    QCOMPARE(form->activePage(), MainPage::Appointments);
    QCOMPARE(form->session()->locationKey, QStringLiteral("2"));
    prompt.clear();

    auto *planner = qobject_cast<PlannerPage *>(form->pagePanel(MainPage::Appointments));
    QVERIFY(planner);

    int previewPages = 0;
    QDate from, to;
    QString total;
    prompt.handleModal([&](QDialog *dialog) {
        dialog->show();
        from = dialog->findChild<QDateEdit *>("StartDate")->date();
        to = dialog->findChild<QDateEdit *>("EndDate")->date();
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnShowResults"), Qt::LeftButton);
        total = dialog->findChild<QLineEdit *>("eTotalEvents")->text();
        prompt.handleModal([&](QDialog *preview) {
            preview->show();
            previewPages = qobject_cast<EventsListingPreview *>(preview)->previewPageCount();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnPrint"), Qt::LeftButton);
        return dialog->result();
    });
    QTest::mouseClick(planner->findChild<QPushButton *>("btnPrint"), Qt::LeftButton);

    QCOMPARE(from, QDate(2024, 9, 2));
    QCOMPARE(to, QDate(2024, 9, 8));
    QCOMPARE(total, QStringLiteral("2")); // the two events of the current location
    QCOMPARE(prompt.calls.size(), 2);
    QCOMPARE(prompt.calls.at(0).window, QStringLiteral("TFormPrintOut"));
    QCOMPARE(prompt.calls.at(1).window, QStringLiteral("TFormQRprinting"));
    QCOMPARE(previewPages, 1);
}

QTEST_MAIN(TestPrintOutInstall)
#include "tst_printoutinstall.moc"
