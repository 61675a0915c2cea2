#include "app/startup.h"

#include "app/appresources.h"
#include "app/singleinstance.h"
#include "app/splashwindow.h"
#include "app/workspacelock.h"
#include "common/applicationtitle.h"
#include "data/datamodule.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

Startup::Startup(StartupEnvironment environment) : env(std::move(environment))
{
    initAppResources();
    // Every window shows the program's icon unless it sets one of its own,
    // the Data Check window of the table check included.
    QApplication::setWindowIcon(applicationIcon());
    context.startDirectory = env.startDirectory;
    context.dataDirectory = env.dataDirectory.isEmpty()
                                ? QDir(env.startDirectory).filePath(QStringLiteral("data"))
                                : env.dataDirectory;
    context.environment = env.mainWindow;
}

Startup::~Startup()
{
    // Windows first, the data module they use last.
    delete splashWindow.data();
    ownedMainForm.reset();
    ownedData.reset();
}

SplashWindow *Startup::splash() const
{
    return splashWindow.data();
}

void Startup::setProgress(int value)
{
    steps << value;
    if (splashWindow)
        splashWindow->setProgress(value);
}

void Startup::runTableCheck()
{
    TableCheckReport report;
    const bool ok = env.tableCheck ? env.tableCheck(context.dataDirectory, &report) : false;
    const QString &problem = report.problem;
    checkNotice = ok ? report.notice : QString();
    if (!ok) {
        checkFailed = true;
        // The fixed text first; below it what the check met (a lock, a full
        // disk, a read-only folder...), so the user knows what to put right.
        QString message = QString::fromLatin1(TableCheckFailedMessage);
        if (!problem.isEmpty())
            message += QStringLiteral("\n\n") + problem;
        Prompts::error(message);
    }
}

namespace {

QString workspaceInUseMessage(const WorkspaceLock &lock)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(lock.filePath()).absolutePath());
    QStringList holder;
    if (!lock.holderUser().isEmpty())
        holder << QStringLiteral("user %1").arg(lock.holderUser());
    if (!lock.holderHost().isEmpty())
        holder << QStringLiteral("host %1").arg(lock.holderHost());
    if (lock.holderProcess() > 0)
        holder << QStringLiteral("process %1").arg(lock.holderProcess());
    QString message =
        QStringLiteral("The data in %1 is in use by another copy of Quillory").arg(folder);
    if (!holder.isEmpty())
        message += QStringLiteral(" (%1)").arg(holder.join(QStringLiteral(", ")));
    message += QStringLiteral(".\n\nOnly one copy can work on it at a time: close the other copy, "
                              "then start Quillory again.");
    // This host cannot tell whether a copy on another one still runs.
    if (lock.heldOnAnotherHost())
        message += QStringLiteral(" If Quillory no longer runs on %1, remove the file %2 first.")
                       .arg(lock.holderHost(), QDir::toNativeSeparators(lock.filePath()));
    return message;
}

} // namespace

bool Startup::lockWorkspace()
{
    workspaceLock = std::make_unique<WorkspaceLock>(context.dataDirectory);
    switch (workspaceLock->tryLock()) {
    case WorkspaceLock::State::Held:
        return true;
    case WorkspaceLock::State::Unavailable:
        // No lock can be made in a folder the table check cannot use either:
        // the check says what is wrong with it.
        return true;
    case WorkspaceLock::State::NotRegular:
        Prompts::error(QStringLiteral("%1 is not a lock file. Quillory keeps a lock file there "
                                      "so that no second copy works on the same data: remove "
                                      "what is in its place, then start Quillory again.")
                           .arg(QDir::toNativeSeparators(workspaceLock->filePath())));
        return false;
    case WorkspaceLock::State::InUse:
        Prompts::error(workspaceInUseMessage(*workspaceLock));
        return false;
    }
    return false;
}

bool Startup::run()
{
    if (!lockWorkspace())
        return false;
    splashWindow = new SplashWindow(env.splashPicture);
    splashWindow->setFirstShowAction([this] { runTableCheck(); });
    splashWindow->show();

    splashWindow->repaint();
    setProgress(10);
    ApplicationTitle::set(QString::fromLatin1(ProgramTitle));

    // After a failed check nothing may touch the tables: the program ends.
    if (checkFailed)
        return false;

    int group = -1;
    for (const StartupWindow &slot : startupWindows()) {
        if (slot.progress != group) {
            group = slot.progress;
            setProgress(group);
        }
        if (!slot.create)
            continue;
        QObject *made = slot.create(context);
        if (!made)
            continue;
        created << slot.name;
        if (made == context.data)
            ownedData.reset(context.data);
        else if (made == context.mainWindow)
            ownedMainForm.reset(context.mainWindow);
    }
    // Rows the check set aside are told once, when everything is ready.
    if (!checkNotice.isEmpty())
        Prompts::information(checkNotice);
    if (context.mainWindow)
        context.mainWindow->setSplash(splashWindow, [this](int value) {
            if (splashWindow)
                splashWindow->setProgress(value);
        });
    return context.mainWindow && !context.mainWindow->terminationRequested();
}
