/*
 * Formats the customer and date values the documents print. It supplies the reference with an
 * "n/a" fallback, the contact name, dates and date-times in the system locale, and address lines
 * with the blank ones dropped.
 */
#include "documents/documentdata.h"

#include <QLocale>

QString CustomerDetails::invoiceReference() const
{
    const QString r = reference.trimmed();
    // Only invoices use this fallback; the credit note prints the raw reference field instead.
    return r.isEmpty() ? QStringLiteral("n/a") : r;
}

QString CustomerDetails::contact() const
{
    return firstName.trimmed() + QLatin1Char(' ') + surname.trimmed();
}

namespace DocumentText {

QString date(const QDate &d)
{
    return QLocale::system().toString(d, QLocale::ShortFormat);
}

QString dateTime(const QDateTime &dt)
{
    const QLocale locale = QLocale::system();
    // The long time format without the time zone a desktop locale may add.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Every 't' is removed to drop the time-zone field. For example, "HH:mm:ss t" becomes
    // "HH:mm:ss ", and trimmed() then removes the trailing space.
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(dt.time(), timeFormat.trimmed());
}

QStringList addressLines(const QStringList &lines)
{
    QStringList kept;
    // Lines are kept untrimmed; a line is dropped only when it holds nothing but whitespace.
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            kept << line;
    return kept;
}

} // namespace DocumentText
