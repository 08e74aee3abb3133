/*
 * Builds the alert window's next-reminder choices and turns the chosen one into a new alert_next.
 * A choice's index is its position in kChoices, which both functions read. DateTimeValue counts in
 * days, so minutes are turned into days by dividing them by 1440.
 */
#include "model/AlertChoices.h"

#include "model/TodoKind.h"

#include "common/TextConstants.h"
#include "common/ZonedTime.h"

namespace {

struct ChoiceDefinition
{
    const char16_t* constant;
    int minutes; // -1: no delay
};

constexpr ChoiceDefinition kChoices[] = {
    {u"SXZirpaNever", -1},         {u"SXZirpaAfter5min", 5},     {u"SXZirpaAfter30min", 30},
    {u"SXZirpaAfter1hour", 60},    {u"SXZirpaAfter1day", 1440},  {u"SXZirpaAfter2day", 2880},
    {u"SXZirpaAfter1week", 10080}, {u"SXZirpaAfterExpired", -1},
};

// The last entry, offered only for kinds that have a deadline.
constexpr int kLastIndex = 7;

bool hasDeadline(int kind)
{
    const auto k = TodoKind(kind);
    return k != TodoKind::FromDay && k != TodoKind::Anytime;
}

} // namespace

DateTimeValue AlertDeadline(std::optional<DateTimeValue> datumIg,
                            std::optional<DateTimeValue> idoIg)
{
    if (!datumIg || !idoIg)
        return dtv::kFarFuture;
    return dtv::datePart(*datumIg) + dtv::timePart(*idoIg);
}

QVector<AlertChoice> BuildAlertChoices(int kind, DateTimeValue deadline, DateTimeValue now)
{
    QVector<AlertChoice> choices;
    for (int i = 0; i <= kLastIndex; ++i) {
        if (i == kLastIndex && !hasDeadline(kind))
            break;
        AlertChoice choice;
        choice.index = i;
        choice.text = ConstText(kChoices[i].constant);
        // Red when the delayed reminder would fall after the deadline; for example, 30 minutes
        // adds 30/1440 ≈ 0.021 of a day to now. Entries with -1 are never red.
        choice.red = kChoices[i].minutes > 0 && now + kChoices[i].minutes / 1440.0 > deadline;
        choices.push_back(choice);
    }
    return choices;
}

std::optional<DateTimeValue> AlertChoiceMoment(int index, DateTimeValue deadline,
                                               const QDateTime& now)
{
    if (index <= 0 || index > kLastIndex)
        return std::nullopt;
    if (index == kLastIndex)
        return deadline + 1.0 / 86400;
    const int minutes = kChoices[index].minutes;
    if (minutes < 1440)
        return LocalAfterElapsed(now, qint64(minutes) * 60);
    // Day and week delays are whole multiples of 1440, so this integer division is exact; for
    // example, 2880 gives 2 days.
    return dtv::fromDateTime(now.toLocalTime()) + minutes / 1440;
}
