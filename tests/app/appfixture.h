#pragma once

#include "app/mainwindow.h"
#include "data/checktables.h"
#include "data/datamodule.h"
#include "mainwindowfixture.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <memory>

// A start directory in a temporary folder with the shared test database under
// "data", a data module on it and a main window environment that names the
// given printers.
struct AppFixture
{
    TestDatabase db{TestDatabase::Layout::StartDirectory};
    const QTemporaryDir &dir = db.folder();
    std::unique_ptr<DataModule> data;

    QString startDirectory() const { return db.rootPath(); }
    QString dataDirectory() const { return db.dataDirectory(); }

    DataModule &module()
    {
        if (!data)
            data = std::make_unique<DataModule>(dataDirectory());
        return *data;
    }

    MainWindowEnvironment environment(const QStringList &printers = {QStringLiteral("PDF")},
                                      const QString &system = QStringLiteral("Debian GNU/Linux 12"))
    {
        return testEnvironment(startDirectory(), printers, system);
    }

    // Rows written straight through a table object of a second module, as
    // another run of the program would have left them.
    void addRow(const QString &table, const QVariantMap &fields)
    {
        DataModule other(dataDirectory());
        Table *t = other.findChild<Table *>(table);
        if (!t) {
            for (Table *candidate : other.findChildren<Table *>())
                if (candidate->definition().name.compare(table, Qt::CaseInsensitive) == 0)
                    t = candidate;
        }
        QVERIFY2(t, qPrintable(table));
        QVERIFY(t->open());
        QVERIFY(t->insert());
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            t->setField(it.key(), it.value());
        QVERIFY2(t->post(), qPrintable(t->lastError()));
        t->close();
    }

    void writeFile(const QString &name, const QByteArray &bytes = "x")
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};
