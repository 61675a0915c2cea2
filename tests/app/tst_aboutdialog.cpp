/*
 * Tests AboutDialog against a temporary folder: the version line read from progconf.db, the error
 * raised when that file is missing, and how the dialog is centred and closed through
 * Prompts::showModal. A ScriptedPrompt is created before each dialog, so every message the dialog
 * raises is recorded and never shown.
 */
#include "app/aboutdialog.h"
#include "app/progconf.h"
#include "ui/scriptedprompt.h"

#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestAboutDialog : public QObject
{
    Q_OBJECT
private slots:
    void versionLine_data();
    void versionLine();
    void windowAndClose();
};

void TestAboutDialog::versionLine_data()
{
    // With "-", no file is written at all, so the dialog finds none in the folder.
    QTest::addColumn<QByteArray>("file"); // "-" for none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("line");
    // The file is built by ProgConf::encode, so it has the same layout the dialog reads.
    const QByteArray good = ProgConf::encode(
        {QStringLiteral("QLLRY"), QStringLiteral("1.1.0"), QStringLiteral("release")}, {5, 6, 7},
        nullptr);
    QTest::newRow("missing")
        << QByteArray("-")
        << QStringList{"Configuration file cannot be found in current directory!"}
        << "version: 1.01.01";
    QTest::newRow("written by the tool") << good << QStringList() << "version: 1.1.0 release";
    // Cut to 30 bytes, the file yields "version: unknown" and, unlike a missing file, raises no
    // message.
    QTest::newRow("shorter than 44 bytes") << good.left(30) << QStringList() << "version: unknown";
}

void TestAboutDialog::versionLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    if (file != "-") {
        QFile f(dir.filePath(QStringLiteral("progconf.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    ScriptedPrompt prompt;
    AboutDialog about(dir.path(), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // The file is read once, at creation.
    QCOMPARE(prompt.messages(), messages);
    if (!messages.isEmpty())
        QCOMPARE(prompt.messageCalls().first().request.kind, MessageKind::Error);

    about.show();
    QFETCH(QString, line);
    QCOMPARE(about.scrollingLines(),
             (QStringList{"Quillory", " ", line, "running on Debian GNU/Linux 12 (bookworm)"}));
    QVERIFY(about.isScrolling());
    // Showing the dialog and scrolling add no second error, which fits a single read at creation.
    QCOMPARE(prompt.messages(), messages);
}

void TestAboutDialog::windowAndClose()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    QMainWindow owner;
    owner.setGeometry(200, 150, 900, 700);
    owner.show();
    auto *about = new AboutDialog(dir.path(), QStringLiteral("X"), &owner);
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    QVERIFY(about->windowFlags() & Qt::WindowStaysOnTopHint);
    auto *close = about->findChild<QPushButton *>(QStringLiteral("btnClose"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("&CLOSE"));
    QCOMPARE(close->toolTip(), QStringLiteral("close about box"));

    // Shown through the modal seam, the way the Help menu shows it.
    prompt.handleModal([&](QDialog *d) {
        d->show();
        const QPoint centre = d->geometry().center();
        const QPoint ownerCentre = owner.geometry().center();
        // Distinct negative codes make a failed check show up in the compared result instead of
        // being lost inside the handler.
        if ((centre - ownerCentre).manhattanLength() > 10)
            return -1;
        if (!about->isScrolling())
            return -2;
        QTest::mouseClick(close, Qt::LeftButton);
        // Clicking close accepts the dialog, so result() is Accepted, and showModal passes that
        // back.
        return d->result();
    });
    QCOMPARE(Prompts::showModal(about), int(QDialog::Accepted));
    QVERIFY(!about->isScrolling());
    QVERIFY(!about->isVisible());
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
