/*
 * Builds and reads the checker's definition record stream. DEF forwards each record to whichever
 * DefReceiver the innermost live Scope made active. The DefStream builders turn a TableDef into
 * its records in a fixed order: table, fields, key, secondary indexes, checks. TableDecoder
 * rebuilds a TableDef from records that arrive in that same order, counting fields, indexes and
 * checks against the totals the table record announced. Field values inside check records travel
 * as byte lists ending in -1; valueBytes writes them through nativeBytes and valueFromBytes reads
 * them back.
 */
#include "data/defstream.h"

#include <QFileInfo>

#include <cstring>

namespace {

// The single active receiver, shared by DEF and every Scope; null means DEF drops what it is sent.
DefReceiver *current = nullptr;

// Yields the value at i only when the position exists and holds a T; an index out of range or
// another alternative gives null, so callers test shape and type in one check.
template <typename T> const T *valueAt(const DefRecord &record, int i)
{
    if (i < 0 || i >= record.size())
        return nullptr;
    return std::get_if<T>(&record[i]);
}

// Reads a run of integers up to the -1 that ends it; pos moves past the -1.
bool readByteList(const DefRecord &record, int &pos, QList<qint32> *out)
{
    // pos moves past every value read, even when the read fails. Each entry must be an integer
    // from 0 to 255, and a missing or non-integer value fails. For example, with 12, 3, -1
    // starting at pos 5, the loop appends 12 and 3 and leaves pos at 8.
    for (;;) {
        const qint32 *v = valueAt<qint32>(record, pos++);
        if (!v)
            return false;
        if (*v == -1)
            return true;
        if (*v < 0 || *v > 255)
            return false;
        out->append(*v);
    }
}

// Byte widths of the fixed-size types as nativeBytes writes them; 0 tells valueFromBytes to treat
// the type as text or binary.
int fixedWidth(FieldType type)
{
    switch (type) {
    case FieldType::LongInt:
    case FieldType::AutoInc:
    case FieldType::Time:
        return 4;
    case FieldType::Money:
    case FieldType::Number:
        return 8;
    case FieldType::Logical:
        return 1;
    default:
        return 0; // text and binary: as long as the value
    }
}

// Writes a value little-endian. LongInt, AutoInc and Time take 4 bytes, Money its integer in 8,
// Number the IEEE bit pattern of the double in 8, and Logical 1. Graphic keeps its raw bytes, and
// every other type becomes UTF-8. For example, LongInt 258 gives 02 01 00 00.
QByteArray nativeBytes(FieldType type, const QVariant &value)
{
    QByteArray bytes;
    auto little = [&bytes](quint64 v, int width) {
        for (int i = 0; i < width; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    switch (type) {
    case FieldType::LongInt:
    case FieldType::AutoInc:
    case FieldType::Time:
        // Narrowing through qint32 keeps the low 32 bits in two's complement, so -1 becomes FF FF
        // FF FF.
        little(quint64(quint32(qint32(value.toLongLong()))), 4);
        break;
    case FieldType::Money:
        little(quint64(value.toLongLong()), 8);
        break;
    case FieldType::Logical:
        little(value.toBool() ? 1 : 0, 1);
        break;
    case FieldType::Number: {
        const double d = value.toDouble();
        quint64 raw = 0;
        // memcpy copies the bits of the double without type punning through a pointer cast.
        std::memcpy(&raw, &d, sizeof raw);
        little(raw, 8);
        break;
    }
    case FieldType::Graphic:
        bytes = value.toByteArray();
        break;
    default:
        bytes = value.toString().toUtf8();
        break;
    }
    return bytes;
}

} // namespace

DefReceiver *DefReceiver::active()
{
    return current;
}

// Saves the receiver that was active before so the destructor can restore it; scopes therefore
// have to end in reverse order of creation.
DefReceiver::Scope::Scope(DefReceiver *receiver) : previous(current)
{
    current = receiver;
}

DefReceiver::Scope::~Scope()
{
    current = previous;
}

void DEF(const DefRecord &record)
{
    if (current)
        current->receive(record);
}

namespace DefStream {

DefRecord tableDefinitionRecord(const TableDef &table)
{
    // The announced index count includes the key. A table with a key and two secondary indexes
    // sends 3, and TableDecoder::complete compares indexesSeen with that total.
    const qint32 indexes = qint32(table.indexes.size()) + (table.key ? 1 : 0);
    return {qint32(TableDefinitionRecord),
            table.fileName,
            QString(),
            table.languageDriver,
            qint32(table.fields.size()),
            indexes,
            qint32(table.checks.size()),
            qint32(0),
            qint32(0)};
}

DefRecord fieldDefinitionRecord(const FieldDef &field)
{
    // Only Alpha and Memo carry their real size; Graphic sends 0 and every other type sends 1. The
    // decoder keeps the size only for Alpha and Memo.
    qint32 size = 1;
    if (field.type == FieldType::Alpha || field.type == FieldType::Memo)
        size = field.size;
    else if (field.type == FieldType::Graphic)
        size = 0;
    return {
        qint32(FieldDefinitionRecord), field.name, qint32(field.type), qint32(0), size, qint32(0)};
}

DefRecord indexDefinitionRecord(const TableDef &table, const IndexDef &index, bool isKey,
                                qint32 indexNumber)
{
    // The key is sent without a name; the decoder requires that, along with index number 0.
    DefRecord r{qint32(IndexDefinitionRecord), isKey ? QString() : index.name, QString(), QString(),
                QString()};
    for (int n : index.fields)
        r << qint32(n);
    // The key gets KeyOptions and the table's keyBlockSize. A secondary index gets 64, or 72 when
    // descending, and a block size of 2048.
    qint32 options = KeyOptions;
    if (!isKey)
        options = index.descending ? IndexOptions + DescendingOption : IndexOptions;
    r << qint32(-1) << indexNumber << qint32(index.fields.size()) << qint32(0)
      << qint32(isKey ? table.keyBlockSize : 2048) << options;
    return r;
}

DefRecord validityCheckRecord(const TableDef &table, const CheckDef &check)
{
    // check.field is 1-based and must lie within the field list, so field 1 reads
    // table.fields.at(0).
    const FieldType type = table.fields.at(check.field - 1).type;
    qint32 flags = 0;
    if (check.minimum)
        flags |= CheckHasMinimum;
    if (check.defaultValue)
        flags |= CheckHasDefault;
    DefRecord r{qint32(ValidityCheckRecord), qint32(check.field), flags};
    // Each value is sent as its bytes followed by -1. An absent value still sends one 0 byte, so
    // all three lists are always present and the flags say which ones count. For example, a
    // LongInt minimum of 5 sends 5, -1.
    auto put = [&r, type](const std::optional<QVariant> &v) {
        for (qint32 b : v ? valueBytes(type, *v) : QList<qint32>{0})
            r << b;
        r << qint32(-1);
    };
    put(check.minimum);
    put(std::nullopt); // no check gives a maximum
    put(check.defaultValue);
    // These three closing values are only counted by addCheck, never read.
    r << QByteArray(1, '\0') << QString() << qint32(0);
    return r;
}

QList<DefRecord> tableRecords(const TableDef &table)
{
    QList<DefRecord> records{tableDefinitionRecord(table)};
    for (const FieldDef &f : table.fields)
        records << fieldDefinitionRecord(f);
    if (table.key)
        records << indexDefinitionRecord(table, *table.key, true, 0);
    const qint32 n = qint32(table.indexes.size());
    // Secondary indexes are numbered from the last one down. With three of them, indexes 0, 1 and
    // 2 get 258, 257 and 256.
    for (qint32 i = 0; i < n; ++i)
        records << indexDefinitionRecord(table, table.indexes[i], false,
                                         FirstIndexNumber + (n - 1 - i));
    for (const CheckDef &c : table.checks)
        records << validityCheckRecord(table, c);
    return records;
}

QList<qint32> valueBytes(FieldType type, const QVariant &value)
{
    // Trailing zero bytes are dropped, but one byte always remains. So 0, false and empty text all
    // become [0], and 258 becomes [2, 1].
    QByteArray bytes = nativeBytes(type, value);
    while (bytes.size() > 1 && bytes.back() == '\0')
        bytes.chop(1);
    if (bytes.isEmpty())
        bytes.append('\0');
    QList<qint32> out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out << qint32(quint8(c));
    return out;
}

std::optional<QVariant> valueFromBytes(FieldType type, const QList<qint32> &list)
{
    QByteArray bytes;
    for (qint32 b : list)
        bytes.append(char(b));
    // Fixed-width bytes are padded with zeros to full width and assembled little-endian; more
    // bytes than the width fails. For example, LongInt [2, 1] reads as 258, and [255, 255, 255,
    // 255] reads as -1 through the qint32 cast.
    const int width = fixedWidth(type);
    if (width) {
        if (bytes.size() > width)
            return std::nullopt;
        bytes.append(QByteArray(width - bytes.size(), '\0'));
        quint64 raw = 0;
        for (int i = width - 1; i >= 0; --i)
            raw = (raw << 8) | quint8(bytes[i]);
        switch (width) {
        case 1:
            return QVariant(raw != 0);
        case 4:
            return QVariant::fromValue<qint64>(qint32(quint32(raw)));
        default:
            if (type == FieldType::Number) {
                double d = 0;
                std::memcpy(&d, &raw, sizeof d);
                return QVariant(d);
            }
            return QVariant::fromValue<qint64>(qint64(raw));
        }
    }
    // Graphic bytes come back as they are. Text loses its trailing zero bytes, so the lone 0 sent
    // for an empty string reads back as an empty string.
    if (type == FieldType::Graphic)
        return QVariant(bytes);
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QVariant(QString::fromUtf8(bytes));
}

bool TableDecoder::complete() const
{
    // A table with no indexes and no checks is complete right after its last announced field.
    return haveTable && def.fields.size() == fieldCount && indexesSeen == indexCount &&
           def.checks.size() == checkCount;
}

bool TableDecoder::add(const DefRecord &record, QString *error)
{
    const qint32 *kind = valueAt<qint32>(record, 0);
    if (!kind) {
        *error = QStringLiteral("A definition record must start with its record number");
        return false;
    }
    // Every record except a table record needs a table record before it.
    if (*kind != TableDefinitionRecord && !haveTable) {
        *error = QStringLiteral("A field, index or check record came before its table record");
        return false;
    }
    bool ok = false;
    switch (*kind) {
    case TableDefinitionRecord:
        ok = addTable(record, error);
        break;
    case FieldDefinitionRecord:
        ok = addField(record, error);
        break;
    case IndexDefinitionRecord:
        ok = addIndex(record, error);
        break;
    case ValidityCheckRecord:
        ok = addCheck(record, error);
        break;
    default:
        *error = QStringLiteral("Unknown definition record %1").arg(*kind);
        return false;
    }
    // The add helpers never write a message, so any failure gets this generic one. It is written
    // only while *error is still empty, so pass a non-null, empty string.
    if (!ok && error->isEmpty())
        *error =
            QStringLiteral("Malformed definition record %1 for %2").arg(*kind).arg(def.fileName);
    return ok;
}

bool TableDecoder::addTable(const DefRecord &r, QString *)
{
    const QString *file = valueAt<QString>(r, 1);
    const QString *driver = valueAt<QString>(r, 3);
    const qint32 *fields = valueAt<qint32>(r, 4);
    const qint32 *indexes = valueAt<qint32>(r, 5);
    const qint32 *checks = valueAt<qint32>(r, 6);
    // A decoder takes one table record: exactly nine values, at least one field, and no negative
    // counts. A second table record fails.
    if (haveTable || r.size() != 9 || !file || !driver || !fields || !indexes || !checks ||
        *fields < 1 || *indexes < 0 || *checks < 0)
        return false;
    def = TableDef();
    def.fileName = *file;
    // The name is the file name up to its last dot, lowercased, so "Customer.DB" gives "customer".
    def.name = QFileInfo(*file).completeBaseName().toLower();
    def.languageDriver = *driver;
    fieldCount = *fields;
    indexCount = *indexes;
    checkCount = *checks;
    haveTable = true;
    return true;
}

bool TableDecoder::addField(const DefRecord &r, QString *)
{
    const QString *name = valueAt<QString>(r, 1);
    const qint32 *type = valueAt<qint32>(r, 2);
    const qint32 *size = valueAt<qint32>(r, 4);
    // Fields must arrive before any index or check, and no more than the announced number.
    if (r.size() != 6 || !name || name->isEmpty() || !type || !size ||
        def.fields.size() >= fieldCount || indexesSeen > 0 || !def.checks.isEmpty())
        return false;
    // Only the listed type codes are accepted; any other code rejects the record.
    static const QList<int> known{257, 258, 259, 260, 262, 266, 267, 268, 269, 270, 271};
    if (!known.contains(*type))
        return false;
    FieldDef f{*name, FieldType(*type), 0};
    if (f.type == FieldType::Alpha || f.type == FieldType::Memo)
        f.size = *size;
    def.fields << f;
    return true;
}

bool TableDecoder::addIndex(const DefRecord &r, QString *)
{
    const QString *name = valueAt<QString>(r, 1);
    // Indexes are accepted only once every announced field has arrived, and only before any check.
    if (!name || def.fields.size() != fieldCount || indexesSeen >= indexCount ||
        !def.checks.isEmpty())
        return false;
    // Key field numbers start after the record number, the name and three texts. Once the list is
    // read, pos points at the index number, the key field count, an unchecked value, the block
    // size and the options.
    int pos = 5;
    QList<qint32> fieldNumbers;
    if (!readByteList(r, pos, &fieldNumbers) || fieldNumbers.isEmpty())
        return false;
    for (qint32 n : fieldNumbers)
        if (n < 1 || n > def.fields.size())
            return false;
    const qint32 *number = valueAt<qint32>(r, pos);
    const qint32 *count = valueAt<qint32>(r, pos + 1);
    const qint32 *block = valueAt<qint32>(r, pos + 3);
    const qint32 *options = valueAt<qint32>(r, pos + 4);
    if (!number || !count || !block || !options || *count != fieldNumbers.size() ||
        r.size() != pos + 5)
        return false;
    IndexDef index{*name, QList<int>(fieldNumbers.begin(), fieldNumbers.end()),
                   (*options & DescendingOption) != 0};
    // Index number 0 marks the key. It must be unnamed and the only key, its descending bit is
    // ignored, and its block size is kept. Any other number needs a name and is not stored;
    // indexes keep their order of arrival.
    if (*number == 0) {
        if (def.key || !name->isEmpty())
            return false;
        index.descending = false;
        def.key = index;
        def.keyBlockSize = *block;
    } else {
        if (name->isEmpty())
            return false;
        def.indexes << index;
    }
    ++indexesSeen;
    return true;
}

bool TableDecoder::addCheck(const DefRecord &r, QString *)
{
    const qint32 *field = valueAt<qint32>(r, 1);
    const qint32 *flags = valueAt<qint32>(r, 2);
    // Checks come last, after every announced index; the field number is 1-based.
    if (!field || !flags || *field < 1 || *field > def.fields.size() ||
        def.checks.size() >= checkCount || indexesSeen != indexCount)
        return false;
    int pos = 3;
    QList<qint32> minimum, maximum, dflt;
    // After three byte lists, exactly three more values must remain, and their contents are not
    // examined. The maximum list is read and then discarded.
    if (!readByteList(r, pos, &minimum) || !readByteList(r, pos, &maximum) ||
        !readByteList(r, pos, &dflt) || r.size() != pos + 3)
        return false;
    const FieldType type = def.fields[*field - 1].type;
    CheckDef check{*field, std::nullopt, std::nullopt};
    // A list is decoded only when its flag is set, so the placeholder 0 of an absent value is
    // ignored. A value wider than its field fails the record.
    if (*flags & CheckHasMinimum) {
        check.minimum = valueFromBytes(type, minimum);
        if (!check.minimum)
            return false;
    }
    if (*flags & CheckHasDefault) {
        check.defaultValue = valueFromBytes(type, dflt);
        if (!check.defaultValue)
            return false;
    }
    def.checks << check;
    return true;
}

} // namespace DefStream
