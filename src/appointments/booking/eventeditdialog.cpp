#include "appointments/booking/eventeditdialog.h"

#include "appointments/booking/bookingrules.h"
#include "appointments/booking/bookingsources.h"
#include "appointments/booking/eventlinkdialog.h"
#include "appointments/planner/barcodegenerator.h"
#include "appointments/planner/daysource.h"
#include "customers/caseedit.h"
#include "customers/formhelpers.h"
#include "data/clock.h"
#include "data/datamodule.h"
#include "data/table.h"
#include "ui/appwindows.h"
#include "ui/buttons.h"
#include "ui/prompt.h"
#include "ui/valuelabel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace BookingRules;

EventEditDialog::EventEditDialog(DataModule *data, const AppWindows *held, QWidget *parent)
    : QDialog(parent), cm(data), windows(held)
{
    setObjectName(QStringLiteral("TFormEventEdit"));
    setWindowTitle(QStringLiteral("EDIT EVENT INFORMATION"));
    setModal(true);

    lblPastWarning =
        new QLabel(QStringLiteral("Warning: this appointment occurs in the past"), this);
    lblPastWarning->setObjectName(QStringLiteral("lblPastWarning"));
    FormHelpers::setLabelColor(lblPastWarning, Qt::red);
    lblMultiple = new QLabel(QStringLiteral("ONE OF\nMULTIPLE\nEVENTS"), this);
    lblMultiple->setObjectName(QStringLiteral("lblMultiple"));
    lblMultiple->setAlignment(Qt::AlignCenter);

    QPushButton *save = makeButton(QStringLiteral("SAVE"), QStringLiteral("btnSave"),
                                   QStringLiteral("save the event changes"), this);
    QPushButton *cancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                                     QStringLiteral("cancel the event changes"), this);
    btnLink = makeButton(QStringLiteral("LINK"), QStringLiteral("btnLink"),
                         QStringLiteral("link this event to others"), this);
    btnUnlink = makeButton(QStringLiteral("UNLINK"), QStringLiteral("btnUnlink"),
                           QStringLiteral("unlink this event"), this);
    connect(save, &QPushButton::clicked, this, &EventEditDialog::btnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &EventEditDialog::btnCancelClick);
    connect(btnLink, &QPushButton::clicked, this, &EventEditDialog::btnLinkClick);
    connect(btnUnlink, &QPushButton::clicked, this, &EventEditDialog::btnUnlinkClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnLink);
    buttons->addWidget(btnUnlink);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *top = new QHBoxLayout;
    top->addWidget(buildFields(), 1);
    top->addWidget(lblMultiple, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormHelpers::heading(windowTitle(), QStringLiteral("lblHeading"), this));
    layout->addWidget(lblPastWarning);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

