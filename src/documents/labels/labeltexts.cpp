/*
 * Builds the seven label texts. returnAddress puts the sender's parts on one line, addressBoxes
 * moves the customer's non-blank lines up so the boxes fill from the top, and forCustomer pairs
 * both with the layout's object names.
 */
#include "documents/labels/labeltexts.h"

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
    // Example: {"1 High St", "", "Town", "AB1 2CD"} becomes {"1 High St", "Town", "AB1 2CD", ""}.
    // Padding back to the input's size keeps at(0) to at(3) in forCustomer in range.
    while (boxes.size() < lines.size())
        boxes << QString();
    return boxes;
}

Texts forCustomer(const Sender &sender, const Addressee &customer)
{
    const QStringList address =
        addressBoxes({customer.address1, customer.address2, customer.address3, customer.postCode});
    return {
        {QStringLiteral("titlebox"), sender.companyName},
        {QStringLiteral("titleaddress"),
         returnAddress(sender.address1, sender.address2, sender.address3, sender.postCode)},
        {QStringLiteral("companynamebox"), customer.businessName},
        {QStringLiteral("address1box"), address.at(0)},
        {QStringLiteral("address2box"), address.at(1)},
        {QStringLiteral("address3box"), address.at(2)},
        {QStringLiteral("postcodebox"), address.at(3)},
    };
}

} // namespace LabelTexts
