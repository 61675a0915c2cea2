/*
 * Reads and writes the business settings record of the settings table for the settings page. Reads
 * go through value(), which uses the current record when the table is open and non-empty and
 * otherwise the schema's check defaults; the *Box methods turn those values into the text each
 * edit box shows. Each save method first validates its box's input and returns a refused
 * SaveOutcome carrying the message to show. It then hands a list of field assignments to store(),
 * which moves to the first record, edits, sets each field and posts, cancelling the edit on any
 * failure. The static helpers parse times, whole numbers, ports and captions without touching the
 * table.
 */
#include "settings/settingsstore.h"

#include "common/moneytext.h"
#include "common/textroutines.h"
#include "data/schema.h"
#include "data/sessionstate.h"
#include "data/table.h"

namespace {
// Text is wrapped unchanged; every text field of the save methods goes through here.
QVariant typed(const QString &text)
{
    return QVariant(text);
}

// The stored size of a text field of the settings table.
int settingsFieldSize(const char *field)
{
    // Gives 0 when the table or field is not in the schema, and then addressIsFaulty counts any
    // non-empty address as a fault.
    const TableDef *def = Schema::find(QStringLiteral("settings"));
    const FieldDef *f = def ? def->field(QLatin1String(field)) : nullptr;
    return f ? f->size : 0;
}

// An address is a fault when judged invalid or when it does not fit its
// field: storing it cut would leave a different, broken address.
bool addressIsFaulty(const QString &address, const char *field)
{
    // Example: with a field size of 50, a 51-character address is a fault even when it is judged
    // valid.
    return EmailAddressIsInvalid(address) || address.size() > settingsFieldSize(field);
}

// Tried in this order and the first format that gives a valid time wins; for example "21:30"
// matches "H:mm" and "9:30 PM" matches "h:mm AP".
const char *const TimeFormats[] = {"H:mm:ss", "H:mm",      "h:mm:ss AP",
                                   "h:mm AP", "h:mm:ssAP", "h:mmAP"};
} // namespace

SettingsStore::SettingsStore(Table *settings) : t(settings)
{}

bool SettingsStore::hasRecord() const
{
    // A closed table counts as having no record, so value() falls back to the defaults rather than
    // opening the table.
    return t->isOpen() && !t->isEmpty();
}

BusinessSettings SettingsStore::read() const
{
    // Only read() opens the table, so values come from the record whenever one exists.
    if (!t->isOpen())
        t->open();
    return BusinessSettings::fromFields([this](const QString &field) { return value(field); });
}

QVariant SettingsStore::value(const QString &field) const
{
    if (hasRecord())
        return t->field(field);
    return defaultValue(field);
}

QVariant SettingsStore::defaultValue(const QString &field) const
{
    const TableDef &def = t->definition();
    const int index = def.fieldIndex(field);
    // An unknown field gives an invalid QVariant, which text() turns into an empty string.
    if (index < 0)
        return QVariant();
    // checkFor is given index + 1 rather than the 0-based index from fieldIndex; a field without a
    // check, or a check without a default, gives an invalid QVariant.
    if (const CheckDef *check = def.checkFor(index + 1); check && check->defaultValue) {
        const QVariant v = *check->defaultValue;
        // A time default is held as milliseconds since midnight; for example 32400000 becomes
        // 09:00:00.
        if (def.fields[index].type == FieldType::Time)
            return QTime::fromMSecsSinceStartOfDay(int(v.toLongLong()));
        return v;
    }
    return QVariant();
}

QString SettingsStore::text(const QString &field) const
{
    return value(field).toString();
}

NameBoxInput SettingsStore::nameBox() const
{
    return {text(QStringLiteral("CompanyName")), text(QStringLiteral("CompanyNumber")),
            text(QStringLiteral("VATregNumber")), text(QStringLiteral("VATRate"))};
}

AddressBoxInput SettingsStore::addressBox() const
{
    return {text(QStringLiteral("Address1")), text(QStringLiteral("Address2")),
            text(QStringLiteral("Address3")), text(QStringLiteral("County")),
            text(QStringLiteral("PostCode"))};
}

OtherBoxInput SettingsStore::otherBox() const
{
    // An invalid time shows as empty text, and BasicCost, stored as a whole count, is turned into
    // Money before being formatted.
    return {timeText(value(QStringLiteral("StartTime"))),
            timeText(value(QStringLiteral("EndTime"))),
            MoneyText::plain(Money::fromCount(value(QStringLiteral("BasicCost")).toLongLong())),
            perHour()};
}

