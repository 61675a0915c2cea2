#include "checktables.h"
#include "datalocation.h"
#include "formstatus.h"
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

StartupEnvironment StartupEnvironment::system()
{
    StartupEnvironment env;
    env.startDirectory = QDir::currentPath();
    // The tables are checked where the data module will open them.
    env.dataDirectory = ::dataDirectory(env.startDirectory);
    env.tableCheck = [](const QString &directory) {
        try {
            CheckTables(checkOptions(directory, &TFormStatus::progressCallback));
            return true;
        } catch (...) {
            // Whatever went wrong, the user is told one fixed message.
            return false;
        }
    };
    env.mainForm = MainFormEnvironment::system();
    env.splashPicture = QDir(env.startDirectory).filePath(QStringLiteral("pictures/splash.png"));
    return env;
}

namespace {

void bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

int runQuillory(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);

    SingleInstance instance(SingleInstance::lockName());
    if (!instance.tryLock()) {
        if (instance.errorText() != QLatin1String("Another copy is running")) {
            // Without a lock file the program still runs; it just cannot refuse a second copy.
            err << "Quillory: " << instance.errorText() << '\n';
        } else {
            const bool told = instance.notifyPrimary();
            err << (told ? "Quillory is already running; its window was brought forward.\n"
                         : "Quillory is already running.\n");
            return 0;
        }
    }

    Startup startup(StartupEnvironment::system());
    if (!startup.run())
        return 1;

    TMainForm *mainForm = startup.mainForm();
    QObject::connect(&instance, &SingleInstance::activationRequested, mainForm,
                     [mainForm] { bringForward(mainForm); });
    mainForm->show();
    if (instance.hasPendingActivation()) {
        instance.takePendingActivation();
        bringForward(mainForm);
    }
    return app.exec();
}
