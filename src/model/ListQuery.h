#pragma once

#include "common/DateTimeValue.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The state of the filter panel that the list query depends on.
struct ListFilter
{
    enum When {
        All = 0,           // "mindegyiket"
        CanToday = 1,      // "ma elintézhető"
        MustToday = 2,     // "ma el kell intézni"
        CanTomorrow = 3,   // "holnap elintézhető"
        MustTomorrow = 4,  // "holnap el kell intézni"
        CanThisWeek = 5,   // "héten elintézhető"
        MustThisWeek = 6,  // "héten el kell intézni"
    };
    enum Order {
        ByDeadline = 0,    // "felül a hamarabb lejáró"
        ByStart = 1,       // "felül a hamarabb elintézhető"
        ByAlert = 2,       // "felül a korábbi figyelmeztetés"
        ByCreation = 3,    // "felül a legújabban létrehozott"
    };

    int order = ByDeadline;
    QString leiras;       // part of the description
    QString ugyintezo;    // part of the clerk
    qint64 categoryId = -1; // -1: all categories
    bool showPending = true;
    bool showDone = false;
    int when = All;
};

// The list statement in its parts. filterText is empty or begins with
// " WHERE "; it and params are kept for the command that deletes every listed
// to-do. Dates come in as parameters from the program's clock.
struct ListQueryText
{
    QString filterText;
    QString orderText;
    QVariantMap params;

    [[nodiscard]] QString statement() const;
    // The same rows, only their ids, in list order.
    [[nodiscard]] QString idStatement() const;
    // Count and summed length of the listed to-dos (columns c and d).
    [[nodiscard]] QString summaryStatement() const;
};

// The fixed select list of the list query.
[[nodiscard]] QString ListSelectText();

[[nodiscard]] ListQueryText BuildListQueryText(const ListFilter& filter, DateTimeValue today);

// "%<text in upper case>%" with the LIKE wildcards of the text made literal.
[[nodiscard]] QString LikePattern(const QString& text);

// How the list marks a deadline in its when cell, and how the printed list
// marks it the same way.
enum class DeadlineMark {
    None,
    Overdue, // red: the deadline has passed
    DueSoon, // yellow: due within the horizon of the when filter
};

// The mark of a deadline (its day and time of day) at `now`. The yellow
// horizon is the end of today, of tomorrow for the tomorrow items of the when
// filter, of this week's Sunday for the week items. No deadline, no mark.
[[nodiscard]] DeadlineMark DeadlineMarkOf(std::optional<DateTimeValue> deadlineDay,
                                          std::optional<DateTimeValue> deadlineTime,
                                          DateTimeValue now, int when);
