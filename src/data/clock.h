#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// "Today" and "now" for the whole program; tests fix them.
namespace Clock {
QDateTime now();
QDate today();
// Replaces the source of the current time; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
} // namespace Clock
