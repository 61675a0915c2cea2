/*
 * Holds one factory for the whole process. If nothing has been registered yet, reading it gives a
 * factory whose every call returns an empty pointer.
 */
#include "app/labelbackend.h"

namespace LabelBackends {

namespace {
LabelBackendFactory &registered()
{
    static LabelBackendFactory factory;
    return factory;
}
} // namespace

LabelBackendFactory factory()
{
    if (registered())
        return registered();
    return [](const QString &, const QString &) {
        return std::unique_ptr<LabelBackend>();
    };
}

void setFactory(LabelBackendFactory factory)
{
    registered() = std::move(factory);
}

} // namespace LabelBackends
