/*
 * Builds the start-up window: a picture, a LOADING caption and a progress bar from 0 to 100,
 * centred on the primary screen. The picture comes from the given file, else from the built-in
 * resource, else there is none and its label is hidden; source records which was used. setProgress
 * redraws the bar immediately, and the first show runs the firstShow callback once.
 */
#include "app/splashwindow.h"

#include "app/appresources.h"
#include "common/regularfile.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap loadPicture(const QString &path)
{
    // An empty path, a failed open or an undecodable image all give a null pixmap, so the caller
    // falls back to the next source.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!RegularFile::openForReading(file))
        return {};
    QImageReader reader(&file);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace

SplashWindow::SplashWindow(const QString &picturePath, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    initAppResources();
    setObjectName(QStringLiteral("frmsplash"));
    setAccessibleName(QStringLiteral("LOADING"));
    auto *layout = new QVBoxLayout(this);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    picture->setAlignment(Qt::AlignCenter);
    QPixmap pixmap = loadPicture(picturePath);
    source = QStringLiteral("file");
    if (pixmap.isNull()) {
        pixmap = loadPicture(QStringLiteral(":/pictures/splash.png"));
        source = QStringLiteral("built-in");
    }
    if (pixmap.isNull())
        source = QStringLiteral("none");
    else
        picture->setPixmap(pixmap);
    picture->setVisible(!pixmap.isNull());
    layout->addWidget(picture);

    caption = new QLabel(QStringLiteral("LOADING"), this);
    caption->setObjectName(QStringLiteral("lblLoading"));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setAccessibleName(QStringLiteral("LOADING"));
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);

    // The size is settled from the layout first, so centring moves the final frame.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void SplashWindow::setProgress(int value)
{
    bar->setValue(value);
    // repaint draws at once, so the bar advances on screen even while start-up work keeps the
    // event loop from running.
    bar->repaint();
}

int SplashWindow::progress() const
{
    return bar->value();
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // shown limits the repaint and the callback to the first show, even if the window is hidden
    // and shown again.
    if (shown)
        return;
    shown = true;
    // Painting synchronously before the callback means the window is on screen before whatever the
    // callback starts.
    repaint();
    if (firstShow)
        firstShow();
}
