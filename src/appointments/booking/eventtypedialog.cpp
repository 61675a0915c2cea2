#include "appointments/booking/eventtypedialog.h"

#include "ui/appwindows.h"
#include "ui/buttons.h"
#include "ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EventTypeDialog::EventTypeDialog(const AppWindows *held, QWidget *parent)
    : QDialog(parent), windows(held)
{
    setObjectName(QStringLiteral("TFormSelectEvent"));
    setWindowTitle(QStringLiteral("SELECT TYPE"));
    setModal(true);
    auto *text = new QLabel(QStringLiteral("Select the TYPE of event\nyou wish to create; either\n"
                                           "invoiced or non-invoiced"),
                            this);
    text->setObjectName(QStringLiteral("lblSelectType"));
    text->setAlignment(Qt::AlignCenter);
    QPushButton *invoiced = makeButton(QStringLiteral("INVOICED"), QStringLiteral("btnINVOICED"),
                                       QStringLiteral("create invoiced event"), this);
    invoiced->setDefault(true);
    QPushButton *nonInvoiced =
        makeButton(QStringLiteral("NON-INVOICED"), QStringLiteral("btnNONINVOICED"),
                   QStringLiteral("create a non-invoiced event"), this);
    QPushButton *cancel =
        makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"), {}, this);
    connect(invoiced, &QPushButton::clicked, this, &EventTypeDialog::btnCreateINVOICEDClick);
    connect(nonInvoiced, &QPushButton::clicked, this, &EventTypeDialog::btnCreateNONinvoiceClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(invoiced);
    buttons->addWidget(nonInvoiced);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

void EventTypeDialog::btnCreateINVOICEDClick()
{
    InvoicedEventDialog *entry =
        requiredWindow(windows, &AppWindows::invoicedEvent, "TformAppointment");
    if (!entry)
        return;
    entry->prepare(slot, true);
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
