#pragma once

#include "ui/prompt.h"

// The program's prompt: Qt's own dialogs, parented to the active window.
class QtPrompt : public Prompt
{
public:
    Answer message(const MessageRequest &request) override;
    QString openFileName(const FileRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    std::optional<QColor> color(const QColor &initial) override;
    bool openUrl(const QUrl &url) override;
    bool printerSetup(QPrinter &printer) override;
    int showModal(QDialog *dialog) override;
};
