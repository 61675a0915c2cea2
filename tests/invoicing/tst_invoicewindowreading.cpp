// The invoice creation and edit windows as a screen reader and a mouse meet
// them: every value shown read-only is announced with its caption, also after
// the window shows another invoice; choosing YES, ticking the delivery or
// pressing ADD shows its panel in place, and nothing under the mouse moves.
#include "editfixture.h"
#include "invoicing/createinvoicedialog.h"
#include "invoicing/invoiceeditdialog.h"
#include "raisingdata.h"
#include "ui/scriptedprompt.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

void ignoreUpdates(QAccessibleEvent *)
{}

// Where each control sits in its window, and the window's size.
using Places = QMap<QString, QRect>;

Places placesOf(QWidget *window, const QStringList &names)
{
    window->layout()->activate();
    QCoreApplication::processEvents();
    Places places;
    places.insert(QStringLiteral("window"), QRect(QPoint(), window->size()));
    for (const QString &name : names) {
        auto *control = window->findChild<QWidget *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        places.insert(name, QRect(control->mapTo(window, QPoint()), control->size()));
    }
    return places;
}

// The accessible side of value labels, taken when the window is made, as a
// screen reader running from the start holds them.
using Readers = QMap<QString, QAccessibleInterface *>;

Readers readersOf(QWidget *window, const QStringList &names)
{
    Readers readers;
    for (const QString &name : names)
        readers.insert(name,
                       QAccessible::queryAccessibleInterface(window->findChild<QLabel *>(name)));
    return readers;
}

const QStringList yesNoBoxes{"panel1yesno", "panel2yesno", "panel3yesno", "panel4yesno",
                             "panel5yesno"};

} // namespace

class TestInvoiceWindowReading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void creationValuesAreAnnounced();
    void editValuesAreAnnounced();
    void editWindowStaysPut_data();
    void editWindowStaysPut();
    void creationWindowStaysPut();
};

void TestInvoiceWindowReading::initTestCase()
{
    // Before any window exists, as with a screen reader already running.
    QAccessible::installUpdateHandler(&ignoreUpdates);
    QAccessible::setActive(true);
}

void TestInvoiceWindowReading::creationValuesAreAnnounced()
{
    RaisingData d;
    ScriptedPrompt prompt;
    CreateInvoiceDialog create(d.data.get(), &d.session);
    // value label, its caption, the value for each of the two event groups
    const QList<std::tuple<QString, QString, QString, QString>> values{
        {"lbleventstotal", "lblEventsCaption", "3", "1"},
        {"lblInvoiceCost", "lblCostCaption", Money::fromCount(596000).formatted(),
         Money::fromCount(400000).formatted()},
        {"lblInvoiceExpenses", "lblExpensesCaption", Money::fromCount(35000).formatted(),
         Money().formatted()}};
    QStringList names;
    for (const auto &value : values)
        names << std::get<0>(value);
    const Readers readers = readersOf(&create, names);

    for (const QString barcode : {"11111111", "22222222"}) {
        QVERIFY(create.prepare(barcode));
        for (const auto &[name, caption, first, second] : values) {
            QAccessibleInterface *reader = readers.value(name);
            QVERIFY2(reader, qPrintable(name));
            QCOMPARE(reader->text(QAccessible::Name), create.findChild<QLabel *>(caption)->text());
            QCOMPARE(reader->text(QAccessible::Description),
                     barcode == QLatin1String("11111111") ? first : second);
        }
        create.reject();
    }
}

