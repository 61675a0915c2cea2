/*
 * The customer page shows the data module's current customer as read-only labels and a comments
 * memo. Its buttons move through the customer table, delete a customer, and open the add/edit,
 * search, booking-history, booking-defaults and extra-e-mails windows. The page follows the table
 * through its afterScroll signal. showCurrent refreshes the labels, the hidden customer number and
 * the navigation and side buttons' enabled states. Long comments are loaded in parts, and more is
 * appended when the memo's scroll bar reaches the bottom. Windows come from requiredWindow and are
 * shown modally.
 */
#include "customers/customerpage.h"

#include "customers/bookingdefaultsdialog.h"
#include "customers/bookinghistorydialog.h"
#include "customers/customerdialog.h"
#include "customers/customersearchdialog.h"
#include "customers/customerstore.h"
#include "customers/extraemailsdialog.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "ui/appwindows.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// The customer-number and customer-name fields, read for the hidden number and passed to the
// history, defaults and e-mail windows.
const QString Key = QStringLiteral("BusinessUnique");
const QString Name = QStringLiteral("BusinessName");

// Comments go into the memo this many characters at a time: laying out a
// memo of megabytes at once would keep the page busy for seconds.
constexpr qsizetype CommentsPart = 16 * 1024;

// Where the part of the text from 'from' ends: after the last line break in
// it when that leaves at least half a part, never inside a surrogate pair.
qsizetype partEnd(const QString &text, qsizetype from)
{
    // If the rest fits in one part, it is taken whole: 10,000 characters from 0 ends at 10,000.
    if (text.size() - from <= CommentsPart)
        return text.size();
    // For example, with 40,000 characters from 0, end is 16,384 and the search runs backwards from
    // index 16,383. A newline at 12,000 is at or past 8,192, so the part ends at 12,001. A last
    // newline at 5,000 is too early, so the cut stays at 16,384.
    qsizetype end = from + CommentsPart;
    const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    if (lineEnd >= from + CommentsPart / 2)
        return lineEnd + 1;
    // The rest is longer than a part here, so end is a valid index: the first character of the
    // next part. A low surrogate there would split a pair, so end steps back. A newline there
    // joins this part, so it is not parted from a "\r" before it.
    if (text.at(end).isLowSurrogate())
        --end;
    else if (text.at(end) == QLatin1Char('\n'))
        ++end; // a line break stays whole ("\r\n")
    return end;
}
} // namespace

CustomerPage::CustomerPage(DataModule *data, QWidget *parent) : QWidget(parent), cm(data)
{
    setObjectName(QStringLiteral("CustomerPage"));
    build();
    // Every move of the customer table reaches showCurrent. The direct call shows whichever row is
    // current at construction.
    connect(cm->customers(), &Table::afterScroll, this, &CustomerPage::showCurrent);
    showCurrent();
}

