/*
 * Marks to-dos done and undone. CompleteTodo stamps elintezve on the current row of dm.Ttodo and,
 * when the row has a rule, inserts its next occurrence as a copy through kCopyStatement, in one
 * transaction. ToggleTodoDone locates the row first, so CompleteTodo finds it as the cursor's
 * current row; undoing deletes the pending row pendingFollowerOf finds and clears elintezve again.
 */
#include "model/Completion.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "model/Alerts.h"
#include "model/Recurrence.h"
#include "model/TodoRecord.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

namespace {

// Copies every field of row :id_regi except those bound here: a fresh letrehozva, no elintezve,
// the new dates and times, the series head in alapjan, the new alert_next, and alert_volt 0 so the
// alert is pending again.
const QString kCopyStatement =
    QStringLiteral("INSERT INTO todo (letrehozva, leiras, elintezve, ugyintezo, datum_tol, "
                   "ido_tol, prioritas, datum_ig, ido_ig, "
                   "tip, kategoria, ism_tip, ism_ho, ism_ho_ig, ism_nap, ism_nap_ig, ism_hetnap, "
                   "ism_hetnap_ig, ism_hn1, ism_hn2, "
                   "ism_hn3, ism_hn4, ism_hn5, ism_hn6, ism_hn7, alapjan, alert_tip, alert_elotte, "
                   "alert_nappalelotte, alert_ido, "
                   "alert_next, alert_volt, duration, hang) "
                   "SELECT :most AS letrehozva, leiras, NULL AS elintezve, ugyintezo, :dtol AS "
                   "datum_tol, :itol AS ido_tol, "
                   "prioritas, :dig AS datum_ig, :iig AS ido_ig, tip, kategoria, ism_tip, ism_ho, "
                   "ism_ho_ig, ism_nap, ism_nap_ig, "
                   "ism_hetnap, ism_hetnap_ig, ism_hn1, ism_hn2, ism_hn3, ism_hn4, ism_hn5, "
                   "ism_hn6, ism_hn7, :alapjan AS alapjan, "
                   "alert_tip, alert_elotte, alert_nappalelotte, alert_ido, :an AS alert_next, 0 "
                   "AS alert_volt, duration, hang "
                   "FROM todo WHERE id=:id_regi");

QVariant orNull(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// The id of the pending occurrence that completing `id` created, -1 for none:
// a pending row that follows it, else one of its series, else its series' head.
qint64 pendingFollowerOf(TDM& dm, qint64 id, qint64 base)
{
    // Three tries in order, the first hit winning: a pending row whose alapjan is id, then one
    // whose alapjan is base, then the row base itself. A negative value, as base is for a row
    // without alapjan, skips its try; among several matches the lowest id is taken.
    const QString conditions[] = {QStringLiteral("alapjan = :v"), QStringLiteral("alapjan = :v"),
                                  QStringLiteral("id = :v")};
    const qint64 values[] = {id, base, base};
    for (int i = 0; i < 3; ++i) {
        if (values[i] < 0)
            continue;
        Query q(dm.DB);
        q.setSql(QStringLiteral("SELECT id FROM todo WHERE elintezve IS NULL AND ") +
                 conditions[i] + QStringLiteral(" ORDER BY id LIMIT 1"));
        q.setParam(QStringLiteral("v"), values[i]);
        q.open();
        if (!q.eof())
            return q.value(QStringLiteral("id")).toLongLong();
    }
    return -1;
}

} // namespace

CompletionResult CompleteTodo(TDM& dm)
{
    // The completion and its next occurrence are one change: a series never
    // ends because the program stopped between the two.
    Transaction transaction(dm.DB);
    TableCursor& t = dm.Ttodo;
    t.edit();
    t.setValue(QStringLiteral("elintezve"), Now());
    t.post();

    CompletionResult result;
    const TodoRecord todo = ReadTodoRecord(t);
    const qint64 id = todo.id;
    const qint64 base = todo.alapjan.value_or(-1);
    // A null or non-positive ism_tip means no rule: the to-do is simply done, and recurring stays
    // false.
    if (todo.rule.ism_tip.value_or(0) <= 0) {
        transaction.commit();
        return result;
    }
    result.recurring = true;

    QVector<Ttolig> next;
    {
        TableCursor todoGen(dm.DB, QStringLiteral("todo"));
        const ScopedOpen open(todoGen);
        ListOccurrences(todoGen, next, id, true,
                        RecurrenceHorizon(todo.datum_ig.value_or(Today())));
    }
    // An empty list is the rule's end: the completion still commits, newId stays -1, and
    // noNextOccurrence reports it.
    if (next.isEmpty()) {
        transaction.commit();
        return result;
    }
    const Ttolig& n = next.first();

    const auto alertNext =
        ComputeAlertNext(todo.kindValue(), n.datum_tol, n.ido_tol, n.datum_ig, todo.alert_tip,
                         todo.alert_elotte, todo.alert_nappalelotte, todo.alert_ido);

    Query& copy = dm.Qcopy;
    copy.setSql(kCopyStatement);
    copy.setParam(QStringLiteral("most"), Now());
    copy.setParam(QStringLiteral("id_regi"), id);
    // Each copy points at the series head: the completed row's alapjan, or the completed row
    // itself when it has none. Example: completing row 10 gives a copy with alapjan 10, and
    // completing that copy gives the next one alapjan 10 too.
    copy.setParam(QStringLiteral("alapjan"), base != -1 ? base : id);
    // Only the date part is stored here; the times go to ido_tol and ido_ig.
    copy.setParam(QStringLiteral("dtol"),
                  orNull(n.datum_tol ? std::optional(dtv::datePart(*n.datum_tol)) : std::nullopt));
    copy.setParam(QStringLiteral("itol"), orNull(n.ido_tol));
    copy.setParam(QStringLiteral("dig"),
                  orNull(n.datum_ig ? std::optional(dtv::datePart(*n.datum_ig)) : std::nullopt));
    copy.setParam(QStringLiteral("iig"), orNull(n.ido_ig));
    copy.setParam(QStringLiteral("an"), orNull(alertNext));
    copy.exec();
    result.newId = copy.lastInsertId();
    copy.close();
    transaction.commit();
    return result;
}

ToggleResult ToggleTodoDone(TDM& dm, qint64 id)
{
    ToggleResult result;
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    if (!t.locate(QStringLiteral("id"), id))
        return result;
    if (!t.isNull(QStringLiteral("ablakid"))) {
        result.outcome = ToggleResult::Outcome::RefusedLoggedRun;
        return result;
    }
    if (t.isNull(QStringLiteral("elintezve"))) {
        // The locate above left the row current, which CompleteTodo works on.
        const CompletionResult completion = CompleteTodo(dm);
        result.outcome = ToggleResult::Outcome::Completed;
        result.resultId = completion.newId;
        result.noNextOccurrence = completion.noNextOccurrence();
    } else {
        // Removing the follower and reopening the to-do are one change.
        Transaction transaction(dm.DB);
        const qint64 base = OptionalInt(t.value(QStringLiteral("alapjan"))).value_or(-1);
        const qint64 follower = pendingFollowerOf(dm, id, base);
        // The follower is deleted only when it can be located; locating it moves the cursor, so
        // the toggled row is located again before its elintezve is cleared.
        if (follower >= 0 && t.locate(QStringLiteral("id"), follower))
            t.remove();
        t.locate(QStringLiteral("id"), id);
        t.edit();
        t.setValue(QStringLiteral("elintezve"), QVariant());
        t.post();
        transaction.commit();
        result.outcome = ToggleResult::Outcome::Undone;
        result.resultId = id;
    }
    return result;
}