QWidget *EventEditDialog::buildFields()
{
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *field, const QString &labelName) {
        grid->addWidget(FormHelpers::fieldLabel(caption, field, labelName, fields), row, 0,
                        Qt::AlignRight);
        grid->addWidget(field, row++, 1);
    };
    using C = CaseEdit::Case;
    eEvent = new CaseEdit(C::Upper, fields);
    eEvent->setMaxLength(50);
    FormHelpers::name(eEvent, QStringLiteral("eEvent"));
    cbCustomer = new QComboBox(fields);
    // A plain list model: thousands of customers fill it at once.
    cbCustomer->setModel(new QStringListModel(cbCustomer));
    FormHelpers::name(cbCustomer, QStringLiteral("cbCustomer"),
                      QStringLiteral("change the customer - only if the event\n"
                                     "is not part of a series"));
    dtDate = new QDateEdit(fields);
    dtDate->setCalendarPopup(true);
    FormHelpers::name(dtDate, QStringLiteral("dtDate"), QStringLiteral("select the event date"));
    eStartTime = new QLineEdit(fields);
    eStartTime->setInputMask(TimeMask);
    eStartTime->setObjectName(QStringLiteral("eStartTime"));
    eEndTime = new QLineEdit(fields);
    eEndTime->setInputMask(TimeMask);
    eEndTime->setObjectName(QStringLiteral("eEndTime"));
    for (QLineEdit *t : {eStartTime, eEndTime})
        t->installEventFilter(this);
    mNotes = new QPlainTextEdit(fields);
    mNotes->setTabChangesFocus(true);
    FormHelpers::name(mNotes, QStringLiteral("mNotes"),
                      QStringLiteral("details of the event, customer name\n"
                                     "and how many events in the series"));
    eSpecificNotes = new CaseEdit(C::Upper, fields);
    eSpecificNotes->setMaxLength(50);
    FormHelpers::name(eSpecificNotes, QStringLiteral("eSpecificNotes"),
                      QStringLiteral("enter the individual notes"));
    shpColour = new QPushButton(fields);
    FormHelpers::name(shpColour, QStringLiteral("shpColour"),
                      QStringLiteral("colour of event display"));
    connect(shpColour, &QPushButton::clicked, this, &EventEditDialog::shpColourClick);
    eVenue = new CaseEdit(C::Upper, fields);
    eVenue->setMaxLength(50);
    FormHelpers::name(eVenue, QStringLiteral("eVenue"),
                      QStringLiteral("enter the venue and post code"));
    eTotalCost = new QLineEdit(fields);
    FormHelpers::name(eTotalCost, QStringLiteral("eTotalCost"),
                      QStringLiteral("enter cost of event"));
    lblChargeType = new QLabel(fields);
    lblChargeType->setObjectName(QStringLiteral("lblChargeType"));
    ValueLabels::setCaption(lblChargeType, QStringLiteral("CHARGE"));
    eExpenses = new QLineEdit(fields);
    FormHelpers::name(eExpenses, QStringLiteral("eExpenses"),
                      QStringLiteral("enter expenses for event"));

    addRow(QStringLiteral("EVENT:"), eEvent, QStringLiteral("lblEvent"));
    addRow(QStringLiteral("CUSTOMER:"), cbCustomer, QStringLiteral("lblCustomer"));
    addRow(QStringLiteral("DATE:"), dtDate, QStringLiteral("lblDate"));
    addRow(QStringLiteral("TIME (start):"), eStartTime, QStringLiteral("lblStartTime"));
    addRow(QStringLiteral("TIME (end):"), eEndTime, QStringLiteral("lblEndTime"));
    addRow(QStringLiteral("NOTES:"), mNotes, QStringLiteral("lblNotes"));
    addRow(QStringLiteral("SPECIFIC NOTES:"), eSpecificNotes, QStringLiteral("lblSpecificNotes"));
    addRow(QStringLiteral("COLOUR:"), shpColour, QStringLiteral("lblColour"));
    addRow(QStringLiteral("VENUE:"), eVenue, QStringLiteral("lblVenue"));
    addRow(QStringLiteral("TOTAL COST:"), eTotalCost, QStringLiteral("lblTotalCost"));
    auto *charge = new QLabel(QStringLiteral("CHARGE:"), fields);
    charge->setObjectName(QStringLiteral("lblCharge"));
    grid->addWidget(charge, row, 0, Qt::AlignRight);
    grid->addWidget(lblChargeType, row++, 1);
    addRow(QStringLiteral("EXP's:"), eExpenses, QStringLiteral("lblExpenses"));
    return fields;
}

void EventEditDialog::prepare(const PlannerItem &event)
{
    box = event;
    before = EventEditor(cm).read(event.key);
    eEvent->setText(event.subject);
    mNotes->setPlainText(QString(event.notes).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    colour = event.color;
    showColour();
    dtDate->setDate(event.start.date());
    eVenue->setText(before.venue);
    eTotalCost->setText(amountText(before.cost));
    eExpenses->setText(amountText(before.expenses));
    ValueLabels::show(lblChargeType,
                      before.perHour ? QStringLiteral("HOURLY") : QStringLiteral("SESSION"));
    eStartTime->setText(timeText(event.start.time()));
    eEndTime->setText(timeText(event.end.time()));
    eSpecificNotes->setText(before.noteExtra);
    lblPastWarning->setVisible(EventEdits::startsInThePast(event.start, Clock::now()));
    buildCustomerList();
}

void EventEditDialog::buildCustomerList()
{
    auto *names = static_cast<QStringListModel *>(cbCustomer->model());
    customerKeys.clear();
    if (before.customerKey == 0) {
        names->setStringList({NonInvoiceName});
        customerKeys << 0;
        cbCustomer->setCurrentIndex(0);
        cbCustomer->setEnabled(false);
        lblMultiple->hide();
        btnLink->hide();
        btnUnlink->hide();
        return;
    }
    const BookingSources::CustomerChoices choices = BookingSources::customers(*cm);
    names->setStringList(choices.names);
    customerKeys = choices.keys;
    const bool noCustomers = choices.keys == QList<qint64>{0};
    cbCustomer->setCurrentIndex(noCustomers ? 0 : int(customerKeys.indexOf(before.customerKey)));
    cbCustomer->setEnabled(!before.group);
    lblMultiple->setVisible(before.group);
    btnUnlink->setVisible(before.group);
    btnLink->setVisible(!before.group);
}

void EventEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    eEvent->setFocus(Qt::OtherFocusReason);
}

