/*
 * Turns grid places into the sentences a screen reader announces. span gives the start's date,
 * with locale day and month names, and both times of day. The end's date is not shown. event
 * appends the event's box lines, or its caption text, as comma-separated phrases.
 */
#include "appointments/planner/plannerdescription.h"

#include "appointments/planner/plannerevent.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace PlannerDescription {

namespace {

QString span(const QDateTime &from, const QDateTime &to)
{
    const QString time = QStringLiteral("HH:mm");
    return QLocale().toString(from.date(), QStringLiteral("dddd d MMMM yyyy")) +
           QStringLiteral(", ") + from.time().toString(time) + QStringLiteral(" to ") +
           to.time().toString(time);
}

} // namespace

QString slotSpan(const QDateTime &from, const QDateTime &to, bool free)
{
    return span(from, to) + (free ? QStringLiteral(", free") : QStringLiteral(", occupied"));
}

// For example, notes "  Scales\r\n\r\nRoom 2 " give the parts "Scales" and "Room 2". Runs of line
// breaks split the text, each line's spacing is collapsed, and blank lines are dropped. The
// subject is used only when no line remains.
QString event(const PlannerItem &item)
{
    // The box text's lines as the box shows them, one phrase each.
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]+"));
    QStringList parts;
    for (const QString &line : item.notes.split(lineBreak)) {
        if (const QString text = line.simplified(); !text.isEmpty())
            parts.append(text);
    }
    if (parts.isEmpty() && !item.subject.simplified().isEmpty())
        parts.append(item.subject.simplified());
    QString out = span(item.start, item.end);
    for (const QString &part : parts)
        out += QStringLiteral(", ") + part;
    return out;
}

} // namespace PlannerDescription
