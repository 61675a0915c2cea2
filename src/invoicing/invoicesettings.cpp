#include "invoicing/invoicesettings.h"

#include "data/table.h"
#include "invoicing/invoicenumbering.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace InvoiceSettings {

QString invalidNumberMessage()
{
    return QStringLiteral("Invalid invoice number entry");
}

InvoiceSettingsInput load(const Table &settings)
{
    InvoiceSettingsInput in;
    if (!settings.isOpen() || settings.isEmpty())
        return in;
    auto value = [&settings](const char *name) {
        return settings.field(QString::fromLatin1(name));
    };
    if (!value("InvoiceTerms").isNull())
        in.paymentTerm = value("InvoiceTerms").toInt();
    if (!value("InvoiceTerms2").isNull())
        in.overdueTerm = value("InvoiceTerms2").toInt();
    in.termsLong = value("TermsandConditions").toString();
    in.termsShort = value("TermsandCondShort").toString();
    in.nextNumber = value("InvoiceNumberSaved").toString();
    in.payee = value("PayeeName").toString();
    return in;
}

Outcome save(Table &settings, const InvoiceSettingsInput &in)
{
    const auto number = InvoiceNumbering::wholeNumber(in.nextNumber);
    if (!number)
        return Outcome::failure(invalidNumberMessage());
    if (!settings.edit())
        return Outcome::failure(settings.lastError());
    const bool set = settings.setField(QStringLiteral("InvoiceTerms"), in.paymentTerm) &&
                     settings.setField(QStringLiteral("InvoiceTerms2"), in.overdueTerm) &&
                     settings.setField(QStringLiteral("TermsandConditions"), in.termsLong) &&
                     settings.setField(QStringLiteral("TermsandCondShort"), in.termsShort) &&
                     settings.setField(QStringLiteral("InvoiceNumberSaved"), *number) &&
                     settings.setField(QStringLiteral("PayeeName"), in.payee);
    if (!set || !settings.post()) {
        const QString error = settings.lastError();
        settings.cancel();
        return Outcome::failure(error);
    }
    return Outcome::success();
}

Outcome saveTermsFile(const QString &path, const QString &richText)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(richText.toUtf8()) < 0 || !file.flush())
        return Outcome::failure(QStringLiteral("There was a problem while saving the file"));
    return Outcome::success();
}

Outcome loadTermsFile(const QString &path, QString *text, bool *richText)
{
    if (!QFileInfo(path).isFile())
        return Outcome::failure(QStringLiteral("Unable to locate the specified file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(QStringLiteral("There was a problem while opening the file"));
    const QString content = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return Outcome::failure(QStringLiteral("There was a problem while opening the file"));
    *text = content;
    *richText = Qt::mightBeRichText(content);
    return Outcome::success();
}

} // namespace InvoiceSettings
