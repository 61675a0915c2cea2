// The bridge is a plugin built into the test program, found by Qt as it looks
// for accessibility bridges at the first event it sends.
#define QT_STATICPLUGIN
#include "accessibilityrecorder.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace {

QList<AccessibilityRecorder::Heard> &events()
{
    static QList<AccessibilityRecorder::Heard> list;
    return list;
}

class RecordingBridge : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        AccessibilityRecorder::Heard h;
        h.type = event->type();
        h.object = event->object();
        h.child = event->child();
        // The interface of the child when the event names one.
        if (QAccessibleInterface *told = event->accessibleInterface()) {
            h.role = told->role();
            h.name = told->text(QAccessible::Name);
        }
        events() << h;
    }
};

} // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE
                          "accessibilityrecorder.json")
public:
    QAccessibleBridge *create(const QString &) override { return new RecordingBridge; }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace AccessibilityRecorder {

void start()
{
    QAccessible::setActive(true);
}

const QList<Heard> &heard()
{
    return events();
}

void clear()
{
    events().clear();
}

} // namespace AccessibilityRecorder

#include "accessibilityrecorder.moc"
