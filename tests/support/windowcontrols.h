#pragma once

#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

// The controls of a window found by their object names, as a test presses
// them. A control that cannot be found ends the test run: the window no
// longer has what the test drives. Test classes inherit these helpers and can
// add shorter forms for the window they test.
struct WindowControls
{
    template <class T> static T *control(QWidget *window, const QString &name)
    {
        T *c = window->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Presses the window's button with the mouse.
    static void click(QWidget *window, const QString &button)
    {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
};
