/*
 * Turns a row of the settings table into a BusinessSettings value. A fixed table pairs each field
 * name with a pointer to the member that holds it, the pointer kept in a variant whose alternative
 * records the member's type. fromFields walks the table in order, fetches each field once through
 * the caller's getter and lets a visitor pick the conversion that suits that type.
 */
#include "records/businesssettings.h"

#include <variant>

namespace {

// The one place that spells the settings table's field names: each field
// bound to the member of the record that holds it.
using S = BusinessSettings;
using Member = std::variant<qint64 S::*, int S::*, QString S::*, QTime S::*, Money S::*, bool S::*,
                            QByteArray S::*>;
struct Binding
{
    const char *field;
    Member member;
};

// The order here is the order the fields are asked for; a member with no entry is never read and
// keeps its default.
const Binding bindings[] = {
    {"SettingsUnique", &S::key},
    {"CompanyName", &S::companyName},
    {"CompanyNumber", &S::companyNumber},
    {"VATregNumber", &S::vatRegNumber},
    {"VATRate", &S::vatRate},
    {"Address1", &S::address1},
    {"Address2", &S::address2},
    {"Address3", &S::address3},
    {"PostCode", &S::postCode},
    {"County", &S::county},
    {"PhoneNumber", &S::phoneNumber},
    {"FaxNumber", &S::faxNumber},
    {"MobileNumber", &S::mobileNumber},
    {"Email", &S::email},
    {"MSN", &S::msn},
    {"Skype", &S::skype},
    {"AOL", &S::aol},
    {"YAHOO", &S::yahoo},
    {"ICQ", &S::icq},
    {"ContactName", &S::contactName},
    {"StartTime", &S::startTime},
    {"EndTime", &S::endTime},
    {"BasicCost", &S::basicCost},
    {"PerHourYN", &S::perHour},
    {"InvoiceNumberSaved", &S::invoiceNumberSaved},
    {"InvoiceTerms", &S::invoiceTerms},
    {"InvoiceTerms2", &S::invoiceTerms2},
    {"PayeeName", &S::payeeName},
    {"TermsandConditions", &S::termsAndConditions},
    {"TermsandCondShort", &S::termsAndCondShort},
    {"Logo", &S::logo},
    {"Host", &S::host},
    {"UserID", &S::userId},
    {"PortNumber", &S::portNumber},
    {"FromAddress", &S::fromAddress},
    {"FromName", &S::fromName},
    {"ReplyTo", &S::replyTo},
    {"Password", &S::password},
};

struct Reader
{
    S &s;
    const QVariant &v;
    void operator()(qint64 S::*m) const { s.*m = v.toLongLong(); }
    void operator()(int S::*m) const { s.*m = v.toInt(); }
    void operator()(QString S::*m) const { s.*m = v.toString(); }
    void operator()(QTime S::*m) const { s.*m = v.toTime(); }
    // Money is held in the field as an integer count and rebuilt with Money::fromCount; a blank
    // field converts to 0 and so to a zero amount.
    void operator()(Money S::*m) const { s.*m = Money::fromCount(v.toLongLong()); }
    void operator()(bool S::*m) const { s.*m = v.toBool(); }
    void operator()(QByteArray S::*m) const { s.*m = v.toByteArray(); }
};

} // namespace

bool BusinessSettings::vatRegistered() const
{
    // Spaces alone count as blank, so "  " reads as not registered.
    return !vatRegNumber.trimmed().isEmpty();
}

BusinessSettings BusinessSettings::fromFields(const std::function<QVariant(const QString &)> &field)
{
    BusinessSettings settings;
    for (const Binding &b : bindings) {
        const QVariant value = field(QString::fromLatin1(b.field));
        // std::visit calls the Reader overload that matches the member's type, so StartTime, for
        // one, goes through toTime.
        std::visit(Reader{settings, value}, b.member);
    }
    return settings;
}
