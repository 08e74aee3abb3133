#pragma once

#include "common/DateTimeValue.h"

#include <QDateTime>

#include <optional>

// The program's one clock. Everything that needs the current moment asks here,
// so tests can fix time with FixedClock.
[[nodiscard]] DateTimeValue Now();
[[nodiscard]] DateTimeValue Today();
// The current instant, for counting elapsed time through the time zone.
[[nodiscard]] QDateTime NowZoned();
// The local "now" that alerts and deadlines are compared with: Now(), but
// never earlier than what the clock showed in the past hour (see
// LocalNotGoingBack), so the hour a fall-back repeats counts as passed.
[[nodiscard]] DateTimeValue AlertNow();

// Fixes the clock for its lifetime; the previous setting comes back at the end.
class FixedClock
{
public:
    FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    explicit FixedClock(DateTimeValue moment);
    // An instant, for the hours a daylight-saving change skips or repeats.
    explicit FixedClock(const QDateTime& instant);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(DateTimeValue moment);
    void setInstant(const QDateTime& instant);
    void advanceMinutes(double minutes);

    // The fixed time: the local moment, and the instant it stands for.
    struct Moment
    {
        DateTimeValue local = 0;
        QDateTime instant;
    };

private:
    std::optional<Moment> m_previous;
};
