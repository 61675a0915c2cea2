#include "app/labelbackend.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/workspaceentry.h"
#include "data/checktables.h"
#include "data/datacheckdialog.h"
#include "data/datalocation.h"
#include "dbprep/engineconfig.h"
#include "documents/labels/printerlabelbackend.h"
#include "invoicing/labelprinting.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <cstring>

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

const QCommandLineOption workspaceOption(QStringLiteral("workspace"),
                                         QStringLiteral("Work in the folder <dir>: its data "
                                                        "folder, documents and message texts."),
                                         QStringLiteral("dir"));

// For the installation check: the program starts, tells every message on
// standard error instead of in a window, and ends once the main window is up.
QCommandLineOption quitAfterStartOption()
{
    QCommandLineOption option(QStringLiteral("quit-after-start"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

void setUpParser(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Day planner, customer file and invoices for a small business."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(workspaceOption);
    parser.addOption(quitAfterStartOption());
}

// --help and --version need no screen: they are answered before the
// application's window system is started.
bool asksForTextOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("quillory"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
}

// Answers every message with its default button and writes it to standard
// error; opens nothing.
class ConsolePrompt : public Prompt
{
public:
    Answer message(const MessageRequest &request) override
    {
        QTextStream(stderr) << "Quillory: " << request.text << '\n';
        if (request.defaultAnswer != Answer::None)
            return request.defaultAnswer;
        return request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel
                   ? Answer::Ok
                   : Answer::Yes;
    }
    QString openFileName(const FileRequest &) override { return {}; }
    QString saveFileName(const FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &) override { return std::nullopt; }
    bool openUrl(const QUrl &) override { return false; }
    bool printerSetup(QPrinter &) override { return false; }
    int showModal(QDialog *) override { return QDialog::Rejected; }
};

// The inputs of the workspace choice, as this process finds them.
Workspace::Inputs workspaceInputs(const QCommandLineParser &parser)
{
    Workspace::Inputs inputs;
    inputs.namedDirectory = parser.value(workspaceOption);
    inputs.programDirectory = QCoreApplication::applicationDirPath();
    inputs.currentDirectory = QDir::currentPath();
    inputs.userDataDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (const std::optional<std::string> alias = EngineConfig::programDataDirectory())
        inputs.aliasDataDirectory = QString::fromStdString(*alias);
    return inputs;
}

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
    nameApplication();
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        QCommandLineParser parser;
        setUpParser(parser);
        parser.process(textOnly); // prints the text and ends the process
        return 0;
    }
    QApplication app(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser parser;
    setUpParser(parser);
    parser.process(app);
    const bool quitAfterStart = parser.isSet(quitAfterStartOption());
    ConsolePrompt consolePrompt;
    if (quitAfterStart)
        Prompts::install(&consolePrompt);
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

    // After the lock: a second copy only brings the first forward.
    if (!enterWorkspace(workspaceInputs(parser)))
        return 1;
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
    if (quitAfterStart) {
        QTimer::singleShot(0, &app, [] {
            QTextStream(stdout) << "Quillory started in " << QDir::currentPath() << '\n';
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
