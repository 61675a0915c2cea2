#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QDialog;
class QWidget;

// The one way the program asks or tells the user something through a standard
// dialog. Windows call Prompts::current(); tests install a scripted stand-in.

enum class MessageKind
{
    Error,
    Warning,
    Information,
    Confirmation
};
enum class MessageButtons
{
    Ok,
    YesNo,
    OkCancel,
    YesNoCancel
};
enum class Answer
{
    None,
    Ok,
    Cancel,
    Yes,
    No
};

struct MessageRequest
{
    MessageKind kind = MessageKind::Information;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultAnswer = Answer::None; // None: the toolkit's choice
    QString caption;                     // empty: the caption of the kind
};

struct FileRequest
{
    QString title;
    QString directory;
    QString filter;
    QString suggestedName;
};

class QPrinter;

class Prompt
{
public:
    virtual ~Prompt() = default;

    virtual Answer message(const MessageRequest &request) = 0;
    virtual QString openFileName(const FileRequest &request) = 0;   // empty when cancelled
    virtual QString saveFileName(const FileRequest &request) = 0;   // empty when cancelled
    virtual std::optional<QColor> color(const QColor &initial) = 0; // nullopt when cancelled
    virtual bool openUrl(const QUrl &url) = 0;                      // false when nothing opened it
    // The platform's printer dialog on the session's printer (see
    // SessionPrinter); true when the user accepted, and the printer then holds
    // the choice.
    virtual bool printerSetup(QPrinter &printer) = 0;
    // Shows a window modally and returns its result (QDialog::Accepted, ...).
    virtual int showModal(QDialog *dialog) = 0;
};

// The caption a message box of a kind carries when none is given.
QString defaultCaption(MessageKind kind);

namespace Prompts {
Prompt &current();
// Installs a prompt; nullptr restores the program's own. Not owned.
void install(Prompt *prompt);

Answer error(const QString &text);
Answer warning(const QString &text);
Answer information(const QString &text);
// A confirmation with Yes and No; true on Yes.
bool confirm(const QString &text, Answer defaultAnswer = Answer::None);
Answer ask(MessageKind kind, const QString &text, MessageButtons buttons,
           Answer defaultAnswer = Answer::None, const QString &caption = QString());
int showModal(QDialog *dialog);
} // namespace Prompts
