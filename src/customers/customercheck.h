#pragma once

#include <QString>

// What the customer window holds, field by field, as typed.
struct CustomerInput
{
    QString BusinessName;
    QString Firstname;
    QString Surname;
    QString Address1;
    QString Address2;
    QString Address3;
    QString County;
    QString Postcode;
    QString Telephone;
    QString FAX;
    QString Mobile;
    QString Email;
    QString Comments;
    QString Reference;
};

// How one checked field came out; the window colours the field's label by it.
enum class FieldVerdict
{
    Passed, // label back to maroon
    Failed, // label yellow
    Blank   // an optional field left blank (the e-mail): label green
};

struct CustomerCheck
{
    FieldVerdict businessName = FieldVerdict::Passed;
    FieldVerdict firstname = FieldVerdict::Passed;
    FieldVerdict surname = FieldVerdict::Passed;
    FieldVerdict postcode = FieldVerdict::Passed;
    FieldVerdict email = FieldVerdict::Passed;
    int errors = 0;

    bool ok() const { return errors == 0; }
};

// Name, first name, surname and post code must not be blank; the e-mail may be
// blank, and otherwise must be an acceptable address that fits its field whole
// (invoices would go to a cut address).
CustomerCheck checkCustomer(const CustomerInput &input);

// The width of the customer's e-mail field.
int customerEmailWidth();

// "There is 1 error" / "There are 3 errors".
QString errorCountText(int count);

// The warning shown when the check fails.
QString customerCheckMessage(int errors);

enum class CustomerWindowMode
{
    Adding,
    Editing
};

// The question asked before a checked customer is stored.
QString customerConfirmText(CustomerWindowMode mode);
