#pragma once

#include "ui/prompt.h"

#include <QQueue>
#include <QStringList>

#include <functional>

// A prompt for tests: records every call and answers from queues. An empty
// queue answers as a user who closes the dialog would (the default button,
// Cancel, no file, no colour, a rejected window).
class ScriptedPrompt : public Prompt
{
public:
    struct Call
    {
        QString what; // "message", "open", "save", "color", "url", "printer", "modal"
        MessageRequest request;
        FileRequest file;
        QUrl url;
        QString window; // object name of a modal window
    };

    using ModalHandler = std::function<int(QDialog *)>;

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    void answer(Answer a) { answers.enqueue(a); }
    void chooseFile(const QString &path) { files.enqueue(path); }
    void chooseColor(const std::optional<QColor> &c) { colors.enqueue(c); }
    void handleModal(ModalHandler handler) { modals.enqueue(std::move(handler)); }
    void setOpenUrlResult(bool ok) { urlResult = ok; }
    // The next printer dialog is accepted after the choice is made on its printer.
    void choosePrinter(std::function<void(QPrinter &)> choice)
    {
        printers.enqueue(std::move(choice));
    }

    QList<Call> calls;
    QStringList messages() const; // the texts of the message calls, in order
    QList<Call> messageCalls() const;
    void clear() { calls.clear(); }

    Answer message(const MessageRequest &request) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    std::optional<QColor> color(const QColor &initial) override;
    bool openUrl(const QUrl &url) override;
    bool printerSetup(QPrinter &printer) override;
    int showModal(QDialog *dialog) override;

private:
    QQueue<Answer> answers;
    QQueue<QString> files;
    QQueue<std::optional<QColor>> colors;
    QQueue<ModalHandler> modals;
    QQueue<std::function<void(QPrinter &)>> printers;
    bool urlResult = true;
};
