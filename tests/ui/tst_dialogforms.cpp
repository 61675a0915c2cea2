// The booking windows, the invoice search, the e-mail window and the document
// choice as their forms build them, with a screen reader listening from the
// start: every control by its object name, with its caption, its hint, the
// name a screen reader gives it, the tab order and the default button the form
// sets.
#include "accessibilityrecorder.h"
#include "appointments/booking/eventeditdialog.h"
#include "appointments/booking/evententrydialog.h"
#include "appointments/booking/eventgroupdeletedialog.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/booking/eventtypedialog.h"
#include "bookingdata.h"
#include "invoicing/documentchoicedialog.h"
#include "invoicing/emaildialog.h"
#include "invoicing/invoicesearchdialog.h"
#include "ui/appwindows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// A data-driven suite. Each row names a window that make() builds, and controlsOfTheForm() checks
// that window's object name, title, controls, tab order and default button.
class DialogFormsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole suite, before any row; each row only clears what was heard.
    void initTestCase() { AccessibilityRecorder::start(); }
    // init() and cleanup() run around every data row, so each row gets a fresh store and the rows
    // share nothing.
    void init();
    void cleanup();

    void controlsOfTheForm_data();
    void controlsOfTheForm();

private:
    // Maps a row's window key to a new dialog. Any key not matched falls through to the document
    // choice, which the "choice" row relies on.
    std::unique_ptr<QDialog> make(const QString &window);

    // Rebuilt by init() for each row and reset by cleanup(); make() passes its data module and
    // flags to the windows.
    std::unique_ptr<BookingData> db;
    // Handed to the event type and event editor dialogs.
    AppWindows windows;
};

namespace {

// What a control shows as its caption: a button's or a label's text, a group
// box's title; a field, a list, a swatch or a value shown beside its caption
// is known by its accessible name.
QString caption(QWidget *w)
{
    // A label with an accessible name is known by that name; otherwise it is known by its text,
    // which may be empty.
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    // A button with empty text falls through, so it is compared by its accessible name.
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
        return button->text();
    // A group box with an empty title falls through the same way.
    if (auto *box = qobject_cast<QGroupBox *>(w); box && !box->title().isEmpty())
        return box->title();
    // Fields, lists and any other widget are known only by their accessible name.
    return w->accessibleName();
}

// "object name|caption|hint"
QStringList controls(std::initializer_list<const char *> rows)
{
    // Each row is later split on "|" and must give exactly three parts. "lblEvent|EVENT:|" still
    // gives three, because split keeps the trailing empty part, which means no tool tip.
    QStringList list;
    for (const char *row : rows)
        list << QString::fromUtf8(row);
    return list;
}

// The expected tab order for both event entry windows. While walking the focus chain,
// controlsOfTheForm() keeps only these names, so labels and panels in between do not count.
const QStringList EntryTabOrder{
    "eEvent",     "cbCustomer",      "eVenue",           "cbColour",      "eNotes",
    "eCost",      "eExpenses",       "rbPerHour",        "rbPerSession",  "eStartTime",
    "eEndTime",   "cbMultipleDates", "dtEventDate",      "btnAddEvent",   "dtEventDates",
    "btnAddDate", "btnDeleteDate",   "lbDates",          "cbSameInvoice", "btnFinish",
    "btnFinish2", "gridEvents",      "btnDeleteCurrent", "btnSaveEvents", "btnCancel"};

// First the rows both entry windows share, then four rows whose text differs between the invoiced
// and the non-invoice window.
QStringList entryControls(bool invoiced)
{
    QStringList list = controls({
        "lblEvent|EVENT:|",
        "eEvent|EVENT|enter the event title",
        "lblCustomer|CUSTOMER:|",
        "lblVenue|VENUE:|",
        "eVenue|VENUE|enter the venue and/or post code",
        "lblColour|EVENT COLOUR:|",
        "cbColour|EVENT COLOUR|select the event box colour\nto be shown in the planner",
        "lblNotes|NOTES:|",
        "eNotes|NOTES|",
        "lblCost|COST:|",
        "eCost|COST|",
        "rgCostType||select cost type\nfor this event",
        "rbPerHour|per HOUR|select cost type\nfor this event",
        "rbPerSession|per SESSION|select cost type\nfor this event",
        "lblExpenses|EXPENSES:|",
        "eExpenses|EXPENSES|",
        "lblStartTime|TIME (start):|",
        "eStartTime|TIME (start)|displays the START time",
        "lblEndTime|TIME (end):|",
        "eEndTime|TIME (end)|displays the END time",
        "cbMultipleDates|More than one date to add?|tick for adding multiple \nevents with these "
        "details",
        "pnlSingle|ADD SINGLE EVENT|",
        "lblEventDate|EVENT DATE:|",
        "dtEventDate|EVENT DATE|select the event date",
        "btnAddEvent|ADD EVENT|",
        "pnlMultiple|MULTIPLE EVENTS|",
        "lblEventDates|EVENT DATES|",
        "dtEventDates|EVENT DATES|select the number\nof events to add\nup to a max of 52",
        "btnAddDate|ADD DATE|add date to list",
        "btnDeleteDate|DELETE|delete date from list",
        "lbDates|event dates|shows the event dates to be added",
        "cbSameInvoice|ALL ON SAME INVOICE:|untick to increment\ninvoice numbers for\neach event",
        "btnFinish2|FINISH|add multi events to the waiting list",
        "gridEvents|events to be added|events to be added",
        "btnDeleteCurrent|DELETE CURRENT|",
        "btnSaveEvents|SAVE EVENTS|",
    });
    // The heading, the customer hint and the FINISH and CANCEL hints depend on the kind of event;
    // the rest of the form is the same.
    if (invoiced)
        list << controls({"lblHeading|INVOICED EVENT INFORMATION|",
                          "cbCustomer|CUSTOMER|select the customer", "btnFinish|FINISH|",
                          "btnCancel|CANCEL|cancel creating events"});
    else
        list << controls({"lblHeading|NON-INVOICE EVENT|",
                          "cbCustomer|CUSTOMER|selecting the customer for a NON\nInvoice event is "
                          "not required.",
                          "btnFinish|FINISH|add multi events to the waiting list",
                          "btnCancel|CANCEL|quit creating events"});
    return list;
}

} // namespace