bool EventEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !checkingTime &&
        (watched == eStartTime || watched == eEndTime) &&
        leavesTimeBox(static_cast<QFocusEvent *>(event)->reason())) {
        auto *timeBox = static_cast<QLineEdit *>(watched);
        const TimeCheck check = checkTime(timeBox->text());
        if (check != TimeCheck::Valid) {
            checkingTime = true;
            Prompts::error(timeMessage(check, timeBox == eStartTime));
            timeBox->setFocus(Qt::OtherFocusReason);
            checkingTime = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EventEditDialog::showColour()
{
    const QColor c = Colors::toQColor(colour);
    shpColour->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    shpColour->setAccessibleName(QStringLiteral("COLOUR"));
}

void EventEditDialog::shpColourClick()
{
    if (const std::optional<QColor> chosen = Prompts::current().color(Colors::toQColor(colour))) {
        colour = Colors::fromQColor(*chosen);
        showColour();
    }
}

EditInput EventEditDialog::readInput() const
{
    EditInput in;
    in.title = eEvent->text();
    const int index = cbCustomer->currentIndex();
    // "No Customers Defined" (key 0) is no customer for an invoiced event; a
    // non-invoice event keeps its fixed entry.
    in.customerChosen = index >= 0 && index < customerKeys.size() &&
                        (customerKeys[index] != 0 || before.customerKey == 0);
    in.customerKey = in.customerChosen ? customerKeys[index] : before.customerKey;
    in.date = dtDate->date();
    in.start = eStartTime->text();
    in.end = eEndTime->text();
    in.notes = mNotes->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
    in.noteExtra = eSpecificNotes->text();
    in.color = colour;
    in.venue = eVenue->text();
    in.cost = eTotalCost->text();
    in.expenses = eExpenses->text();
    return in;
}

void EventEditDialog::btnSaveClick()
{
    const EditInput input = readInput();
    EntryInput times;
    times.start = input.start;
    times.end = input.end;
    if (const QString unreadable = unreadableTime(times); !unreadable.isEmpty()) {
        Prompts::error(unreadable);
        return;
    }
    if (const int faults = EventEdits::countFaults(input); faults > 0) {
        Prompts::warning(faultMessage(EditHeading, faults));
        return;
    }
    accept();
    if (!planner)
        return;
    const Outcome written = EventEditor(cm).writeEdit(*planner, box, before, input);
    if (!written)
        Prompts::error(written.message());
    emit eventChanged();
}

void EventEditDialog::btnCancelClick()
{
    reject();
}

void EventEditDialog::btnLinkClick()
{
    EventEditor editor(cm);
    NamedQuery *candidates = editor.openLinkCandidates(before);
    if (!candidates || candidates->isEmpty()) {
        Prompts::error(EventEdits::NoCandidates);
        return;
    }
    EventLinkDialog *link = requiredWindow(windows, &AppWindows::eventLink, "TformEventLink");
    if (!link)
        return;
    link->prepare();
    Prompts::showModal(link);
    const std::optional<EventLinkDialog::Choice> chosen = link->choice();
    if (!chosen)
        return;
    if (const Outcome linked = editor.link(before.key, chosen->plannerKey, chosen->barcode);
        !linked) {
        Prompts::error(linked.message());
        return;
    }
    if (planner)
        planner->reload();
    emit eventChanged();
    done(GroupingChanged);
}

void EventEditDialog::btnUnlinkClick()
{
    if (!Prompts::confirm(EventEdits::UnlinkQuestion))
        return;
    const QString code = Barcodes::newBarcode(cm->connectionName());
    if (const Outcome unlinked = EventEditor(cm).unlink(before.key, code); !unlinked)
        Prompts::error(unlinked.message());
    if (planner)
        planner->reload();
    emit eventChanged();
    done(GroupingChanged);
}
