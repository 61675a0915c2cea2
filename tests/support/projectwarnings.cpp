#include "projectwarnings.h"

#include <QByteArray>
#include <QString>
#include <QTest>

namespace {

QtMessageHandler previous = nullptr;
bool installed = false;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool ours =
        context.category && qstrncmp(context.category, "quillory.", qstrlen("quillory.")) == 0;
    // The test library's own handler comes next: it drops messages a test
    // expects through ignoreMessage() before it looks at the fail-on list.
    if (ours && type == QtWarningMsg)
        QTest::failOnWarning(message.toUtf8().constData());
    if (previous)
        previous(type, context, message);
}

} // namespace

namespace TestSupport {

void failOnProjectWarnings()
{
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler(handler);
}

} // namespace TestSupport
