/*
 * Tests the engine alias configuration. It covers parsing and formatting the semicolon-separated
 * NAME:"value" parameter text, and reading, writing and deleting named alias sections in an
 * INI-like file. It also covers finding that file through the XDG and HOME environment variables.
 * Each file test builds its input in a QTemporaryDir, often from the shared handEdited text, calls
 * one EngineConfig function and compares the exact bytes on disk, so the expected strings fix the
 * output format down to blank lines and line endings. The environment tests save the variables
 * they change and set them back before their final comparison.
 */
#include "dbprep/engineconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using EngineConfig::Parameter;
using Parameters = std::vector<Parameter>;

// Registering the vector as a metatype lets it be a QTest data column and be read back with QFETCH
// in parameterText.
Q_DECLARE_METATYPE(Parameters)

namespace {

// An unreadable or absent file yields "<missing>" instead of an empty array, so it can never
// compare equal to an expected empty or short file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY inside this void helper records a failure and returns from the helper only; the calling
// test then carries on with whatever the file holds.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// EngineConfig takes std::filesystem::path while QTemporaryDir hands out QString, so paths go
// through the UTF-8 std::string from toStdString.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdString());
}

// A file a user edited by hand: comments, junk, blank lines, another alias,
// two sections of the program's alias in other letter cases.
const QByteArray handEdited = "; engine aliases\n"
                              "stray line before any section\n"
                              "[Other]\n"
                              "DRIVER=QSQLITE\n"
                              "PARAMS=PATH:\"/srv/other\"\n"
                              "# kept comment\n"
                              "\n"
                              "[QUILLORY]\n"
                              "junk without equals\n"
                              "  params =  PATH:\"/old/data\";ENABLE BCD:\"FALSE\"  \r\n"
                              "DRIVER=QSQLITE\n"
                              "\n"
                              "[Last]\n"
                              "DRIVER=X\n"
                              "[quillory]\n"
                              "PARAMS=PATH:\"/older/data\"\n";

} // namespace

// QTest runs each private slot in declaration order, and a slot with a matching _data function
// runs once per row added there.
class TestEngineConfig : public QObject
{
    Q_OBJECT

private slots:
    void parameterText_data();
    void parameterText();
    void programParametersInTheirOrder();
    void newFileHoldsOneSection();
    void readsHandEditedFile();
    void writeReplacesAndKeepsTheRest();
    void deleteKeepsTheRest();
    void deletingMissingAliasLeavesFileAlone();
    void refusesWhatTheFormatCannotHold_data();
    void refusesWhatTheFormatCannotHold();
    void failedWriteKeepsOldFileAndLeavesNoTemporary();
    void defaultFileLocation_data();
    void defaultFileLocation();
    void aliasIsReadFromTheUserThenTheInstallation_data();
    void aliasIsReadFromTheUserThenTheInstallation();
};

void TestEngineConfig::parameterText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Parameters>("expected");

    // Each row gives raw PARAMS text and the list parseParameters must return, with names and
    // values in their order of appearance.
    QTest::newRow("plain form")
        << R"(PATH:"/opt/q/data";DEFAULT DRIVER:"QSQLITE";ENABLE BCD:"FALSE")"
        << Parameters{
               {"PATH", "/opt/q/data"}, {"DEFAULT DRIVER", "QSQLITE"}, {"ENABLE BCD", "FALSE"}};
    QTest::newRow("separators inside quotes")
        << R"(PATH:"/a;b:c/data";ENABLE BCD:"FALSE")"
        << Parameters{{"PATH", "/a;b:c/data"}, {"ENABLE BCD", "FALSE"}};
    // Empty pieces between semicolons are dropped, blanks around names and values are trimmed, and
    // an unquoted value such as FALSE is taken as it stands.
    QTest::newRow("blanks, unquoted value, stray semicolons")
        << R"( ;PATH : "/x" ;; ENABLE BCD: FALSE ;)"
        << Parameters{{"PATH", "/x"}, {"ENABLE BCD", "FALSE"}};
    // Both a piece with no colon and the piece with an empty name before its colon are dropped,
    // leaving only PATH.
    QTest::newRow("pieces without a colon are skipped")
        << R"(garbage;PATH:"/x";:"nameless";more garbage)" << Parameters{{"PATH", "/x"}};
    // With no closing quote the value runs to the end of the text, so the semicolon inside it is
    // kept.
    QTest::newRow("unterminated quote takes the rest")
        << R"(PATH:"/x;y)" << Parameters{{"PATH", "/x;y"}};
    QTest::newRow("empty value") << R"(PATH:"")" << Parameters{{"PATH", ""}};
    QTest::newRow("empty text") << "" << Parameters{};
}

