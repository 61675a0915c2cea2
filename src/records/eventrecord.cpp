/*
 * Converts between a row of the events table and an EventRecord. A fixed binding table pairs each
 * field name with a typed member pointer and, for two fields, the value a blank field stands for.
 * fromFields reads through Reader and writeFields writes through Writer, both choosing the
 * conversion by the member pointer's type with std::visit. writeFields can compare against a
 * stored copy so that only changed fields reach the setter.
 */
#include "records/eventrecord.h"

#include <variant>

namespace {

// The one place that spells the events table's field names: each field bound
// to the member of the record that holds it, and what a blank field reads as
// where that is not the member type's empty value.
using Member = std::variant<qint64 EventRecord::*, int EventRecord::*, QString EventRecord::*,
                            bool EventRecord::*, double EventRecord::*, QDateTime EventRecord::*,
                            Money EventRecord::*>;
struct Binding
{
    const char *field;
    Member member;
    // An invalid QVariant means no substitute: a blank field then converts like any other.
    QVariant blank = QVariant();
};

// A blank COLOR reads as BlankColor rather than 0, and a blank CAPTION as true rather than false;
// every other blank converts to its type's empty value.
const Binding bindings[] = {
    {"LOCATIONKEY", &EventRecord::location},
    {"PLANNERKEY", &EventRecord::key},
    {"CUSTOMERunique", &EventRecord::customerKey},
    {"INVOICEnumber", &EventRecord::invoiceNumber},
    {"INVOICEbarcode", &EventRecord::barcode},
    {"GroupEventFlag", &EventRecord::group},
    {"STARTTIME", &EventRecord::start},
    {"ENDTIME", &EventRecord::end},
    {"NOTES", &EventRecord::notes},
    {"NOTESextra", &EventRecord::noteExtra},
    {"SUBJECT", &EventRecord::subject},
    {"COLORNAME", &EventRecord::colorName},
    {"COLOR", &EventRecord::color, EventRecord::BlankColor},
    {"IMAGE", &EventRecord::image},
    {"CAPTION", &EventRecord::caption, true},
    {"VENUE", &EventRecord::venue},
    {"COSTperSESSION", &EventRecord::cost},
    {"AMOUNTflag", &EventRecord::perHour},
    {"EXPENSES", &EventRecord::expenses},
    {"SESSIONLENGTH", &EventRecord::sessionLength},
    {"INVOICERAISED", &EventRecord::invoiceRaised},
};

struct Reader
{
    EventRecord &r;
    const QVariant &v;
    void operator()(qint64 EventRecord::*m) const { r.*m = v.toLongLong(); }
    void operator()(int EventRecord::*m) const { r.*m = v.toInt(); }
    void operator()(QString EventRecord::*m) const { r.*m = v.toString(); }
    void operator()(bool EventRecord::*m) const { r.*m = v.toBool(); }
    void operator()(double EventRecord::*m) const { r.*m = v.toDouble(); }
    void operator()(QDateTime EventRecord::*m) const
    {
        // The same date and time of day, whatever zone the field came in.
        const QDateTime stamp = v.toDateTime();
        // Only the clock reading is kept: 09:30 in any zone becomes 09:30 UTC, not the same
        // instant. An invalid stamp, as from a blank field, stays a null QDateTime.
        r.*m = stamp.isValid() ? QDateTime(stamp.date(), stamp.time(), Qt::UTC) : QDateTime();
    }
    void operator()(Money EventRecord::*m) const { r.*m = Money::fromCount(v.toLongLong()); }
};

struct Writer
{
    const EventRecord &r;
    QVariant operator()(qint64 EventRecord::*m) const { return r.*m; }
    // int widens to qint64, so every integer field reaches the setter as the same variant type.
    QVariant operator()(int EventRecord::*m) const { return qint64(r.*m); }
    QVariant operator()(QString EventRecord::*m) const { return r.*m; }
    QVariant operator()(bool EventRecord::*m) const { return r.*m; }
    QVariant operator()(double EventRecord::*m) const { return r.*m; }
    QVariant operator()(QDateTime EventRecord::*m) const
    {
        // An unset time is written as a null QVariant, so the field is stored blank.
        return (r.*m).isValid() ? QVariant(r.*m) : QVariant();
    }
    QVariant operator()(Money EventRecord::*m) const { return (r.*m).count(); }
};

} // namespace

EventRecord EventRecord::fromFields(const std::function<QVariant(const QString &)> &field)
{
    EventRecord record;
    for (const Binding &b : bindings) {
        const QVariant value = field(QString::fromLatin1(b.field));
        std::visit(Reader{record, value.isNull() && b.blank.isValid() ? b.blank : value}, b.member);
    }
    return record;
}

bool EventRecord::writeFields(
    const std::function<bool(const QString &, const QVariant &)> &setField,
    const EventRecord *stored) const
{
    for (const Binding &b : bindings) {
        // Fields equal to the stored record are skipped; with nothing changed the setter is never
        // called and the result is true.
        if (stored && std::visit([&](auto m) { return this->*m == stored->*m; }, b.member))
            continue;
        if (!setField(QString::fromLatin1(b.field), std::visit(Writer{*this}, b.member)))
            return false;
    }
    return true;
}
