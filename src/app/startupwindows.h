#pragma once

#include "app/mainwindow.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DataModule;

// What the windows created at start-up are given.
struct StartupContext
{
    QString startDirectory;
    QString dataDirectory;
    MainWindowEnvironment environment;
    DataModule *data = nullptr;       // set by the data module's slot
    MainWindow *mainWindow = nullptr; // set by the main window's slot
};

// Creates one window (hidden) or the data module; returns it, or nullptr
// when it could not be created.
using StartupFactory = std::function<QObject *(StartupContext &)>;

struct StartupWindow
{
    int progress;          // the splash progress set before this window's group
    QString name;          // the window's form class name, the key of the list
    StartupFactory create; // empty while the window is not built; a window's
                           // factory puts it into the main window's windows()
};

// Every window created once at start-up, in the order of creation, with the
// progress step of its group. New windows take their slot here. A factory
// only creates its window and holds it: the page that opens the window wires
// it when it joins the set.
QList<StartupWindow> startupWindows();

// Installs the working pages' contents into the main window, hands each the
// set of start-up windows and connects it to the main window's navigation
// signals; runs right after the main window is constructed and before its
// creation steps.
void installMainPages(MainWindow &mainWindow, StartupContext &context);
