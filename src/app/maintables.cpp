#include "maintables.h"

#include "tcmdata.h"

#include <QTime>

QList<Table *> tablesOpenedAtCreation(TCMData &data)
{
    return {data.PlannerTable,  data.TableSettings,      data.TableTemp,
            data.TableCustomer, data.TableCustExtras,    data.TableEmailExtras,
            data.TableResource, data.TableInvoiceCharges};
}

QList<Table *> tablesClosedAtExit(TCMData &data)
{
    return {data.PlannerTable,  data.TableSettings,      data.TableTemp,
            data.TableCustomer, data.TableCustExtras,    data.TableEmailExtras,
            data.TableResource, data.TableInvoiceCharges};
}

void CloseTables(TCMData &data)
{
    for (Table *table : tablesClosedAtExit(data))
        table->close();
}

bool EmptyStagingTable(TCMData &data, QString *error)
{
    Table &temp = *data.TableTemp;
    if (!temp.isOpen() && !temp.open()) {
        if (error)
            *error = temp.lastError();
        return false;
    }
    if (temp.isEmpty())
        return true;
    temp.first();
    while (!temp.isEmpty()) {
        const int before = temp.recordCount();
        if (!temp.remove() || temp.recordCount() >= before) {
            if (error)
                *error = temp.lastError();
            return false;
        }
    }
    return true;
}

CustomerPickList RefreshCustomerPickList(Table &customers, bool startupForm,
                                         bool saveEventsEnabledBefore)
{
    CustomerPickList list;
    list.saveEventsEnabled = startupForm ? true : saveEventsEnabledBefore;
    if (!customers.isOpen())
        customers.open();
    if (customers.isEmpty()) {
        list.names << QString::fromLatin1(NoCustomersText);
        list.keys << QStringLiteral("0");
        list.saveEventsEnabled = false;
        list.selected = 0;
        return list;
    }
    const int keep = customers.recNo();
    list.names.reserve(customers.recordCount());
    list.keys.reserve(customers.recordCount());
    for (customers.first(); !customers.eof(); customers.next()) {
        list.names << customers.field(QStringLiteral("BusinessName")).toString();
        list.keys << QString::number(
            customers.field(QStringLiteral("BusinessUnique")).toLongLong());
    }
    customers.moveTo(keep < 0 ? 0 : keep);
    list.selected = 0;
    return list;
}

bool vatRegistered(Table &settings)
{
    if (!settings.isOpen() || settings.isEmpty())
        return false;
    return !settings.field(QStringLiteral("VATregNumber")).toString().trimmed().isEmpty();
}

void settingsHours(Table &settings, int *startHour, int *endHour)
{
    int s = 0;
    int e = 0;
    if (settings.isOpen() && !settings.isEmpty()) {
        settings.first();
        const QTime start = settings.field(QStringLiteral("StartTime")).toTime();
        const QTime end = settings.field(QStringLiteral("EndTime")).toTime();
        s = start.isValid() ? start.hour() : 0;
        e = end.isValid() ? end.hour() : 0;
    }
    if (startHour)
        *startHour = s;
    if (endHour)
        *endHour = e;
}

QString costCaption(Table &settings)
{
    const bool perHour = settings.isOpen() && !settings.isEmpty() &&
                         settings.field(QStringLiteral("PerHourYN")).toBool();
    return perHour ? QStringLiteral("Cost Per Hour:") : QStringLiteral("Cost Per Session:");
}
