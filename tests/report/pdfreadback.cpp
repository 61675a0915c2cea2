/*
 * Runs poppler's pdftotext, pdfinfo and pdfimages on a PDF and turns their standard output into
 * page texts, word boxes, info fields and image encodings. Every public function goes through run.
 * run gives an empty string when a tool fails or is too slow, so each result then comes back empty
 * (an empty list, or an empty string) rather than as an error.
 */
#include "pdfreadback.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Waits up to 30 seconds. A process that fails to start, times out or exits nonzero gives an empty
// string, and standard error is never read.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

namespace PdfReadback {

QStringList pagesText(const QString &pdf)
{
    QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Splitting "a\fb\f" gives "a", "b" and an empty tail, which the check below drops, leaving
    // two pages. A blank page in the middle still keeps its entry.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

QString streamText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

QList<Word> words(const QString &pdf)
{
    // Static, so the pattern is compiled once. Captures 1 to 4 are xMin, yMin, xMax and yMax, and
    // capture 5 is the word. Because the word cannot hold '<', escaped entities pass through
    // unchanged.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> found;
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The box runs from (xMin, yMin) as its top-left corner to (xMax, yMax) as its
        // bottom-right corner.
        found.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return found;
}

QString info(const QString &pdf, const QString &field)
{
    // The name must be followed directly by a colon, so "Page" does not match "Pages:", and the
    // first matching line wins. For "Pages:          3" and field "Pages", the value is "3".
    const QStringList lines = run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

QStringList imageEncodings(const QString &pdf)
{
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    QStringList encodings;
    // page num type width height color comp bpc enc interp object ID ...
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList columns =
            lines.at(i).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (columns.size() > 8)
            encodings << columns.at(8);
    }
    return encodings;
}

} // namespace PdfReadback
