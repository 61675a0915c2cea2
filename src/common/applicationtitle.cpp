/*
 * Keeps the title in a function-local static; while it is empty, current() returns the application
 * name.
 */
#include "common/applicationtitle.h"

#include <QCoreApplication>

namespace {
QString &stored()
{
    static QString title;
    return title;
}
} // namespace

QString ApplicationTitle::current()
{
    return stored().isEmpty() ? QCoreApplication::applicationName() : stored();
}

void ApplicationTitle::set(const QString &title)
{
    stored() = title;
}
