#pragma once

#include "common/DateTimeValue.h"

#include <optional>

// The program's one clock. Everything that needs the current moment asks here,
// so tests can fix time with FixedClock.
[[nodiscard]] DateTimeValue Now();
[[nodiscard]] DateTimeValue Today();

// Fixes the clock for its lifetime; the previous setting comes back at the end.
class FixedClock
{
public:
    FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit FixedClock(DateTimeValue moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(DateTimeValue moment);
    void advanceMinutes(double minutes);

private:
    std::optional<DateTimeValue> m_previous;
};
