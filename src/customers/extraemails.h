#pragma once

#include <QString>

class Table;

// A customer's extra e-mail addresses, which receive a copy of every invoice
// e-mailed to the customer. The table is filtered to the current customer
// while the window is open; its current record is the selected address.
namespace ExtraEmails {

enum class Outcome
{
    Done,
    Invalid,     // not an acceptable address, or too long to be stored whole
    StoreFailed, // the table refused the change
    NothingThere // no address to edit or delete
};

// Appends an address for the customer, stored as typed.
Outcome insert(Table &emailExtras, qint64 customer, const QString &email);
// Replaces the address of the current record.
Outcome update(Table &emailExtras, const QString &email);
// Deletes the current record.
Outcome remove(Table &emailExtras);

// The message each operation shows for an outcome; empty for Done.
QString insertMessage(Outcome outcome);
QString updateMessage(Outcome outcome);
QString deleteMessage(Outcome outcome);
QString editMessageWhenEmpty();
QString deleteQuestion();

} // namespace ExtraEmails
