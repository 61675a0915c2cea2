#pragma once

#include "data/schema.h"

#include <QString>
#include <QVariant>

// The one place where field values change between their natural form and the
// form quillory.db stores:
//   Alpha, Memo  QString   TEXT (Alpha cut to the field's size; empty text is blank)
//   Number       double    REAL
//   Money        qint64    INTEGER count of 1/10000 (also accepts Money, a double or
//                          decimal text in units)
//   Date         QDate     TEXT YYYY-MM-DD
//   Time         QTime     INTEGER milliseconds after midnight
//   Timestamp    QDateTime TEXT YYYY-MM-DD HH:MM:SS
//   Long integer qint64    INTEGER
//   Logical      bool      INTEGER 0/1
//   Graphic      QByteArray BLOB
//   Autoincrement qint64   INTEGER
// A blank field is a null QVariant on both sides.
namespace FieldConvert {

// Natural value -> stored value. Returns false (and a message naming the field)
// when the value cannot be turned into the field's type.
bool toStorage(const FieldDef &field, const QVariant &value, QVariant *stored, QString *error);

// Stored value -> natural value.
QVariant fromStorage(const FieldDef &field, const QVariant &stored);

// Stored forms of dates and times, for SQL conditions and query parameters.
QString dateText(const QDate &date);
QString timestampText(const QDateTime &stamp);

} // namespace FieldConvert

namespace FieldConvert {
// The field type a column was declared with by Schema::declaredType, for
// reading query results; false for columns that are no table field.
bool typeFromDeclared(const QString &declared, FieldType *type);

// A stored value of a field of one type in the stored form of a field of
// another type, converted by its value: decimal numbers and decimal text become
// Money rounded half to even to 1/10000, Money becomes numbers and text as its
// decimal amount, a time of day counts its milliseconds, dates and timestamps
// keep their day. False when the value has no form in the new type (text that
// is no number, a fraction for a whole-number field, an unreadable date).
// A blank value stays blank.
bool convertStored(const FieldDef &from, const FieldDef &to, const QVariant &stored,
                   QVariant *converted);
} // namespace FieldConvert
