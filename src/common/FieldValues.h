#pragma once

#include <QVariant>

#include <optional>

// Reading a field value as the diary's rules say: a null or unreadable value
// gives nothing (or the caller's default), never an error.
[[nodiscard]] std::optional<double> OptionalDouble(const QVariant& value);
[[nodiscard]] std::optional<int> OptionalInt(const QVariant& value);
[[nodiscard]] inline int IntOr(const QVariant& value, int fallback)
{
    return OptionalInt(value).value_or(fallback);
}
