/*
 * Drives the extra e-mail addresses dialog against a real database with scripted answers. It
 * covers inserting, refusing bad addresses, editing and deleting the selected address, cancelling
 * and closing, a store failure and the captions. init adds two customers: ALPHA with no extra
 * address and BRAVO with one, so a count of 1 at the start is BRAVO's address. open() puts the
 * page on ALPHA, switches the extra e-mail filter on and calls prepareFor with ALPHA's key. The
 * dialog's state is read through isEditing, isInserting, the heading and which panel buttons are
 * visible.
 */
#include "customerdb.h"
#include "customers/extraemailsdialog.h"
#include "ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

// The extra e-mail addresses window on a real database, with the customer
// filter on as the page switches it on while the window is open.
class TestEmailExtras : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertStoresTheAddressAsTyped();
    void invalidAddressIsRefused_data();
    void invalidAddressIsRefused();
    void nothingToEditOrDelete();
    void updateChangesTheSelectedAddress();
    void deleteAsksFirst();
    void cancelWritesNothing();
    void storeFailureIsReported();
    void showsCaptionsAndHints();

private:
    void open();
    QStringList listed();
    QLineEdit *emailEdit() { return form->findChild<QLineEdit *>("eEmail"); }
    QPushButton *button(const char *name)
    {
        return form->findChild<QPushButton *>(QLatin1String(name));
    }
    void press(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QString heading() { return form->findChild<QLabel *>("lblEditHeading")->text(); }

    std::unique_ptr<CustomerDb> db;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<ExtraEmailsDialog> form;
    // Keys of the two customers made in init. They point the page at a customer and show which
    // customer owns each stored address.
    qint64 alpha = 0;
    qint64 bravo = 0;
};

void TestEmailExtras::init()
{
    db = std::make_unique<CustomerDb>();
    QVERIFY(db->ok());
    alpha = db->addCustomer("ALPHA");
    bravo = db->addCustomer("BRAVO");
    db->addExtraEmail(bravo, "someone@bravo.co");
    prompt = std::make_unique<ScriptedPrompt>();
    form = std::make_unique<ExtraEmailsDialog>(db->data());
}

void TestEmailExtras::cleanup()
{
    form.reset();
    prompt.reset();
    db.reset();
}

void TestEmailExtras::open()
{
    QVERIFY(db->openTables());
    QVERIFY(db->data()->customers()->locate("BusinessUnique", alpha));
    QVERIFY(db->data()->extraEmails()->setFiltered(true));
    // prepareFor must clear text left in the edit box, and the dialog must start outside edit
    // mode.
    emailEdit()->setText("left over");
    form->prepareFor(alpha);
    form->show();
    QCOMPARE(emailEdit()->text(), QString());
    QVERIFY(!form->isEditing());
}

QStringList TestEmailExtras::listed()
{
    // Reads the first column of the grid's model, which is the list of addresses the filtered
    // table exposes.
    const QAbstractItemModel *grid = form->findChild<QTableView *>("gridEmails")->model();
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->index(r, 0).data().toString();
    return texts;
}

void TestEmailExtras::insertStoresTheAddressAsTyped()
{
    open();
    press("btnInsert");
    QVERIFY(form->isEditing());
    QCOMPARE(heading(), QStringLiteral("Inserting Email Address"));
    QVERIFY(button("btnSave")->isVisible());
    QVERIFY(!button("btnUpdate")->isVisible());
    // While inserting, only Save shows among these three: Update belongs to editing, and Insert
    // stays hidden until the panel closes.
    QVERIFY(!button("btnInsert")->isVisible());

    // Typed with mixed capitals, the address is stored and listed in lower case with no prompt
    // raised. BRAVO's address is not listed because of the filter.
    QTest::keyClicks(emailEdit(), "Accounts@Alpha.CO.uk");
    press("btnSave");
    QVERIFY(prompt->calls.isEmpty());
    QVERIFY(!form->isEditing());
    QCOMPARE(emailEdit()->text(), QString());
    QCOMPARE(db->count("emailextras", "BusinessUnique = ? AND Email = ?",
                       {alpha, "accounts@alpha.co.uk"}),
             1);
    QCOMPARE(listed(), QStringList{"accounts@alpha.co.uk"});
}

