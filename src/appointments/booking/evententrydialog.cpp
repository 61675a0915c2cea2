#include "appointments/booking/evententrydialog.h"
#include "appointments/planner/barcodegenerator.h"

#include "common/money.h"
#include "customers/caseedit.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "ui/buttons.h"
#include "ui/colorcombo.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    FormHelpers::name(picker, objectName, hint);
    return picker;
}

QLineEdit *timeBox(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setInputMask(BookingRules::TimeMask);
    FormHelpers::name(box, objectName, hint);
    return box;
}

RecordColumn column(const QString &header, const QString &field,
                    std::function<QString(const QVariant &)> format = {},
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    RecordColumn c;
    c.header = header;
    c.field = field;
    c.alignment = alignment;
    c.format = std::move(format);
    return c;
}

QString moneyCell(const QVariant &v)
{
    return BookingRules::amountText(Money::fromCount(v.toLongLong()));
}

} // namespace

EventEntryDialog::EventEntryDialog(Kind kind, DataModule *data, SessionState *state,
                                   QWidget *parent)
    : QDialog(parent), entryKind(kind), cm(data), session(state), store(data)
{
    const bool invoiced = kind == Kind::Invoiced;
    setObjectName(invoiced ? QStringLiteral("TformAppointment")
                           : QStringLiteral("TFormAppointment2"));
    setWindowTitle(invoiced ? QStringLiteral("INVOICED EVENT INFORMATION")
                            : QStringLiteral("NON-INVOICE EVENT"));
    setModal(true);
    // Stays above the main window while open.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    code = invoiced ? QString() : Barcodes::NonInvoiceCode;
    build();
    reset();
}

void EventEntryDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormHelpers::heading(windowTitle(), QStringLiteral("lblHeading"), this));
    auto *top = new QHBoxLayout;
    top->addWidget(buildFields(), 1);
    auto *panels = new QVBoxLayout;
    cbMultipleDates = new QCheckBox(QStringLiteral("More than one date to add?"), this);
    FormHelpers::name(cbMultipleDates, QStringLiteral("cbMultipleDates"),
                      QStringLiteral("tick for adding multiple \nevents with these details"));
    panels->addWidget(cbMultipleDates);
    panels->addWidget(buildSinglePanel());
    panels->addWidget(buildMultiplePanel());
    panels->addStretch();
    top->addLayout(panels);
    layout->addLayout(top);
    layout->addWidget(buildWaitingList(), 1);

    connect(cbMultipleDates, &QCheckBox::clicked, this, &EventEntryDialog::cbMultipleDatesClick);
    for (QLineEdit *box : {eStartTime, eEndTime})
        box->installEventFilter(this);
}

