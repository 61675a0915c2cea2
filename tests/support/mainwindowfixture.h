#pragma once

#include "app/mainwindow.h"
#include "app/startupwindows.h"
#include "data/datamodule.h"
#include "testdatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

// The main window's environment in tests: the given printers installed, the
// start directory as the current folder, a named system and no label back end.
MainWindowEnvironment
testEnvironment(const QString &startDirectory,
                const QStringList &printers = {QStringLiteral("PDF")},
                const QString &system = QStringLiteral("Debian GNU/Linux 12"));

// The real main window on a test workspace: the test database below a start
// directory, the data module on it, and the main window with its pages
// installed as start-up installs them. Rows can be set up through the side
// connection or the data module before the window is created.
struct MainWindowFixture
{
    TestDatabase db{TestDatabase::Layout::StartDirectory};
    StartupContext context;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<MainWindow> form;

    MainWindowFixture();
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // The data module on the workspace, made on first use.
    DataModule &openData();

    // The main window with its pages, after its creation steps; then the
    // named windows from the start-up list, in the list's order, each held in
    // the main window's windows(). A named window the list lacks or cannot
    // create fails the running test (see QTest::currentTestFailed()).
    MainWindow &createMainWindow(const QStringList &windows);
};
