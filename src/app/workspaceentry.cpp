/*
 * Chooses and prepares the workspace, then makes it the current directory; on failure it shows an
 * error box with the reason, or "it cannot be entered" when only the directory change failed.
 */
#include "app/workspaceentry.h"

#include "ui/prompt.h"

#include <QDir>

bool enterWorkspace(const Workspace::Inputs &inputs)
{
    const Workspace::Choice choice = Workspace::choose(inputs);
    QString error;
    if (Workspace::prepare(choice, &error) && QDir::setCurrent(choice.directory))
        return true;
    Prompts::error(QStringLiteral("The workspace %1 cannot be used: %2")
                       .arg(QDir::toNativeSeparators(choice.directory),
                            error.isEmpty() ? QStringLiteral("it cannot be entered") : error));
    return false;
}
