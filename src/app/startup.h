#pragma once

#include "app/startupwindows.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SplashWindow;
class WorkspaceLock;

inline constexpr char TableCheckFailedMessage[] =
    "There was a problem checking tables [QUILLORY:SPLASH]";
inline constexpr char ProgramTitle[] = "QUILLORY";

struct TableCheckReport
{
    QString problem;
    QString notice;
};

// What the start-up needs from the system; tests replace parts of it.
struct StartupEnvironment
{
    QString startDirectory; // the process's current directory
    QString dataDirectory;  // where the tables live; empty: start directory + "data"
    // Checks the tables of the data directory with the "Data Check" window;
    // false when the check failed for any reason, with what it met in
    // report->problem when known (shown below the fixed message). A check that
    // set rows aside says so in report->notice, shown once start-up is done.
    std::function<bool(const QString &dataDirectory, TableCheckReport *report)> tableCheck;
    MainWindowEnvironment mainWindow;
    QString splashPicture; // empty: the built-in picture

    static StartupEnvironment system();
};

// The start-up sequence: the splash window and the table check, the
// application title, then the data module, the main window and every other
// window of the start-up list, created once and hidden.
class Startup
{
public:
    explicit Startup(StartupEnvironment environment);
    ~Startup();

    // Runs the sequence to its end. False when the program must end before the
    // user can work (another copy works on the data, the table check failed,
    // no printer).
    bool run();

    MainWindow *mainWindow() const { return context.mainWindow; }
    DataModule *data() const { return context.data; }
    SplashWindow *splash() const;
    QString dataDirectory() const { return context.dataDirectory; }

    // What happened, for the tests: the progress values set and the windows
    // created, in order.
    QList<int> progressSteps() const { return steps; }
    QStringList createdWindows() const { return created; }
    bool tableCheckFailed() const { return checkFailed; }

private:
    void setProgress(int value);
    void runTableCheck();
    // Takes the lock of the data folder before anything reads it; false with
    // a message when another copy works on it.
    bool lockWorkspace();

    StartupEnvironment env;
    StartupContext context;
    QPointer<SplashWindow> splashWindow;
    std::unique_ptr<MainWindow> ownedMainForm;
    std::unique_ptr<QObject> ownedData;
    std::unique_ptr<WorkspaceLock> workspaceLock; // held until the program ends
    QList<int> steps;
    QStringList created;
    bool checkFailed = false;
    QString checkNotice;
};

// The program: one running copy, the start-up, the event loop.
int runQuillory(int argc, char *argv[]);
