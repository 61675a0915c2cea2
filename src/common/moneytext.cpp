/*
 * Reads typed money text into Money and writes Money back as text. Every reader ends in read(),
 * which hands the text to Money::fromString, so the four-decimal limit, the 64-bit range and
 * blanks at the ends are settled there. The readers differ only in what they refuse or rewrite
 * before that call.
 */
#include "common/moneytext.h"

#include <QRegularExpression>

namespace MoneyText {

namespace {

// True only for a non-empty run of the Latin digits 0 to 9, so an empty part, a sign or a second
// point fails.
bool isDigits(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

std::optional<Money> read(const QString &text)
{
    bool ok = false;
    const Money amount = Money::fromString(text, &ok);
    if (!ok)
        return std::nullopt;
    return amount;
}

} // namespace

std::optional<Money> readDecimal(const QString &text)
{
    return read(text);
}

std::optional<Money> readUnsignedDecimal(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? QStringView(t) : QStringView(t).left(point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(t).mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // A point needs digits after it, so "5." is refused here even though fromString takes it; an
    // empty whole part passes, so ".5" gives 0.5.
    if ((!whole.isEmpty() && !isDigits(whole)) || (point >= 0 && !isDigits(fraction)))
        return std::nullopt;
    return read(t);
}

std::optional<Money> readLocalDecimal(const QString &text, const QLocale &locale)
{
    if (const std::optional<Money> amount = read(text))
        return amount;
    const QString point = locale.decimalPoint();
    if (point == QLatin1String("."))
        return std::nullopt;
    QString t = text.trimmed();
    t.replace(point, QLatin1String("."));
    return read(t);
}

std::optional<Money> readGrouped(const QString &text, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString t = text.trimmed();
    // Grouping is checked only when the separator appears. With comma groups and a point decimal,
    // "1,234.50" keeps "1,234", which matches the pattern, and becomes "1234.50"; "12,34.5" fails
    // the pattern.
    if (!group.isEmpty() && t.contains(group)) {
        const qsizetype at = t.indexOf(point);
        QString whole = at < 0 ? t : t.left(at);
        const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(") +
                                         QRegularExpression::escape(group) +
                                         QStringLiteral("\\d{3})+$"));
        if (!grouped.match(whole).hasMatch())
            return std::nullopt;
        t = whole.remove(group) + (at < 0 ? QString() : t.mid(at));
    }
    if (point != QLatin1String("."))
        t.replace(point, QLatin1String("."));
    return read(t);
}

QString plain(Money amount)
{
    const qint64 count = amount.count();
    const bool negative = count < 0;
    // The magnitude of the most negative count does not fit a qint64.
    const quint64 magnitude = negative ? quint64(-(count + 1)) + 1 : quint64(count);
    // For count -125000 the magnitude is 125000, the whole part 12 and the fraction "5000" trimmed
    // to "5", giving "-12.5"; count 0 gives "0" because its fraction trims to nothing.
    QString text = QString::number(magnitude / Money::Scale);
    QString fraction = QStringLiteral("%1").arg(magnitude % Money::Scale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QString cell(const QVariant &count)
{
    return count.isNull() ? QString() : Money::fromCount(count.toLongLong()).toString();
}

} // namespace MoneyText
