/*
 * Builds the storage paths of invoice and credit-note PDFs and writes a laid-out report to one of
 * them. Both path functions share documentPath. It trims the invoice number, refuses any number
 * that could leave the folder, and joins "PDF/<folder>/<prefix><number>.pdf" onto the start
 * directory. write creates the folder, prepares the report and hands it to the renderer, passing
 * the renderer's error text on.
 */
#include "documents/documentfiles.h"

#include "report/reportrenderer.h"

#include <QDir>
#include <QFileInfo>

namespace DocumentFiles {

namespace {

bool usableInFileName(const QString &number)
{
    // ".." is refused anywhere in the number, not only as a whole path component, so "A..B" is
    // refused too.
    if (number.isEmpty() || number.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : number)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

Outcome documentPath(const QString &startDirectory, const QString &folder, const QString &prefix,
                     const QString &invoiceNumber, QString *path)
{
    // The path is cleared first, so a refused number never leaves an earlier value behind.
    if (path)
        path->clear();
    // Trimming happens before the check. For example, "  42 " becomes inv42.pdf, while a number
    // made only of spaces is refused as empty.
    const QString number = invoiceNumber.trimmed();
    if (!usableInFileName(number))
        return Outcome::failure(
            QStringLiteral("The invoice number \"%1\" cannot be used in a file name").arg(number));
    if (path)
        *path = QDir(startDirectory)
                    .filePath(QStringLiteral("PDF/") + folder + QLatin1Char('/') + prefix + number +
                              QStringLiteral(".pdf"));
    return Outcome::success();
}

} // namespace

Outcome invoicePath(const QString &startDirectory, const QString &invoiceNumber, QString *path)
{
    return documentPath(startDirectory, QStringLiteral("INVOICES"), QStringLiteral("inv"),
                        invoiceNumber, path);
}

Outcome creditNotePath(const QString &startDirectory, const QString &invoiceNumber, QString *path)
{
    return documentPath(startDirectory, QStringLiteral("CREDITNOTES"), QStringLiteral("cred"),
                        invoiceNumber, path);
}

Outcome write(const ReportLayout &layout, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Outcome::failure(QStringLiteral("Unable to create the folder %1").arg(folder));
    const PreparedReport report = prepareReport(layout);
    QString error;
    if (!ReportRenderer::writePdf(report, path, &error))
        return Outcome::failure(error);
    return Outcome::success();
}

} // namespace DocumentFiles
