#include "customers/customerstore.h"

#include "customers/bookingdefaults.h"
#include "data/table.h"

namespace CustomerStore {

namespace {

struct Binding
{
    const char *field;
    QString CustomerInput::*member;
};

// The fields the customer window reads and writes, in the order they are stored.
const Binding bindings[] = {
    {"BusinessName", &CustomerInput::BusinessName},
    {"Firstname", &CustomerInput::Firstname},
    {"Surname", &CustomerInput::Surname},
    {"Address1", &CustomerInput::Address1},
    {"Address2", &CustomerInput::Address2},
    {"Address3", &CustomerInput::Address3},
    {"County", &CustomerInput::County},
    {"Postcode", &CustomerInput::Postcode},
    {"Telephone", &CustomerInput::Telephone},
    {"FAX", &CustomerInput::FAX},
    {"Mobile", &CustomerInput::Mobile},
    {"Email", &CustomerInput::Email},
    {"Comments", &CustomerInput::Comments},
    {"Reference", &CustomerInput::Reference},
};

} // namespace

CustomerInput currentInput(const Table &customers)
{
    CustomerInput input;
    for (const Binding &b : bindings)
        input.*b.member = customers.field(QLatin1String(b.field)).toString();
    return input;
}

SaveResult save(Table &customers, Table &custExtras, CustomerWindowMode mode,
                const CustomerInput &input)
{
    SaveResult result;
    const bool adding = mode == CustomerWindowMode::Adding;
    if (!(adding ? customers.insert() : customers.edit())) {
        result.error = customers.lastError();
        return result;
    }
    for (const Binding &b : bindings) {
        if (!customers.setField(QLatin1String(b.field), input.*b.member)) {
            result.error = customers.lastError();
            customers.cancel();
            return result;
        }
    }
    if (!customers.post()) {
        result.error = customers.lastError();
        customers.cancel();
        return result;
    }
    result.stored = true;
    if (!adding)
        return result;

    // BusinessUnique is the row's key: the customer just stored, whatever
    // record the table shows now.
    const qint64 key = customers.postedRowId();
    BookingDefaults::appendRecord(custExtras, key, BookingDefaults::NewCustomerColor,
                                  &result.defaultsError);

    // The name as stored (cut to the field's width), so a long name is found again.
    const QString storedName = customers.field(QStringLiteral("BusinessName")).toString();
    result.relocated = customers.locate(QStringLiteral("BusinessName"), storedName);
    if (!result.relocated)
        customers.first();
    return result;
}

bool locateByNamePrefix(Table &customers, const QString &prefix)
{
    // Every name that begins with the text sorts at or after it in the name
    // index, so the lower bound lets the store start there instead of at the top.
    return customers.locateWhere({QStringLiteral("BusinessName >= ? COLLATE NOCASE AND "
                                                 "substr(BusinessName, 1, length(?)) = ?"),
                                  {prefix, prefix, prefix},
                                  {}});
}

} // namespace CustomerStore
