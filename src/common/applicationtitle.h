#pragma once

#include <QString>

// The program's own title, used where the program names itself (the Data
// Check window's caption, its repair question). It is kept apart from
// QGuiApplication's display name on purpose: a display name, once set, is
// appended by several platforms to every window title ("Confirm — ..."),
// while every window's caption must be exactly its own.
namespace ApplicationTitle {
// The title set by start-up; before that the platform's default, the
// application name.
QString current();
void set(const QString &title);
} // namespace ApplicationTitle
