/*
 * Date rules for the print-out. A rejected end date is replaced by start plus defaultSpanDays.
 * Both selection bounds are midnight, so the start day is included.
 */
#include "appointments/printout/printoutrules.h"

namespace PrintOutRules {

QString endBeforeStartMessage()
{
    return QStringLiteral("END DATE cannot be before the START DATE");
}

QString zeroEventsMessage()
{
    return QStringLiteral("Unable to print: ZERO events selected");
}

QDate defaultEndDate(const QDate &start)
{
    return start.addDays(defaultSpanDays);
}

EndDateCheck checkEndDate(const QDate &start, const QDate &end)
{
    // Equal dates pass. Start 10 May with end 8 May gives {false, 16 May, the message}.
    if (start > end)
        return {false, defaultEndDate(start), endBeforeStartMessage()};
    return {true, end, QString()};
}

QDateTime selectionStart(const QDate &start)
{
    return QDateTime(start, QTime(0, 0));
}

QDateTime selectionEnd(const QDate &end)
{
    return QDateTime(end, QTime(0, 0));
}

} // namespace PrintOutRules