EmailBoxInput SettingsStore::emailBox() const
{
    // A missing or non-numeric port shows as "0".
    return {text(QStringLiteral("Host")),
            QString::number(value(QStringLiteral("PortNumber")).toLongLong()),
            text(QStringLiteral("UserID")),
            text(QStringLiteral("FromName")),
            text(QStringLiteral("FromAddress")),
            text(QStringLiteral("ReplyTo"))};
}

ContactBoxInput SettingsStore::contactBox() const
{
    return {text(QStringLiteral("PhoneNumber")),  text(QStringLiteral("FaxNumber")),
            text(QStringLiteral("MobileNumber")), text(QStringLiteral("Email")),
            text(QStringLiteral("ContactName")),  text(QStringLiteral("Skype")),
            text(QStringLiteral("AOL")),          text(QStringLiteral("MSN")),
            text(QStringLiteral("YAHOO"))};
}

bool SettingsStore::vatRegistered() const
{
    // A VAT number made only of spaces counts as not registered.
    return !text(QStringLiteral("VATregNumber")).trimmed().isEmpty();
}

void SettingsStore::updateVatRegistration(SessionState &session) const
{
    session.setVatRegistered(vatRegistered());
}

bool SettingsStore::perHour() const
{
    return value(QStringLiteral("PerHourYN")).toBool();
}

QString SettingsStore::storedCostCaption() const
{
    // Without a record the caption is always per session, whatever PerHourYN's default is.
    return costCaption(hasRecord() && perHour());
}

