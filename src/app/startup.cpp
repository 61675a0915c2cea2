#include "app/startup.h"

#include "app/appresources.h"
#include "app/singleinstance.h"
#include "app/splashwindow.h"
#include "common/applicationtitle.h"
#include "data/datamodule.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QDir>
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

bool Startup::run()
{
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
