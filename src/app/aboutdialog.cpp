/*
 * Builds the modal About window from labels, two resource pictures, a ScrollingText and a close
 * button. The constructor reads the version through ProgConf into a hidden label. Each showEvent
 * centres the dialog on its owner's window and restarts the scrolling text with the title, version
 * and operating system. The close button stops the scrolling and accepts the dialog.
 */
#include "app/aboutdialog.h"

#include "app/appresources.h"
#include "app/progconf.h"
#include "app/scrollingtext.h"
#include "ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

AboutDialog::AboutDialog(const QString &startDirectory, const QString &operatingSystem,
                         QWidget *parent)
    : QDialog(parent), system(operatingSystem)
{
    // Called before the :/pictures images below are loaded from the resources.
    initAppResources();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/pictures/quillory.png")));
    header->addWidget(logo);
    auto *title = new QLabel(QStringLiteral("Quillory"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    header->addWidget(title, 1);
    layout->addLayout(header);

    auto *middle = new QLabel(this);
    middle->setObjectName(QStringLiteral("imgMiddle"));
    middle->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png"))
                          .scaledToWidth(240, Qt::SmoothTransformation));
    middle->setAlignment(Qt::AlignCenter);
    layout->addWidget(middle);

    text = new ScrollingText(this);
    text->setObjectName(QStringLiteral("ScrollText"));
    text->setAccessibleName(QStringLiteral("About"));
    layout->addWidget(text);

    // The label is never shown. It starts with the built-in default version and holds the text
    // that versionText() returns.
    version = new QLabel(QString::fromLatin1(ProgConf::DefaultVersion), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setVisible(false);
    layout->addWidget(version);

    close = new QPushButton(QStringLiteral("&CLOSE"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setToolTip(QStringLiteral("close about box"));
    close->setAccessibleName(QStringLiteral("CLOSE"));
    connect(close, &QPushButton::clicked, this, &AboutDialog::btnCloseClick);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);

    // When the configuration file is missing, the error prompt is shown. The label still takes
    // whatever version readVersion returned.
    const ProgConf::ReadResult read = ProgConf::readVersion(startDirectory);
    if (read.status == ProgConf::ReadStatus::Missing)
        Prompts::error(QString::fromLatin1(MissingMessage));
    version->setText(read.version);
}

QString AboutDialog::versionText() const
{
    return version->text();
}

QStringList AboutDialog::scrollingLines() const
{
    return text->lines();
}

bool AboutDialog::isScrolling() const
{
    return text->isScrolling();
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        // Centres the dialog on the owner's top-level window after the base class has shown it.
        QRect frame = geometry();
        frame.moveCenter(owner->window()->geometry().center());
        move(frame.topLeft());
    }
    // The lines are rebuilt on every show, so each opening scrolls from the start.
    text->clear();
    text->setLines({QStringLiteral("Quillory"), QStringLiteral(" "),
                    QStringLiteral("version: ") + versionText(),
                    QStringLiteral("running on ") + system});
    text->start();
}

void AboutDialog::btnCloseClick()
{
    // The scrolling text is stopped before accept() closes the dialog.
    text->stop();
    accept();
}
