#pragma once

#include "data/schema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

// The checker's record stream. Every record is a sequence of tagged values;
// its first value tells the records apart:
//   options             flag, data directory, progress callback address
//   table registration  definition procedure address, table file name
//   run                 0
//   table definition    1, file name, "", language driver, fields, indexes, checks, 0, 0
//   field definition    2, name, type code, 0, size, 0
//   index definition    3, name, "", "", "", key field numbers..., -1, index number,
//                       key field count, 0, block size, options
//   validity check      4, field number, flags, minimum bytes..., -1, maximum bytes..., -1,
//                       default bytes..., -1, long text "\0", "", 0

using TaggedValue = std::variant<qint32, bool, QString /*short text*/, QByteArray /*long text*/,
                                 void * /*procedure address*/>;
using DefRecord = QList<TaggedValue>;

// A table-definition procedure: when the checker calls it, it sends the
// table's records to DEF.
using TableDefinitionProc = void (*)();

// Whoever takes the records sent to DEF: the checker during a check, or a
// test that records the stream.
class DefReceiver
{
public:
    virtual ~DefReceiver() = default;
    virtual void receive(const DefRecord &record) = 0;

    static DefReceiver *active();

    // Makes a receiver the active one for its lifetime.
    class Scope
    {
    public:
        explicit Scope(DefReceiver *receiver);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        DefReceiver *previous;
    };
};

// Sends one record to the active receiver; without one the record is dropped.
void DEF(const DefRecord &record);

namespace DefStream {

enum RecordNumber : qint32
{
    RunRecord = 0,
    TableDefinitionRecord = 1,
    FieldDefinitionRecord = 2,
    IndexDefinitionRecord = 3,
    ValidityCheckRecord = 4,
};

enum : qint32
{
    CheckHasMinimum = 4,
    CheckHasDefault = 16,
    KeyOptions = 6,         // primary and unique
    IndexOptions = 64,      // case-insensitive, ascending
    DescendingOption = 8,   // added for a descending index
    FirstIndexNumber = 256, // the last secondary index; earlier ones count up
};

DefRecord tableDefinitionRecord(const TableDef &table);
DefRecord fieldDefinitionRecord(const FieldDef &field);
DefRecord indexDefinitionRecord(const TableDef &table, const IndexDef &index, bool isKey,
                                qint32 indexNumber);
DefRecord validityCheckRecord(const TableDef &table, const CheckDef &check);
// Everything a table's definition procedure sends, in order.
QList<DefRecord> tableRecords(const TableDef &table);

// A field value in the store's native little-endian form, one byte a value,
// trailing zero bytes left out but at least one kept.
QList<qint32> valueBytes(FieldType type, const QVariant &value);
// The value back in its natural form (qint64, bool, double, QString, QByteArray).
std::optional<QVariant> valueFromBytes(FieldType type, const QList<qint32> &bytes);

// Builds a table definition back from its records.
class TableDecoder
{
public:
    // false with a message when the record does not fit the stream.
    bool add(const DefRecord &record, QString *error);
    bool started() const { return haveTable; }
    bool complete() const;
    const TableDef &table() const { return def; }

private:
    bool addTable(const DefRecord &record, QString *error);
    bool addField(const DefRecord &record, QString *error);
    bool addIndex(const DefRecord &record, QString *error);
    bool addCheck(const DefRecord &record, QString *error);

    TableDef def;
    bool haveTable = false;
    int fieldCount = 0;
    int indexCount = 0;
    int checkCount = 0;
    int indexesSeen = 0;
};

} // namespace DefStream