void TestEngineConfig::parameterText()
{
    QFETCH(QString, text);
    QFETCH(Parameters, expected);
    // The round trip through formatParameters also proves that values holding ';' or ':' are
    // quoted well enough to survive a second parse.
    QCOMPARE(EngineConfig::parseParameters(text.toStdString()), expected);
    // What we write is read back unchanged.
    const auto formatted = EngineConfig::formatParameters(expected);
    QCOMPARE(EngineConfig::parseParameters(formatted), expected);
}

void TestEngineConfig::programParametersInTheirOrder()
{
    // Fixes both the three program parameters in the order PATH, DEFAULT DRIVER, ENABLE BCD and
    // the joined form: NAME:"value" pieces separated by ';' with no blanks.
    QCOMPARE(EngineConfig::formatParameters(EngineConfig::programParameters("/opt/q/data")),
             std::string(R"(PATH:"/opt/q/data";DEFAULT DRIVER:"QSQLITE";ENABLE BCD:"FALSE")"));
}

void TestEngineConfig::newFileHoldsOneSection()
{
    QTemporaryDir dir;
    // Neither sub nor sub/quillory exists yet, so writeAlias must create the missing parent
    // folders itself.
    const QString file = dir.filePath("sub/quillory/engine.cfg");
    std::string error;
    QVERIFY(EngineConfig::writeAlias(fsPath(file), "Quillory", "QSQLITE",
                                     EngineConfig::programParameters("/opt/q/data"), &error));
    // A fresh file holds the header, DRIVER, then PARAMS, each ending in a single \n, with no
    // blank line before or after.
    QCOMPARE(readFile(file), QByteArray("[Quillory]\nDRIVER=QSQLITE\n"
                                        "PARAMS=PATH:\"/opt/q/data\";DEFAULT DRIVER:\"QSQLITE\";"
                                        "ENABLE BCD:\"FALSE\"\n"));
    const auto alias = EngineConfig::readAlias(fsPath(file), "Quillory");
    QVERIFY(alias);
    QCOMPARE(alias->name, std::string("Quillory"));
    QCOMPARE(alias->driver, std::string("QSQLITE"));
    QCOMPARE(alias->path(), std::string("/opt/q/data"));
    // Parameter lookup ignores letter case: "default driver" finds the stored "DEFAULT DRIVER".
    QCOMPARE(alias->parameter("default driver"), std::optional<std::string>("QSQLITE"));
    QCOMPARE(alias->parameters, EngineConfig::programParameters("/opt/q/data"));
}

void TestEngineConfig::readsHandEditedFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);

    std::string error;
    // "Quillory" matches "[QUILLORY]", and the first matching section wins, so "/older/data" from
    // the later "[quillory]" is never read. The key "params" is matched in lower case with its
    // blanks and \r trimmed, and the line without '=' is skipped without filling error.
    const auto alias = EngineConfig::readAlias(fsPath(file), "Quillory", &error);
    QVERIFY(alias);
    QVERIFY(error.empty());
    QCOMPARE(alias->driver, std::string("QSQLITE"));
    // parameterText keeps the raw PARAMS value after trimming, unlike parameters, which holds the
    // parsed list.
    QCOMPARE(alias->parameterText, std::string(R"(PATH:"/old/data";ENABLE BCD:"FALSE")"));
    QCOMPARE(alias->path(), std::string("/old/data"));

    const auto other = EngineConfig::readAlias(fsPath(file), "Other");
    QVERIFY(other);
    QCOMPARE(other->path(), std::string("/srv/other"));
    // Both a missing alias and a missing file give an empty optional, and for the missing file
    // error stays empty, so absence is not treated as a failure.
    QVERIFY(!EngineConfig::readAlias(fsPath(file), "Missing"));
    QVERIFY(!EngineConfig::readAlias(fsPath(dir.filePath("absent.cfg")), "Quillory", &error));
    QVERIFY(error.empty());
}

