#pragma once

#include <QString>
#include <QVariant>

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
