#pragma once

#include "customers/customercheck.h"

#include <QString>

class Table;

// Reading and writing customer records through the customer table object.
namespace CustomerStore {

// The fields of the current customer record.
CustomerInput currentInput(const Table &customers);

struct SaveResult
{
    bool stored = false;   // the customer record was posted
    QString error;         // the store's own message when it was not
    QString defaultsError; // a new customer's booking defaults could not be stored
    bool relocated = true; // the new customer was found again by its name
};

// Stores the typed fields, untrimmed, into the current record (editing) or a
// new record (adding). Adding also stores the customer's booking defaults and
// makes current the first customer, in name order, whose name equals the name
// stored; when none is found the first customer becomes current.
SaveResult save(Table &customers, Table &custExtras, CustomerWindowMode mode,
                const CustomerInput &input);

// Makes current the first customer, in the table's order, whose name begins
// with the text (compared with case). False, and the current customer kept,
// when no name begins with it.
bool locateByNamePrefix(Table &customers, const QString &prefix);

inline const QString NoCustomersToEdit = QStringLiteral("No customers to edit");
inline const QString UnableToRelocate =
    QStringLiteral("Unable to relocate to new\nrecord after insert");
inline const QString DeleteQuestion = QStringLiteral("Delete record?");
inline const QString BlankSearch = QStringLiteral("Type a name or part thereof");

} // namespace CustomerStore