void TestEngineConfig::writeReplacesAndKeepsTheRest()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);

    // The header is written in the spelling passed in, "[Quillory]", and the junk line and the \r
    // line of the old section go with it. Everything outside the two replaced sections, including
    // the stray line before any section, stays byte for byte.
    QVERIFY(EngineConfig::writeAlias(fsPath(file), "Quillory", "QSQLITE",
                                     EngineConfig::programParameters("/new/data")));
    // Both earlier sections are gone; the new one takes the first one's place.
    QCOMPARE(readFile(file), QByteArray("; engine aliases\n"
                                        "stray line before any section\n"
                                        "[Other]\n"
                                        "DRIVER=QSQLITE\n"
                                        "PARAMS=PATH:\"/srv/other\"\n"
                                        "# kept comment\n"
                                        "\n"
                                        "[Quillory]\n"
                                        "DRIVER=QSQLITE\n"
                                        "PARAMS=PATH:\"/new/data\";DEFAULT DRIVER:\"QSQLITE\";"
                                        "ENABLE BCD:\"FALSE\"\n"
                                        "\n"
                                        "[Last]\n"
                                        "DRIVER=X\n"));
    QCOMPARE(EngineConfig::readAlias(fsPath(file), "Quillory")->path(), std::string("/new/data"));

    // A second alias is appended after a blank line.
    QVERIFY(EngineConfig::writeAlias(fsPath(file), "Extra", "QSQLITE", {{"PATH", "/e"}}));
    QVERIFY(readFile(file).endsWith("DRIVER=X\n\n[Extra]\nDRIVER=QSQLITE\nPARAMS=PATH:\"/e\"\n"));
    // Appending a new alias must leave the replaced Quillory section readable as before.
    QCOMPARE(EngineConfig::readAlias(fsPath(file), "Quillory")->path(), std::string("/new/data"));
}

void TestEngineConfig::deleteKeepsTheRest()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);

    std::string error;
    // Both case variants are removed with every line under them, the junk line included. Of the
    // two blank lines that surrounded [QUILLORY], one remains before [Last], and the file again
    // ends with "DRIVER=X\n".
    QVERIFY(EngineConfig::deleteAlias(fsPath(file), "Quillory", &error));
    QCOMPARE(readFile(file), QByteArray("; engine aliases\n"
                                        "stray line before any section\n"
                                        "[Other]\n"
                                        "DRIVER=QSQLITE\n"
                                        "PARAMS=PATH:\"/srv/other\"\n"
                                        "# kept comment\n"
                                        "\n"
                                        "[Last]\n"
                                        "DRIVER=X\n"));
    QVERIFY(!EngineConfig::readAlias(fsPath(file), "Quillory"));
}

void TestEngineConfig::deletingMissingAliasLeavesFileAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);
    // Deleting an alias that is not there counts as success and must not rewrite the file; the
    // byte comparison below checks that.
    QVERIFY(EngineConfig::deleteAlias(fsPath(file), "Missing"));
    QCOMPARE(readFile(file), handEdited);

    const QString absent = dir.filePath("absent/engine.cfg");
    // The folder "absent" does not exist either, and the call must succeed without creating the
    // file or its folder.
    QVERIFY(EngineConfig::deleteAlias(fsPath(absent), "Quillory"));
    QVERIFY(!QFile::exists(absent));
}

