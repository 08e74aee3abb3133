#pragma once

#include "common/DateTimeValue.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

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
    QVariantMap params;
    int order = ListFilter::ByDeadline;
    // The filter lets no done to-do through: the completion order is then the
    // same for every row and is left out of the sort.
    bool pendingOnly = true;

    // Every column of the select list, in list order (the printed list).
    [[nodiscard]] QString statement() const;
    // The same rows in the same order, only their ids and lengths: the list
    // reads its ids and its summary line in this one pass.
    [[nodiscard]] QString idStatement() const;
    // The sort of both statements, spelt out so that the default order is
    // read from its index (idxListByDeadline) and the other orders are sorted
    // as they always were, never through that index row by row.
    [[nodiscard]] QString sortText() const;
};

// What the list's one pass over its rows gives: the ids in list order, the
// number of to-dos and the sum of their lengths for the summary line.
struct ListIds
{
    QVector<qint64> ids;
    qint64 minutes = 0;
};

// The fixed select list of the list query.
[[nodiscard]] QString ListSelectText();

[[nodiscard]] ListQueryText BuildListQueryText(const ListFilter& filter, DateTimeValue today);

class Database;
// Runs the id statement through the engine's own interface (NumberScan):
// tens of thousands of ids are read in a few milliseconds. Errors are raised.
[[nodiscard]] ListIds ReadListIds(Database& database, const ListQueryText& query);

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
