#include "documents/documentdata.h"

#include "data/table.h"

#include <QLocale>

BusinessDetails BusinessDetails::fromSettings(const Table &settings)
{
    BusinessDetails b;
    if (!settings.isOpen() || settings.isEmpty())
        return b;
    auto text = [&settings](const char *name) {
        return settings.field(QString::fromLatin1(name)).toString();
    };
    b.companyName = text("CompanyName");
    b.companyNumber = text("CompanyNumber");
    b.vatRegNumber = text("VATregNumber");
    b.address1 = text("Address1");
    b.address2 = text("Address2");
    b.address3 = text("Address3");
    b.postCode = text("PostCode");
    b.payeeName = text("PayeeName");
    b.termsShort = text("TermsandCondShort");
    b.termsLong = text("TermsandConditions");
    const QByteArray picture = settings.field(QStringLiteral("Logo")).toByteArray();
    if (!picture.isEmpty())
        b.logo = QImage::fromData(picture);
    return b;
}

QString CustomerDetails::invoiceReference() const
{
    const QString r = reference.trimmed();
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
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(dt.time(), timeFormat.trimmed());
}

QString money(Money amount, int width)
{
    return amount.formatted(width);
}

QStringList addressLines(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            kept << line;
    return kept;
}

} // namespace DocumentText
