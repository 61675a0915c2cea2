/*
 * Carries out the insert, update and delete of an extra e-mail address table and turns each result
 * into the message the dialog shows. The operations return an Outcome and show nothing themselves.
 * Insert and update check the address first, so a bad address is never stored and an overlong one
 * is never stored cut short. A failed post is cancelled, so the table does not stay in insert or
 * edit state.
 */
#include "customers/extraemails.h"

#include "common/textroutines.h"
#include "data/table.h"

namespace ExtraEmails {

namespace {
const QString InvalidAddress = QStringLiteral("Invalid Email Address");

// Acceptable to the address test and short enough to be stored whole.
bool refused(const Table &table, const QString &email)
{
    // When the table has no definition for an Email field, only the address test decides.
    const FieldDef *field = table.definition().field(QStringLiteral("Email"));
    return EmailAddressIsInvalid(email) || (field && email.size() > field->size);
}

bool postOrCancel(Table &table)
{
    if (table.post())
        return true;
    // Cancelling takes the table out of insert or edit state, so a later operation on it does not
    // start from a half-made row.
    table.cancel();
    return false;
}
} // namespace

Outcome insert(Table &emailExtras, qint64 customer, const QString &email)
{
    // The check comes before insert(), so a refused address never opens a new row.
    if (refused(emailExtras, email))
        return Outcome::Invalid;
    if (!emailExtras.insert())
        return Outcome::StoreFailed;
    emailExtras.setField(QStringLiteral("BusinessUnique"), customer);
    emailExtras.setField(QStringLiteral("Email"), email);
    return postOrCancel(emailExtras) ? Outcome::Done : Outcome::StoreFailed;
}

Outcome update(Table &emailExtras, const QString &email)
{
    if (refused(emailExtras, email))
        return Outcome::Invalid;
    // Validity is tested before emptiness: an empty table and a bad address give Invalid, not
    // NothingThere.
    if (emailExtras.isEmpty())
        return Outcome::NothingThere;
    if (!emailExtras.edit())
        return Outcome::StoreFailed;
    emailExtras.setField(QStringLiteral("Email"), email);
    return postOrCancel(emailExtras) ? Outcome::Done : Outcome::StoreFailed;
}

Outcome remove(Table &emailExtras)
{
    if (emailExtras.isEmpty())
        return Outcome::NothingThere;
    // Deletes whichever record is current; the empty check keeps it from acting on nothing.
    return emailExtras.remove() ? Outcome::Done : Outcome::StoreFailed;
}

QString insertMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return QString();
    case Outcome::Invalid:
        return InvalidAddress;
    case Outcome::StoreFailed:
    // insert never returns NothingThere, so that case falls through to the general insert error.
    case Outcome::NothingThere:
        break;
    }
    return QStringLiteral("Error inserting Email Address database");
}

QString updateMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return QString();
    case Outcome::Invalid:
        return InvalidAddress;
    case Outcome::NothingThere:
        return editMessageWhenEmpty();
    case Outcome::StoreFailed:
        break;
    }
    return QStringLiteral("Error updating Email Address database");
}

QString deleteMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return QString();
    case Outcome::NothingThere:
        return QStringLiteral("No Email Addresses to delete");
    // remove never returns Invalid; that case shares the general delete error.
    case Outcome::Invalid:
    case Outcome::StoreFailed:
        break;
    }
    return QStringLiteral("Error while deleting Email Address");
}

QString editMessageWhenEmpty()
{
    return QStringLiteral("No Email Addresses to edit");
}

QString deleteQuestion()
{
    return QStringLiteral("Delete Email Address: Are you sure?");
}

} // namespace ExtraEmails
