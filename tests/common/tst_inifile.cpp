/*
 * Checks IniFile, which parses INI text or loads it from a file and then answers lookups by
 * section and key. Names are matched by Unicode case folding after trimming, while sections and
 * keys keep their file order and first spelling. Lines it cannot use are skipped and counted. The
 * tests also edit the data with setValue and eraseSection and render it with toText. They save and
 * reload it, refuse anything that is not a regular file, and check that a save stopped by a size
 * limit fails and leaves the earlier file whole.
 */
#include "common/inifile.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The INI reader behind the palette file, the mail-account import and the
// e-mail texts: what it keeps, what it skips, and how names are matched.
class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void keepsFileOrderAndFirstOfRepeatedKeys();
    void repeatedSectionHeadersJoinOneSection();
    void skipsJunkAndCountsIt();
    void setValueAndEraseSection();
    void readsLatin1AndUtf8Files();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
    void roundTripKeepsEverySection();
    void fullDiskKeepsTheOldFile();
};

void TestIniFile::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // null: not found

    // A palette line: the hex colour is the key and the name is the value.
    const QString palette = QStringLiteral("[Custom Colors]\n$FF00AA=Pink\n");
    QTest::newRow("exact") << palette << "Custom Colors"
                           << "$FF00AA"
                           << "Pink";
    // Both the section and the key are matched without regard to case, including hex digits in the
    // key.
    QTest::newRow("section in other case") << palette << "CUSTOM colors"
                                           << "$ff00aa"
                                           << "Pink";
    QTest::newRow("missing key") << palette << "Custom Colors"
                                 << "$000000" << QString();
    QTest::newRow("missing section") << palette << "Colors"
                                     << "$FF00AA" << QString();
    // Spaces around the brackets, the names, the "=" and the value are all trimmed.
    QTest::newRow("spaces around names and value")
        << "  [ Mail ]  \n  Server Name  =  smtp.example.com  \n"
        << "Mail"
        << "Server Name"
        << "smtp.example.com";
    // The line splits at the first "=" only, so the rest stays in the value.
    QTest::newRow("value holding an equals sign") << "[A]\nk=x=y\n"
                                                  << "A"
                                                  << "k"
                                                  << "x=y";
    // An empty value still counts as found: contains is true and the empty string comes back in
    // place of the fallback.
    QTest::newRow("empty value") << "[A]\nk=\n"
                                 << "A"
                                 << "k"
                                 << "";
    QTest::newRow("CR-LF line ends") << "[A]\r\nk=v\r\n"
                                     << "A"
                                     << "k"
                                     << "v";
    // A leading byte order mark must not become part of the first header.
    QTest::newRow("byte order mark before the first section")
        << QStringLiteral("\uFEFF[A]\nk=v") << "A"
        << "k"
        << "v";
    QTest::newRow("no line end after the last line") << "[A]\nk=v"
                                                     << "A"
                                                     << "k"
                                                     << "v";
    // Case folding covers accented letters, not just ASCII: É in the file matches é in the lookup.
    QTest::newRow("accented names fold their case")
        << QStringLiteral("[Caf\u00C9]\n\u00C9t\u00C9=1\n") << QStringLiteral("caf\u00E9")
        << QStringLiteral("\u00E9t\u00E9") << "1";
    // The Kelvin sign folds to the same form as the ASCII letter k, so the two match.
    QTest::newRow("Kelvin sign folds to k") << QStringLiteral("[\u212A]\nx=1\n") << "k"
                                            << "x"
                                            << "1";
    // Greek capitals match their small letters, and the key X matches x.
    QTest::newRow("Greek names") << QStringLiteral("[\u03A3\u039F\u03A6\u0399\u0391]\nx=2\n")
                                 << QStringLiteral("\u03C3\u03BF\u03C6\u03B9\u03B1") << "X"
                                 << "2";
}

