/*
 * Checks LogoFile::read on a file named logo.bmp, made in a fresh folder for each row. Real BMP
 * and PNG pictures must come back Ok with the file's exact bytes and no reason. Text, empty,
 * over-wide, over-large and missing files must each give their own status with no bytes. All of
 * them carry a reason except Missing, which has none.
 */
#include "settings/logofile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using LogoFile::Status;

class TestLogoFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
};

void TestLogoFile::reads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Status>("status");
    QTest::newRow("bitmap") << "bmp" << Status::Ok;
    QTest::newRow("another picture format") << "png" << Status::Ok;
    QTest::newRow("text named .bmp") << "text" << Status::NotAPicture;
    QTest::newRow("empty file") << "empty" << Status::NotAPicture;
    QTest::newRow("too wide") << "wide" << Status::TooBig;
    QTest::newRow("too many bytes") << "bytes" << Status::TooBig;
    QTest::newRow("missing") << "missing" << Status::Missing;
}

void TestLogoFile::reads()
{
    QFETCH(QString, kind);
    QFETCH(Status, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    QImage small(200, 200, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    if (kind == QLatin1String("bmp")) {
        QVERIFY(small.save(path, "BMP"));
    } else if (kind == QLatin1String("png")) {
        QVERIFY(small.save(path, "PNG"));
    } else if (kind == QLatin1String("wide")) {
        // One pixel wider than MaxSide but tiny in bytes, so only the width limit can reject it.
        QImage wide(LogoFile::MaxSide + 1, 2, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(path, "BMP"));
    } else if (kind != QLatin1String("missing")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("this is not a picture\n");
        else if (kind == QLatin1String("bytes"))
            QVERIFY(f.resize(LogoFile::MaxBytes + 1));
    }
    const LogoFile::Result r = LogoFile::read(path);
    QCOMPARE(r.status, status);
    if (status == Status::Ok) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(r.bytes, f.readAll());
        QVERIFY(r.reason.isEmpty());
    } else {
        QVERIFY(r.bytes.isEmpty());
        QCOMPARE(r.reason.isEmpty(), status == Status::Missing);
    }
}

QTEST_GUILESS_MAIN(TestLogoFile)
#include "tst_logofile.moc"