void TestEngineConfig::refusesWhatTheFormatCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("value");

    // Each row breaks the file format one way. A quote would end the quoted value early, a line
    // break would split a line, ']' would end the section header, and an empty name gives no
    // header to match.
    QTest::newRow("quote in value") << "Quillory"
                                    << "QSQLITE"
                                    << "/opt/a\"b/data";
    QTest::newRow("line break in value") << "Quillory"
                                         << "QSQLITE"
                                         << "/opt/a\nb/data";
    QTest::newRow("bracket in name") << "Quil]lory"
                                     << "QSQLITE"
                                     << "/opt/data";
    QTest::newRow("line break in name") << "Quil\nlory"
                                        << "QSQLITE"
                                        << "/opt/data";
    QTest::newRow("empty name") << ""
                                << "QSQLITE"
                                << "/opt/data";
    QTest::newRow("line break in driver") << "Quillory"
                                          << "QSQ\nLITE"
                                          << "/opt/data";
}

void TestEngineConfig::refusesWhatTheFormatCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, driver);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);

    std::string error;
    // The refusal has to come before anything is written, so the file still holds handEdited
    // unchanged and the message says the value "cannot be stored".
    QVERIFY(!EngineConfig::writeAlias(fsPath(file), name.toStdString(), driver.toStdString(),
                                      {{"PATH", value.toStdString()}}, &error));
    QVERIFY(error.find("cannot be stored") != std::string::npos);
    QCOMPARE(readFile(file), handEdited);
}

void TestEngineConfig::failedWriteKeepsOldFileAndLeavesNoTemporary()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("engine.cfg");
    writeFile(file, handEdited);
    QVERIFY(EngineConfig::writeAlias(fsPath(file), "Quillory", "QSQLITE", {{"PATH", "/p"}}));
    // Hidden files are listed too, so any temporary file used during the write must be gone once
    // writeAlias returns.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"engine.cfg"});

    // A folder in the file's place: the write fails with a message, nothing is left behind.
    const QString blocked = dir.filePath("blocked.cfg");
    // A directory takes the target file's name, so the file cannot be written there.
    QVERIFY(QDir(dir.path()).mkdir("blocked.cfg"));
    std::string error;
    QVERIFY(!EngineConfig::writeAlias(fsPath(blocked), "Quillory", "QSQLITE", {{"PATH", "/p"}},
                                      &error));
    // The message must name the failing path; QVERIFY2 prints the message if it does not.
    QVERIFY2(error.find("blocked.cfg") != std::string::npos, error.c_str());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"engine.cfg"});

    // A file where the folder should be.
    error.clear();
    // Here engine.cfg is a regular file standing where a folder is needed, so no parent folder can
    // be made for x.cfg.
    QVERIFY(!EngineConfig::writeAlias(fsPath(dir.filePath("engine.cfg/x.cfg")), "Quillory",
                                      "QSQLITE", {{"PATH", "/p"}}, &error));
    QVERIFY(!error.empty());
    // The failed writes must not touch the alias written earlier in the real engine.cfg.
    QCOMPARE(EngineConfig::readAlias(fsPath(file), "Quillory")->path(), std::string("/p"));
}

void TestEngineConfig::defaultFileLocation_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected");

    // XDG_CONFIG_HOME is used only when it is absolute, otherwise HOME/.config; with neither
    // variable set, defaultFile is an empty path.
    QTest::newRow("config home") << QByteArray("/cfg") << QByteArray("/home/u")
                                 << "/cfg/quillory/engine.cfg";
    QTest::newRow("no config home")
        << QByteArray() << QByteArray("/home/u") << "/home/u/.config/quillory/engine.cfg";
    QTest::newRow("relative config home is ignored")
        << QByteArray("cfg") << QByteArray("/home/u") << "/home/u/.config/quillory/engine.cfg";
    QTest::newRow("neither") << QByteArray() << QByteArray() << "";
}