void CustomerPage::build()
{
    // A hidden read-only edit that holds the current customer number as text, for custnumb().
    custnumbEdit = new QLineEdit(this);
    custnumbEdit->setObjectName(QStringLiteral("custnumb"));
    custnumbEdit->setReadOnly(true);
    custnumbEdit->hide();

    auto *box = new QGroupBox(QStringLiteral("Customer Editor"), this);
    box->setObjectName(QStringLiteral("pnlCustomerEditor"));
    auto *grid = new QGridLayout(box);
    int row = 0;
    // Each call adds a value label named "db" plus the field, with a caption label in column 0
    // only when a caption is given. The pair is appended to shown, so shown follows the order of
    // these calls.
    auto addShown = [&](const QString &caption, const QString &field) {
        auto *value = new QLabel(box);
        value->setObjectName(QStringLiteral("db") + field);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ValueLabels::setCaption(value, caption);
        if (!caption.isEmpty()) {
            auto *label = new QLabel(caption + QLatin1Char(':'), box);
            label->setObjectName(QStringLiteral("lbl") + field);
            grid->addWidget(label, row, 0, Qt::AlignRight);
        }
        grid->addWidget(value, row++, 1);
        shown.append({field, value});
    };
    addShown(QStringLiteral("Customer Name"), Name);
    addShown(QStringLiteral("Contact - First Name"), QStringLiteral("Firstname"));
    addShown(QStringLiteral("Surname"), QStringLiteral("Surname"));
    addShown(QStringLiteral("Address"), QStringLiteral("Address1"));
    addShown(QString(), QStringLiteral("Address2"));
    addShown(QString(), QStringLiteral("Address3"));
    addShown(QStringLiteral("County"), QStringLiteral("County"));
    addShown(QStringLiteral("Post Code"), QStringLiteral("Postcode"));
    addShown(QStringLiteral("Phone"), QStringLiteral("Telephone"));
    addShown(QStringLiteral("Fax"), QStringLiteral("FAX"));
    addShown(QStringLiteral("Mobile"), QStringLiteral("Mobile"));
    addShown(QStringLiteral("Email"), QStringLiteral("Email"));
    addShown(QStringLiteral("Reference"), QStringLiteral("Reference"));
    // Indexes 4 and 5 are Address2 and Address3, the fifth and sixth calls above, which have no
    // visible caption label. Reordering the calls would point these at other fields.
    ValueLabels::setCaption(shown[4].second, QStringLiteral("Address line 2"));
    ValueLabels::setCaption(shown[5].second, QStringLiteral("Address line 3"));
    dbComments = new QPlainTextEdit(box);
    FormHelpers::name(dbComments, QStringLiteral("dbComments"), QString(),
                      QStringLiteral("Comments"));
    dbComments->setReadOnly(true);
    dbComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(dbComments, row++, 0, 1, 2);
    QScrollBar *commentsBar = dbComments->verticalScrollBar();
    // Scrolling to the bottom of the memo pulls in the next part of the comments.
    connect(commentsBar, &QScrollBar::valueChanged, this, [this, commentsBar](int value) {
        if (value >= commentsBar->maximum())
            showMoreComments();
    });
    grid->setColumnStretch(1, 1);

    // Each button is made by makeButton and connected to its handler on this page.
    auto nav = [this](const QString &caption, const QString &name, const QString &hint,
                      void (CustomerPage::*handler)()) {
        QPushButton *b = makeButton(caption, name, hint, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnCustFirst = nav(QStringLiteral("First"), QStringLiteral("btnCustFirst"),
                       QStringLiteral("first customer"), &CustomerPage::btnCustFirstClick);
    btnCustPrior = nav(QStringLiteral("Prior"), QStringLiteral("btnCustPrior"),
                       QStringLiteral("prior customer"), &CustomerPage::btnCustPriorClick);
    btnCustNext = nav(QStringLiteral("Next"), QStringLiteral("btnCustNext"),
                      QStringLiteral("next customer"), &CustomerPage::btnCustNextClick);
    btnCustLast = nav(QStringLiteral("Last"), QStringLiteral("btnCustLast"),
                      QStringLiteral("last customer"), &CustomerPage::btnCustLastClick);
    btnCustInsert = nav(QStringLiteral("Insert"), QStringLiteral("btnCustInsert"),
                        QStringLiteral("add a customer"), &CustomerPage::btnCustInsertClick);
    btnCustEdit = nav(QStringLiteral("Edit"), QStringLiteral("btnCustEdit"),
                      QStringLiteral("edit this customer"), &CustomerPage::btnCustEditClick);
    btnCustDelete = nav(QStringLiteral("Delete"), QStringLiteral("btnCustDelete"),
                        QStringLiteral("delete this customer"), &CustomerPage::btnCustDeleteClick);
    btnCustFind = nav(QStringLiteral("Search"), QStringLiteral("btnCustFind"),
                      QStringLiteral("find a customer by name"), &CustomerPage::btnCustFindClick);
    btnBookings = nav(QStringLiteral("BOOKING\nHISTORY"), QStringLiteral("btnBookings"), QString(),
                      &CustomerPage::btnBookingsClick);
    btnCustExtras =
        nav(QStringLiteral("BOOKING\nDEFAULTS"), QStringLiteral("btnCustExtras"),
            QStringLiteral("add and amend customer extras"), &CustomerPage::btnCustExtrasClick);
    btnCustEmails = nav(QStringLiteral("EXTRA\nEMAILS"), QStringLiteral("btnCustEmails"),
                        QStringLiteral("add and amend extra customer emails"),
                        &CustomerPage::btnCustEmailsClick);

    auto *navigator = new QHBoxLayout;
    for (QPushButton *b : {btnCustFirst, btnCustPrior, btnCustNext, btnCustLast, btnCustInsert,
                           btnCustEdit, btnCustDelete, btnCustFind})
        navigator->addWidget(b);
    navigator->addStretch();

    auto *side = new QVBoxLayout;
    side->addWidget(btnBookings);
    side->addWidget(btnCustExtras);
    side->addWidget(btnCustEmails);
    side->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(box, 1);
    body->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addLayout(body);
}

QString CustomerPage::custnumb() const
{
    return custnumbEdit->text();
}

void CustomerPage::showCurrent()
{
    const Table &table = *cm->customers();
    // A closed or empty table counts as no customer. The labels and memo are blanked, the number
    // is cleared and the buttons below are disabled.
    const bool any = table.isOpen() && !table.isEmpty();
    for (const auto &[field, label] : shown)
        ValueLabels::show(label, any ? table.field(field).toString() : QString());
    showComments(any ? table.field(QStringLiteral("Comments")).toString() : QString());
    custnumbEdit->setText(any ? table.field(Key).toString() : QString());

    // Row 0 is the first and recordCount - 1 is the last. With 3 rows on row 2, Next and Last are
    // off. With one row, all four move buttons are off. Insert, Edit and Search are never changed
    // here.
    const int at = table.recNo();
    btnCustFirst->setEnabled(any && at > 0);
    btnCustPrior->setEnabled(any && at > 0);
    btnCustNext->setEnabled(any && at < table.recordCount() - 1);
    btnCustLast->setEnabled(any && at < table.recordCount() - 1);
    btnCustDelete->setEnabled(any);
    // Booking history, defaults and extra addresses belong to a customer:
    // without one there is nothing to show them for.
    btnBookings->setEnabled(any);
    btnCustExtras->setEnabled(any);
    btnCustEmails->setEnabled(any);
}

void CustomerPage::showComments(const QString &text)
{
    // The full text is kept and commentsShown counts the characters already in the memo. A new
    // customer restarts from the first part.
    comments = text;
    commentsShown = partEnd(comments, 0);
    dbComments->setPlainText(comments.left(commentsShown));
}

void CustomerPage::showMoreComments()
{
    // With everything shown, reaching the bottom again adds nothing.
    if (commentsShown >= comments.size())
        return;
    const qsizetype end = partEnd(comments, commentsShown);
    const QStringView part = QStringView(comments).mid(commentsShown, end - commentsShown);
    commentsShown = end;
    // Keep the reader's place: the text grows below what is shown.
    QScrollBar *bar = dbComments->verticalScrollBar();
    const int at = bar->value();
    QTextCursor cursor(dbComments->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(part.toString());
    bar->setValue(at);
}

void CustomerPage::pageEntered()
{
    // The extras and e-mails buttons are shown again and the page refreshed each time it is
    // entered.
    btnCustExtras->show();
    btnCustEmails->show();
    showCurrent();
}

void CustomerPage::btnCustFirstClick()
{
    cm->customers()->first();
}

void CustomerPage::btnCustPriorClick()
{
    cm->customers()->prior();
}

void CustomerPage::btnCustNextClick()
{
    cm->customers()->next();
}

void CustomerPage::btnCustLastClick()
{
    cm->customers()->last();
}

void CustomerPage::btnCustInsertClick()
{
    // If requiredWindow gives no window, the click does nothing further here.
    auto *form = requiredWindow(windows, &AppWindows::customer, "TformCustomer");
    if (!form)
        return;
    form->startAdding();
    Prompts::showModal(form);
    // The page is refreshed after the modal window closes, whether it was saved or cancelled.
    showCurrent();
}

void CustomerPage::btnCustEditClick()
{
    Table &table = *cm->customers();
    if (table.isEmpty()) {
        Prompts::error(CustomerStore::NoCustomersToEdit);
        return;
    }
    auto *form = requiredWindow(windows, &AppWindows::customer, "TformCustomer");
    if (!form)
        return;
    const std::optional<CustomerRecord> customer =
        CustomerStore(*cm).read(CustomerStore::currentKey(table));
    // An empty table and a record that cannot be read both give the same message.
    if (!customer) {
        Prompts::error(CustomerStore::NoCustomersToEdit);
        return;
    }
    form->startEditing(*customer);
    Prompts::showModal(form);
    showCurrent();
}

void CustomerPage::btnCustDeleteClick()
{
    Table &table = *cm->customers();
    if (table.isEmpty())
        return;
    // Only OK deletes, and a failed remove shows the table's error. showCurrent is not called
    // here, so the page changes only if the table's afterScroll fires.
    if (Prompts::ask(MessageKind::Confirmation, CustomerStore::DeleteQuestion,
                     MessageButtons::OkCancel) != Answer::Ok)
        return;
    if (!table.remove())
        Prompts::error(table.lastError());
}

void CustomerPage::btnCustFindClick()
{
    if (auto *search = requiredWindow(windows, &AppWindows::customerSearch, "TformCustSearch"))
        Prompts::showModal(search);
}

void CustomerPage::btnBookingsClick()
{
    const Table &table = *cm->customers();
    auto *history = requiredWindow(windows, &AppWindows::bookingHistory, "TFormBookingHistory");
    if (table.isEmpty() || !history)
        return;
    QString error;
    // The history opens only if its query opens for this customer; otherwise the query's error is
    // shown.
    if (!history->prepareFor(table.field(Key).toLongLong(), table.field(Name).toString(), &error)) {
        Prompts::error(error);
        return;
    }
    Prompts::showModal(history);
}

void CustomerPage::btnCustExtrasClick()
{
    const Table &customers = *cm->customers();
    auto *extras = requiredWindow(windows, &AppWindows::bookingDefaults, "TformCustExtras");
    if (customers.isEmpty() || !extras)
        return;
    Table &table = *cm->bookingDefaults();
    // Filtering is switched on only around the dialog: on before prepareFor, and off after the
    // window closes or prepareFor returns false.
    table.setFiltered(true);
    if (extras->prepareFor(customers.field(Key).toLongLong()))
        Prompts::showModal(extras);
    table.setFiltered(false);
}

void CustomerPage::btnCustEmailsClick()
{
    const Table &customers = *cm->customers();
    auto *emails = requiredWindow(windows, &AppWindows::extraEmails, "TFormEmailExtras");
    if (customers.isEmpty() || !emails)
        return;
    Table &table = *cm->extraEmails();
    // Filtering is on only while the extra e-mails window is prepared and shown, and off once it
    // closes.
    table.setFiltered(true);
    emails->prepareFor(customers.field(Key).toLongLong());
    Prompts::showModal(emails);
    table.setFiltered(false);
}
