#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A Code 39 symbol (start and stop characters, no check character, no
// human-readable text) as filled bars in the symbol's own units.
struct BarSymbol
{
    QList<QRectF> bars;
    QSizeF extent;
    bool isNull() const { return bars.isEmpty(); }
};

namespace Code39 {
// Empty when the text is blank or holds a character Code 39 cannot carry;
// the reason goes to error.
BarSymbol encode(const QString &text, QString *error = nullptr);
} // namespace Code39
