// Bookings and their invoices: events come in groups sharing one barcode (a
// series of weekly or daily sessions of one customer at one location), most
// groups are invoiced, recent ones wait to be invoiced, and a few events are
// the business's own non-invoice entries.

#include "seedinternal.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace SeedDetail {

// Defined in seedpeople.cpp, where the colour table lives, so event colours are drawn from the
// same set as the customers' default colours.
int eventColour(SeedRandom &random);

namespace {

// Three of the ten entries are empty, so a picked note is often blank.
constexpr std::array eventNotes = {"",
                                   "",
                                   "",
                                   "Parking at the rear",
                                   "Bring own mat",
                                   "Key from reception",
                                   "Projector needed",
                                   "Tea and coffee for 12",
                                   "Wheelchair access please",
                                   "Invoice to head office"};

// Subjects of the business's own entries, which have no customer and are never invoiced.
constexpr std::array ownEvents = {"STAFF MEETING", "CLOSED FOR MAINTENANCE", "DEEP CLEAN",
                                  "HOLIDAY", "STOCK TAKE"};

// One group of events: the shared fields of a series, written once per event by writeEvents, plus
// the invoice it gets if invoiced is set.
struct Group
{
    int location = 1;
    int customer = 0; // 0 for the business's own events
    QDate first;
    // Days between sessions; customerGroup uses 7 for a weekly series or 1 for a daily one.
    int step = 7;
    int size = 1;
    int start = 9 * 60; // minutes after midnight
    int duration = 60;
    QString subject;
    QString venue;
    // Money fields are in 1/10000 of the currency unit, as produced by pounds().
    qint64 cost = 0; // per event
    bool hourly = false;
    qint64 expenses = 0; // per event
    int colour = 0;
    QString note;
    QString barcode;
    bool invoiced = false;
    QDate invoiceDate;
    QString invoiceNumber;

