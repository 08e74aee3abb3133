#pragma once

#include "common/DateTimeValue.h"

#include <QVariant>

#include <optional>

// Reading a field value as the diary's rules say: a null or unreadable value
// gives nothing (or the caller's default), never an error.
[[nodiscard]] std::optional<double> OptionalDouble(const QVariant& value);
// A stored date, time or moment: also a value outside the calendar (see
// dtv::isSane) gives nothing, so no caller counts with it.
[[nodiscard]] std::optional<DateTimeValue> OptionalMoment(const QVariant& value);
[[nodiscard]] std::optional<int> OptionalInt(const QVariant& value);
[[nodiscard]] inline int IntOr(const QVariant& value, int fallback)
{
    return OptionalInt(value).value_or(fallback);
}
