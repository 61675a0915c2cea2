#pragma once

#include "data/datamodule.h"
#include "data/sessionstate.h"
#include "settings/settingspage.h"
#include "storedsetting.h"
#include "testdatabase.h"
#include "ui/scriptedprompt.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// A settings page on a fresh database in a temporary folder, with the main
// window's EXIT button stood in by a plain button, and the scripted prompt.
struct SettingsPageFixture
{
    TestDatabase db{TestDatabase::Layout::StartDirectory};
    const QTemporaryDir &dir = db.folder();
    ScriptedPrompt prompt;
    SessionState flags;
    std::unique_ptr<DataModule> data;
    std::unique_ptr<QPushButton> exit;
    std::unique_ptr<SettingsPage> page;

    bool setUp()
    {
        Prompts::install(&prompt);
        flags.startDirectory = db.rootPath();
        data = std::make_unique<DataModule>(db.dataDirectory());
        exit = std::make_unique<QPushButton>(QStringLiteral("EXIT"));
        page = std::make_unique<SettingsPage>(data.get(), &flags);
        page->setExitButton(exit.get());
        page->show();
        return true;
    }

    ~SettingsPageFixture()
    {
        page.reset();
        Prompts::install(nullptr);
    }

    template <typename T = QWidget> T *find(const QString &name)
    {
        T *child = page->findChild<T *>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    QLineEdit *edit(const QString &name) { return find<QLineEdit>(name); }
    void click(const QString &name)
    {
        QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton);
    }
    void type(const QString &name, const QString &text)
    {
        QLineEdit *e = edit(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Key clicks know ASCII only; other letters arrive as text of a key event.
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(e, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // A field as the database file holds it.
    QVariant stored(const QString &field) { return storedSetting(data->database(), field); }
};
