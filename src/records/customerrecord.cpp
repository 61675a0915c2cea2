#include "records/customerrecord.h"

namespace {

// The one place that spells the customer table's field names: each text field
// bound to the member of the record that holds it. The key, BusinessUnique,
// is the store's own.
const QLatin1String KeyField("BusinessUnique");

struct Binding
{
    const char *field;
    QString CustomerRecord::*member;
};

const Binding bindings[] = {
    {"BusinessName", &CustomerRecord::businessName},
    {"Reference", &CustomerRecord::reference},
    {"Firstname", &CustomerRecord::firstName},
    {"Surname", &CustomerRecord::surname},
    {"Address1", &CustomerRecord::address1},
    {"Address2", &CustomerRecord::address2},
    {"Address3", &CustomerRecord::address3},
    {"County", &CustomerRecord::county},
    {"Postcode", &CustomerRecord::postcode},
    {"Telephone", &CustomerRecord::telephone},
    {"FAX", &CustomerRecord::fax},
    {"Mobile", &CustomerRecord::mobile},
    {"Email", &CustomerRecord::email},
    {"Comments", &CustomerRecord::comments},
};

} // namespace

QString CustomerRecord::keyField()
{
    return KeyField;
}

CustomerRecord CustomerRecord::fromFields(const std::function<QVariant(const QString &)> &field)
{
    CustomerRecord record;
    record.key = field(KeyField).toLongLong();
    for (const Binding &b : bindings)
        record.*b.member = field(QString::fromLatin1(b.field)).toString();
    return record;
}

bool CustomerRecord::toFields(
    const std::function<bool(const QString &, const QVariant &)> &setField) const
{
    for (const Binding &b : bindings)
        if (!setField(QString::fromLatin1(b.field), this->*b.member))
            return false;
    return true;
}
