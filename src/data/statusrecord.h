#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The progress report the table check hands to its callback, in the packed
// little-endian layout shared with the checker: kind (1 byte), total (int32),
// current (int32), table name and action (each a length byte and up to 255
// characters).
#pragma pack(push, 1)
struct StatusRecord
{
    std::uint8_t kind;
    std::int32_t total;
    std::int32_t current;
    unsigned char tableName[256];
    unsigned char action[256];
};
#pragma pack(pop)
static_assert(sizeof(StatusRecord) == 521, "StatusRecord is packed");

enum StatusKind : std::uint8_t
{
    StatusStart = 0,
    StatusFinish = 1,
    StatusVerify = 2,
    StatusCreate = 3,
    StatusModify = 4,
    StatusRedo = 5,
    StatusDamaged = 6,
};

// Returns true to go on, false to ask the checker to stop.
using ProgressCallback = bool (*)(StatusRecord *record);

void setShortText(unsigned char (&field)[256], const QString &text);
QString shortText(const unsigned char (&field)[256]);
