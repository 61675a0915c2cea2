/*
 * Run external PDF tools on a written file and hand their output to tests. run starts a program
 * and waits up to 30 seconds. complaints, fonts and rendered build on run with qpdf and Poppler's
 * tools.
 */
#include "pdftools.h"

#include <QProcess>
#include <QStandardPaths>

namespace PdfTools {

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // A timeout, a failed start or a missing program leaves exitCode at -1 and the output empty; a
    // crash also gives -1.
    if (!process.waitForFinished(30000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString complaints(const QString &file, const QString &scratch)
{
    QStringList found;
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
        if (check.exitCode != 0)
            found << check.out + check.err;
    }
    for (const auto &[program, arguments] :
         {std::pair{QStringLiteral("pdfinfo"), QStringList{file}},
          std::pair{QStringLiteral("pdftotext"), QStringList{file, QStringLiteral("-")}},
          std::pair{QStringLiteral("pdftoppm"),
                    QStringList{QStringLiteral("-r"), QStringLiteral("30"), file, scratch}}}) {
        const Run result = run(program, arguments);
        // Any text on standard error counts as a complaint, even with exit code 0; an empty return
        // means no tool complained.
        if (result.exitCode != 0 || !result.err.trimmed().isEmpty())
            found << program + QStringLiteral(": ") + result.err;
    }
    return found.join(QLatin1Char('\n'));
}

QStringList fonts(const QString &file)
{
    QStringList lines =
        run(QStringLiteral("pdffonts"), {file}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines of pdffonts output are its column headings and their underline.
    return lines.mid(2);
}

QImage rendered(const QString &file, const QString &prefix, int dpi)
{
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
         QStringLiteral("-png"), file, prefix});
    // -singlefile names the output as the prefix plus .png; if the run fails, the result is a null
    // image.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace PdfTools
