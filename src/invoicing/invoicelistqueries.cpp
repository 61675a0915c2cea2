#include "invoicing/invoicelistqueries.h"

#include "data/sqlitestatement.h"

#include <array>

namespace InvoiceListQueries {

using InvoiceRules::Status;

namespace {

struct SwitchInfo
{
    Status status;
    const char *legend;
};

// Switch n (1..7) in the session's order: jvscheck1 unpaid, 2 overdue, 3 final
// overdue, 4 undelivered, 5 due for the 7-day reminder, 6 late, 7 credited.
constexpr std::array<SwitchInfo, 7> switches{{
    {Status::Unpaid, "UNPAID"},
    {Status::Overdue, "OVERDUE"},
    {Status::FinalOverdue, "FINAL O/D"},
    {Status::Undelivered, "NOT DELIVERED"},
    {Status::DueForWarning, "7 DAY WARNING"},
    {Status::Late, "LATE PAYMENT"},
    {Status::Credited, "CREDIT NOTES"},
}};

// The flag terms, written exactly as the invoices table's partial indexes
// write their conditions so that the store picks those indexes. A blank flag
// reads as No, as it does in the invoice record.
const QString NotPaid = QStringLiteral("\"InvPaidYN\" IS NOT 1");
const QString NotLate = QStringLiteral("\"InvLatePaidYN\" IS NOT 1");

// The first day that is not earlier than now: a date is earlier than now from
// its first moment on (midnight, or later on a day whose clocks go forward at
// midnight), so today counts unless now is exactly that moment.
QDate firstDayNotBefore(const QDateTime &now)
{
    const QDate today = now.date();
    return now > InvoiceRules::firstMoment(today, now) ? today.addDays(1) : today;
}

QVariant dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

int switchIndex(Status status)
{
    for (int i = 0; i < int(switches.size()); ++i)
        if (switches[i].status == status)
            return i + 1;
    return 0;
}

std::optional<Status> statusAt(int index)
{
    if (index < 1 || index > int(switches.size()))
        return std::nullopt;
    return switches[index - 1].status;
}

QString legend(int index)
{
    if (index < 1 || index > int(switches.size()))
        return QStringLiteral("ALL RECORDS");
    return QString::fromLatin1(switches[index - 1].legend);
}

SqlFilter statusFilter(Status status, const QDateTime &now, int overdueTermDays)
{
    const QDate limit = firstDayNotBefore(now);
    const QString open = NotPaid + QStringLiteral(" AND ") + NotLate;
    switch (status) {
    case Status::Unpaid:
        return {NotPaid, {}, {}};
    case Status::Overdue:
        return {open + QStringLiteral(" AND \"InvOverdueDate\" < ?"), {dateText(limit)}, {}};
    case Status::FinalOverdue: {
        // now later than the reminder date + k days
        const int k = std::max(0, overdueTermDays - 1);
        return {open + QStringLiteral(" AND \"InvReminderYN\" = 1 AND \"InvReminderDate\" < ?"),
                {dateText(limit.addDays(-k))},
                {}};
    }
    case Status::Undelivered:
        return {QStringLiteral("\"InvDeliveredYN\" IS NOT 1"), {}, {}};
    case Status::DueForWarning:
        // the due date less 7 days earlier than now
        return {open + QStringLiteral(" AND \"InvWarningYN\" IS NOT 1 AND \"InvOverdueDate\" < ?"),
                {dateText(limit.addDays(7))},
                {}};
    case Status::Late:
        return {QStringLiteral("\"InvLatePaidYN\" = 1"), {}, {}};
    case Status::Credited:
        return {QStringLiteral("\"InvCancelledYN\" = 1 AND \"InvPaidMethodID\" = 4"), {}, {}};
    }
    return SqlFilter::nothing();
}

std::optional<Money> costTotal(const QSqlDatabase &db, const SqlFilter &filter, QString *error)
{
    QString sql = QStringLiteral("SELECT TOTAL(\"InvCostTotal\") FROM \"invoices\"");
    if (!filter.condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.condition;
    SqliteStatement q;
    bool ok = q.prepare(SqliteStatement::handle(db), sql);
    for (int i = 0; ok && i < filter.values.size(); ++i)
        ok = q.bind(i, filter.values[i]);
    ok = ok && q.step();
    if (!ok) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    // TOTAL() adds integers exactly while they fit and gives a real number;
    // money counts stay far below where doubles lose whole units.
    return Money::fromCount(qRound64(q.value(0).toDouble()));
}

std::optional<CustomerVenue> customerVenue(const QSqlDatabase &db, qint64 customerUnique)
{
    // The first of the customer's events in entry order gives the venue; the
    // events table's customer index finds it without reading the others.
    static const QString sql =
        QStringLiteral("SELECT c.\"BusinessName\", p.\"VENUE\" FROM \"customer\" c "
                       "JOIN \"plandb\" p ON p.\"CUSTOMERunique\" = c.\"BusinessUnique\" "
                       "WHERE c.\"BusinessUnique\" = ? ORDER BY p.rowid LIMIT 1");
    SqliteStatement q;
    if (!q.prepare(SqliteStatement::handle(db), sql) || !q.bind(0, customerUnique) || !q.step())
        return std::nullopt;
    return CustomerVenue{q.text(0), q.text(1)};
}

QStringList uninvoicedLines(bool descending)
{
    return {QStringLiteral("SELECT  p.invoicebarcode, p.starttime, p.endtime, p.subject,  "
                           "p.invoiceraised, p.GroupEventFlag"),
            QStringLiteral("FROM  plandb.db p"),
            QStringLiteral("WHERE  (p.invoiceraised=false) AND (p.invoicebarcode <> \"xxxxxxxx\")"),
            descending ? QStringLiteral("order by p.starttime DESC")
                       : QStringLiteral("order by p.starttime")};
}

QString uninvoicedStoreForm(bool descending)
{
    // The events table keeps an index of the events not invoiced by start, so
    // the few of them are read in order without walking every event.
    return QStringLiteral("SELECT p.INVOICEbarcode, p.STARTTIME, p.ENDTIME, p.SUBJECT,\n"
                          "  p.INVOICERAISED, p.GroupEventFlag\n"
                          "FROM plandb p\n"
                          "WHERE p.INVOICERAISED = 0 AND p.INVOICEbarcode <> 'xxxxxxxx'\n"
                          "ORDER BY p.STARTTIME") +
           (descending ? QStringLiteral(" DESC") : QString());
}

} // namespace InvoiceListQueries
