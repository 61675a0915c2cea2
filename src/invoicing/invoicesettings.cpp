/*
 * Moves the invoicing settings between the settings table's current record and an
 * InvoiceSettingsInput, and reads and writes the long terms text to files. save() checks the next
 * number first, then edits, sets every field and posts, cancelling the edit on any failure. The
 * file helpers decide by suffix: termsSavePath() gives a bare name ".html", and saveTermsFile()
 * writes plain text only for ".txt". loadTermsFile() decodes the file, refuses RTF and anything
 * that is not text, and reports whether the result is rich text.
 */
#include "invoicing/invoicesettings.h"

#include "common/textdecoding.h"
#include "data/table.h"
#include "invoicing/invoicenumbering.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace InvoiceSettings {

QString invalidNumberMessage()
{
    return QStringLiteral("Invalid invoice number entry");
}

InvoiceSettingsInput load(const Table &settings)
{
    InvoiceSettingsInput in;
    // A closed or empty table gives the struct's defaults: 30 and 7 days and empty texts. A null
    // term field below also keeps its default instead of toInt()'s 0.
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
    // Checked before edit(), so an entry that wholeNumber rejects never puts the table into
    // editing.
    const auto number = InvoiceNumbering::wholeNumber(in.nextNumber);
    if (!number)
        return Outcome::failure(invalidNumberMessage());
    if (!settings.edit())
        return Outcome::failure(settings.lastError());
    // The && chain stops at the first field that fails; the parsed number, not the typed text, is
    // stored.
    const bool set = settings.setField(QStringLiteral("InvoiceTerms"), in.paymentTerm) &&
                     settings.setField(QStringLiteral("InvoiceTerms2"), in.overdueTerm) &&
                     settings.setField(QStringLiteral("TermsandConditions"), in.termsLong) &&
                     settings.setField(QStringLiteral("TermsandCondShort"), in.termsShort) &&
                     settings.setField(QStringLiteral("InvoiceNumberSaved"), *number) &&
                     settings.setField(QStringLiteral("PayeeName"), in.payee);
    if (!set || !settings.post()) {
        // The error is read before cancel() ends the edit, and the failure carries that text.
        const QString error = settings.lastError();
        settings.cancel();
        return Outcome::failure(error);
    }
    return Outcome::success();
}

namespace {

const QString SaveFailed = QStringLiteral("There was a problem while saving the file");
const QString OpenFailed = QStringLiteral("There was a problem while opening the file");

bool htmlSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// Text as a word processor or an editor leaves it: no NUL and no control
// characters besides tab, line and page breaks.
bool isText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r') && c != QLatin1Char('\f'))
            return false;
    return true;
}

} // namespace

QString termsOpenFilter()
{
    return QStringLiteral("Rich Text (HTML) or Text Files (*.html *.htm *.txt)");
}

QString termsSaveFilter()
{
    return QStringLiteral("Rich Text (HTML) Files (*.html *.htm);;Text Files (*.txt)");
}

QString termsSavePath(const QString &chosen)
{
    // An empty name stays empty, which the caller takes as nothing chosen; "terms.txt" is kept as
    // it is and "terms" becomes "terms.html".
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".html");
}

QString rtfRefusedMessage()
{
    return QStringLiteral("The file is in Rich Text Format (RTF), which cannot be loaded here.\r"
                          "Save it as HTML (web page) or as plain text and load that file.");
}

Outcome saveTermsFile(const QString &path, const QString &richText)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Outcome::failure(SaveFailed);
    QByteArray content;
    // Only a ".txt" suffix, in any case such as "NOTES.TXT", gets plain text, made by letting
    // QTextDocument read the HTML; any other suffix keeps the markup.
    if (target.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        QTextDocument document;
        document.setHtml(richText);
        content = document.toPlainText().toUtf8();
    } else {
        content = richText.toUtf8();
    }
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // write leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.flush() || !file.commit())
        return Outcome::failure(SaveFailed);
    return Outcome::success();
}

Outcome loadTermsFile(const QString &path, QString *text, bool *richText)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Outcome::failure(QStringLiteral("Unable to locate the specified file"));
    // A folder, a pipe or a device is never opened.
    if (!info.isFile())
        return Outcome::failure(OpenFailed);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(OpenFailed);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Outcome::failure(OpenFailed);
    QString content = decodeUtf8OrWindows1252(bytes);
    // A leading byte-order mark is dropped, so the RTF test and the text check see the real first
    // characters.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    if (content.trimmed().startsWith(QLatin1String("{\\rtf")))
        return Outcome::failure(rtfRefusedMessage());
    // A control character other than tab, CR, LF or form feed, such as a NUL in a binary file,
    // fails the load with the open error.
    if (!isText(content))
        return Outcome::failure(OpenFailed);
    *text = content;
    *richText = htmlSuffix(path) || Qt::mightBeRichText(content);
    return Outcome::success();
}

} // namespace InvoiceSettings