void TestEngineConfig::defaultFileLocation()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    // Puts a variable back as it was: set to its saved value, or unset if it was unset before,
    // which a plain qputenv of an empty value would not do.
    const auto restore = [](const char *name, bool wasSet, const QByteArray &value) {
        wasSet ? qputenv(name, value) : qunsetenv(name);
    };
    const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const bool homeWasSet = qEnvironmentVariableIsSet("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    // A null QByteArray in the row means the variable is unset, not set to an empty string.
    configHome.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configHome);
    home.isNull() ? qunsetenv("HOME") : qputenv("HOME", home);
    const QString actual = QString::fromStdString(EngineConfig::defaultFile().string());
    // Restoring comes before QCOMPARE because a failing QCOMPARE returns from the test at once.
    restore("XDG_CONFIG_HOME", configWasSet, savedConfig);
    restore("HOME", homeWasSet, savedHome);
    QCOMPARE(actual, expected);
}

// The data directory each file's alias names ("-": another alias only; empty:
// no file), in the user's folder and two installation-wide folders.
void TestEngineConfig::aliasIsReadFromTheUserThenTheInstallation_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the user's own") << "/u/data"
                                    << ""
                                    << ""
                                    << "/u/data";
    QTest::newRow("installation-wide") << ""
                                       << "/opt/data"
                                       << ""
                                       << "/opt/data";
    QTest::newRow("the user's first") << "/u/data"
                                      << "/opt/data"
                                      << ""
                                      << "/u/data";
    // The user's file exists but holds only the Other alias, so the search goes on to the
    // installation folders.
    QTest::newRow("user's file without it") << "-"
                                            << "/opt/data"
                                            << ""
                                            << "/opt/data";
    // The first installation file lacks the alias, and the relative entry in XDG_CONFIG_DIRS is
    // passed over, so the second folder supplies it.
    QTest::newRow("second installation folder") << ""
                                                << "-"
                                                << "/srv/data"
                                                << "/srv/data";
    QTest::newRow("nowhere") << ""
                             << ""
                             << ""
                             << "";
}

void TestEngineConfig::aliasIsReadFromTheUserThenTheInstallation()
{
    QFETCH(QString, user);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedDirs = qgetenv("XDG_CONFIG_DIRS");
    // XDG_CONFIG_DIRS lists first, then a relative entry, then second, all separated by ':'.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("user")));
    qputenv("XDG_CONFIG_DIRS",
            QFile::encodeName(dir.filePath("first") + ":relative:" + dir.filePath("second")));
    const QList<std::pair<QString, QString>> files = {
        {"user", user}, {"first", first}, {"second", second}};
    for (const auto &[folder, path] : files) {
        if (path.isEmpty())
            continue;
        // "-" writes an alias named Other with its own data folder, so a file exists without a
        // Quillory section.
        const bool other = path == QLatin1String("-");
        QVERIFY(EngineConfig::writeAlias(
            fsPath(dir.filePath(folder + "/quillory/engine.cfg")), other ? "Other" : "Quillory",
            "QSQLITE", EngineConfig::programParameters(other ? "/other" : path.toStdString())));
    }
    // systemFile is the first XDG_CONFIG_DIRS entry joined with quillory/engine.cfg, whether or
    // not a file is there, as the "nowhere" row shows.
    QCOMPARE(QString::fromStdString(EngineConfig::systemFile().string()),
             dir.filePath("first/quillory/engine.cfg"));
    // programDataDirectory returns the PATH of the Quillory alias from the first file that has
    // one: the user's file, then the installation folders in order.
    const std::optional<std::string> found = EngineConfig::programDataDirectory();
    qputenv("XDG_CONFIG_HOME", savedHome);
    qputenv("XDG_CONFIG_DIRS", savedDirs);
    // value_or("") turns "no alias anywhere" into the empty string the "nowhere" row expects.
    QCOMPARE(QString::fromStdString(found.value_or("")), expected);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since nothing here paints or uses a
// display.
QTEST_GUILESS_MAIN(TestEngineConfig)
#include "tst_dbprep_engineconfig.moc"
