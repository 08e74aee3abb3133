#pragma once

#include "common/DateTimeValue.h"

#include <QString>

#include <functional>
#include <optional>

// The short phrase that says when a to-do is due ("ma 9:30", "holnapig",
// "mától péntekig", "bármikor"). A null date that the kind needs, or one
// outside the calendar, gives no text (nullopt); an unknown kind gives an
// empty text.
[[nodiscard]] std::optional<QString> WhenText(int kind, std::optional<DateTimeValue> datumTol,
                                              std::optional<DateTimeValue> idoTol,
                                              std::optional<DateTimeValue> datumIg);

// Fits the Hungarian suffixes "-tól" and "-ig" to the day words that take them.
[[nodiscard]] QString FitHungarianSuffixes(QString text);

// The width of the widest when-text the current language can produce, as
// `width` measures a text. Built from the widest of each part (day phrase,
// time, "from" and "until" phrases), so no to-do is formatted for it.
[[nodiscard]] int WidestWhenText(const std::function<int(const QString&)>& width);
