#pragma once

#include "common/outcome.h"
#include "customers/customercheck.h"
#include "records/customerrecord.h"

#include <QString>

#include <optional>

class DataModule;
class Table;

// The customer records, each read and written by its key (BusinessUnique) on
// a cursor of the store's own on the data module's connection. The customer
// page's table (DataModule::customers()) stays where the user left it: an
// e-mail, a label or a document that needs an invoice's customer reads it here
// and never moves the page.
class CustomerStore
{
public:
    explicit CustomerStore(DataModule &data);

    // The customer with the key as stored now; nullopt when no customer has it
    // or it cannot be read.
    std::optional<CustomerRecord> read(qint64 key) const;
    // Stores every field of the customer, untrimmed (a text longer than its
    // field is cut to the field's width), over the record with its key.
    Outcome update(const CustomerRecord &customer);
    // Adds the customer as a new record; the key the store gives is written
    // into the record.
    Outcome append(CustomerRecord &customer);

    struct SaveResult
    {
        bool stored = false;   // the customer record was stored
        QString error;         // the store's own message when it was not
        QString defaultsError; // a new customer's booking defaults could not be stored
        bool relocated = true; // the new customer was found again by its name
    };
    // The customer window's save: the typed fields over the customer with the
    // key (editing), or as a new customer with its booking defaults (adding).
    // The customer page then shows the record stored: editing keeps its
    // current customer, adding makes current the first customer, in name
    // order, whose name equals the name stored, or the first customer when
    // none is found.
    SaveResult save(CustomerWindowMode mode, qint64 key, const CustomerInput &input);

    // The window's fields of a record, and a record of the window's fields.
    static CustomerInput inputOf(const CustomerRecord &customer);
    static CustomerRecord recordOf(qint64 key, const CustomerInput &input);

    // The key of the customer page's current customer; 0 when it shows none.
    static qint64 currentKey(const Table &customers);

    // Makes current on the customer page the first customer, in the table's
    // order, whose name begins with the text (compared with case). False, and
    // the current customer kept, when no name begins with it.
    static bool locateByNamePrefix(Table &customers, const QString &prefix);

    static inline const QString NoCustomersToEdit = QStringLiteral("No customers to edit");
    static inline const QString UnableToRelocate =
        QStringLiteral("Unable to relocate to new\nrecord after insert");
    static inline const QString DeleteQuestion = QStringLiteral("Delete record?");
    static inline const QString BlankSearch = QStringLiteral("Type a name or part thereof");

private:
    DataModule *cm;
};