QString SettingsStore::timeText(const QVariant &time)
{
    const QTime t = time.toTime();
    // Anything that is not a valid time gives an empty string, never "00:00:00".
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString SettingsStore::costCaption(bool perHour)
{
    return perHour ? QStringLiteral("Cost Per Hour:") : QStringLiteral("Cost Per Session:");
}

std::optional<QTime> SettingsStore::readTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *format : TimeFormats) {
        const QTime time = QTime::fromString(trimmed, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<qint64> SettingsStore::readWholeNumber(const QString &text)
{
    bool ok = false;
    // The text is parsed as an int, so numbers beyond int's range are refused even though the
    // result is a qint64; surrounding spaces are allowed.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

SaveOutcome SettingsStore::checkName(const NameBoxInput &in)
{
    // A VAT rate is required only when a registration number is given; blank means empty after
    // trimming.
    if (in.companyName.trimmed().isEmpty())
        return SaveOutcome::refused(QStringLiteral("Company Name cannot be blank."));
    if (!in.vatRegNumber.trimmed().isEmpty() && in.vatRate.trimmed().isEmpty())
        return SaveOutcome::refused(
            QStringLiteral("VAT RATE cannot be blank\rif REG NUMBER is completed"));
    return SaveOutcome::ok();
}

std::optional<int> SettingsStore::readPort(const QString &text)
{
    const std::optional<qint64> n = readWholeNumber(text);
    // Accepts 0 to 65535: "8080" gives 8080, while "70000", "-1" and "80a" give no value.
    if (!n || *n < 0 || *n > 65535)
        return std::nullopt;
    return int(*n);
}

int SettingsStore::countEmailFaults(const EmailBoxInput &in)
{
    int faults = 0;
    // Each of the three fields counts at most once; for example a bad port and a bad reply-to give
    // "Please correct data in 2 field(s)".
    if (!readPort(in.port))
        ++faults;
    if (addressIsFaulty(in.fromAddress, "FromAddress"))
        ++faults;
    if (addressIsFaulty(in.replyTo, "ReplyTo"))
        ++faults;
    return faults;
}

QString SettingsStore::faultMessage(int count)
{
    return QStringLiteral("Please correct data in ") + QString::number(count) +
           QStringLiteral(" field(s)");
}

SaveOutcome SettingsStore::store(const QList<Assignment> &fields)
{
    // The table is opened if needed, and a failure to open is reported with the table's own error
    // text.
    if (!t->isOpen() && !t->open())
        return SaveOutcome::refused(
            QStringLiteral("The settings could not be stored:\r%1").arg(t->lastError()));
    // Writes go to the first record, so the table is moved there unless it is empty or recNo()
    // already reports 0.
    if (!t->isEmpty() && t->recNo() != 0)
        t->first();
    if (!t->edit())
        return SaveOutcome::refused(
            QStringLiteral("The settings could not be stored:\r%1").arg(t->lastError()));
    for (const Assignment &a : fields) {
        // A failed field cancels the whole edit, so the fields set before it are not posted; the
        // error is read before cancel() so that the cancel cannot replace it.
        if (!t->setField(a.field, a.value)) {
            const QString why = t->lastError();
            t->cancel();
            return SaveOutcome::refused(
                QStringLiteral("The settings could not be stored:\r%1").arg(why));
        }
    }
    if (!t->post()) {
        const QString why = t->lastError();
        t->cancel();
        return SaveOutcome::refused(
            QStringLiteral("The settings could not be stored:\r%1").arg(why));
    }
    return SaveOutcome::ok();
}

SaveOutcome SettingsStore::saveName(const NameBoxInput &in)
{
    // A refused check returns before the table is opened or edited.
    if (SaveOutcome check = checkName(in); !check.saved)
        return check;
    return store({{QStringLiteral("CompanyName"), typed(in.companyName)},
                  {QStringLiteral("CompanyNumber"), typed(in.companyNumber)},
                  {QStringLiteral("VATregNumber"), typed(in.vatRegNumber)},
                  {QStringLiteral("VATRate"), typed(in.vatRate)}});
}

SaveOutcome SettingsStore::saveAddress(const AddressBoxInput &in)
{
    return store({{QStringLiteral("Address1"), typed(in.address1)},
                  {QStringLiteral("Address2"), typed(in.address2)},
                  {QStringLiteral("Address3"), typed(in.address3)},
                  {QStringLiteral("PostCode"), typed(in.postCode)},
                  {QStringLiteral("County"), typed(in.county)}});
}

SaveOutcome SettingsStore::saveOther(const OtherBoxInput &in)
{
    // Start, end and cost are checked in that order, and only the first failure is reported,
    // quoting the user's own text.
    const std::optional<QTime> start = readTime(in.startTime);
    if (!start)
        return SaveOutcome::refused(QStringLiteral("'%1' is not a valid time").arg(in.startTime));
    const std::optional<QTime> end = readTime(in.endTime);
    if (!end)
        return SaveOutcome::refused(QStringLiteral("'%1' is not a valid time").arg(in.endTime));
    const std::optional<Money> cost = MoneyText::readLocalDecimal(in.cost);
    if (!cost)
        return SaveOutcome::refused(QStringLiteral("'%1' is not a valid cost").arg(in.cost));
    return store({{QStringLiteral("StartTime"), *start},
                  {QStringLiteral("EndTime"), *end},
                  {QStringLiteral("BasicCost"), QVariant::fromValue(*cost)},
                  {QStringLiteral("PerHourYN"), in.perHour}});
}

SaveOutcome SettingsStore::saveEmail(const EmailBoxInput &in, const QString &passwordField)
{
    // readPort is dereferenced below only after countEmailFaults has returned zero, which requires
    // readPort to succeed on the same text.
    if (const int faults = countEmailFaults(in))
        return SaveOutcome::refused(faultMessage(faults));
    // Password is written as the caller passes it (marker, empty or current text), never from the
    // box.
    return store({{QStringLiteral("Host"), typed(in.host)},
                  {QStringLiteral("UserID"), typed(in.userId)},
                  {QStringLiteral("Password"), typed(passwordField)},
                  {QStringLiteral("PortNumber"), *readPort(in.port)},
                  {QStringLiteral("FromName"), typed(in.fromName)},
                  {QStringLiteral("FromAddress"), typed(in.fromAddress)},
                  {QStringLiteral("ReplyTo"), typed(in.replyTo)}});
}

SaveOutcome SettingsStore::saveContact(const ContactBoxInput &in)
{
    // Only the Email field is checked here, so a refusal always reports one field.
    if (addressIsFaulty(in.email, "Email"))
        return SaveOutcome::refused(faultMessage(1));
    return store({{QStringLiteral("PhoneNumber"), typed(in.phone)},
                  {QStringLiteral("FaxNumber"), typed(in.fax)},
                  {QStringLiteral("MobileNumber"), typed(in.mobile)},
                  {QStringLiteral("Email"), typed(in.email)},
                  {QStringLiteral("ContactName"), typed(in.contactName)},
                  {QStringLiteral("Skype"), typed(in.skype)},
                  {QStringLiteral("AOL"), typed(in.aol)},
                  {QStringLiteral("MSN"), typed(in.msn)},
                  {QStringLiteral("YAHOO"), typed(in.yahoo)}});
}

SaveOutcome SettingsStore::savePasswordField(const QString &passwordField)
{
    // Writes Password alone, leaving every other field of the record as it is.
    return store({{QStringLiteral("Password"), typed(passwordField)}});
}

SaveOutcome SettingsStore::saveLogo(const QByteArray &picture)
{
    // The picture bytes are stored as given; LogoFile::read is what checks them before this call.
    return store({{QStringLiteral("Logo"), picture}});
}
