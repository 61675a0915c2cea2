// The business, its locations and its customers with their booking defaults
// and extra e-mail addresses.

#include "seedinternal.h"

#include <array>

namespace SeedDetail {

namespace {

// Customers' first names and surnames are picked separately from these lists, so many combinations
// repeat.
constexpr std::array firstNames = {
    "James",  "Mary",   "Robert", "Patricia", "John",   "Jennifer", "Michael", "Linda",
    "David",  "Susan",  "Peter",  "Margaret", "Thomas", "Sarah",    "Paul",    "Karen",
    "Mark",   "Helen",  "Andrew", "Emma",     "Simon",  "Claire",   "Daniel",  "Rachel",
    "Steven", "Louise", "Gareth", "Fiona",    "Ian",    "Joanne",   "Graham",  "Alison",
    "Neil",   "Ruth",   "Colin",  "Megan",    "Owen",   "Sian",     "Rhys",    "Carys"};

constexpr std::array surnames = {
    "Smith",   "Jones",     "Williams", "Taylor",   "Brown",    "Davies",   "Evans",      "Wilson",
    "Thomas",  "Johnson",   "Roberts",  "Robinson", "Thompson", "Wright",   "Walker",     "White",
    "Edwards", "Hughes",    "Green",    "Hall",     "Lewis",    "Harris",   "Clarke",     "Patel",
    "Jackson", "Wood",      "Turner",   "Martin",   "Cooper",   "Hill",     "Ward",       "Morris",
    "Moore",   "Clark",     "Lee",      "King",     "Baker",    "Harrison", "Morgan",     "Allen",
    "James",   "Scott",     "Phillips", "Watson",   "Davis",    "Parker",   "Price",      "Bennett",
    "Young",   "Griffiths", "Mitchell", "Kelly",    "Cook",     "Carter",   "Richardson", "Bailey",
    "Collins", "Bell",      "Shaw",     "Murphy"};

constexpr std::array trades = {
    "BUILDERS",   "PRINTING", "DENTAL CARE", "ACCOUNTANTS", "GARDENS",    "MOTORS",    "CATERING",
    "ARCHITECTS", "PLUMBING", "ELECTRICAL",  "BAKERY",      "SOLICITORS", "TRAINING",  "DESIGN",
    "PHYSIO",     "VETS",     "FLOORING",    "JOINERY",     "TRAVEL",     "CONSULTING"};

constexpr std::array companySuffixes = {"LTD", "& SONS", "LLP", "CO", "GROUP", "ASSOCIATES"};

constexpr std::array streets = {"High Street",   "Station Road",  "Church Lane", "Park Avenue",
                                "Mill Road",     "Victoria Road", "Queens Road", "Kings Way",
                                "The Green",     "Bridge Street", "New Road",    "Manor Close",
                                "Castle Street", "Market Place",  "Orchard Way", "School Lane",
                                "Chapel Street", "London Road",   "York Road",   "Albert Street"};

// One address area: district, town and county become the customer's address lines, and postArea
// starts the postcode.
struct Town
{
    const char *district;
    const char *town;
    const char *county;
    const char *postArea;
};

constexpr std::array towns = {Town{"Canton", "Cardiff", "South Glamorgan", "CF"},
                              Town{"Sketty", "Swansea", "West Glamorgan", "SA"},
                              Town{"Caerleon", "Newport", "Gwent", "NP"},
                              Town{"Clifton", "Bristol", "Avon", "BS"},
                              Town{"Headingley", "Leeds", "West Yorkshire", "LS"},
                              Town{"Didsbury", "Manchester", "Greater Manchester", "M"},
                              Town{"Jesmond", "Newcastle", "Tyne And Wear", "NE"},
                              Town{"Edgbaston", "Birmingham", "West Midlands", "B"},
                              Town{"Heavitree", "Exeter", "Devon", "EX"},
                              Town{"Headington", "Oxford", "Oxfordshire", "OX"},
                              Town{"Chesterton", "Cambridge", "Cambridgeshire", "CB"},
                              Town{"Southville", "Bath", "Somerset", "BA"},
                              Town{"Hove", "Brighton", "East Sussex", "BN"},
                              Town{"Roath", "Cardiff", "South Glamorgan", "CF"},
                              Town{"Mumbles", "Swansea", "West Glamorgan", "SA"},
                              Town{"Beeston", "Nottingham", "Nottinghamshire", "NG"}};

constexpr std::array mailDomains = {"example.com", "example.org", "example.net"};

constexpr std::array venueNames = {"MAIN HALL",
                                   "STUDIO ONE",
                                   "STUDIO TWO",
                                   "COMMUNITY CENTRE",
                                   "ST MARY'S CHURCH HALL",
                                   "THE OLD SCHOOL",
                                   "RIVERSIDE ROOMS",
                                   "CLIENT PREMISES",
                                   "TOWN HALL",
                                   "SPORTS CENTRE",
                                   "LIBRARY MEETING ROOM",
                                   "VILLAGE HALL",
                                   "THE BARN",
                                   "CONFERENCE SUITE",
                                   "GARDEN ROOM",
                                   "ONLINE",
                                   "HOTEL FUNCTION ROOM",
                                   "SCOUT HUT",
                                   "LEISURE CENTRE",
                                   "CHAPEL VESTRY"};

constexpr std::array subjectNames = {"YOGA CLASS",        "PILATES",
                                     "PIANO LESSON",      "GUITAR LESSON",
                                     "STAFF TRAINING",    "FIRST AID COURSE",
                                     "BOARD MEETING",     "CONSULTATION",
                                     "PHOTOGRAPHY SHOOT", "DANCE CLASS",
                                     "BIRTHDAY PARTY",    "ART WORKSHOP",
                                     "LANGUAGE TUITION",  "MATHS TUITION",
                                     "SPORTS MASSAGE",    "PERSONAL TRAINING",
                                     "CHOIR REHEARSAL",   "DRAMA GROUP",
                                     "COOKERY CLASS",     "IT SUPPORT",
                                     "COUNSELLING",       "DRIVING THEORY",
                                     "BOOK KEEPING",      "SEWING CIRCLE",
                                     "KIDS CLUB",         "ZUMBA",
                                     "MEDITATION",        "SWIMMING LESSON",
                                     "WEDDING REHEARSAL", "INTERVIEW PRACTICE"};

constexpr std::array locationNames = {"MAIN HALL",   "STUDIO ONE",  "STUDIO TWO", "MEETING ROOM",
                                      "GARDEN ROOM", "MOBILE UNIT", "ANNEXE",     "LOFT"};

constexpr std::array colours = {0x00FFC0C0, 0x00C0FFC0, 0x00C0C0FF, 0x0080FFFF, 0x00FFFF80,
                                0x00FF80FF, 0x00A0D0FF, 0x00E0E0E0, 0x0000C0FF, 0x0080C0C0};

// Views a fixed table as a span, so the pick and lookup helpers work on any of these arrays.
template <typename T, std::size_t N> std::span<const T> all(const std::array<T, N> &items)
{
    return std::span<const T>(items.data(), items.size());
}

// A postcode such as "CF12 3AB": the town's area letters, a district from 1 to 29, then a digit
// from 1 to 9 and two letters.
QString postcode(SeedRandom &random, const Town &town)
{
    auto letter = [&random] {
        return QChar(QLatin1Char(static_cast<char>('A' + random.between(0, 25))));
    };
    return QStringLiteral("%1%2 %3%4%5")
        .arg(QLatin1String(town.postArea))
        .arg(random.between(1, 29))
        .arg(random.between(1, 9))
        .arg(letter())
        .arg(letter());
}

// Prefix, a space and six digits from 100000 to 999999.
QString phone(SeedRandom &random, const char *prefix)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(random.between(100000, 999999));
}

} // namespace

