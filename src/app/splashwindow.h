#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

// The borderless start-up window: a picture, "LOADING" and a progress bar
// from 0 to 100. Its first showing runs the action given to it (the table
// check) before anything else happens.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    // picturePath: the picture to show; when it is missing or cannot be read
    // the built-in picture is shown instead.
    explicit SplashWindow(const QString &picturePath = QString(), QWidget *parent = nullptr);

    void setFirstShowAction(std::function<void()> action) { firstShow = std::move(action); }
    void setProgress(int value);
    int progress() const;

    // Where the shown picture came from: "file", "built-in" or "none".
    QString pictureSource() const { return source; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *picture;
    QLabel *caption;
    QProgressBar *bar;
    QString source;
    std::function<void()> firstShow;
    bool shown = false;
};
