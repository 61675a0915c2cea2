#include "customers/customerstore.h"

#include "customers/bookingdefaults.h"
#include "data/datamodule.h"
#include "data/table.h"

#include <memory>

namespace {

const QString CustomerFile = QStringLiteral("customer.DB");

// A cursor of its own on the customer with the key: a one-row range over the
// key, so what it reads and writes is that customer whatever any window shows.
std::unique_ptr<Table> customerCursor(DataModule &data, qint64 key)
{
    auto t = std::make_unique<Table>(CustomerFile);
    t->setConnectionName(data.connectionName());
    t->setRange({CustomerRecord::keyField() + QStringLiteral(" = ?"), {key}, {}});
    return t;
}

CustomerRecord recordAt(const Table &t)
{
    return CustomerRecord::fromFields([&t](const QString &name) { return t.field(name); });
}

Outcome storeFields(Table &t, const CustomerRecord &customer)
{
    const bool set = customer.toFields(
        [&t](const QString &name, const QVariant &value) { return t.setField(name, value); });
    if (!set || !t.post()) {
        const QString message = t.lastError();
        t.cancel();
        return Outcome::failure(message);
    }
    return Outcome::success();
}

QString notOnFile(qint64 key)
{
    return QStringLiteral("The customer %1 is not on file.").arg(key);
}

} // namespace

CustomerStore::CustomerStore(DataModule &data) : cm(&data)
{}

std::optional<CustomerRecord> CustomerStore::read(qint64 key) const
{
    if (key <= 0)
        return std::nullopt;
    const std::unique_ptr<Table> t = customerCursor(*cm, key);
    if (!t->open() || t->isEmpty())
        return std::nullopt;
    t->first();
    return recordAt(*t);
}

Outcome CustomerStore::update(const CustomerRecord &customer)
{
    const std::unique_ptr<Table> t = customerCursor(*cm, customer.key);
    if (customer.key <= 0 || !t->open() || t->isEmpty())
        return Outcome::failure(t->lastError().isEmpty() ? notOnFile(customer.key)
                                                         : t->lastError());
    t->first();
    if (!t->edit())
        return Outcome::failure(t->lastError());
    return storeFields(*t, customer);
}

Outcome CustomerStore::append(CustomerRecord &customer)
{
    // No customer has key 0: the cursor shows none, and the new one is
    // learnt from the post, not from the rows shown.
    const std::unique_ptr<Table> t = customerCursor(*cm, 0);
    if (!t->open() || !t->insert())
        return Outcome::failure(t->lastError());
    if (const Outcome stored = storeFields(*t, customer); !stored)
        return stored;
    customer.key = t->postedRowId();
    return Outcome::success();
}

CustomerStore::SaveResult CustomerStore::save(CustomerWindowMode mode, qint64 key,
                                              const CustomerInput &input)
{
    SaveResult result;
    const bool adding = mode == CustomerWindowMode::Adding;
    CustomerRecord customer = recordOf(adding ? 0 : key, input);
    const Outcome stored = adding ? append(customer) : update(customer);
    if (!stored) {
        result.error = stored.message();
        return result;
    }
    result.stored = true;

    Table &page = *cm->customers();
    if (page.isOpen() && page.state() == Table::State::Browse)
        page.refresh(); // stays on its current customer
    if (!adding)
        return result;

    BookingDefaults::appendRecord(*cm->bookingDefaults(), customer.key,
                                  BookingDefaults::NewCustomerColor, &result.defaultsError);

    // The name as stored (cut to the field's width), so a long name is found again.
    const std::optional<CustomerRecord> added = read(customer.key);
    const QString storedName = added ? added->businessName : customer.businessName;
    result.relocated = page.isOpen() && page.locate(QStringLiteral("BusinessName"), storedName);
    if (!result.relocated && page.isOpen())
        page.first();
    return result;
}

CustomerInput CustomerStore::inputOf(const CustomerRecord &c)
{
    CustomerInput in;
    in.BusinessName = c.businessName;
    in.Firstname = c.firstName;
    in.Surname = c.surname;
    in.Address1 = c.address1;
    in.Address2 = c.address2;
    in.Address3 = c.address3;
    in.County = c.county;
    in.Postcode = c.postcode;
    in.Telephone = c.telephone;
    in.FAX = c.fax;
    in.Mobile = c.mobile;
    in.Email = c.email;
    in.Comments = c.comments;
    in.Reference = c.reference;
    return in;
}

CustomerRecord CustomerStore::recordOf(qint64 key, const CustomerInput &in)
{
    CustomerRecord c;
    c.key = key;
    c.businessName = in.BusinessName;
    c.firstName = in.Firstname;
    c.surname = in.Surname;
    c.address1 = in.Address1;
    c.address2 = in.Address2;
    c.address3 = in.Address3;
    c.county = in.County;
    c.postcode = in.Postcode;
    c.telephone = in.Telephone;
    c.fax = in.FAX;
    c.mobile = in.Mobile;
    c.email = in.Email;
    c.comments = in.Comments;
    c.reference = in.Reference;
    return c;
}

qint64 CustomerStore::currentKey(const Table &customers)
{
    if (!customers.isOpen() || customers.isEmpty())
        return 0;
    return customers.field(CustomerRecord::keyField()).toLongLong();
}

bool CustomerStore::locateByNamePrefix(Table &customers, const QString &prefix)
{
    // Every name that begins with the text sorts at or after it in the name
    // index, so the lower bound lets the store start there instead of at the top.
    return customers.locateWhere({QStringLiteral("BusinessName >= ? COLLATE NOCASE AND "
                                                 "substr(BusinessName, 1, length(?)) = ?"),
                                  {prefix, prefix, prefix},
                                  {}});
}