// Shared with seedevents.cpp: customerVenues holds indexes into this list, and event subjects and
// own-entry venues come from the other two.
std::span<const char *const> venues()
{
    return all(venueNames);
}
std::span<const char *const> subjects()
{
    return all(subjectNames);
}
std::span<const char *const> resourceNames()
{
    return all(locationNames);
}

// Writes exactly one settings row and then one resource per location. Context::step is not called
// here.
bool seedSettingsAndResources(Context &context)
{
    RowWriter settings(context.db, QStringLiteral("settings"),
                       {"CompanyName",
                        "CompanyNumber",
                        "VATregNumber",
                        "VATRate",
                        "Address1",
                        "Address2",
                        "Address3",
                        "PostCode",
                        "County",
                        "PhoneNumber",
                        "Email",
                        "ContactName",
                        "StartTime",
                        "EndTime",
                        "BasicCost",
                        "PerHourYN",
                        "InvoiceNumberSaved",
                        "InvoiceTerms",
                        "InvoiceTerms2",
                        "PayeeName",
                        "TermsandConditions",
                        "TermsandCondShort",
                        "Host",
                        "UserID",
                        "PortNumber",
                        "FromAddress",
                        "FromName",
                        "ReplyTo"});
    // Values follow the columns above one for one. StartTime and EndTime are 8 and 21 hours
    // expressed in milliseconds.
    const bool ok = settings.write({"HARBOUR LANE STUDIOS",
                                    "08123456",
                                    "GB 123 4567 89",
                                    "20",
                                    "Unit 4 Harbour Lane",
                                    "Canton",
                                    "Cardiff",
                                    "CF11 9AB",
                                    "South Glamorgan",
                                    "029 2000 1234",
                                    "bookings@example.com",
                                    "Megan Price",
                                    qint64(8 * 3600 * 1000),
                                    qint64(21 * 3600 * 1000),
                                    pounds(45.0),
                                    flag(false),
                                    qint64(100'000 + context.sizes.invoices),
                                    qint64(30),
                                    qint64(7),
                                    "HARBOUR LANE STUDIOS LTD",
                                    "Payment is due within 30 days of the invoice date.",
                                    "Payment within 30 days please.",
                                    "mail.example.com",
                                    "bookings@example.com",
                                    qint64(587),
                                    "bookings@example.com",
                                    "Harbour Lane Studios",
                                    "accounts@example.com"});
    if (!ok) {
        context.error = settings.error();
        return false;
    }

    RowWriter resources(context.db, QStringLiteral("resource"), {"ResourceUnique", "ResName"});
    const auto names = resourceNames();
    // Resource ids run 1..locations, matching the location keys events draw. Past the eight names,
    // the names become "ROOM 9", "ROOM 10" and so on.
    for (int i = 1; i <= context.sizes.locations; ++i) {
        const QString name = i <= int(names.size()) ? QLatin1String(names[std::size_t(i - 1)])
                                                    : QStringLiteral("ROOM %1").arg(i);
        if (!resources.write({qint64(i), name})) {
            context.error = resources.error();
            return false;
        }
    }
    return true;
}

bool seedCustomers(Context &context)
{
    // The three writers stay open together, so each customer's rows in the three tables are
    // written in the same pass.
    context.step(QStringLiteral("customers"));
    SeedRandom &random = context.random;
    RowWriter customers(context.db, QStringLiteral("customer"),
                        {"BusinessUnique", "BusinessName", "Reference", "Firstname", "Surname",
                         "Address1", "Address2", "Address3", "County", "Postcode", "Telephone",
                         "FAX", "Mobile", "Email", "Comments"});
    // Every customer gets a booking-defaults record when added; about a third
    // of them have it filled in.
    RowWriter defaults(context.db, QStringLiteral("custextras"),
                       {"BusinessUnique", "Subject", "Venue", "CostPerSession", "Color"});
    RowWriter extraMails(context.db, QStringLiteral("emailextras"), {"BusinessUnique", "Email"});

    // Both vectors are rebuilt in id order, so entry id − 1 belongs to customer id.
    // seedEventsAndInvoices relies on this when it looks customers up.
    context.customerNames.clear();
    context.customerVenues.clear();
    context.customerNames.reserve(std::size_t(context.sizes.customers));
    context.customerVenues.reserve(std::size_t(context.sizes.customers));
    for (int id = 1; id <= context.sizes.customers; ++id) {
        const QString first = QLatin1String(random.pick(all(firstNames)));
        const QString last = QLatin1String(random.pick(all(surnames)));
        const Town &town = random.pick(all(towns));
        const bool company = random.percent(60);
        // About 60% of customers are companies named like "SMITH BUILDERS LTD"; the others are
        // people named like "JAMES SMITH".
        const QString name = company
                                 ? QStringLiteral("%1 %2 %3")
                                       .arg(last.toUpper(), QLatin1String(random.pick(all(trades))),
                                            QLatin1String(random.pick(all(companySuffixes))))
                                 : QStringLiteral("%1 %2").arg(first, last).toUpper();
        const QString mail = QStringLiteral("%1.%2%3@%4")
                                 .arg(first.toLower(), last.toLower())
                                 .arg(id)
                                 .arg(QLatin1String(random.pick(all(mailDomains))));
        const QString reference = random.percent(40)
                                      ? QStringLiteral("PO-%1").arg(random.between(1000, 99999))
                                      : QString();
        const QString comments =
            random.percent(10) ? QStringLiteral("Prefers morning sessions") : QString();
        if (!customers.write({qint64(id), name, reference, first, last,
                              QStringLiteral("%1 %2")
                                  .arg(random.between(1, 240))
                                  .arg(QLatin1String(random.pick(all(streets)))),
                              QLatin1String(town.district), QLatin1String(town.town),
                              QLatin1String(town.county), postcode(random, town),
                              phone(random, "029 20"), QString(), phone(random, "07700 9"),
                              random.percent(92) ? mail : QString(), comments})) {
            context.error = customers.error();
            return false;
        }
        // A usual venue is drawn for every customer, even those whose defaults stay unfilled,
        // because events use customerVenues for all customers.
        const int venue = random.between(0, int(venueNames.size()) - 1);
        context.customerNames.push_back(name);
        context.customerVenues.push_back(venue);

        const bool filled = random.percent(35);
        // Filled defaults get a subject, the usual venue, a cost of 25 to 120 and a colour written
        // as decimal text. Unfilled ones get single spaces, 0 and "0".
        const bool written =
            filled ? defaults.write({qint64(id), QLatin1String(random.pick(all(subjectNames))),
                                     QLatin1String(venueNames[std::size_t(venue)]),
                                     pounds(random.between(10, 48) * 2.5),
                                     QString::number(random.pick(all(colours)))})
                   : defaults.write({qint64(id), " ", " ", qint64(0), "0"});
        if (!written) {
            context.error = defaults.error();
            return false;
        }
        if (random.percent(12)) {
            const int extra = random.between(1, 2);
            for (int k = 0; k < extra; ++k) {
                const QString address = QStringLiteral("accounts%1.%2@%3")
                                            .arg(k + 1)
                                            .arg(id)
                                            .arg(QLatin1String(random.pick(all(mailDomains))));
                if (!extraMails.write({qint64(id), address})) {
                    context.error = extraMails.error();
                    return false;
                }
            }
        }
    }
    return true;
}

// Gives seedevents.cpp access to the colour table, which is private to this file.
int eventColour(SeedRandom &random)
{
    return random.pick(all(colours));
}

} // namespace SeedDetail
