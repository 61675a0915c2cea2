#pragma once

#include "common/money.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// Money typed by the user and money shown.
//
// Each window keeps its own rule for what it accepts, so the readers are
// named by their rule; every one refuses text it cannot read whole (nullopt),
// more than four decimals and an amount beyond the 64-bit count, and allows
// blanks around the text. They differ on purpose:
//
//   text        readDecimal  readUnsignedDecimal  readLocalDecimal  readGrouped
//   "12.50"     12.50        12.50                12.50             12.50
//   "5."        5            refused              5                 5
//   "-3"        -3           refused              -3                -3
//   "12,50"     refused      refused              12.50 (*)         12.50 (*)
//   "1,234.50"  refused      refused              refused           1234.50 (**)
//
//   (*) where the locale's decimal separator is a comma
//   (**) where the locale groups with a comma
//
// Money is shown in the currency format by Money::toString() and
// Money::formatted(); the texts here are the other forms the windows show.
namespace MoneyText {

// Decimal text in Latin digits with an optional sign and point ("12.50",
// "-3", ".5", "5."); no grouping, no currency sign. The booking defaults' cost.
std::optional<Money> readDecimal(const QString &text);

// Digits with an optional point and digits after it ("25", "12.50", ".5");
// a sign, a point without digits after it, letters, commas and blanks inside
// are refused. The cost and expenses of the booking windows.
std::optional<Money> readUnsignedDecimal(const QString &text);

// readDecimal(), or the same text written with the locale's decimal separator
// ("12,50"). The settings' default charge.
std::optional<Money> readLocalDecimal(const QString &text,
                                      const QLocale &locale = QLocale::system());

// Decimal text with the locale's decimal separator, and optionally its digit
// grouping in its places only: one to three digits, then groups of exactly
// three, before the decimal separator ("1,234.50"). The late-payment fee and
// the credit note's part payment, which show the grouped form.
std::optional<Money> readGrouped(const QString &text, const QLocale &locale = QLocale::system());

// The amount as plain decimal text without trailing zeros, grouping or
// currency sign ("12.5", "0", "-3", "7.125"): a stored amount put in an edit
// box to be changed; readDecimal() reads it back as the same amount.
QString plain(Money amount);

// A stored amount as a table or query gives it (a count of 1/10000) in the
// currency format, for a list cell; a blank field stays blank.
QString cell(const QVariant &count);

} // namespace MoneyText
