#pragma once

#include "common/DateTimeValue.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// The choices of the alert window for the next reminder: "soha", five
// fixed delays, and "amikor lejár" for kinds that have a deadline.
struct AlertChoice
{
    int index = 0; // 0 "soha" .. 7 "amikor lejár"
    QString text;
    bool red = false; // the reminder would come after the deadline
};

// The deadline of a to-do as the alert window sees it: date of datum_ig plus
// time of ido_ig, or a date beyond every real one when it has none.
[[nodiscard]] DateTimeValue AlertDeadline(std::optional<DateTimeValue> datumIg,
                                          std::optional<DateTimeValue> idoIg);

[[nodiscard]] QVector<AlertChoice> BuildAlertChoices(int kind, DateTimeValue deadline,
                                                     DateTimeValue now);

// The new alert_next of a choice: null for "soha", now plus the delay, or the
// deadline plus one second for "amikor lejár". Minutes and hours are real
// time, counted from the instant now; days and weeks are calendar days.
[[nodiscard]] std::optional<DateTimeValue> AlertChoiceMoment(int index, DateTimeValue deadline,
                                                             const QDateTime& now);
