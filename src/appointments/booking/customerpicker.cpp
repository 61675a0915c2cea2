#include "appointments/booking/customerpicker.h"

#include "appointments/booking/bookingsources.h"
#include "data/datamodule.h"
#include "data/namedquery.h"
#include "data/table.h"
#include "ui/recordlistmodel.h"

#include <QComboBox>
#include <QListView>
#include <QStringListModel>

CustomerPicker::CustomerPicker(QComboBox *box, DataModule *data, QObject *parent)
    : QObject(parent), combo(box), query(new NamedQuery(QStringLiteral("CustomerPickList"), this)),
      records(new RecordListModel(query, this)), fixed(new QStringListModel(this))
{
    // Two columns in the order of the customer table's name index
    // (idxBusinessName), equal names in the order they were entered: the
    // combo box measures every entry, so each is read once and kept.
    query->setConnectionName(data->connectionName());
    query->setSqlLines({QStringLiteral("SELECT c.BusinessName, c.BusinessUnique"),
                        QStringLiteral("FROM customer.db c"),
                        QStringLiteral("ORDER BY c.BusinessName, c.BusinessUnique")});
    RecordColumn name;
    name.header = QStringLiteral("BusinessName");
    name.field = QStringLiteral("BusinessName");
    RecordColumn key;
    key.header = QStringLiteral("BusinessUnique");
    key.field = QStringLiteral("BusinessUnique");
    records->setColumns({name, key});
    // Every entry is one line of text: the open list lays out only those it
    // shows.
    if (auto *list = qobject_cast<QListView *>(combo->view()))
        list->setUniformItemSizes(true);
    connect(data->customers(), &Table::rowsReset, this, [this] {
        if (fixedText.isEmpty())
            readCustomers();
    });
    // A list read again resets the combo box to its first entry: the entry
    // chosen before is chosen again once the list is read.
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!rereading)
            chosen = keyAt(index);
    });
}

void CustomerPicker::showCustomers()
{
    fixedText.clear();
    readCustomers();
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

void CustomerPicker::readCustomers()
{
    rereading = true;
    readable = query->open();
    follow();
}

// Shows the customers, "No Customers Defined" or the fixed entry, and chooses
// the key chosen before.
void CustomerPicker::follow()
{
    rereading = true;
    // Customers that could not be read list nothing, never "No Customers
    // Defined".
    const bool none = readable && query->isEmpty();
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