void TestIniFile::lookup()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    IniFile ini;
    ini.parse(text);
    // contains must be true exactly when a value is expected, and value falls back only when it is
    // not.
    QCOMPARE(ini.contains(section, key), !value.isNull());
    QCOMPARE(ini.value(section, key, QStringLiteral("fallback")),
             value.isNull() ? QStringLiteral("fallback") : value);
}

void TestIniFile::keepsFileOrderAndFirstOfRepeatedKeys()
{
    IniFile ini;
    // Z repeats z under case folding, so keys lists only the first spelling and the lookup gets
    // the first value, 1.
    ini.parse(QStringLiteral("[B]\nz=1\na=2\nZ=3\nm=4\n[A]\nx=5\n"));
    QCOMPARE(ini.sectionNames(), QStringList({"B", "A"}));
    QCOMPARE(ini.keys(QStringLiteral("b")), QStringList({"z", "a", "m"}));
    QCOMPARE(ini.value(QStringLiteral("B"), QStringLiteral("Z")), QStringLiteral("1"));
}

void TestIniFile::repeatedSectionHeadersJoinOneSection()
{
    IniFile ini;
    // The later [COLORS] header adds to the section under its first spelling; no second section is
    // made.
    ini.parse(QStringLiteral("[Colors]\na=1\n[Other]\nb=2\n[COLORS]\nc=3\n"));
    QCOMPARE(ini.sectionNames(), QStringList({"Colors", "Other"}));
    QCOMPARE(ini.keys(QStringLiteral("colors")), QStringList({"a", "c"}));
}

void TestIniFile::skipsJunkAndCountsIt()
{
    IniFile ini;
    // Comment lines and blank lines are skipped without being counted.
    ini.parse(QStringLiteral("orphan=1\n; comment\n# comment\n\n[]\nlost=2\n[A]\n"
                             "no equals sign\n=no key\nk=v\n[ B\nafter=3\n"));
    // Skipped: orphan, "[]", lost (after the nameless header), "no equals
    // sign", "=no key", "[ B" (no closing bracket, which also ends section A)
    // and after.
    QCOMPARE(ini.sectionNames(), QStringList({"A"}));
    QCOMPARE(ini.keys(QStringLiteral("A")), QStringList({"k"}));
    QCOMPARE(ini.skippedLines(), 7);
    QVERIFY(!ini.contains(QStringLiteral("A"), QStringLiteral("after")));
}

void TestIniFile::setValueAndEraseSection()
{
    IniFile ini;
    ini.parse(QStringLiteral("[A]\nk=1\nK=2\n[B]\nx=1\n[C]\ny=1\n"));
    // Setting K changes the first matching key, k; the repeated K=2 line is kept as written. An
    // unknown section is created at the end.
    ini.setValue(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("changed"));
    ini.setValue(QStringLiteral("New"), QStringLiteral("n"), QStringLiteral("added"));
    ini.eraseSection(QStringLiteral("b"));
    // toText puts a blank line after each section and keeps the order, with the erased B gone and
    // New last.
    QCOMPARE(ini.toText(), QStringLiteral("[A]\nk=changed\nK=2\n\n[C]\ny=1\n\n[New]\nn=added\n"));
    // The indexes follow the erased section: later sections are still found.
    QCOMPARE(ini.value(QStringLiteral("c"), QStringLiteral("Y")), QStringLiteral("1"));
    ini.setValue(QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("2"));
    // Setting an existing key neither adds a second entry nor moves the first.
    QCOMPARE(ini.keys(QStringLiteral("C")), QStringList({"y"}));
    QCOMPARE(ini.value(QStringLiteral("C"), QStringLiteral("y")), QStringLiteral("2"));
}

