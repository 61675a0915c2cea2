#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The seven texts of the customer address label, in the order they are set:
// the business's name and return address from the settings record, then the
// customer's name and address as stored (its blank lines left out).
namespace LabelTexts {

using Texts = QList<QPair<QString, QString>>; // object name, text

// The business's name and return address, as the settings record holds them.
struct Sender
{
    QString companyName, address1, address2, address3, postCode;
};

// The customer's name and address as the customer record holds them.
struct Addressee
{
    QString businessName, address1, address2, address3, postCode;
};

Texts forCustomer(const Sender &sender, const Addressee &customer);

// The customer's address lines and post code for the four address boxes, in
// order from the top: the lines as stored without the blank ones, so no empty
// box stands before the post code; the boxes left over are empty.
QStringList addressBoxes(const QStringList &lines);

// The return address: the four parts trimmed, joined with single spaces (an
// empty part leaves two spaces).
QString returnAddress(const QString &address1, const QString &address2, const QString &address3,
                      const QString &postCode);

} // namespace LabelTexts
