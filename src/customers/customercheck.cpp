/*
 * Checks the typed customer fields and builds the texts shown around that check. checkCustomer
 * gives each checked field a verdict and adds up the failures. That count feeds
 * customerCheckMessage. The e-mail length limit comes from the schema's customer table.
 */
#include "customers/customercheck.h"

#include "common/textroutines.h"
#include "data/schema.h"

namespace {

// Text of spaces only counts as blank. Each failure adds one to the caller's running count.
FieldVerdict compulsory(const QString &value, int &errors)
{
    if (value.trimmed().isEmpty()) {
        ++errors;
        return FieldVerdict::Failed;
    }
    return FieldVerdict::Passed;
}

// Returns 0 when the schema has no such table or field.
int fieldWidth(const char *table, const char *field)
{
    const TableDef *def = Schema::find(QLatin1String(table));
    const FieldDef *f = def ? def->field(QLatin1String(field)) : nullptr;
    return f ? f->size : 0;
}

} // namespace

int customerEmailWidth()
{
    // The schema is looked up once and cached. If it yields 0, every non-blank e-mail fails the
    // size test.
    static const int width = fieldWidth("customer", "Email");
    return width;
}

CustomerCheck checkCustomer(const CustomerInput &input)
{
    CustomerCheck check;
    check.businessName = compulsory(input.BusinessName, check.errors);
    check.firstname = compulsory(input.Firstname, check.errors);
    check.surname = compulsory(input.Surname, check.errors);
    check.postcode = compulsory(input.Postcode, check.errors);
    // A blank e-mail is not an error. Only a non-blank one that is invalid or too long adds to the
    // count, so a blank name plus a bad e-mail gives 2 errors.
    if (input.Email.trimmed().isEmpty()) {
        check.email = FieldVerdict::Blank;
    } else if (EmailAddressIsInvalid(input.Email) || input.Email.size() > customerEmailWidth()) {
        check.email = FieldVerdict::Failed;
        ++check.errors;
    }
    return check;
}

QString errorCountText(int count)
{
    if (count == 1)
        return QStringLiteral("There is 1 error");
    return QStringLiteral("There are %1 errors").arg(count);
}

QString customerCheckMessage(int errors)
{
    return QStringLiteral("UNABLE TO SAVE CUSTOMER DETAILS\n\n") + errorCountText(errors);
}

QString customerConfirmText(CustomerWindowMode mode)
{
    return mode == CustomerWindowMode::Adding ? QStringLiteral("SAVE NEW CUSTOMER: Are you Sure?")
                                              : QStringLiteral("UPDATE CUSTOMER: Are you Sure?");
}
