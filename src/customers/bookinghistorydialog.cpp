#include "customers/bookinghistorydialog.h"

#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "data/money.h"
#include "data/namedquery.h"
#include "ui/buttons.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString Cost = QStringLiteral("COSTperSESSION");
const QString Expenses = QStringLiteral("EXPENSES");

QString displayText(const QString &field, const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (field == Cost || field == Expenses)
        return Money::fromCount(value.toLongLong()).toString();
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}
} // namespace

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

    grid = new QTableWidget(0, int(columns().size()), this);
    FormHelpers::name(grid, QStringLiteral("DBGridHistory"),
                      QStringLiteral("display all events that you \nhave completed for this\n"
                                     "customer"),
                      QStringLiteral("Booking history"));
    QStringList titles;
    for (const auto &c : columns())
        titles << c.first;
    grid->setHorizontalHeaderLabels(titles);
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
    q->close();
    q->setParam(QStringLiteral("CUST"), customer);
    const bool opened = q->open();
    if (!opened && error)
        *error = q->lastError();
    fillGrid();
    return opened;
}

void BookingHistoryDialog::fillGrid()
{
    const NamedQuery *q = cm->bookingHistory();
    const int rows = q->isOpen() ? q->recordCount() : 0;
    grid->clearContents();
    grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns().size(); ++c) {
            const QString &field = columns().at(c).second;
            auto *item = new QTableWidgetItem(displayText(field, q->fieldAt(r, field)));
            if (field == Cost || field == Expenses)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
}

void BookingHistoryDialog::btnCloseClick()
{
    accept();
}

void BookingHistoryDialog::done(int result)
{
    cm->bookingHistory()->close();
    QDialog::done(result);
}
