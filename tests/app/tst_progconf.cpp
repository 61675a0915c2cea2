/*
 * Tests ProgConf, which turns product, version and release fields into a fixed-size scrambled byte
 * image under a three-byte key, and back. encode returns an empty array and fills the error text
 * when a field does not fit; decode returns false on bytes it cannot read. readVersion looks for
 * the file in a start directory and reports a status with a version text, falling back to
 * "1.01.01" when the file is missing and "unknown" when it cannot be read. The last test runs the
 * command-line tool built beside the program and checks the file the build itself wrote.
 */
#include "app/progconf.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestProgConf : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void scrambled();
    void refusedFields_data();
    void refusedFields();
    void readFile_data();
    void readFile();
    void toolWritesTheProjectVersion();

private:
    static void writeBytes(const QString &path, const QByteArray &bytes);
};

// The bytes are written exactly as given, replacing any file under the path.
void TestProgConf::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestProgConf::roundTrip_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("text");
    QTest::newRow("usual") << "1.1.0"
                           << "release"
                           << "1.1.0 release";
    // Decoding trims every field, and versionText joins version and release with one space.
    QTest::newRow("padded fields are trimmed") << "  2.0 "
                                               << " beta 3 "
                                               << "2.0 beta 3";
    // Fifteen and twenty characters are the widest accepted; refusedFields shows that sixteen and
    // twenty-one are refused.
    QTest::newRow("full widths") << "123456789012345"
                                 << "abcdefghijklmnopqrst"
                                 << "123456789012345 abcdefghijklmnopqrst";
    // An empty release still leaves the separating space, giving "1.01.01 ".
    QTest::newRow("empty label") << "1.01.01"
                                 << ""
                                 << "1.01.01 ";
}

void TestProgConf::roundTrip()
{
    QFETCH(QString, version);
    QFETCH(QString, release);
    const ProgConf::Fields in{QStringLiteral("QLLRY"), version, release};
    // No error pointer is passed; these fields are all valid, so none is needed.
    const QByteArray bytes = ProgConf::encode(in, {0x13, 0xa7, 0xfe}, nullptr);
    // The encoded size does not depend on the field lengths: short fields are padded up to their
    // widths.
    QCOMPARE(bytes.size(), ProgConf::FileSize);
    ProgConf::Fields out;
    QVERIFY(ProgConf::decode(bytes, &out));
    // The product is compared trimmed because it comes back padded to its field width.
    QCOMPARE(out.product.trimmed(), QStringLiteral("QLLRY"));
    QTEST(ProgConf::versionText(out), "text");
}

void TestProgConf::scrambled()
{
    const ProgConf::Fields in{QStringLiteral("QLLRY"), QStringLiteral("1.1.0"),
                              QStringLiteral("release")};
    const QByteArray a = ProgConf::encode(in, {1, 2, 3}, nullptr);
    const QByteArray b = ProgConf::encode(in, {200, 17, 99}, nullptr);
    // The text is not readable in the file, and another key gives other bytes.
    QVERIFY(!a.contains("1.1.0"));
    // Neither the version nor the release text may appear in the encoded bytes.
    QVERIFY(!a.contains("release"));
    // From offset 3 onwards the two keys must give different bytes.
    QVERIFY(a.mid(3) != b.mid(3));
    // Padding spaces do not repeat one byte.
    QVERIFY(a.mid(3 + 6 + 5, 10).count(a.at(3 + 6 + 5)) < 10);
}

void TestProgConf::refusedFields_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("release");
    QTest::newRow("version too long") << "1234567890123456"
                                      << "x";
    QTest::newRow("label too long") << "1.0"
                                    << "abcdefghijklmnopqrstu";
    // Only printable ASCII is accepted, so an accented letter is refused.
    QTest::newRow("not ascii") << QString::fromUtf8("1.0\u00e9") << "x";
    QTest::newRow("control character") << "1.0\n"
                                       << "x";
}

