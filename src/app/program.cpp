#include "app/labelbackend.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "data/checktables.h"
#include "data/datacheckdialog.h"
#include "data/datalocation.h"
#include "documents/labelprinting.h"
#include "documents/labels/printerlabelbackend.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

StartupEnvironment StartupEnvironment::system()
{
    StartupEnvironment env;
    env.startDirectory = QDir::currentPath();
    // The tables are checked where the data module will open them.
    env.dataDirectory = ::dataDirectory(env.startDirectory);
    env.tableCheck = [](const QString &directory, TableCheckReport *report) {
        try {
            CheckTables(checkOptions(directory, &DataCheckDialog::progressCallback),
                        &report->notice);
            return true;
        } catch (const CheckTablesError &e) {
            report->problem = e.message();
        } catch (...) {
        }
        return false;
    };
    env.mainWindow = MainWindowEnvironment::system();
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
    // Labels are painted through the system's printer, its print dialog shown.
    LabelBackends::setFactory(PrinterLabelBackend::factory(&LabelPrinting::printDialog));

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

    MainWindow *mainWindow = startup.mainWindow();
    QObject::connect(&instance, &SingleInstance::activationRequested, mainWindow,
                     [mainWindow] { bringForward(mainWindow); });
    mainWindow->show();
    if (instance.hasPendingActivation()) {
        instance.takePendingActivation();
        bringForward(mainWindow);
    }
    return app.exec();
}