void DialogFormsTest::init()
{
    // A fresh store for each row, holding one customer, ACME.
    db = std::make_unique<BookingData>();
    db->addCustomer("ACME");
    // The customers table is refreshed after the insert, so it holds the new row before any window
    // is made.
    db->data->customers()->refresh();
    // The invoices table must be open because the search window is given data->invoices(); if it
    // fails to open, this row fails.
    QVERIFY(db->data->invoices()->open());
}

void DialogFormsTest::cleanup()
{
    db.reset();
}

std::unique_ptr<QDialog> DialogFormsTest::make(const QString &window)
{
    // A plain pointer for the dialog constructors. The BookingData keeps ownership and outlives
    // the dialog, which is destroyed at the end of controlsOfTheForm() before cleanup() resets db.
    DataModule *data = db->data.get();
    if (window == "invoiced")
        return std::make_unique<InvoicedEventDialog>(data, &db->flags);
    if (window == "non-invoice")
        return std::make_unique<NonInvoiceEventDialog>(data, &db->flags);
    if (window == "type")
        return std::make_unique<EventTypeDialog>(&windows);
    if (window == "editor")
        return std::make_unique<EventEditDialog>(data, &windows);
    if (window == "link")
        return std::make_unique<EventLinkDialog>(data->linkCandidates());
    if (window == "group delete")
        return std::make_unique<EventGroupDeleteDialog>(data);
    if (window == "search")
        return std::make_unique<InvoiceSearchDialog>(data->invoices());
    if (window == "email")
        return std::make_unique<EmailDialog>();
    // Reached by the "choice" row and by any other key not matched above.
    return std::make_unique<DocumentChoiceDialog>();
}

