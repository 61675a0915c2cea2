#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

// Stands in for a screen reader that listens from the moment the program
// starts: a bridge that Qt hands every accessibility event it sends, on any
// platform, the offscreen one included. Start it before the first window
// exists; each event is kept with what it said at the time it was sent.
namespace AccessibilityRecorder {

struct Heard
{
    QAccessible::Event type = QAccessible::InvalidEvent;
    QObject *object = nullptr;
    int child = -1;
    // Role and name of what the event tells of: the child when it names one.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};

// Turns accessibility on and makes the bridge listen; call before any window.
void start();
// The events heard since the last clear, in order.
const QList<Heard> &heard();
void clear();

} // namespace AccessibilityRecorder
