#pragma once

#include "common/DateTimeValue.h"

#include <QDateTime>
#include <QVector>

// Moments are stored as local date-times; minutes and hours that mean elapsed
// time are counted on the time line, through the time zone, so that a
// daylight-saving change neither stretches nor shrinks them.

// The instant a local moment names. In the hour a fall-back repeats, the
// first of the two; in the hour a spring change skips, the end of the gap.
[[nodiscard]] QDateTime InstantOfLocal(DateTimeValue local);

// The local moment `seconds` of real time after the instant.
[[nodiscard]] DateTimeValue LocalAfterElapsed(const QDateTime& instant, qint64 seconds);

// The local moment `seconds` of real time before the local moment.
[[nodiscard]] DateTimeValue LocalBeforeElapsed(DateTimeValue local, qint64 seconds);

// The local moments that elapsed-time arithmetic of this run placed in the
// second pass through an hour a fall-back repeats, and whose instant has not
// come yet. Stored as local date-times they read as the first pass; alerts at
// them wait for their instant. The memory ends with the program: after a
// restart such an alert comes at the first pass, early rather than lost.
[[nodiscard]] QVector<DateTimeValue> SecondPassMomentsAhead(const QDateTime& now);

// The local time the clock shows at the instant, but never earlier than what
// it showed during the past hour: after a fall-back the repeated hour counts
// as passed, so that a moment in it is not waited for a second time.
[[nodiscard]] DateTimeValue LocalNotGoingBack(const QDateTime& instant);