void DialogFormsTest::controlsOfTheForm_data()
{
    // Each row gives the window key for make(), the object name and title the form sets, its
    // controls as "name|caption|hint", the tab order, and the default button. An empty default
    // skips that check.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QStringList>("tabOrder");
    QTest::addColumn<QString>("defaultButton");

    // Both entry windows use EntryTabOrder and check no default button.
    QTest::newRow("invoiced event")
        << "invoiced"
        << "TformAppointment"
        << "INVOICED EVENT INFORMATION" << entryControls(true) << EntryTabOrder << QString();
    QTest::newRow("non-invoice event")
        << "non-invoice"
        << "TFormAppointment2"
        << "NON-INVOICE EVENT" << entryControls(false) << EntryTabOrder << QString();
    // The type choice makes INVOICED the default button, so Return in this window presses it.
    QTest::newRow("event type") << "type"
                                << "TFormSelectEvent"
                                << "SELECT TYPE"
                                << controls({
                                       "lblSelectType|Select the TYPE of event\nyou wish to "
                                       "create; either\ninvoiced or non-invoiced|",
                                       "btnINVOICED|INVOICED|create invoiced event",
                                       "btnNONINVOICED|NON-INVOICED|create a non-invoiced event",
                                       "btnCancel|CANCEL|",
                                   })
                                << QStringList{"btnINVOICED", "btnNONINVOICED", "btnCancel"}
                                << "btnINVOICED";
    // The editor's tab order starts with its four buttons and then runs down the fields, ending at
    // eExpenses.
    QTest::newRow("event editor")
        << "editor"
        << "TFormEventEdit"
        << "EDIT EVENT INFORMATION"
        << controls({
               "lblHeading|EDIT EVENT INFORMATION|",
               "lblPastWarning|Warning: this appointment occurs in the past|",
               "lblEvent|EVENT:|",
               "eEvent|EVENT|",
               "lblCustomer|CUSTOMER:|",
               "cbCustomer|CUSTOMER|change the customer - only if the event\nis not part of a "
               "series",
               "lblDate|DATE:|",
               "dtDate|DATE|select the event date",
               "lblStartTime|TIME (start):|",
               "eStartTime|TIME (start)|",
               "lblEndTime|TIME (end):|",
               "eEndTime|TIME (end)|",
               "lblNotes|NOTES:|",
               "mNotes|NOTES|details of the event, customer name\nand how many events in the "
               "series",
               "lblSpecificNotes|SPECIFIC NOTES:|",
               "eSpecificNotes|SPECIFIC NOTES|enter the individual notes",
               "lblColour|COLOUR:|",
               "shpColour|COLOUR|colour of event display",
               "lblVenue|VENUE:|",
               "eVenue|VENUE|enter the venue and post code",
               "lblTotalCost|TOTAL COST:|",
               "eTotalCost|TOTAL COST|enter cost of event",
               "lblCharge|CHARGE:|",
               "lblChargeType|CHARGE|",
               "lblExpenses|EXP's:|",
               "eExpenses|EXP's|enter expenses for event",
               "lblMultiple|ONE OF\nMULTIPLE\nEVENTS|",
               "btnSave|SAVE|save the event changes",
               "btnCancel|CANCEL|cancel the event changes",
               "btnLink|LINK|link this event to others",
               "btnUnlink|UNLINK|unlink this event",
           })
        << QStringList{"btnSave",        "btnCancel", "btnLink",    "btnUnlink",  "eEvent",
                       "cbCustomer",     "dtDate",    "eStartTime", "eEndTime",   "mNotes",
                       "eSpecificNotes", "shpColour", "eVenue",     "eTotalCost", "eExpenses"}
        << QString();
    // The link window tabs from the grid to its two buttons and checks no default button.
    QTest::newRow("linking events")
        << "link"
        << "TformEventLink"
        << "LINKING EVENTS"
        << controls({
               "lblLinkText|Highlight the event you want to link to and click SELECT|",
               "gridLink|events to link to|",
               "btnLinkEvent|LINK EVENT|link to the event currently highlighted",
               "btnCancel|CANCEL|cancel the linking event changes",
           })
        << QStringList{"gridLink", "btnLinkEvent", "btnCancel"} << QString();
    // The default is CANCEL, so Return in this window presses CANCEL rather than DELETE.
    QTest::newRow("events delete")
        << "group delete"
        << "TFormDeleteEvent"
        << "EVENTS DELETE"
        << controls({
               "lblDeleteText|Select the option below to \nchoose between removing\nall of the "
               "associated events \nor just the selected one.|",
               "rbJustDelete|JUST DELETE THE EVENT|",
               "rbDeleteAssociated|DELETE ASSOCIATED AS WELL|",
               "btnDelete|DELETE|delete the event(s)",
               "btnCancel|CANCEL|cancel the delete events form",
           })
        << QStringList{"rbJustDelete", "rbDeleteAssociated", "btnDelete", "btnCancel"}
        << "btnCancel";
    // SEARCH is the default button; both radio buttons come before the two entry fields in the tab
    // order.
    QTest::newRow("invoice search")
        << "search"
        << "TFormSearchInvoice"
        << "INVOICE SEARCH"
        << controls({
               "rgSearchSelect|select invoice or bar code entry|select invoice or bar code entry",
               "rbInvoiceNumber|INVOICE NUMBER|",
               "rbBarCode|BAR CODE ENTRY|",
               "edInvNumber|INVOICE NUMBER|type the invoice number",
               "edBarCode|BAR CODE ENTRY|scan the barcode",
               "btnUpdateInvoice|SEARCH|",
               "btnCancel|CANCEL|cancel the invoice search form",
           })
        << QStringList{"rbInvoiceNumber", "rbBarCode",        "edInvNumber",
                       "edBarCode",       "btnUpdateInvoice", "btnCancel"}
        << "btnUpdateInvoice";
    // Some hints hold "\r\n" line breaks, which are compared exactly as written. The "&" in LOAD
    // FILE and SAVE FILE stays in the caption but is dropped from the spoken name.
    QTest::newRow("e-mailing")
        << "email"
        << "TFormEmailing"
        << "EMAIL INVOICE"
        << controls({
               "lblSubject|Email Subject Title:|",
               "eSubject|Email Subject Title:|type a subject for the email",
               "lblRecipients|Recipient Email Addresses:|",
               "lbRecipients|Recipient Email Addresses:|customer email from database",
               "lblMessage|Contents of Email:|",
               "mMessage|Contents of Email:|type the email message you want to send",
               "lblAttachment|Attached Invoice File:|",
               "eAttachment|Attached Invoice File:|this is the invoice to be sent",
               "lblLog|System Messages:|",
               "mLog|System Messages:|system messages",
               "lblExtraOptions|Extra Options:|",
               "cbCopyToSelf|Copy to Self|checked for a copy to be sent\r\nto your email address",
               "cbReadReceipt|Read Receipt|checked for a read receipt",
               "btnLoadFile|&LOAD FILE|load body text from file",
               "btnSaveFile|&SAVE FILE|save email body text",
               "btnClear|CLEAR|click to clear box",
               "btnSendEmail|SEND EMAIL|connect and send email",
               "btnCancelSend|CANCEL SEND|stop sending: messages the server has not yet\r\n"
               "accepted are not sent",
               "btnClose|CLOSE|cancel the emailing invoice form",
           })
        << QStringList{"eSubject",     "lbRecipients",  "mMessage",    "eAttachment", "mLog",
                       "cbCopyToSelf", "cbReadReceipt", "btnLoadFile", "btnSaveFile", "btnClear",
                       "btnSendEmail", "btnCancelSend", "btnClose"}
        << "btnClose";
    // The text label also holds "\r\n" breaks, including a trailing one; OK is the default button.
    QTest::newRow("document choice")
        << "choice"
        << "TFormViewOptions"
        << "VIEWING OPTIONS"
        << controls({
               "lblHeading|VIEWING OPTIONS|",
               "lblText|Choose the option below to select the PDF\r\nversion of the INVOICE or "
               "CREDIT NOTE\r\n|",
               "rbInvoice|INVOICE|",
               "rbCreditNote|CREDIT NOTE|",
               "btnOK|OK|",
               "btnCancel|CANCEL|",
           })
        << QStringList{"rbInvoice", "rbCreditNote", "btnOK", "btnCancel"} << "btnOK";
}

