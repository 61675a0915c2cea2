#include "appointments/booking/eventlinkdialog.h"

#include "data/namedquery.h"
#include "ui/buttons.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

EventLinkDialog::EventLinkDialog(NamedQuery *candidates, QWidget *parent)
    : QDialog(parent), query(candidates)
{
    setObjectName(QStringLiteral("TformEventLink"));
    setWindowTitle(QStringLiteral("LINKING EVENTS"));
    setModal(true);
    auto *text = new QLabel(
        QStringLiteral("Highlight the event you want to link to and click SELECT"), this);
    text->setObjectName(QStringLiteral("lblLinkText"));
    list = new QTableView(this);
    list->setObjectName(QStringLiteral("gridLink"));
    list->setAccessibleName(QStringLiteral("events to link to"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    model = new RecordListModel(query, this);
    RecordColumn start;
    start.header = QStringLiteral("DATE / START TIME");
    start.field = QStringLiteral("starttime");
    start.format = [](const QVariant &v) {
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    };
    RecordColumn subject;
    subject.header = QStringLiteral("EVENT DETAILS");
    subject.field = QStringLiteral("subject");
    model->setColumns({start, subject});
    RecordListView::attach(list, model);
    list->horizontalHeader()->setStretchLastSection(true);

    QPushButton *link = makeButton(QStringLiteral("LINK EVENT"), QStringLiteral("btnLinkEvent"),
                                   QStringLiteral("link to the event currently highlighted"), this);
    QPushButton *cancel = makeButton(QStringLiteral("CANCEL"), QStringLiteral("btnCancel"),
                                     QStringLiteral("cancel the linking event changes"), this);
    connect(link, &QPushButton::clicked, this, &EventLinkDialog::btnLinkEventClick);
    connect(cancel, &QPushButton::clicked, this, &EventLinkDialog::btnCancelClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(link);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
}

void EventLinkDialog::prepare()
{
    chosen.reset();
    list->setFocus(Qt::OtherFocusReason);
}

void EventLinkDialog::btnLinkEventClick()
{
    const int row = query->isOpen() ? query->recNo() : -1;
    if (row >= 0 && row < query->recordCount())
        chosen = Choice{query->fieldAt(row, QStringLiteral("invoicebarcode")).toString(),
                        query->fieldAt(row, QStringLiteral("plannerkey")).toString()};
    accept();
}

void EventLinkDialog::btnCancelClick()
{
    chosen.reset();
    reject();
}
