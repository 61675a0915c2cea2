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

QStringList addressBoxes(const QStringList &lines)
{
    QStringList boxes;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            boxes << line;
    while (boxes.size() < lines.size())
        boxes << QString();
    return boxes;
}

Texts forCustomer(const Table &settings, const Table &customers)
{
    auto s = [&settings](const char *field) {
        return settings.isEmpty() ? QString() : settings.field(QLatin1String(field)).toString();
    };
    auto c = [&customers](const char *field) {
        return customers.field(QLatin1String(field)).toString();
    };
    const QStringList address =
        addressBoxes({c("Address1"), c("Address2"), c("Address3"), c("Postcode")});
    return {
        {QStringLiteral("titlebox"), s("CompanyName")},
        {QStringLiteral("titleaddress"),
         returnAddress(s("Address1"), s("Address2"), s("Address3"), s("PostCode"))},
        {QStringLiteral("companynamebox"), c("BusinessName")},
        {QStringLiteral("address1box"), address.at(0)},
        {QStringLiteral("address2box"), address.at(1)},
        {QStringLiteral("address3box"), address.at(2)},
        {QStringLiteral("postcodebox"), address.at(3)},
    };
}

} // namespace LabelTexts
