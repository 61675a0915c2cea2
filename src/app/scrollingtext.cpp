/*
 * Draws the lines centred vertically while idle. Once started, a 50 ms timer moves them up one
 * pixel per tick, from just below the bottom edge until the last line has left the top, and then
 * starts again.
 */
#include "app/scrollingtext.h"

#include <QPainter>

ScrollingText::ScrollingText(QWidget *parent) : QWidget(parent)
{
    timer.setInterval(50);
    connect(&timer, &QTimer::timeout, this, &ScrollingText::step);
    setAutoFillBackground(true);
}

void ScrollingText::setLines(const QStringList &lines)
{
    text = lines;
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    offset = 0;
    update();
}

void ScrollingText::start()
{
    offset = 0;
    timer.start();
}

void ScrollingText::stop()
{
    timer.stop();
}

void ScrollingText::step()
{
    const int textHeight = fontMetrics().lineSpacing() * int(text.size());
    // For example, a 110-pixel panel holding 5 lines of 16 pixels resets once the offset reaches
    // 190.
    offset = offset >= height() + textHeight ? 0 : offset + 1;
    update();
}

void ScrollingText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int lineHeight = fontMetrics().lineSpacing();
    int y = isScrolling() ? height() - offset : (height() - lineHeight * int(text.size())) / 2;
    for (const QString &line : text) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                         line);
        y += lineHeight;
    }
}
