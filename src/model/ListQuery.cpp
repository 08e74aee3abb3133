/*
 * Builds the SQL of the to-do list from the filter panel's state and reads its ids.
 * BuildListQueryText turns the filter into a WHERE text with named parameters and decides whether
 * only pending rows can come through. statement and idStatement join that text with the fixed
 * select list or the id columns, the index seek and sortText. ReadListIds runs the id statement
 * once to collect the ids and the summed length, and DeadlineMarkOf marks a row's deadline against
 * the clock.
 */
#include "model/ListQuery.h"

#include "common/DateFormat.h"
#include "common/Languages.h"
#include "storage/NumberScan.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

QString fromClause()
{
    return QStringLiteral(" FROM todo LEFT JOIN kategoria ON kategoria.id=todo.kategoria");
}

// Missing deadlines, alerts and completions sort as a moment beyond every
// real one; idxListByDeadline is built on exactly this spelling of it.
const QString& farFuture()
{
    // Formatted once with one decimal, so every generated statement spells the far-future value
    // the same way.
    static const QString text = QString::number(dtv::kFarFuture, 'f', 1);
    return text;
}

QString completionKey()
{
    return QStringLiteral("COALESCE(elintezve, %1)").arg(farFuture());
}

// The keys after the completion of orders 0 to 2.
QString keysAfterCompletion(int order)
{
    // ByCreation never reaches this switch; any other value sorts by deadline.
    switch (order) {
    case ListFilter::ByStart:
        return QStringLiteral("datum_tol, ido_tol, prioritas DESC");
    case ListFilter::ByAlert:
        return QStringLiteral("COALESCE(alert_next, %1)").arg(farFuture());
    default:
        return QStringLiteral("COALESCE(datum_ig, %1), ido_ig, prioritas DESC").arg(farFuture());
    }
}

// For a pending-only list in the default order: the condition that makes the
// engine seek the pending part of idxListByDeadline (every pending to-do has
// the far-future completion), instead of reading the whole index.
QString indexSeek(const ListQueryText& query)
{
    if (query.order != ListFilter::ByDeadline || !query.pendingOnly)
        return {};
    // Appended after filterText, so it joins with " AND " when a condition is already there and
    // opens the WHERE clause otherwise.
    return (query.filterText.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           completionKey() + QStringLiteral(" = ") + farFuture();
}

} // namespace

QString ListSelectText()
{
    static const QString text =
        QStringLiteral(
            "SELECT todo.id, leiras, letrehozva, elintezve, (elintezve IS NOT NULL) AS "
            "elintezveok, "
            "ugyintezo, datum_tol, datum_ig, ido_tol, ido_ig, prioritas, tip, "
            "COALESCE(datum_ig, %1) AS cdig, COALESCE(alert_next, %1) AS calert, ism_tip, "
            "kategoria.kep, kategoria.nev AS kategorianev, kategoria.nev AS kategorianev2, "
            "alert_tip, alert_next, COALESCE(elintezve, %1) AS elintezve_ord, duration, ablakid")
            .arg(farFuture()) +
        fromClause();
    return text;
}

QString ListQueryText::sortText() const
{
    // The creation order ignores completion entirely.
    if (order == ListFilter::ByCreation)
        return QStringLiteral("letrehozva DESC");
    const QString rest = keysAfterCompletion(order);
    if (pendingOnly)
        return rest;
    // The unary plus keeps the engine from walking idxListByDeadline for an
    // order it serves only in part: a table lookup per row is slower than the sort.
    const QString completion =
        order == ListFilter::ByDeadline ? completionKey() : u'+' + completionKey();
    // Descending on completion puts the pending rows first, as they all sort as the far future,
    // and then the done ones from the latest completion back.
    return completion + QStringLiteral(" DESC, ") + rest;
}

QString ListQueryText::statement() const
{
    return ListSelectText() + filterText + indexSeek(*this) + QStringLiteral(" ORDER BY ") +
           sortText();
}

QString ListQueryText::idStatement() const
{
    // The filters read only todo's own fields, so the category join is left out here.
    return QStringLiteral("SELECT todo.id, duration FROM todo") + filterText + indexSeek(*this) +
           QStringLiteral(" ORDER BY ") + sortText();
}

