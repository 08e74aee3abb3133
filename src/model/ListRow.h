#pragma once

#include <QString>
#include <QVariant>

#include "common/DateTimeValue.h"

#include <array>
#include <optional>

// The values the list computes for a row when it is shown.
struct ListRowTexts
{
    QString mikor;      // the when-text, empty when the row's dates do not fit its kind
    QString idotartam;  // the length in words, "---" when not given
    QVariant alertNext; // null for a done row or no moment: the list shows no bell for it
};

// Each value is read on its own: an unreadable one leaves its text empty,
// counts as 0 minutes, or as not done. A date outside the calendar is as
// unreadable as text.
[[nodiscard]] ListRowTexts CalculateListRow(const QVariant& tip, const QVariant& datumTol,
                                            const QVariant& idoTol, const QVariant& datumIg,
                                            const QVariant& duration, const QVariant& elintezveok,
                                            const QVariant& alertNext);

// "90 perc", "2 óra", "1 nap"; "---" for 0.
[[nodiscard]] QString LengthText(int minutes);

// The four panels of the detail status bar of the list and of the day and
// week grid: created, done, category and length, each a label, a blank and a
// value, "---" for none (or for a moment that cannot be shown).
[[nodiscard]] std::array<QString, 4> DetailTexts(std::optional<DateTimeValue> created,
                                                 std::optional<DateTimeValue> done,
                                                 const QString& categoryName, int durationMinutes);
