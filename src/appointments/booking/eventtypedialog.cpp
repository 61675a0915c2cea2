/*
 * Asks whether a new booking is invoiced. Each button fetches its entry window from the shared
 * window set, prepares it with the planner's slot, closes this dialog and then runs the entry
 * window modally. setSlot() must come before a button press, because the slot given to prepare()
 * is the one last set.
 */
#include "appointments/booking/eventtypedialog.h"

#include "ui/appwindows.h"
#include "ui/prompt.h"
#include "ui_eventtypedialog.h"

EventTypeDialog::EventTypeDialog(const AppWindows *held, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EventTypeDialog>()), windows(held)
{
    ui->setupUi(this);
    connect(ui->btnINVOICED, &QPushButton::clicked, this, &EventTypeDialog::btnCreateINVOICEDClick);
    connect(ui->btnNONINVOICED, &QPushButton::clicked, this,
            &EventTypeDialog::btnCreateNONinvoiceClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

EventTypeDialog::~EventTypeDialog() = default;

void EventTypeDialog::btnCreateINVOICEDClick()
{
    InvoicedEventDialog *entry =
        requiredWindow(windows, &AppWindows::invoicedEvent, "TformAppointment");
    // With no window available the dialog stays open and nothing is prepared.
    if (!entry)
        return;
    entry->prepare(slot, true);
    // This dialog is accepted and hidden before the entry window's modal loop starts.
    accept();
    Prompts::showModal(entry);
}

void EventTypeDialog::btnCreateNONinvoiceClick()
{
    NonInvoiceEventDialog *entry =
        requiredWindow(windows, &AppWindows::nonInvoiceEvent, "TFormAppointment2");
    if (!entry)
        return;
    entry->prepare(slot, true);
    accept();
    Prompts::showModal(entry);
}