// For each control it checks the caption, tool tip and spoken name. It then walks the focus chain
// to check the tab order and, where one is named, the default button.
void DialogFormsTest::controlsOfTheForm()
{
    QFETCH(QString, window);
    QFETCH(QString, formName);
    QFETCH(QString, title);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, tabOrder);
    QFETCH(QString, defaultButton);

    // Drops what earlier rows heard, so the check below sees only what this window caused.
    AccessibilityRecorder::clear();
    const std::unique_ptr<QDialog> form = make(window);
    form->show();
    // The row fails if the window is never exposed.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->objectName(), formName);
    QCOMPARE(form->windowTitle(), title);
    // The screen reader heard the window's controls from the start.
    QVERIFY(!AccessibilityRecorder::heard().isEmpty());

    // Each row must split into exactly three parts on "|".
    for (const QString &row : controls) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 3);
        const QString &name = parts[0];
        // findChild searches all descendants, so controls inside panels and group boxes are found
        // too.
        auto *w = form->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(caption(w), parts[1]);
        // The hint is compared exactly with the tool tip, line breaks included; an empty hint
        // requires no tool tip.
        QCOMPARE(w->toolTip(), parts[2]);
        // A control of its own is known to a screen reader by its caption.
        if (qobject_cast<QLabel *>(w) || w->metaObject() == &QWidget::staticMetaObject)
            continue;
        // Reached only for controls that are neither labels nor plain QWidget containers. Their
        // accessible name must equal the caption with every "&" removed, so "&LOAD FILE" is heard
        // as "LOAD FILE".
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(heard, qPrintable(name));
        QCOMPARE(heard->text(QAccessible::Name), QString(parts[1]).remove(QLatin1Char('&')));
    }

    // Tab goes round the controls in this order.
    QStringList order;
    // The walk starts at the first expected control; a first name that is not found fails the row.
    QWidget *first = form->findChild<QWidget *>(tabOrder.first());
    QVERIFY(first);
    QWidget *w = first;
    do {
        // Only expected names that belong to this dialog are collected, in the order the chain
        // meets them; every other widget is passed over.
        if (tabOrder.contains(w->objectName()) && w->window() == form.get())
            order << w->objectName();
        // The focus chain is circular, so the loop ends when it comes back to the first control.
        // For the type window it collects btnINVOICED, btnNONINVOICED, btnCancel.
        w = w->nextInFocusChain();
    } while (w != first);
    // The lists are compared whole, so a missing control, a repeated one or a wrong order all fail
    // the row.
    QCOMPARE(order, tabOrder);

    // Only rows that name a default button check it.
    if (!defaultButton.isEmpty())
        QVERIFY(form->findChild<QPushButton *>(defaultButton)->isDefault());
}

QTEST_MAIN(DialogFormsTest)
#include "tst_dialogforms.moc"