void TestIniFile::readsLatin1AndUtf8Files()
{
    QTemporaryDir dir;
    const QString utf8 = dir.filePath(QStringLiteral("utf8.ini"));
    const QString latin1 = dir.filePath(QStringLiteral("latin1.ini"));
    // The same é, written once in UTF-8 and once in Latin-1; both must load as the same text.
    for (const auto &[path, bytes] :
         {std::pair{utf8, QByteArray("[Names]\nclRed=Rouge fonc\xC3\xA9\n")},
          std::pair{latin1, QByteArray("[Names]\nclRed=Rouge fonc\xE9\n")}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const QString &path : {utf8, latin1}) {
        IniFile ini;
        QVERIFY(ini.load(path));
        QCOMPARE(ini.value(QStringLiteral("Names"), QStringLiteral("clRed")),
                 QStringLiteral("Rouge fonc\u00E9"));
    }
    IniFile missing;
    // A missing file loads successfully and leaves the data empty.
    QVERIFY(missing.load(dir.filePath(QStringLiteral("none.ini"))));
    QVERIFY(missing.sectionNames().isEmpty());
}

void TestIniFile::onlyARegularFileIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    QTest::newRow("file") << "file" << true;
    QTest::newRow("link to a file") << "link" << true;
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a named pipe") << "link to pipe" << false;
}

// A pipe or a folder under the file's name is refused at once with a
// message; it is never waited on.
void TestIniFile::onlyARegularFileIsRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    const QString other = dir.filePath(QStringLiteral("other"));
    if (kind == QLatin1String("file") || kind == QLatin1String("link")) {
        // For the link case the content goes to the other file, and the link is made at path
        // below.
        QFile f(kind == QLatin1String("file") ? path : other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nCustom Template=Mine %d\n");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        const QString pipe = kind == QLatin1String("pipe") ? path : other;
        // Makes a named pipe with owner read and write; mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    if (kind.startsWith(QLatin1String("link")))
        QVERIFY(QFile::link(other, path));

    IniFile ini;
    QString error;
    // load's result must match the expectation in every case, without hanging on a pipe.
    QCOMPARE(ini.load(path, &error), read);
    if (read) {
        QCOMPARE(ini.value(QStringLiteral("Settings"), QStringLiteral("Custom Template")),
                 QStringLiteral("Mine %d"));
        return;
    }
    // The message names the file by its base name, not by its full path.
    QCOMPARE(error, QStringLiteral("quillory.ini is not a regular file"));
    QVERIFY(ini.sectionNames().isEmpty());
}

void TestIniFile::roundTripKeepsEverySection()
{
    QString text;
    // Two thousand sections; the last one must still be found with names in another case.
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("[Section %1]\nentry=%1\n").arg(i);
    IniFile ini;
    ini.parse(text);
    QCOMPARE(ini.sectionNames().size(), 2000);
    QCOMPARE(ini.value(QStringLiteral("SECTION 1999"), QStringLiteral("ENTRY")),
             QStringLiteral("1999"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.ini"));
    QVERIFY(ini.save(path));
    IniFile again;
    QVERIFY(again.load(path));
    // Saving and loading again must reproduce the same text, section for section.
    QCOMPARE(again.toText(), ini.toText());
}

// A save that cannot be written whole fails and leaves the file as it was,
// even when the failing write sat in the buffer until the file was closed.
void TestIniFile::fullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quillory.ini"));
    IniFile old;
    old.setValue(QStringLiteral("Palette"), QStringLiteral("Name"), QStringLiteral("Harbour"));
    QVERIFY(old.save(path));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    IniFile large;
    // Two hundred sections with 40-character values come to far more than 512 bytes.
    for (int i = 0; i < 200; ++i)
        large.setValue(QStringLiteral("Section %1").arg(i), QStringLiteral("Entry"),
                       QString(40, QLatin1Char('x')));
    QString error;
    {
        // The limit applies only inside this block. isActive must hold, or the failing save would
        // not be tested at all.
        FileSizeLimit full(512);
        QVERIFY(full.isActive());
        QVERIFY(!large.save(path, &error));
    }
    QVERIFY(!error.isEmpty());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    // No temporary or partial file is left beside the saved one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quillory.ini")});
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