    // Day of the last session: with first on a Monday, step 7 and size 4, the last session is 21
    // days later.
    QDate last() const { return first.addDays(qint64(step) * (size - 1)); }
};

// Splits total events into count group sizes averaging total / count.
std::vector<int> groupSizes(SeedRandom &random, int count, int total)
{
    // Every size starts at 1; for count 0 the vector is empty and returned as it is.
    std::vector<int> sizes(std::size_t(count), 1);
    if (count == 0)
        return sizes;
    // Sizes are first drawn from 1 to 2 × average − 1, which centres them on the average. For
    // total 86000 and count 10000, the average is 8, the draws run from 1 to 15, and the loops
    // below fix the sum.
    const int widest = std::max(1, 2 * (total / count) - 1);
    long sum = 0;
    for (int &s : sizes) {
        s = random.between(1, widest);
        sum += s;
    }
    // Grows random groups one event at a time until the sum reaches total; a group is not grown
    // past widest + 4.
    while (sum < total) {
        int &s = sizes[std::size_t(random.between(0, count - 1))];
        if (s < widest + 4) {
            ++s;
            ++sum;
        }
    }
    // Shrinks random groups one event at a time until the sum reaches total, never below one event
    // per group.
    while (sum > total) {
        int &s = sizes[std::size_t(random.between(0, count - 1))];
        if (s > 1) {
            --s;
            --sum;
        }
    }
    return sizes;
}

// Draws eight digits until the code is not in used, then records it there, so no two customer
// groups share a barcode.
QString newBarcode(SeedRandom &random, QSet<QString> &used)
{
    for (;;) {
        QString code;
        for (int i = 0; i < 8; ++i)
            code += QLatin1Char(static_cast<char>('0' + random.between(0, 8)));
        if (!used.contains(code)) {
            used.insert(code);
            return code;
        }
    }
}

// A booked series of one customer between two days.
Group customerGroup(Context &context, int size, const QDate &from, const QDate &until,
                    QSet<QString> &barcodes)
{
    SeedRandom &random = context.random;
    Group g;
    g.size = size;
    g.location = random.between(1, context.sizes.locations);
    g.customer = random.between(1, context.sizes.customers);
    const qint64 days = from.daysTo(until);
    // A group is weekly in about 70% of draws, but only if a weekly series fits between the two
    // days; otherwise its sessions run on consecutive days.
    g.step = random.percent(70) && qint64(7) * (size - 1) < days ? 7 : 1;
    // The first day is drawn so that the last session still falls on or before until. When even a
    // daily series is longer than the window, the offset is clamped to 0 and the series runs past
    // until.
    g.first = from.addDays(
        random.between(0, int(std::max<qint64>(0, days - qint64(g.step) * (size - 1)))));
    // Start times are whole quarter hours from 07:00 to 20:00 (28 to 80 quarters).
    g.start = random.between(7 * 4, 20 * 4) * 15;
    // Lengths are 30 to 180 minutes, capped so the event ends by 23:00; for a 20:00 start the cap
    // is exactly 180.
    g.duration = std::min(random.between(2, 12) * 15, 23 * 60 - g.start);
    g.subject = QLatin1String(random.pick(subjects()));
    // Most groups use the customer's usual venue, so seedCustomers must have filled customerVenues
    // first. It is indexed by customer − 1.
    g.venue = random.percent(85)
                  ? QLatin1String(
                        venues()[std::size_t(context.customerVenues[std::size_t(g.customer - 1)])])
                  : QLatin1String(random.pick(venues()));
    g.hourly = random.percent(30);
    // Hourly groups cost a rate of 20 to 60 per started hour: a 90-minute session at 20.0 is
    // charged (90+59)/60 = 2 hours, so pounds(20.0) × 2 = 400000. Flat groups cost 20 to 120 per
    // session.
    g.cost = g.hourly ? pounds(random.between(8, 24) * 2.5) * ((g.duration + 59) / 60)
                      : pounds(random.between(8, 48) * 2.5);
    // About one group in five has expenses, from 0.5 to 20 per event.
    g.expenses = random.percent(20) ? pounds(random.between(1, 40) * 0.5) : 0;
    g.colour = eventColour(random);
    g.note = QLatin1String(random.pick(std::span<const char *const>(eventNotes)));
    g.barcode = newBarcode(random, barcodes);
    return g;
}

// The business's own entry: no customer, never invoiced.
Group ownGroup(Context &context)
{
    SeedRandom &random = context.random;
    Group g;
    g.location = random.between(1, context.sizes.locations);
    // Own entries fall on any day of the seeded range. They stay single events with the default
    // step and size from Group.
    g.first = context.sizes.firstDay.addDays(
        random.between(0, int(context.sizes.firstDay.daysTo(context.sizes.lastDay))));
    g.start = random.between(7 * 4, 20 * 4) * 15;
    // Up to 240 minutes, cut so the event ends by 23:00: a 20:00 start gives 180.
    g.duration = std::min(random.between(2, 16) * 15, 23 * 60 - g.start);
    g.subject = QLatin1String(random.pick(std::span<const char *const>(ownEvents)));
    // The venue is the location's own resource name, wrapping past the list: with eight names,
    // location 10 gives index 9 % 8 = 1.
    g.venue =
        QLatin1String(resourceNames()[std::size_t((g.location - 1) % int(resourceNames().size()))]);
    g.colour = 0x00C0C0C0;
    // Own entries all share this barcode. Its letters cannot match the digit-only customer
    // barcodes, so it is not added to the barcode set.
    g.barcode = QStringLiteral("xxxxxxxx");
    return g;
}

bool writeEvents(Context &context, const std::vector<Group> &groups)
{
    // The values in each write must follow this column order one for one: 21 columns, 21 values.
    RowWriter events(context.db, QStringLiteral("plandb"),
                     {"LOCATIONKEY",    "PLANNERKEY",     "CUSTOMERunique", "INVOICEnumber",
                      "INVOICEbarcode", "GroupEventFlag", "STARTTIME",      "ENDTIME",
                      "NOTES",          "NOTESextra",     "SUBJECT",        "COLORNAME",
                      "COLOR",          "IMAGE",          "CAPTION",        "VENUE",
                      "COSTperSESSION", "AMOUNTflag",     "EXPENSES",       "SESSIONLENGTH",
                      "INVOICERAISED"});
    // Texts are made once per group in UTF-8 and reused for its events.
    QByteArray extra;
    QByteArray notes;
    ShortText key;
    // Every planner key is a GUID text of this fixed length, regenerated in key.text for each
    // event.
    key.size = 38;
    for (const Group &g : groups) {
        const QByteArray subject = g.subject.toUtf8();
        const QByteArray venue = g.venue.toUtf8();
        const QByteArray note = g.note.toUtf8();
        const QByteArray barcode = g.barcode.toUtf8();
        const QByteArray number = g.invoiceNumber.toUtf8();
        // Entries in the notes field are separated by carriage returns: subject and venue, then
        // the customer's name unless it is an own entry (customer 0).
        QByteArray heading = subject + " at " + venue + '\r';
        if (g.customer != 0)
            heading += "for " + context.customerNames[std::size_t(g.customer - 1)].toUtf8() + '\r';
        // Session k falls k × step days after the first. Each session gets its own row sharing the
        // group's barcode, texts and invoice number.
        for (int k = 0; k < g.size; ++k) {
            const QDate day = g.first.addDays(qint64(g.step) * k);
            extra.clear();
            if (g.size > 1)
                extra.append("Session ")
                    .append(QByteArray::number(k + 1))
                    .append(" of ")
                    .append(QByteArray::number(g.size))
                    .append(' ');
            extra.append(note);
            // The extra text is cut to 50 bytes; a note plus "Session 12 of 15 " still fits, since
            // the notes here are short and ASCII.
            extra.truncate(50);
            notes = heading;
            notes.append(extra);
            // extra, notes and key are overwritten on each pass. This is safe because write
            // consumes the views before the next pass changes the buffers.
            context.random.guid(key.text);
            if (!events.write({qint64(g.location),
                               key,
                               qint64(g.customer),
                               utf8(number),
                               utf8(barcode),
                               flag(g.size > 1),
                               stampValue(day, g.start),
                               stampValue(day, g.start + g.duration),
                               utf8(notes),
                               utf8(extra),
                               utf8(subject),
                               "",
                               qint64(g.colour),
                               0.0,
                               flag(true),
                               utf8(venue),
                               g.cost,
                               flag(g.hourly),
                               g.expenses,
                               qint64(g.duration),
                               flag(g.invoiced)})) {
                context.error = events.error();
                return false;
            }
        }
    }
    return true;
}

// Rounds a money amount to whole pence. For example, 24695 has whole 246 and rest 95, giving
// 24700; 12350 rounds up to 12400 because 123 is odd; 12250 stays at 12200 because 122 is even.
qint64 roundedToPence(qint64 amount)
{
    // Half to even, in 1/10000.
    const qint64 whole = amount / 100;
    const qint64 rest = amount % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        return (whole + 1) * 100;
    return whole * 100;
}

bool writeInvoices(Context &context, const std::vector<Group *> &invoiced)
{
    SeedRandom &random = context.random;
    // Ages are measured to invoicedUntil rather than the clock, so the same seed always gives the
    // same payment states.
    const QDate today = context.sizes.invoicedUntil;
    // Dates that do not apply are written as this fixed date. The warning date and method are
    // instead left blank.
    const QDate unset(2000, 1, 1);
    RowWriter invoices(context.db, QStringLiteral("invoices"),
                       {"InvDate",
                        "InvNumber",
                        "InvBarCode",
                        "InvNumberSessions",
                        "InvCustomerUnique",
                        "InvCostTotal",
                        "InvExpensesTotal",
                        "InvVATTotal",
                        "InvDeliveredYN",
                        "InvDeliveryDate",
                        "InvDeliveryMethodID",
                        "InvOverdueDate",
                        "InvPaidYN",
                        "InvPaidDate",
                        "InvPaidMethodID",
                        "InvWarningYN",
                        "InvWarningDate",
                        "InvWarningMethodID",
                        "InvReminderYN",
                        "InvReminderDate",
                        "InvFinalReminderYN",
                        "InvFinalReminderDate",
                        "InvLatePaidYN",
                        "InvCancelledYN",
                        "InvAdditionalCharges1",
                        "InvAdditionalCharges2",
                        "InvAdditionalCharges3"});
    for (const Group *g : invoiced) {
        const qint64 cost = g->cost * g->size;
        const qint64 expenses = g->expenses * g->size;
        // VAT is 20% of cost plus expenses, then rounded to pence. For example, 123475 × 20 / 100
        // = 24695, which rounds to 24700.
        const qint64 vat = roundedToPence((cost + expenses) * 20 / 100);
        // Never negative, since invoice dates are capped at invoicedUntil.
        const qint64 age = g->invoiceDate.daysTo(today);
        const QDate due = g->invoiceDate.addDays(30);

        // Older invoices are more often delivered: 98% after 14 days, 70% before.
        const bool delivered = random.percent(age > 14 ? 98 : 70);
        // Method 1 in about 60% of delivered invoices, 0 in about 30% (75% of the rest) and 2 in
        // about 10%.
        const int deliveryMethod = random.percent(60) ? 1 : random.percent(75) ? 0 : 2;
        // Payment odds grow with age: 97% past 90 days, 75% past 30, otherwise 30%. An invoice is
        // only paid if it was delivered.
        const int paidChance = age > 90 ? 97 : age > 30 ? 75 : 30;
        const bool paid = delivered && random.percent(paidChance);
        const bool credited = paid && random.percent(1);
        // A paid date is drawn for every invoice, 3 to 60 days after issue, bounded by its age
        // where that lies between 3 and 60. It is written only when paid.
        const QDate paidDate =
            g->invoiceDate.addDays(random.between(3, int(std::clamp<qint64>(age, 3, 60))));
        const bool overdue = !paid && due < today;
        // A warning falls on unpaid invoices whose due date is less than a week away or already
        // past, in about half of them.
        const bool warned = !paid && due.addDays(-7) < today && random.percent(50);
        const bool reminded = overdue && random.percent(60);
        const bool finalReminder = reminded && random.percent(30);
        // Late invoices still unpaid get a 25.0 charge in the third additional-charge column.
        const bool late = (reminded && random.percent(20)) || (paid && random.percent(2));

        // The values of a braced list are evaluated left to right, so the random draws inside it
        // happen in a fixed order and the seeding stays reproducible.
        if (!invoices.write(
                {dateValue(g->invoiceDate),
                 g->invoiceNumber,
                 g->barcode,
                 qint64(g->size),
                 qint64(g->customer),
                 cost,
                 expenses,
                 vat,
                 flag(delivered),
                 dateValue(delivered ? g->invoiceDate.addDays(random.between(0, 2)) : unset),
                 qint64(delivered ? deliveryMethod : -1),
                 dateValue(due),
                 flag(paid),
                 dateValue(paid ? paidDate : unset),
                 qint64(credited ? 4
                        : paid   ? random.between(0, 3)
                                 : -1),
                 flag(warned),
                 warned ? Value(dateValue(due.addDays(-7))) : Value(),
                 warned ? Value(qint64(random.between(0, 1))) : Value(),
                 flag(reminded),
                 dateValue(reminded ? due.addDays(3) : unset),
                 flag(finalReminder),
                 dateValue(finalReminder ? due.addDays(17) : unset),
                 flag(late),
                 flag(credited),
                 qint64(0),
                 qint64(0),
                 late && !paid ? pounds(25.0) : qint64(0)})) {
            context.error = invoices.error();
            return false;
        }
    }
    return true;
}

} // namespace