void TestEmailExtras::invalidAddressIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Every row is refused: an inner space, no dot after the @, nothing at all, a parenthesis, and
    // 40 + 12 = 52 characters.
    QTest::newRow("space") << "a b@alpha.co";
    QTest::newRow("no dot after the at") << "accounts@alpha";
    QTest::newRow("empty") << "";
    QTest::newRow("parenthesis") << "(a)@alpha.co";
    QTest::newRow("longer than the field") << QString(40, 'x') + "@alpha.co.uk"; // 52
}

void TestEmailExtras::invalidAddressIsRefused()
{
    QFETCH(QString, typed);
    // ALPHA gets one address so Edit later has something to load. With BRAVO's that makes 2 rows,
    // which the refusal leaves unchanged.
    db->addExtraEmail(alpha, "old@alpha.co");
    open();

    press("btnInsert");
    QTest::keyClicks(emailEdit(), typed);
    press("btnSave");
    QCOMPARE(prompt->messages(), QStringList{"Invalid Email Address"});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Warning);
    // A refusal keeps the panel open with the typed text, so it can be corrected.
    QVERIFY(form->isEditing());
    QCOMPARE(emailEdit()->text(), typed);
    QCOMPARE(db->count("emailextras"), 2);

    // The same test guards an update.
    press("btnCancel");
    // Edit loads ALPHA's only address and setText replaces it with the bad text. Update then gives
    // the same warning while the old address stays.
    press("btnEdit");
    emailEdit()->setText(typed);
    press("btnUpdate");
    QCOMPARE(prompt->messages().size(), 2);
    QCOMPARE(prompt->messages().last(), QStringLiteral("Invalid Email Address"));
    QVERIFY(form->isEditing());
    QCOMPARE(db->count("emailextras", "Email = 'old@alpha.co'"), 1);
}

void TestEmailExtras::nothingToEditOrDelete()
{
    open();
    // With no address for ALPHA, both buttons raise Error messages instead of opening the panel.
    press("btnEdit");
    press("btnDelete");
    QCOMPARE(prompt->messages(),
             (QStringList{"No Email Addresses to edit", "No Email Addresses to delete"}));
    for (const auto &call : prompt->messageCalls())
        QCOMPARE(call.request.kind, MessageKind::Error);
    QVERIFY(!form->isEditing());
    QCOMPARE(db->count("emailextras"), 1); // the other customer's address stays
}

void TestEmailExtras::updateChangesTheSelectedAddress()
{
    db->addExtraEmail(alpha, "one@alpha.co");
    db->addExtraEmail(alpha, "two@alpha.co");
    open();
    QCOMPARE(listed(), (QStringList{"one@alpha.co", "two@alpha.co"}));

    auto *grid = form->findChild<QTableView *>("gridEmails");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    press("btnEdit");
    QCOMPARE(heading(), QStringLiteral("Updating Email Address"));
    QVERIFY(button("btnUpdate")->isVisible());
    QVERIFY(!button("btnSave")->isVisible());
    QCOMPARE(emailEdit()->text(), QStringLiteral("two@alpha.co"));

    emailEdit()->setText("second@alpha.co");
    press("btnUpdate");
    QVERIFY(prompt->calls.isEmpty());
    QVERIFY(!form->isEditing());
    QCOMPARE(emailEdit()->text(), QString());
    QCOMPARE(listed(), (QStringList{"one@alpha.co", "second@alpha.co"}));
    // There are still three rows: BRAVO's and ALPHA's two, one of them changed in place.
    QCOMPARE(db->count("emailextras"), 3);

    // Leaving the edit panel makes inserting the next default.
    QVERIFY(form->isInserting());
}

