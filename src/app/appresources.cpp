#include "app/appresources.h"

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
