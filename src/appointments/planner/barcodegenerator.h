#pragma once

#include <QString>

#include <functional>

// The eight-digit codes that group events onto one invoice. Each digit is drawn
// from 0 to 8 (the digit 9 never occurs); a code already carried by an event is
// drawn again, so every event group has its own code.
namespace Barcodes {

// Tells whether a code is already taken.
using InUse = std::function<bool(const QString &code)>;
// Returns a digit from 0 to 8.
using DigitSource = std::function<int()>;

constexpr int Length = 8;
// The fixed code of events that are never invoiced.
inline const QString NonInvoiceCode = QStringLiteral("xxxxxxxx");

// Draws codes until one is not in use.
QString draw(const InUse &inUse);

// A code of the form the generator makes: eight digits 0-8.
bool isGeneratedForm(const QString &code);

// Replaces the random digit source; an empty function restores the random one.
// Digits outside 0-8 from a replacement are folded into that range.
void setDigitSource(DigitSource source);

// Whether an event of any location carries the code, read from the events
// table of the database connection named.
bool usedByEvent(const QString &connectionName, const QString &code);
// Whether a record waiting in the staging table carries the code.
bool usedByStagedEvent(const QString &connectionName, const QString &code);

// A new code not carried by any event of any location.
QString newBarcode(const QString &connectionName);

} // namespace Barcodes
