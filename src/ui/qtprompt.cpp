/*
 * Implements Prompt with Qt's stock dialogs, each parented to QApplication::activeWindow(). The
 * anonymous-namespace helpers map MessageKind to an icon and MessageButtons to a set of standard
 * buttons, and convert Answer to and from a standard button. With them, message() builds a
 * QMessageBox from a MessageRequest and reports the pressed button as an Answer.
 */
#include "ui/qtprompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QMessageBox::StandardButton toButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::None:
        break;
    }
    // None maps to NoButton, but message() checks for None itself and then never calls
    // setDefaultButton.
    return QMessageBox::NoButton;
}

Answer fromButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result other than the four mapped buttons becomes Answer::None.
    default:
        return Answer::None;
    }
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumerators, and falls back to a single Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Texts of the program use "\r" for a line break inside a message.
QString displayText(QString text)
{
    // CRLF is replaced first so that it becomes one break, not two: "a\r\nb" gives "a\nb", whereas
    // replacing lone \r first would give "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

Answer QtPrompt::message(const MessageRequest &request)
{
    // An empty caption becomes defaultCaption(kind); for example, Warning with no caption shows
    // "Warning".
    QMessageBox box(iconOf(request.kind),
                    request.caption.isEmpty() ? defaultCaption(request.kind) : request.caption,
                    displayText(request.text), buttonsOf(request.buttons),
                    QApplication::activeWindow());
    if (request.defaultAnswer != Answer::None)
        box.setDefaultButton(toButton(request.defaultAnswer));
    // Windows that stay on top must not hide the question.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return fromButton(box.exec());
}

QString QtPrompt::openFileName(const FileRequest &request)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title,
                                        request.directory, request.filter);
}

QString QtPrompt::saveFileName(const FileRequest &request)
{
    // Directory and suggested name are joined with '/': "docs" and "a.txt" give "docs/a.txt". With
    // no directory the name alone is used, and with no name the directory alone.
    QString start = request.directory;
    if (!request.suggestedName.isEmpty())
        start = start.isEmpty() ? request.suggestedName : start + '/' + request.suggestedName;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, start,
                                        request.filter);
}

std::optional<QColor> QtPrompt::color(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // QColorDialog::getColor returns an invalid colour when cancelled, and that becomes nullopt.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtPrompt::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool QtPrompt::printerSetup(QPrinter &printer)
{
    // The dialog writes the choice into the printer only when accepted.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // setOptions replaces the whole option set, leaving only the page-size option.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

int QtPrompt::showModal(QDialog *dialog)
{
    // dialog must be non-null; its exec() result is returned unchanged.
    return dialog->exec();
}
