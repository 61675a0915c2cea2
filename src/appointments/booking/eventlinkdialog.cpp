/*
 * Shows the link query's candidate events in a read-only list of start time and subject. When LINK
 * EVENT is pressed, it records the highlighted row's invoice barcode and planner key. The caller
 * calls prepare() before showing the dialog and reads choice() after it closes. Cancelling leaves
 * the choice empty; so does linking with no valid current row, provided prepare() was called.
 */
#include "appointments/booking/eventlinkdialog.h"

#include "data/namedquery.h"
#include "ui/recordlistmodel.h"
#include "ui/recordlistview.h"
#include "ui_eventlinkdialog.h"

#include <QDateTime>

EventLinkDialog::EventLinkDialog(NamedQuery *candidates, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::EventLinkDialog>()), query(candidates)
{
    ui->setupUi(this);
    model = new RecordListModel(query, this);
    RecordColumn start;
    start.header = QStringLiteral("DATE / START TIME");
    start.field = QStringLiteral("starttime");
    // The start column shows the stored date-time as day, month, year, hours and minutes, e.g.
    // 07/03/2024 09:30.
    start.format = [](const QVariant &v) {
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    };
    RecordColumn subject;
    subject.header = QStringLiteral("EVENT DETAILS");
    subject.field = QStringLiteral("subject");
    model->setColumns({start, subject});
    RecordListView::attach(ui->gridLink, model);

    connect(ui->btnLinkEvent, &QPushButton::clicked, this, &EventLinkDialog::btnLinkEventClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &EventLinkDialog::btnCancelClick);
}

EventLinkDialog::~EventLinkDialog() = default;

void EventLinkDialog::prepare()
{
    // Clearing here matters because btnLinkEventClick only sets a choice and never clears one, so
    // a stale choice from an earlier showing would otherwise survive.
    chosen.reset();
    ui->gridLink->setFocus(Qt::OtherFocusReason);
}

void EventLinkDialog::btnLinkEventClick()
{
    // A closed query gives -1, so the range check fails and the dialog still accepts, but without
    // a choice.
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
