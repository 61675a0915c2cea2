#include "documents/labels/labeltexts.h"

#include "data/table.h"

namespace LabelTexts {

QString returnAddress(const QString &address1, const QString &address2, const QString &address3,
                      const QString &postCode)
{
    return QStringList{address1.trimmed(), address2.trimmed(), address3.trimmed(),
                       postCode.trimmed()}
        .join(QLatin1Char(' '));
}

Texts forCustomer(const Table &settings, const Table &customers)
{
    auto s = [&settings](const char *field) {
        return settings.isEmpty() ? QString() : settings.field(QLatin1String(field)).toString();
    };
    auto c = [&customers](const char *field) {
        return customers.field(QLatin1String(field)).toString();
    };
    return {
        {QStringLiteral("titlebox"), s("CompanyName")},
        {QStringLiteral("titleaddress"),
         returnAddress(s("Address1"), s("Address2"), s("Address3"), s("PostCode"))},
        {QStringLiteral("companynamebox"), c("BusinessName")},
        {QStringLiteral("address1box"), c("Address1")},
        {QStringLiteral("address2box"), c("Address2")},
        {QStringLiteral("address3box"), c("Address3")},
        {QStringLiteral("postcodebox"), c("Postcode")},
    };
}

} // namespace LabelTexts
