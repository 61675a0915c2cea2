/*
 * Routes every standard dialog of the program through one replaceable Prompt. current() returns
 * the installed prompt or, when none is installed, a function-local QtPrompt built on first use.
 * The free helpers pack their arguments into a MessageRequest and hand it to that prompt.
 */
#include "ui/prompt.h"

#include "ui/qtprompt.h"

namespace {
// Not owned; install(nullptr) clears it, so current() falls back to the built-in QtPrompt.
Prompt *installed = nullptr;
}

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    // Reached only for a value outside the four enumerators, and gives an empty caption.
    return QString();
}

namespace Prompts {

Prompt &current()
{
    if (installed)
        return *installed;
    static QtPrompt program;
    return program;
}

void install(Prompt *prompt)
{
    installed = prompt;
}

Answer ask(MessageKind kind, const QString &text, MessageButtons buttons, Answer defaultAnswer,
           const QString &caption)
{
    return current().message({kind, text, buttons, defaultAnswer, caption});
}

Answer error(const QString &text)
{
    return ask(MessageKind::Error, text, MessageButtons::Ok);
}

Answer warning(const QString &text)
{
    return ask(MessageKind::Warning, text, MessageButtons::Ok);
}

Answer information(const QString &text)
{
    return ask(MessageKind::Information, text, MessageButtons::Ok);
}

bool confirm(const QString &text, Answer defaultAnswer)
{
    return ask(MessageKind::Confirmation, text, MessageButtons::YesNo, defaultAnswer) ==
           Answer::Yes;
}

int showModal(QDialog *dialog)
{
    return current().showModal(dialog);
}

} // namespace Prompts
