#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// One row of the customer table in C++ types; a blank field reads as an empty
// text.
struct CustomerRecord
{
    qint64 key = 0; // BusinessUnique, given by the store when the customer is added
    QString businessName;
    QString reference;
    QString firstName;
    QString surname;
    QString address1, address2, address3;
    QString county;
    QString postcode;
    QString telephone;
    QString fax;
    QString mobile;
    QString email;
    QString comments;

    bool operator==(const CustomerRecord &) const = default;

    // The name of the key field.
    static QString keyField();

    // Reads every bound field through a field getter (a table's or a query's).
    static CustomerRecord fromFields(const std::function<QVariant(const QString &)> &field);
    // Sets every bound field but the key through a setter; stops at the first
    // refusal and returns false.
    bool toFields(const std::function<bool(const QString &, const QVariant &)> &setField) const;
};