void TestEmailExtras::deleteAsksFirst()
{
    db->addExtraEmail(alpha, "one@alpha.co");
    db->addExtraEmail(alpha, "two@alpha.co");
    open();
    auto *grid = form->findChild<QTableView *>("gridEmails");
    grid->setCurrentIndex(grid->model()->index(0, 0));

    // No keeps all three rows. Yes then deletes the selected first row, leaving ALPHA's second
    // address and BRAVO's address.
    prompt->answer(Answer::No);
    press("btnDelete");
    const auto calls = prompt->messageCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].request.text, QStringLiteral("Delete Email Address: Are you sure?"));
    QCOMPARE(calls[0].request.kind, MessageKind::Confirmation);
    QCOMPARE(calls[0].request.buttons, MessageButtons::YesNo);
    QCOMPARE(db->count("emailextras"), 3);

    prompt->answer(Answer::Yes);
    press("btnDelete");
    QCOMPARE(listed(), QStringList{"two@alpha.co"});
    QCOMPARE(db->count("emailextras", "Email = 'someone@bravo.co'"), 1);
}

void TestEmailExtras::cancelWritesNothing()
{
    open();
    press("btnInsert");
    emailEdit()->setText("new@alpha.co");
    // Cancel drops the typed text without writing, and Close then hides the dialog.
    press("btnCancel");
    QVERIFY(!form->isEditing());
    QCOMPARE(emailEdit()->text(), QString());
    QCOMPARE(db->count("emailextras"), 1);
    press("btnClose");
    QVERIFY(!form->isVisible());
}

void TestEmailExtras::storeFailureIsReported()
{
    open();
    {
        QSqlQuery q(QSqlDatabase::database(db->data()->connectionName()));
        // Renaming the table on the dialog's connection makes the insert fail.
        QVERIFY(q.exec("ALTER TABLE emailextras RENAME TO emailextras_gone"));
    }
    press("btnInsert");
    emailEdit()->setText("new@alpha.co");
    press("btnSave");
    QCOMPARE(prompt->messages(), QStringList{"Error inserting Email Address database"});
    QCOMPARE(prompt->messageCalls()[0].request.kind, MessageKind::Error);
    // After the error the panel closes, the box is cleared and the table is left in Browse, not
    // mid-insert.
    QVERIFY(!form->isEditing());
    QCOMPARE(emailEdit()->text(), QString());
    QCOMPARE(db->data()->extraEmails()->state(), Table::State::Browse);
}

void TestEmailExtras::showsCaptionsAndHints()
{
    // No open() is needed, because these captions and hints are already in place right after
    // construction.
    QCOMPARE(form->windowTitle(), QStringLiteral("CUSTOMER EXTRAS"));
    QCOMPARE(form->findChild<QLabel *>("lblSubHeading")->text(),
             QStringLiteral("Other Email Addresses"));
    QCOMPARE(form->findChild<QTableView *>("gridEmails")
                 ->model()
                 ->headerData(0, Qt::Horizontal)
                 .toString(),
             QStringLiteral("Extra Email Addresses"));
    const QList<std::pair<const char *, const char *>> hints = {
        {"btnInsert", "insert email"},           {"btnEdit", "edit email"},
        {"btnDelete", "delete email"},           {"btnClose", "close window"},
        {"btnSave", "save the customer email"},  {"btnUpdate", "update the customer email"},
        {"btnCancel", "cancel customer extras"},
    };
    for (const auto &[name, hint] : hints)
        QCOMPARE(button(name)->toolTip(), QLatin1String(hint));
    QCOMPARE(button("btnClose")->text(), QStringLiteral("Close"));
    QCOMPARE(button("btnSave")->text(), QStringLiteral("Save"));
    QCOMPARE(button("btnUpdate")->text(), QStringLiteral("Update"));
}

QTEST_MAIN(TestEmailExtras)
#include "tst_emailextras.moc"
