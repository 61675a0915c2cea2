#pragma once

#include "data/datamodule.h"
#include "datafixture.h"

#include <QObject>
#include <QTest>

#include <memory>

// A test object whose test functions each start on a data directory of their
// own with the ten empty tables and the data module connected to it. Suites
// of the data module derive from it in place of QObject.
class DataModuleTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<DataFixture> fx;
    std::unique_ptr<DataModule> data;

private slots:
    void init()
    {
        fx = std::make_unique<DataFixture>();
        data = std::make_unique<DataModule>(fx->path());
        QVERIFY2(data->isConnected(), qPrintable(data->lastError()));
    }
    void cleanup()
    {
        data.reset();
        fx.reset();
    }
};