QString LikePattern(const QString& text)
{
    // Upper-cased with the current language's locale to match the upper-case copies searched. The
    // backslash is escaped first, or the backslashes added for "%" and "_" would be doubled:
    // "50%_a" becomes "%50\%\_A%".
    QString escaped = Languages::instance().locale().toUpper(text);
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

ListQueryText BuildListQueryText(const ListFilter& filter, DateTimeValue today)
{
    ListQueryText query;
    // An order outside 0 to 3 falls back to the deadline order.
    query.order = filter.order >= 0 && filter.order < 4 ? filter.order : 0;
    // Every when item below adds "elintezve IS NULL", so any of them lets no done row through,
    // just as hiding done rows does.
    query.pendingOnly = !filter.showDone || filter.when != ListFilter::All;

    QString condition;
    // The texts are searched in their upper-case copies, kept by triggers.
    QStringList searched;
    if (!filter.leiras.isEmpty()) {
        searched << QStringLiteral("leiras LIKE :leiras ESCAPE '\\'");
        query.params.insert(QStringLiteral(":leiras"), LikePattern(filter.leiras));
    }
    if (!filter.ugyintezo.isEmpty()) {
        searched << QStringLiteral("ugyintezo LIKE :ugyintezo ESCAPE '\\'");
        query.params.insert(QStringLiteral(":ugyintezo"), LikePattern(filter.ugyintezo));
    }
    if (!searched.isEmpty())
        condition += QStringLiteral(" AND todo.id IN (SELECT id FROM todo_search WHERE %1)")
                         .arg(searched.join(QStringLiteral(" AND ")));
    if (filter.categoryId >= 0)
        condition += QStringLiteral(" AND todo.kategoria=%1").arg(filter.categoryId);
    if (!filter.showPending)
        condition += QStringLiteral(" AND elintezve IS NOT NULL");
    if (!filter.showDone)
        condition += QStringLiteral(" AND elintezve IS NULL");

    const DateTimeValue day = dtv::datePart(today);
    // A to-do can be done within first..last when it starts no later than last and ends no earlier
    // than first; a missing start or end is open.
    auto canBeDoneBetween = [&](DateTimeValue first, DateTimeValue last) {
        condition += QStringLiteral(" AND (elintezve IS NULL)"
                                    " AND ((datum_tol<=:tol_limit) or (datum_tol is null))"
                                    " AND ((datum_ig>=:ig_limit) or (datum_ig is null))");
        query.params.insert(QStringLiteral(":tol_limit"), last);
        query.params.insert(QStringLiteral(":ig_limit"), first);
    };
    switch (filter.when) {
    case ListFilter::CanToday:
        canBeDoneBetween(day, day);
        break;
    case ListFilter::MustToday:
        condition += QStringLiteral(" AND (elintezve IS NULL) AND (datum_ig=:nap)");
        query.params.insert(QStringLiteral(":nap"), day);
        break;
    case ListFilter::CanTomorrow:
        // Tomorrow is one day after today's date part.
        canBeDoneBetween(day + 1, day + 1);
        break;
    case ListFilter::MustTomorrow:
        condition += QStringLiteral(" AND (elintezve IS NULL) AND (datum_ig=:nap)");
        query.params.insert(QStringLiteral(":nap"), day + 1);
        break;
    case ListFilter::CanThisWeek:
        canBeDoneBetween(day, EndOfWeek(day));
        break;
    case ListFilter::MustThisWeek:
        condition += QStringLiteral(
            " AND (elintezve IS NULL) AND ((datum_ig<=:het_vege)) AND ((datum_ig>=:nap))");
        query.params.insert(QStringLiteral(":het_vege"), EndOfWeek(day));
        query.params.insert(QStringLiteral(":nap"), day);
        break;
    default:
        break;
    }
    // Each piece begins with " AND "; mid(5) drops the first one, leaving " WHERE a AND b".
    if (!condition.isEmpty())
        query.filterText = QStringLiteral(" WHERE ") + condition.mid(5);
    return query;
}

ListIds ReadListIds(Database& database, const ListQueryText& query)
{
    ListIds result;
    NumberScan scan(database, query.idStatement(), query.params);
    // Summed as the engine's SUM(duration) would: a null adds nothing.
    double minutes = 0;
    while (scan.next()) {
        result.ids.push_back(scan.integer(0));
        minutes += scan.number(1);
    }
    // Clamped to half the qint64 range so that the double converts to a representable integer.
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 2);
    result.minutes = qint64(std::clamp(minutes, -limit, limit));
    return result;
}

DeadlineMark DeadlineMarkOf(std::optional<DateTimeValue> deadlineDay,
                            std::optional<DateTimeValue> deadlineTime, DateTimeValue now, int when)
{
    if (!deadlineDay || !deadlineTime)
        return DeadlineMark::None;
    const DateTimeValue deadline = dtv::datePart(*deadlineDay) + dtv::timePart(*deadlineTime);
    // Strictly after the deadline: at the very moment of the deadline it is not yet overdue.
    if (now > deadline)
        return DeadlineMark::Overdue;
    const DateTimeValue today = dtv::datePart(now);
    DateTimeValue limit = today;
    if (when == ListFilter::CanTomorrow || when == ListFilter::MustTomorrow)
        limit = today + 1;
    else if (when == ListFilter::CanThisWeek || when == ListFilter::MustThisWeek)
        limit = EndOfWeek(today);
    // Under a tomorrow filter, a deadline of tomorrow at 18:00 is at most today + 1 + end of day,
    // so it is due soon; under All the horizon ends today and it gets no mark.
    return deadline <= limit + dtv::kEndOfDay ? DeadlineMark::DueSoon : DeadlineMark::None;
}
