/*
 * Builds the event entry window shared by the invoiced and the non-invoice kinds. The constructor
 * sets up the generated form, picks the starting code, wires every control to its handler, puts
 * the waiting list over the staging table and finally resets the controls to their starting state.
 * setUpForm changes the non-invoice variant's name, heading and hints, hides its same-invoice
 * controls, fixes its customer entry and installs the dialog as event filter on both time boxes.
 * setUpWaitingList describes the grid's columns and how each staged field is shown.
 */
#include "appointments/booking/evententrydialog.h"

#include "appointments/booking/customerpicker.h"
#include "appointments/planner/barcodegenerator.h"
#include "common/money.h"
#include "customers/formhelpers.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "ui/accessiblenames.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"
#include "ui_evententrydialog.h"

#include <QLocale>

namespace {

// Packs a header, the staged field it shows, an optional formatter and an alignment into one
// RecordColumn; cells are left-aligned and vertically centred unless told otherwise.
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

// The stored amount is read as a whole count and turned into Money before the booking rules format
// it; a null or non-numeric cell reads as 0 through toLongLong and shows as a zero amount.
QString moneyCell(const QVariant &v)
{
    return BookingRules::amountText(Money::fromCount(v.toLongLong()));
}

} // namespace

EventEntryDialog::EventEntryDialog(Kind kind, DataModule *data, SessionState *state,
                                   QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EventEntryDialog>()), entryKind(kind), cm(data),
      session(state), store(data)
{
    // The generated widgets must exist before setUpForm, setUpWaitingList and reset touch them.
    ui->setupUi(this);
    // Stays above the main window while open.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The invoiced window has no code until prepare draws a fresh one; the non-invoice window
    // keeps the one fixed non-invoice code.
    code = kind == Kind::Invoiced ? QString() : Barcodes::NonInvoiceCode;
    setUpForm();
    setUpWaitingList();
    // Runs last so the panels, check boxes and date list start in their single-event state, and so
    // the non-invoice window's same-invoice box stays hidden.
    reset();
}

EventEntryDialog::~EventEntryDialog() = default;

// What the form leaves to the window: the non-invoice window's name, heading
// and hints, the time masks, the customer list and the handlers.
void EventEntryDialog::setUpForm()
{
    // Only the non-invoice window is renamed and loses the same-invoice box and the second FINISH;
    // the invoiced window keeps the form's own texts.
    if (entryKind == Kind::NonInvoice) {
        setObjectName(QStringLiteral("TFormAppointment2"));
        setWindowTitle(QStringLiteral("NON-INVOICE EVENT"));
        ui->lblHeading->setText(windowTitle());
        Accessibility::setHint(ui->cbCustomer, QStringLiteral("selecting the customer for a NON\n"
                                                              "Invoice event is not required."));
        Accessibility::setHint(ui->btnFinish, ui->btnFinish2->toolTip());
        Accessibility::setHint(ui->btnCancel, QStringLiteral("quit creating events"));
        ui->cbSameInvoice->hide();
        ui->btnFinish2->hide();
    }
    FormHelpers::makeHeading(ui->lblHeading);
    // Both time boxes get the booking time mask, and the dialog watches their focus so eventFilter
    // can check a time as the user leaves the box.
    for (QLineEdit *box : {ui->eStartTime, ui->eEndTime}) {
        box->setInputMask(BookingRules::TimeMask);
        box->installEventFilter(this);
    }
    // The colour combo is cast to its QComboBox base so both pointers share one type in the
    // initializer list.
    for (QComboBox *combo : {ui->cbCustomer, static_cast<QComboBox *>(ui->cbColour)})
        Accessibility::setCaption(combo, combo->accessibleName());

    // The invoiced window lists the customer table and fills defaults when one is chosen; the
    // non-invoice window shows one fixed entry and disables the box, so readInput never asks it
    // for a key.
    customers = new CustomerPicker(ui->cbCustomer, cm, this);
    if (entryKind == Kind::Invoiced) {
        customers->showCustomers();
        connect(ui->cbCustomer, &QComboBox::activated, this, &EventEntryDialog::customerChosen);
    } else {
        customers->showFixed(BookingRules::NonInvoiceListEntry);
        ui->cbCustomer->setEnabled(false);
    }

    // Both FINISH buttons reach the same handler, which picks the booking kind from the window
    // kind and the same-invoice box.
    connect(ui->cbMultipleDates, &QCheckBox::clicked, this,
            &EventEntryDialog::cbMultipleDatesClick);
    connect(ui->btnAddEvent, &QPushButton::clicked, this, &EventEntryDialog::btnAddEventClick);
    connect(ui->btnAddDate, &QPushButton::clicked, this, &EventEntryDialog::btnAddDateClick);
    connect(ui->btnDeleteDate, &QPushButton::clicked, this, &EventEntryDialog::btnDeleteDateClick);
    connect(ui->cbSameInvoice, &QCheckBox::clicked, this, &EventEntryDialog::cbSameInvoiceClick);
    connect(ui->btnFinish, &QPushButton::clicked, this, &EventEntryDialog::btnFinishClick);
    connect(ui->btnFinish2, &QPushButton::clicked, this, &EventEntryDialog::btnFinishClick);
    connect(ui->btnDeleteCurrent, &QPushButton::clicked, this,
            &EventEntryDialog::btnDeleteCurrentClick);
    connect(ui->btnSaveEvents, &QPushButton::clicked, this, &EventEntryDialog::btnSaveEventsClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &EventEntryDialog::btnCancelClick);
}

// The waiting list over the staging table.
void EventEntryDialog::setUpWaitingList()
{
    waiting = new RecordListModel(cm->stagedEvents(), this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Null dates and times show as empty cells rather than as a formatted default value.
    auto shortDate = [](const QVariant &v) {
        return v.isNull() ? QString() : QLocale().toString(v.toDate(), QLocale::ShortFormat);
    };
    auto time = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm"));
    };
    // The per-hour flag shows as the words True or False.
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
    // The view shows the model's rows in the form's grid; DELETE CURRENT later reads this grid's
    // selection.
    RecordListView::attach(ui->gridEvents, waiting);
}