QWidget *EventEntryDialog::buildFields()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *field, const QString &labelName) {
        grid->addWidget(FormHelpers::fieldLabel(caption, field, labelName, box), row, 0,
                        Qt::AlignRight);
        grid->addWidget(field, row++, 1);
    };
    using C = CaseEdit::Case;
    eEvent = new CaseEdit(C::Upper, box);
    eEvent->setMaxLength(50);
    FormHelpers::name(eEvent, QStringLiteral("eEvent"), QStringLiteral("enter the event title"));
    cbCustomer = new QComboBox(box);
    // A plain list model: thousands of customers fill it at once.
    cbCustomer->setModel(new QStringListModel(cbCustomer));
    if (entryKind == Kind::Invoiced) {
        FormHelpers::name(cbCustomer, QStringLiteral("cbCustomer"),
                          QStringLiteral("select the customer"));
        connect(cbCustomer, &QComboBox::activated, this, &EventEntryDialog::customerChosen);
    } else {
        FormHelpers::name(cbCustomer, QStringLiteral("cbCustomer"),
                          QStringLiteral("selecting the customer for a NON\n"
                                         "Invoice event is not required."));
        static_cast<QStringListModel *>(cbCustomer->model())
            ->setStringList({BookingRules::NonInvoiceListEntry});
        cbCustomer->setEnabled(false);
    }
    eVenue = new CaseEdit(C::Upper, box);
    eVenue->setMaxLength(50);
    FormHelpers::name(eVenue, QStringLiteral("eVenue"),
                      QStringLiteral("enter the venue and/or post code"));
    cbColour = new ColorCombo(box);
    FormHelpers::name(cbColour, QStringLiteral("cbColour"),
                      QStringLiteral("select the event box colour\nto be shown in the planner"));
    eNotes = new CaseEdit(C::Upper, box);
    eNotes->setMaxLength(50);
    FormHelpers::name(eNotes, QStringLiteral("eNotes"));
    eCost = new QLineEdit(box);
    FormHelpers::name(eCost, QStringLiteral("eCost"));
    eExpenses = new QLineEdit(box);
    FormHelpers::name(eExpenses, QStringLiteral("eExpenses"));
    auto *costType = new QWidget(box);
    costType->setObjectName(QStringLiteral("rgCostType"));
    costType->setToolTip(QStringLiteral("select cost type\nfor this event"));
    auto *costTypeRow = new QHBoxLayout(costType);
    costTypeRow->setContentsMargins(0, 0, 0, 0);
    rbPerHour = new QRadioButton(QStringLiteral("per HOUR"), costType);
    FormHelpers::name(rbPerHour, QStringLiteral("rbPerHour"),
                      QStringLiteral("select cost type\nfor this event"));
    rbPerSession = new QRadioButton(QStringLiteral("per SESSION"), costType);
    FormHelpers::name(rbPerSession, QStringLiteral("rbPerSession"),
                      QStringLiteral("select cost type\nfor this event"));
    costTypeRow->addWidget(rbPerHour);
    costTypeRow->addWidget(rbPerSession);
    eStartTime =
        timeBox(QStringLiteral("eStartTime"), QStringLiteral("displays the START time"), box);
    eEndTime = timeBox(QStringLiteral("eEndTime"), QStringLiteral("displays the END time"), box);

    addRow(QStringLiteral("EVENT:"), eEvent, QStringLiteral("lblEvent"));
    addRow(QStringLiteral("CUSTOMER:"), cbCustomer, QStringLiteral("lblCustomer"));
    addRow(QStringLiteral("VENUE:"), eVenue, QStringLiteral("lblVenue"));
    addRow(QStringLiteral("EVENT COLOUR:"), cbColour, QStringLiteral("lblColour"));
    addRow(QStringLiteral("NOTES:"), eNotes, QStringLiteral("lblNotes"));
    addRow(QStringLiteral("COST:"), eCost, QStringLiteral("lblCost"));
    grid->addWidget(costType, row++, 1);
    addRow(QStringLiteral("EXPENSES:"), eExpenses, QStringLiteral("lblExpenses"));
    addRow(QStringLiteral("TIME (start):"), eStartTime, QStringLiteral("lblStartTime"));
    addRow(QStringLiteral("TIME (end):"), eEndTime, QStringLiteral("lblEndTime"));
    return box;
}

QWidget *EventEntryDialog::buildSinglePanel()
{
    auto *panel = new QGroupBox(QStringLiteral("ADD SINGLE EVENT"), this);
    pnlSingle = panel;
    panel->setObjectName(QStringLiteral("pnlSingle"));
    auto *layout = new QGridLayout(panel);
    dtEventDate =
        datePicker(QStringLiteral("dtEventDate"), QStringLiteral("select the event date"), panel);
    layout->addWidget(FormHelpers::fieldLabel(QStringLiteral("EVENT DATE:"), dtEventDate,
                                              QStringLiteral("lblEventDate"), panel),
                      0, 0);
    layout->addWidget(dtEventDate, 0, 1);
    btnAddEvent = makeButton(QStringLiteral("ADD EVENT"), QStringLiteral("btnAddEvent"), {}, panel);
    layout->addWidget(btnAddEvent, 1, 1);
    connect(btnAddEvent, &QPushButton::clicked, this, &EventEntryDialog::btnAddEventClick);
    return panel;
}

