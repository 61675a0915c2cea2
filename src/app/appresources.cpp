/*
 * Registers the built-in picture resources only once, using a function-local static, and builds
 * the window icon from them.
 */
#include "app/appresources.h"

#include <QIcon>
#include <QtGlobal>

static void initQuilloryResource()
{
    Q_INIT_RESOURCE(quillory);
}

void initAppResources()
{
    static const bool done = [] {
        initQuilloryResource();
        return true;
    }();
    Q_UNUSED(done);
}

QIcon applicationIcon()
{
    initAppResources();
    return QIcon(QStringLiteral(":/pictures/quillory.png"));
}
