#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// A panel whose lines move slowly upwards and start again from the bottom.
class ScrollingText : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollingText(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    QStringList lines() const { return text; }
    void clear() { setLines({}); }

    void start();
    void stop();
    bool isScrolling() const { return timer.isActive(); }

    QSize sizeHint() const override { return {260, 110}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void step();

    QStringList text;
    QTimer timer;
    int offset = 0;
};
