#pragma once

#include "data/clock.h"

#include <QDateTime>

#include <optional>

// Fixes "now" for the program while it lives, and gives the system clock back
// when it goes. A test that fixes the clock for each test function holds one
// in a std::optional, made in init() and dropped in cleanup().
class ClockOverride
{
public:
    explicit ClockOverride(const QDateTime &now) { set(now); }
    ~ClockOverride() { Clock::setSource({}); }
    ClockOverride(const ClockOverride &) = delete;
    ClockOverride &operator=(const ClockOverride &) = delete;

    void set(const QDateTime &now)
    {
        Clock::setSource([now] { return now; });
    }
};
