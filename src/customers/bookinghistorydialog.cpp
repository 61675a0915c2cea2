/*
 * A modal dialog that lists one customer's booking history in a read-only grid, fed from the data
 * module's bookingHistory query through a RecordListModel. The constructor fixes the columns once.
 * prepareFor must run before each showing, because it rebinds the CUST parameter and reopens the
 * query. done closes the query however the dialog ends. Money columns are right-aligned and
 * formatted by MoneyText::cell, and every other cell goes through displayText.
 */
#include "customers/bookinghistorydialog.h"

#include "common/moneytext.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "ui/buttons.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// These field names are shared by columns() and the constructor, which compares against them to
// pick out the money columns.
const QString Cost = QStringLiteral("COSTperSESSION");
const QString Expenses = QStringLiteral("EXPENSES");

// A null value shows as empty text and a date-time uses the locale's short format. Any other value
// shows as its QVariant string.
QString displayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}
} // namespace

// Each pair is a column title followed by the query field it shows. The list is built on the first
// call and the same reference is returned every time after that.
const QList<QPair<QString, QString>> &BookingHistoryDialog::columns()
{
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("INVOICE"), QStringLiteral("INVOICEnumber")},
        {QStringLiteral("BEGIN DATE/TIME"), QStringLiteral("STARTTIME")},
        {QStringLiteral("END DATE/TIME"), QStringLiteral("ENDTIME")},
        {QStringLiteral("COST"), Cost},
        {QStringLiteral("EXPENSES"), Expenses},
        {QStringLiteral("SUBJECT"), QStringLiteral("SUBJECT")},
        {QStringLiteral("NOTES"), QStringLiteral("NOTESextra")},
    };
    return list;
}

BookingHistoryDialog::BookingHistoryDialog(DataModule *data, QWidget *parent)
    : QDialog(parent), cm(data)
{
    setObjectName(QStringLiteral("TFormBookingHistory"));
    setWindowTitle(QStringLiteral("BOOKING HISTORY"));
    setModal(true);

    lblCustomer = new QLabel(this);
    lblCustomer->setObjectName(QStringLiteral("lblBusinessName"));

    // The model is given the data module's query object, the same one that prepareFor closes and
    // reopens for each customer.
    model = new RecordListModel(cm->bookingHistory(), this);
    QVector<RecordColumn> shown;
    for (const auto &[title, field] : columns()) {
        // Every column starts left-aligned and formatted by displayText; the third member is left
        // empty.
        RecordColumn c{title, field, {}, Qt::AlignLeft | Qt::AlignVCenter, displayText};
        if (field == Cost || field == Expenses) {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.format = MoneyText::cell;
        }
        shown << c;
    }
    model->setColumns(shown);

    grid = new QTableView(this);
    FormHelpers::name(grid, QStringLiteral("DBGridHistory"),
                      QStringLiteral("display all events that you \nhave completed for this\n"
                                     "customer"),
                      QStringLiteral("Booking history"));
    RecordListView::attach(grid, model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);

    btnClose = makeButton(QStringLiteral("CLOSE"), QStringLiteral("btnClose"),
                          QStringLiteral("close the booking history form"), this);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &BookingHistoryDialog::btnCloseClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormHelpers::heading(QStringLiteral("BOOKING HISTORY"),
                                           QStringLiteral("lblHeading"), this));
    layout->addWidget(lblCustomer);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    resize(820, 420);
}

bool BookingHistoryDialog::prepareFor(qint64 customer, const QString &businessName, QString *error)
{
    lblCustomer->setText(businessName);
    NamedQuery *q = cm->bookingHistory();
    // Closing before setting CUST and reopening makes each call fetch the rows for the customer
    // passed in.
    q->close();
    q->setParam(QStringLiteral("CUST"), customer);
    const bool opened = q->open();
    if (!opened && error)
        *error = q->lastError();
    // Columns are fitted to their contents even when the open failed.
    grid->resizeColumnsToContents();
    return opened;
}

void BookingHistoryDialog::btnCloseClick()
{
    accept();
}

// accept and reject both end in done, so closing the query here covers the close button, Escape
// and the window's own close.
void BookingHistoryDialog::done(int result)
{
    cm->bookingHistory()->close();
    QDialog::done(result);
}
