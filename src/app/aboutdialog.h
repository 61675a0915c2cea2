#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ScrollingText;

// The About window: product title, pictures, a scrolling text with the
// version and the operating system, and "&CLOSE".
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads "progconf.db" from the start directory; shows the missing-file
    // message when it is not there.
    AboutDialog(const QString &startDirectory, const QString &operatingSystem,
                QWidget *parent = nullptr);

    QString versionText() const;
    QStringList scrollingLines() const;
    bool isScrolling() const;

    void btnCloseClick();

    static constexpr const char *MissingMessage =
        "Configuration file cannot be found in current directory!";

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString system;
    QLabel *version;
    ScrollingText *text;
    QPushButton *close;
};