QWidget *EventEntryDialog::buildMultiplePanel()
{
    auto *panel = new QGroupBox(QStringLiteral("MULTIPLE EVENTS"), this);
    pnlMultiple = panel;
    panel->setObjectName(QStringLiteral("pnlMultiple"));
    auto *layout = new QGridLayout(panel);
    dtEventDates =
        datePicker(QStringLiteral("dtEventDates"),
                   QStringLiteral("select the number\nof events to add\nup to a max of 52"), panel);
    layout->addWidget(FormHelpers::fieldLabel(QStringLiteral("EVENT DATES"), dtEventDates,
                                              QStringLiteral("lblEventDates"), panel),
                      0, 0);
    layout->addWidget(dtEventDates, 0, 1);
    btnAddDate = makeButton(QStringLiteral("ADD DATE"), QStringLiteral("btnAddDate"),
                            BookingRules::AddDateHint, panel);
    btnDeleteDate = makeButton(QStringLiteral("DELETE"), QStringLiteral("btnDeleteDate"),
                               QStringLiteral("delete date from list"), panel);
    layout->addWidget(btnAddDate, 1, 0);
    layout->addWidget(btnDeleteDate, 1, 1);
    lbDates = new QListWidget(panel);
    FormHelpers::name(lbDates, QStringLiteral("lbDates"),
                      QStringLiteral("shows the event dates to be added"),
                      QStringLiteral("event dates"));
    layout->addWidget(lbDates, 2, 0, 1, 2);
    cbSameInvoice = new QCheckBox(QStringLiteral("ALL ON SAME INVOICE:"), panel);
    FormHelpers::name(cbSameInvoice, QStringLiteral("cbSameInvoice"),
                      QStringLiteral("untick to increment\ninvoice numbers for\neach event"));
    layout->addWidget(cbSameInvoice, 3, 0, 1, 2);
    const QString finishHint = QStringLiteral("add multi events to the waiting list");
    btnFinish = makeButton(QStringLiteral("FINISH"), QStringLiteral("btnFinish"),
                           entryKind == Kind::NonInvoice ? finishHint : QString(), panel);
    btnFinish2 =
        makeButton(QStringLiteral("FINISH"), QStringLiteral("btnFinish2"), finishHint, panel);
    layout->addWidget(btnFinish, 4, 0, 1, 2);
    layout->addWidget(btnFinish2, 4, 0, 1, 2);
    if (entryKind == Kind::NonInvoice) {
        cbSameInvoice->hide();
        btnFinish2->hide();
    }
    connect(btnAddDate, &QPushButton::clicked, this, &EventEntryDialog::btnAddDateClick);
    connect(btnDeleteDate, &QPushButton::clicked, this, &EventEntryDialog::btnDeleteDateClick);
    connect(cbSameInvoice, &QCheckBox::clicked, this, &EventEntryDialog::cbSameInvoiceClick);
    connect(btnFinish, &QPushButton::clicked, this, &EventEntryDialog::btnFinishClick);
    connect(btnFinish2, &QPushButton::clicked, this, &EventEntryDialog::btnFinishClick);
    return panel;
}

QWidget *EventEntryDialog::buildWaitingList()
{
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    gridEvents = new QTableView(box);
    FormHelpers::name(gridEvents, QStringLiteral("gridEvents"),
                      QStringLiteral("events to be added"), QStringLiteral("events to be added"));
    gridEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEvents->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEvents->verticalHeader()->hide();
    waiting = new RecordListModel(cm->stagedEvents(), this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    auto shortDate = [](const QVariant &v) {
        return v.isNull() ? QString() : QLocale().toString(v.toDate(), QLocale::ShortFormat);
    };
    auto time = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm"));
    };
    auto flag = [](const QVariant &v) {
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    };
    waiting->setColumns({
        column(QStringLiteral("DATE"), QStringLiteral("EVENTdate"), shortDate),
        column(QStringLiteral("EVENT"), QStringLiteral("SUBJECT")),
        column(QStringLiteral("CUST NAME"), QStringLiteral("CUSTOMERname")),
        column(QStringLiteral("LOCATION"), QStringLiteral("VENUE")),
        column(QStringLiteral("START"), QStringLiteral("STARTTIME"), time),
        column(QStringLiteral("END"), QStringLiteral("ENDTIME"), time),
        column(QStringLiteral("NOTES"), QStringLiteral("NOTESextra")),
        column(QStringLiteral("COST"), QStringLiteral("COSTperSESSION"), moneyCell, right),
        column(QStringLiteral("per H?"), QStringLiteral("AMOUNTflag"), flag, Qt::AlignCenter),
        column(QStringLiteral("EXP's"), QStringLiteral("EXPENSES"), moneyCell, right),
    });
    RecordListView::attach(gridEvents, waiting);
    layout->addWidget(gridEvents, 1);

    auto *buttons = new QVBoxLayout;
    btnDeleteCurrent =
        makeButton(QStringLiteral("DELETE CURRENT"), QStringLiteral("btnDeleteCurrent"), {}, box);
    btnSaveEvents =
        makeButton(QStringLiteral("SAVE EVENTS"), QStringLiteral("btnSaveEvents"), {}, box);
    btnCancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                           entryKind == Kind::Invoiced ? QStringLiteral("cancel creating events")
                                                       : QStringLiteral("quit creating events"),
                           box);
    buttons->addWidget(btnDeleteCurrent);
    buttons->addWidget(btnSaveEvents);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnDeleteCurrent, &QPushButton::clicked, this,
            &EventEntryDialog::btnDeleteCurrentClick);
    connect(btnSaveEvents, &QPushButton::clicked, this, &EventEntryDialog::btnSaveEventsClick);
    connect(btnCancel, &QPushButton::clicked, this, &EventEntryDialog::btnCancelClick);
    return box;
}