void TestProgConf::refusedFields()
{
    QFETCH(QString, version);
    QFETCH(QString, release);
    QString error;
    // A refusal is an empty array together with a non-empty error text.
    QVERIFY(ProgConf::encode({QStringLiteral("Q"), version, release}, {1, 2, 3}, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestProgConf::readFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // "-" for no file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("version");

    // A valid image made by encode itself, so the rows below differ from a known-good file in one
    // way each.
    const QByteArray good = ProgConf::encode(
        {QStringLiteral("QLLRY"), QStringLiteral("1.1.0"), QStringLiteral("release")}, {9, 8, 7},
        nullptr);
    // "-" means no file is written. A missing file gives the Missing status and the "1.01.01"
    // default, unlike an unreadable one, which gives "unknown".
    QTest::newRow("missing") << QByteArray("-") << int(ProgConf::ReadStatus::Missing) << "1.01.01";
    QTest::newRow("good") << good << int(ProgConf::ReadStatus::Ok) << "1.1.0 release";
    // Bytes beyond the first 44 are ignored.
    QTest::newRow("longer file, first 44 bytes used")
        << good + QByteArray(20, 'x') << int(ProgConf::ReadStatus::Ok) << "1.1.0 release";
    // One byte short of 44 is already unreadable.
    QTest::newRow("43 bytes") << good.left(43) << int(ProgConf::ReadStatus::Unreadable)
                              << "unknown";
    QTest::newRow("empty") << QByteArray() << int(ProgConf::ReadStatus::Unreadable) << "unknown";
    QByteArray garbled = good;
    // Flipping the high bit of byte 20 must make decoding fail, so the content is checked, not
    // only the length.
    garbled[20] = char(garbled.at(20) ^ 0x80);
    QTest::newRow("corrupt") << garbled << int(ProgConf::ReadStatus::Unreadable) << "unknown";
    // Something other than a file under the name is read as no version, at once.
    QTest::newRow("named pipe") << QByteArray("|pipe") << int(ProgConf::ReadStatus::Unreadable)
                                << "unknown";
    // A folder under the file's name is read as unreadable, like the pipe.
    QTest::newRow("folder") << QByteArray("|folder") << int(ProgConf::ReadStatus::Unreadable)
                            << "unknown";
}

void TestProgConf::readFile()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("progconf.db"));
    // "|pipe" and "|folder" are markers, not contents. A plain read of a named pipe waits for a
    // writer, so an Unreadable status here shows readVersion does not open it that way.
    if (contents == "|pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (contents == "|folder")
        QVERIFY(QDir().mkdir(path));
    else if (contents != "-")
        writeBytes(path, contents);
    // The start directory is trimmed before the file name is added.
    const ProgConf::ReadResult result = ProgConf::readVersion(dir.path() + QStringLiteral("  "));
    // The status is compared as an int because the data column holds ints.
    QTEST(int(result.status), "status");
    QTEST(result.version, "version");
}

void TestProgConf::toolWritesTheProjectVersion()
{
    QTemporaryDir dir;
    // The tool is taken from the build tree.
    const QString tool = TestSupport::binaryDir() + QStringLiteral("/src/app/quillory_progconf");
    QProcess process;
    process.start(tool, {dir.filePath(QStringLiteral("progconf.db")), QStringLiteral("1.1.0"),
                         QStringLiteral("release")});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    // The tool writes exactly 44 bytes, the size the readFile rows treat as complete.
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("progconf.db"))).size(), qint64(44));
    QCOMPARE(ProgConf::readVersion(dir.path()).version, QStringLiteral("1.1.0 release"));

    // A version that does not fit is refused with a message and no file.
    process.start(tool,
                  {dir.filePath(QStringLiteral("bad.db")), QStringLiteral("1234567890123456")});
    QVERIFY(process.waitForFinished());
    // A version too long for its field makes the tool exit with 1, print to standard error, and
    // leave no file.
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!process.readAllStandardError().isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad.db"))));

    // The build wrote one for the project's version.
    const QString built = TestSupport::binaryDir() + QStringLiteral("/progconf.db");
    // The build wrote this file into the build directory.
    QVERIFY(QFile::exists(built));
    // The text must begin with the project version and a space; the release part after it is not
    // checked.
    QVERIFY(ProgConf::readVersion(TestSupport::binaryDir())
                .version.startsWith(QStringLiteral(QUILLORY_PROJECT_VERSION " ")));
}

QTEST_GUILESS_MAIN(TestProgConf)
#include "tst_progconf.moc"