void TestInvoiceWindowReading::editValuesAreAnnounced()
{
    EditFixture f;
    ScriptedPrompt prompt;
    InvoiceEditDialog form(&f.data(), &f.session, f.db.path());
    const QLocale locale;
    const QList<std::pair<QString, QString>> values{
        {"lblInvNumber", "1001"},
        {"lblInvDate", locale.toString(QDate(2024, 3, 1), QLocale::ShortFormat)},
        {"lblOverdueDate", locale.toString(QDate(2024, 3, 31), QLocale::ShortFormat)},
        {"lblCustomer", "ACME WIDGETS"},
        {"lblVenue", "TOWN HALL"},
        {"lblEvent", "PIANO LESSON ONE"},
        {"lblSessions", "2"},
        {"lblCost", Money::fromDouble(100).toString()},
        {"lblExpenses", Money::fromDouble(20).toString()},
        {"lblVAT", Money::fromDouble(24).toString()},
        {"lblCharges1", Money().toString()},
        {"lblCharges2", Money().toString()},
        {"lblCharges3", Money().toString()},
        {"lblDiscount", Money().toString()}};
    QStringList names;
    for (const auto &value : values)
        names << value.first;
    const Readers readers = readersOf(&form, names);

    QVERIFY(form.prepare());
    for (const auto &[name, value] : values) {
        QAccessibleInterface *reader = readers.value(name);
        QVERIFY2(reader, qPrintable(name));
        const QString caption = form.findChild<QLabel *>(name + QStringLiteral("Caption"))->text();
        QCOMPARE(reader->text(QAccessible::Name), caption);
        QCOMPARE(reader->text(QAccessible::Description), value);
    }

    // Opened again on changed amounts, the values announced follow.
    f.store(QStringLiteral("InvCostTotal = ?, InvDiscountTotal = ?"), {1500000, 50000});
    form.reject();
    QVERIFY(form.prepare());
    QCOMPARE(readers.value("lblCost")->text(QAccessible::Description),
             Money::fromDouble(150).toString());
    QCOMPARE(readers.value("lblDiscount")->text(QAccessible::Description),
             Money::fromDouble(5).toString());
    QCOMPARE(readers.value("lblCost")->text(QAccessible::Name), QStringLiteral("Invoice Cost:"));
}

void TestInvoiceWindowReading::editWindowStaysPut_data()
{
    QTest::addColumn<QString>("control"); // a YES/NO box set to YES, or an ADD button pressed
    QTest::addColumn<QString>("shown");
    for (int line = 1; line <= 5; ++line)
        QTest::addRow("YES on line %d", line)
            << QStringLiteral("panel%1yesno").arg(line) << QStringLiteral("panel%1").arg(line);
    QTest::newRow("ADD amount") << "btnSaveAmount"
                                << "edAmount";
    QTest::newRow("ADD discount") << "btnSaveDiscount"
                                  << "edDiscount";
}

// The window opens with every line on NO; showing one line's panel or one
// row's box leaves the window's size and every YES/NO box where it was.
void TestInvoiceWindowReading::editWindowStaysPut()
{
    QFETCH(QString, control);
    QFETCH(QString, shown);
    EditFixture f;
    ScriptedPrompt prompt;
    InvoiceEditDialog form(&f.data(), &f.session, f.db.path());
    QVERIFY(form.prepare());
    for (const QString &box : yesNoBoxes)
        form.findChild<QComboBox *>(box)->setCurrentIndex(0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStringList watched =
        yesNoBoxes + QStringList{"btnSaveAmount", "btnSaveDiscount", "btnUpdateInvoice"};
    const Places before = placesOf(&form, watched);

    if (auto *box = form.findChild<QComboBox *>(control))
        box->setCurrentIndex(1);
    else
        QTest::mouseClick(form.findChild<QPushButton *>(control), Qt::LeftButton);
    QVERIFY(form.findChild<QWidget *>(shown)->isVisible());
    const Places after = placesOf(&form, watched);
    for (const QString &name : before.keys())
        QVERIFY2(after.value(name) == before.value(name),
                 qPrintable(QStringLiteral("%1 moved or changed size").arg(name)));
    form.hide();
}

// Ticking the delivery and choosing YES for the payment show their panels
// in place.
void TestInvoiceWindowReading::creationWindowStaysPut()
{
    RaisingData d;
    ScriptedPrompt prompt;
    CreateInvoiceDialog create(d.data.get(), &d.session);
    QVERIFY(create.prepare(QStringLiteral("11111111")));
    create.show();
    QVERIFY(QTest::qWaitForWindowExposed(&create));
    const QStringList watched{"cbDelInvoice", "eventInvPaid", "invoicedate", "btnCreateInvoice",
                              "btnCancelEventInvForm"};
    const Places before = placesOf(&create, watched);

    QTest::mouseClick(create.findChild<QCheckBox *>(QStringLiteral("cbDelInvoice")),
                      Qt::LeftButton);
    QVERIFY(create.findChild<QWidget *>(QStringLiteral("pnlDelivery"))->isVisible());
    QCOMPARE(placesOf(&create, watched), before);
    create.findChild<QComboBox *>(QStringLiteral("eventInvPaid"))->setCurrentIndex(1);
    QVERIFY(create.findChild<QWidget *>(QStringLiteral("pnlPaid"))->isVisible());
    QCOMPARE(placesOf(&create, watched), before);
    create.reject();
}

QTEST_MAIN(TestInvoiceWindowReading)
#include "tst_invoicewindowreading.moc"
