#include "invoicing/latechargerows.h"

#include "appointments/planner/plannerevent.h"
#include "data/datamodule.h"
#include "invoicing/latepayments.h"
#include "records/invoicerecord.h"

namespace {
constexpr qint64 PenaltyLocation = 9999;
} // namespace

PenaltyEvents::PenaltyEvents(DataModule *data) : table(QStringLiteral("plandb.DB"))
{
    table.setConnectionName(data->connectionName());
    table.setRange({QStringLiteral("LOCATIONKEY = ?"), {PenaltyLocation}, {}});
    opened = table.open();
}

bool PenaltyEvents::locate(const QString &plannerKey)
{
    return opened &&
           table.locateWhere(
               {QStringLiteral("TRIM(PLANNERKEY) = TRIM(?)"), {plannerKey.trimmed()}, {}});
}

bool PenaltyEvents::create(const InvoiceRecord &invoice, const ChargeInput &input, Money fee,
                           QString *key)
{
    if (!opened)
        return false;
    PlannerItem item;
    item.key = PlannerEvents::newPlannerKey();
    item.start = PlannerEvents::wallClock(input.entryDate, QTime(1, 1));
    item.end = PlannerEvents::wallClock(input.entryDate, QTime(1, 2));
    item.subject = PenaltyTypes::eventSubject(input.type, input.from, input.to);
    item.notes = QStringLiteral("INVOICE CHARGES");
    item.caption = true;
    if (!table.insert())
        return false;
    PlannerEvents::writeItemToRecord(table, item);
    const bool set = table.setField(QStringLiteral("LOCATIONKEY"), PenaltyLocation) &&
                     table.setField(QStringLiteral("CUSTOMERunique"), invoice.customer) &&
                     table.setField(QStringLiteral("INVOICEnumber"), invoice.number) &&
                     table.setField(QStringLiteral("INVOICEbarcode"), invoice.barcode) &&
                     table.setMoney(QStringLiteral("COSTperSESSION"), fee) &&
                     table.setMoney(QStringLiteral("EXPENSES"), Money()) &&
                     table.setField(QStringLiteral("SESSIONLENGTH"), qint64(0)) &&
                     table.setField(QStringLiteral("INVOICERAISED"), true) &&
                     table.setField(QStringLiteral("GroupEventFlag"), false) &&
                     table.setField(QStringLiteral("AMOUNTflag"), false) &&
                     table.setField(QStringLiteral("VENUE"), QStringLiteral("N/A"));
    if (!set || !table.post()) {
        table.cancel();
        return false;
    }
    *key = item.key;
    return true;
}

ChargeRow::ChargeRow(DataModule *data, const QString &column, const QVariant &value)
    : table(QStringLiteral("invoicecharges.DB"))
{
    table.setConnectionName(data->connectionName());
    table.setRange({column + QStringLiteral(" = ?"), {value}, {}});
    opened = table.open();
}

bool ChargeRow::append(const InvoiceRecord &invoice, const ChargeInput &input, Money fee,
                       const QString &plannerKey)
{
    if (!opened || !table.insert())
        return false;
    const bool set = write(input, fee, plannerKey) &&
                     table.setField(QStringLiteral("InvNumber"), invoice.number) &&
                     table.setField(QStringLiteral("InvBarCode"), invoice.barcode) &&
                     table.setField(QStringLiteral("InvCustomerUnique"), invoice.customer);
    return finish(set);
}

bool ChargeRow::change(const ChargeInput &input, Money fee, const QString &plannerKey)
{
    return found() && table.edit() && finish(write(input, fee, plannerKey));
}

bool ChargeRow::write(const ChargeInput &input, Money fee, const QString &plannerKey)
{
    return table.setField(QStringLiteral("ChargesDate"), input.entryDate) &&
           table.setField(QStringLiteral("PenaltyFromDate"), input.from) &&
           table.setField(QStringLiteral("PenaltyToDate"), input.to) &&
           table.setMoney(QStringLiteral("PenaltyCost"), fee) &&
           table.setField(QStringLiteral("PenaltySelect"), qint64(input.type)) &&
           table.setField(QStringLiteral("PLANNERKEY"), plannerKey);
}

bool ChargeRow::finish(bool set)
{
    if (set && table.post())
        return true;
    table.cancel();
    return false;
}
