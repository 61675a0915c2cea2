/*
 * Builds the program's main window for tests over the fixture's data directory. Its environment
 * returns fixed printer names, start folder and system name, and no label backend.
 * createMainWindow opens the data module on demand, installs the main pages, runs formCreate, then
 * creates the requested start-up windows by name.
 */
#include "mainwindowfixture.h"

#include <QTest>

MainWindowEnvironment testEnvironment(const QString &startDirectory, const QStringList &printers,
                                      const QString &system)
{
    MainWindowEnvironment env;
    env.printerNames = [printers] {
        return printers;
    };
    env.currentDirectory = [startDirectory] {
        return startDirectory;
    };
    env.operatingSystemName = [system] {
        return system;
    };
    env.labelBackends = [](const QString &, const QString &) {
        return std::unique_ptr<LabelBackend>();
    };
    return env;
}

MainWindowFixture::MainWindowFixture()
{
    context.startDirectory = db.rootPath();
    context.dataDirectory = db.dataDirectory();
    context.environment = testEnvironment(context.startDirectory);
}

// The window goes first because it holds a pointer to the data module.
MainWindowFixture::~MainWindowFixture()
{
    form.reset();
    data.reset();
}

DataModule &MainWindowFixture::openData()
{
    if (!data)
        data = std::make_unique<DataModule>(context.dataDirectory);
    context.data = data.get();
    return *data;
}

// Each requested name is removed once as it is found in startupWindows. An empty slot, a null
// window, or a name not in the list fails the test through qVerify, which records the failure and
// returns.
MainWindow &MainWindowFixture::createMainWindow(const QStringList &windows)
{
    form = std::make_unique<MainWindow>(&openData(), context.environment);
    context.mainWindow = form.get();
    installMainPages(*form, context);
    form->formCreate();
    QStringList missing = windows;
    for (const StartupWindow &slot : startupWindows()) {
        if (!missing.removeOne(slot.name))
            continue;
        if (!QTest::qVerify(bool(slot.create), "slot.create", qPrintable(slot.name), __FILE__,
                            __LINE__) ||
            !QTest::qVerify(slot.create(context) != nullptr, "slot.create(context)",
                            qPrintable(slot.name), __FILE__, __LINE__))
            return *form;
    }
    QTest::qVerify(missing.isEmpty(), "missing.isEmpty()",
                   qPrintable(QStringLiteral("not in the start-up list: ") +
                              missing.join(QStringLiteral(", "))),
                   __FILE__, __LINE__);
    return *form;
}