bool seedEventsAndInvoices(Context &context)
{
    const SeedSizes &sizes = context.sizes;
    SeedRandom &random = context.random;
    // About 2% of events are own entries and 12% wait to be invoiced; the rest are invoiced. For
    // 100000 events: 2000 own, 12000 pending and 86000 invoiced.
    const int ownEventsCount = sizes.events / 50;
    const int pendingEvents = sizes.events * 12 / 100;
    const int invoicedEvents = sizes.events - ownEventsCount - pendingEvents;
    // Each invoice needs a group of at least one event, so there must be at least as many invoiced
    // events as invoices.
    if (invoicedEvents < sizes.invoices || sizes.customers < 1 || sizes.locations < 1) {
        context.error = QStringLiteral("Too few events for %1 invoices").arg(sizes.invoices);
        return false;
    }
    // Pending groups average about ten events, with at least one group.
    const int pendingGroups = std::max(1, pendingEvents / 10);

    QSet<QString> barcodes;
    barcodes.reserve(sizes.invoices + pendingGroups);
    std::vector<Group> groups;
    groups.reserve(std::size_t(sizes.invoices + pendingGroups + ownEventsCount));

    // One group per invoice. Sessions end six days before invoicedUntil, and the invoice date is 1
    // to 5 days after the last session, capped at invoicedUntil.
    for (int size : groupSizes(random, sizes.invoices, invoicedEvents)) {
        Group g =
            customerGroup(context, size, sizes.firstDay, sizes.invoicedUntil.addDays(-6), barcodes);
        g.invoiced = true;
        g.invoiceDate = std::min(g.last().addDays(random.between(1, 5)), sizes.invoicedUntil);
        groups.push_back(std::move(g));
    }
    // Pending groups start in the last 30 days before invoicedUntil and may run on to lastDay.
    // They get no invoice date or number.
    for (int size : groupSizes(random, pendingGroups, pendingEvents))
        groups.push_back(customerGroup(context, size, sizes.invoicedUntil.addDays(-30),
                                       sizes.lastDay, barcodes));
    for (int i = 0; i < ownEventsCount; ++i)
        groups.push_back(ownGroup(context));

    // Rows go in roughly in the order they were booked: by the first day of
    // their group.
    std::ranges::stable_sort(groups,
                             [](const Group &a, const Group &b) { return a.first < b.first; });

    // Invoice numbers follow the invoice dates, counting up from 100000.
    std::vector<Group *> invoiced;
    invoiced.reserve(std::size_t(sizes.invoices));
    for (Group &g : groups)
        if (g.invoiced)
            invoiced.push_back(&g);
    // The pointers stay valid because groups is not resized after this. Numbers run consecutively
    // in invoice-date order, so the last is 100000 + invoices − 1, one below the
    // InvoiceNumberSaved value that seedSettingsAndResources writes.
    std::ranges::stable_sort(
        invoiced, [](const Group *a, const Group *b) { return a->invoiceDate < b->invoiceDate; });
    for (std::size_t i = 0; i < invoiced.size(); ++i)
        invoiced[i]->invoiceNumber = QString::number(100'000 + qint64(i));

    // Events go first and carry the invoice numbers set above, then one invoice row per invoiced
    // group.
    context.step(QStringLiteral("events"));
    if (!writeEvents(context, groups))
        return false;
    context.step(QStringLiteral("invoices"));
    return writeInvoices(context, invoiced);
}

} // namespace SeedDetail
