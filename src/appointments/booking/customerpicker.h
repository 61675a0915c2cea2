#pragma once

#include <QObject>
#include <QString>

#include <optional>

class DataModule;
class NamedQuery;
class QAbstractItemModel;
class QComboBox;
class QStringListModel;
class RecordListModel;

// The CUSTOMER list of the booking windows. The combo box's model is a list
// over the customers in the customer table's name order: it shows each
// customer's BusinessName and carries its BusinessUnique, so the key handed
// on is the integer of the entry chosen, whatever names customers share. The
// list is read again whenever the customer table reads its rows again, and
// the customer chosen stays chosen. With no customers on file the list is the
// one entry "No Customers Defined" (key 0); a non-invoice event shows one
// fixed entry of its own (key 0).
class CustomerPicker : public QObject
{
    Q_OBJECT
public:
    CustomerPicker(QComboBox *combo, DataModule *data, QObject *parent = nullptr);

    // Reads the customers on file into the list, or "No Customers Defined"
    // when there are none.
    void showCustomers();
    // One fixed entry instead of the customers.
    void showFixed(const QString &entry);
    // The customers on file are listed (not a fixed entry).
    bool listsCustomers() const;

    // The BusinessUnique of an entry: 0 for a fixed entry, none out of range.
    std::optional<qint64> keyAt(int index) const;
    // The key of the entry shown, none when no entry is chosen.
    std::optional<qint64> chosenKey() const;
    // Chooses the entry with this key; none chosen when it is not listed.
    void choose(std::optional<qint64> key);

private:
    static constexpr int KeyColumn = 1; // after BusinessName

    void readCustomers();
    void follow();
    void useModel(QAbstractItemModel *model);
    int indexOf(qint64 key) const;

    QComboBox *combo;
    NamedQuery *query;
    RecordListModel *records;
    QStringListModel *fixed;
    QString fixedText;     // the fixed entry in force; empty: the customers
    bool readable = false; // the customers were read
    // The key chosen last, chosen again after the list was read again.
    std::optional<qint64> chosen;
    bool rereading = false;
};
