#include "appointments/booking/customerpicker.h"

#include "appointments/booking/bookingsources.h"
#include "data/table.h"
#include "ui/recordlistmodel.h"

#include <QComboBox>
#include <QListView>
#include <QStringListModel>

CustomerPicker::CustomerPicker(QComboBox *box, Table *table, QObject *parent)
    : QObject(parent), combo(box), customers(table), records(new RecordListModel(table, this)),
      fixed(new QStringListModel(this))
{
    RecordColumn name;
    name.header = QStringLiteral("BusinessName");
    name.field = QStringLiteral("BusinessName");
    RecordColumn key;
    key.header = QStringLiteral("BusinessUnique");
    key.field = QStringLiteral("BusinessUnique");
    records->setColumns({name, key});
    // The list reads only the names it shows: every entry is one line of text.
    if (auto *list = qobject_cast<QListView *>(combo->view()))
        list->setUniformItemSizes(true);
    // A re-read resets the list and the combo box chooses its first entry; the
    // entry chosen before is chosen again once the table has told its rows.
    connect(records, &QAbstractItemModel::modelAboutToBeReset, this, [this] { rereading = true; });
    if (table)
        connect(table, &Table::rowsReset, this, &CustomerPicker::follow);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!rereading)
            chosen = keyAt(index);
    });
}

void CustomerPicker::showCustomers()
{
    fixedText.clear();
    follow();
}

void CustomerPicker::showFixed(const QString &entry)
{
    fixedText = entry;
    follow();
}

bool CustomerPicker::listsCustomers() const
{
    return combo->model() == records;
}

// Shows the customer list, "No Customers Defined" or the fixed entry, and
// chooses the key chosen before.
void CustomerPicker::follow()
{
    rereading = true;
    // Rows that could not be read list nothing, never "No Customers Defined".
    const bool none = !customers || (!customers->rowsUnreadable() && customers->isEmpty());
    const QString entry = !fixedText.isEmpty() ? fixedText
                          : none               ? BookingSources::NoCustomers
                                               : QString();
    if (entry.isEmpty()) {
        useModel(records);
    } else {
        if (fixed->stringList() != QStringList{entry})
            fixed->setStringList({entry});
        useModel(fixed);
    }
    combo->setCurrentIndex(chosen ? indexOf(*chosen) : -1);
    rereading = false;
}

void CustomerPicker::useModel(QAbstractItemModel *model)
{
    if (combo->model() != model)
        combo->setModel(model);
}

std::optional<qint64> CustomerPicker::keyAt(int index) const
{
    if (index < 0 || index >= combo->count())
        return std::nullopt;
    if (!listsCustomers())
        return 0;
    return records->value(index, KeyColumn).toLongLong();
}

std::optional<qint64> CustomerPicker::chosenKey() const
{
    return keyAt(combo->currentIndex());
}

void CustomerPicker::choose(std::optional<qint64> key)
{
    chosen = key;
    rereading = true;
    combo->setCurrentIndex(key ? indexOf(*key) : -1);
    rereading = false;
}

int CustomerPicker::indexOf(qint64 key) const
{
    const int count = combo->count();
    for (int i = 0; i < count; ++i)
        if (keyAt(i) == key)
            return i;
    return -1;
}
