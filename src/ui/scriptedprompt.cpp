/*
 * A test Prompt that installs itself for its lifetime and logs each call as a Call whose what
 * names the method. Each method answers from its own queue in FIFO order. An empty queue gives the
 * answer a dismissed dialog would.
 */
#include "ui/scriptedprompt.h"

#include <QDialog>

ScriptedPrompt::ScriptedPrompt()
{
    Prompts::install(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    // Restores the built-in QtPrompt, whatever was installed meanwhile.
    Prompts::install(nullptr);
}

QStringList ScriptedPrompt::messages() const
{
    QStringList texts;
    for (const Call &call : calls)
        if (call.what == QLatin1String("message"))
            texts << call.request.text;
    return texts;
}

QList<ScriptedPrompt::Call> ScriptedPrompt::messageCalls() const
{
    QList<Call> found;
    for (const Call &call : calls)
        if (call.what == QLatin1String("message"))
            found << call;
    return found;
}

Answer ScriptedPrompt::message(const MessageRequest &request)
{
    calls.append({QStringLiteral("message"), request, {}, {}, {}});
    if (!answers.isEmpty())
        return answers.dequeue();
    // With no queued answer, the request's own default wins. Otherwise the dismissing choice for
    // the button set is returned: Ok gives Ok, YesNo gives No, and OkCancel or YesNoCancel give
    // Cancel.
    if (request.defaultAnswer != Answer::None)
        return request.defaultAnswer;
    switch (request.buttons) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return Answer::Cancel;
    case MessageButtons::YesNo:
        return Answer::No;
    }
    return Answer::None;
}

QString ScriptedPrompt::openFileName(const FileRequest &request)
{
    calls.append({QStringLiteral("open"), {}, request, {}, {}});
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompt::saveFileName(const FileRequest &request)
{
    calls.append({QStringLiteral("save"), {}, request, {}, {}});
    return files.isEmpty() ? QString() : files.dequeue();
}

std::optional<QColor> ScriptedPrompt::color(const QColor &)
{
    calls.append({QStringLiteral("color"), {}, {}, {}, {}});
    // A queued nullopt also reads as cancelled, so a test can script a cancel between chosen
    // colours.
    return colors.isEmpty() ? std::nullopt : colors.dequeue();
}

bool ScriptedPrompt::openUrl(const QUrl &url)
{
    calls.append({QStringLiteral("url"), {}, {}, url, {}});
    return urlResult;
}

bool ScriptedPrompt::printerSetup(QPrinter &printer)
{
    calls.append({QStringLiteral("printer"), {}, {}, {}, {}});
    if (printers.isEmpty())
        return false;
    // The queued function edits the printer as the user's choice, and the dialog then counts as
    // accepted.
    printers.dequeue()(printer);
    return true;
}

int ScriptedPrompt::showModal(QDialog *dialog)
{
    calls.append({QStringLiteral("modal"), {}, {}, {}, dialog->objectName()});
    // With no handler queued, the window is never shown and reports Rejected.
    if (modals.isEmpty())
        return QDialog::Rejected;
    return modals.dequeue()(dialog);
}
