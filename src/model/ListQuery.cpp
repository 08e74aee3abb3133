#include "model/ListQuery.h"

#include "common/DateFormat.h"
#include "common/Languages.h"

#include <QStringList>

namespace {

const char* const kOrderTexts[] = {
    "elintezve_ord DESC, cdig, ido_ig, prioritas DESC",
    "elintezve_ord DESC, datum_tol, ido_tol, prioritas DESC",
    "elintezve_ord DESC, calert",
    "letrehozva DESC",
};

QString fromClause()
{
    return QStringLiteral(" FROM todo LEFT JOIN kategoria ON kategoria.id=todo.kategoria");
}

} // namespace

QString ListSelectText()
{
    // Missing deadlines, alerts and completions sort as a date beyond every real one.
    static const QString text =
        QStringLiteral(
            "SELECT todo.id, leiras, letrehozva, elintezve, (elintezve IS NOT NULL) AS "
            "elintezveok, "
            "ugyintezo, datum_tol, datum_ig, ido_tol, ido_ig, prioritas, tip, "
            "COALESCE(datum_ig, %1) AS cdig, COALESCE(alert_next, %1) AS calert, ism_tip, "
            "kategoria.kep, kategoria.nev AS kategorianev, kategoria.nev AS kategorianev2, "
            "alert_tip, alert_next, COALESCE(elintezve, %1) AS elintezve_ord, duration, ablakid")
            .arg(dtv::kFarFuture, 0, 'f', 1) +
        fromClause();
    return text;
}

QString ListQueryText::statement() const
{
    return ListSelectText() + filterText + QStringLiteral(" ORDER BY ") + orderText;
}

QString ListQueryText::idStatement() const
{
    // Only the id is read; the sort keys are spelt out instead of selected, so
    // each of possibly 100 000 rows carries one column.
    const QString far = QString::number(dtv::kFarFuture, 'f', 1);
    QString order = orderText;
    order.replace(QStringLiteral("elintezve_ord"),
                  QStringLiteral("COALESCE(elintezve, %1)").arg(far));
    order.replace(QStringLiteral("cdig"), QStringLiteral("COALESCE(datum_ig, %1)").arg(far));
    order.replace(QStringLiteral("calert"), QStringLiteral("COALESCE(alert_next, %1)").arg(far));
    // The filters read only todo's own fields, so the category join is left out here.
    return QStringLiteral("SELECT todo.id FROM todo") + filterText + QStringLiteral(" ORDER BY ") +
           order;
}

QString ListQueryText::summaryStatement() const
{
    return QStringLiteral("SELECT COUNT(*) AS c, SUM(duration) AS d") + fromClause() + filterText;
}

QString LikePattern(const QString& text)
{
    QString escaped = Languages::instance().locale().toUpper(text);
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("\\%"));
    escaped.replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

ListQueryText BuildListQueryText(const ListFilter& filter, DateTimeValue today)
{
    ListQueryText query;
    const int order = filter.order >= 0 && filter.order < 4 ? filter.order : 0;
    query.orderText = QString::fromLatin1(kOrderTexts[order]);

    QString condition;
    if (!filter.leiras.isEmpty()) {
        condition += QStringLiteral(" AND UPPER(leiras) LIKE :leiras ESCAPE '\\'");
        query.params.insert(QStringLiteral(":leiras"), LikePattern(filter.leiras));
    }
    if (!filter.ugyintezo.isEmpty()) {
        condition += QStringLiteral(" AND UPPER(ugyintezo) LIKE :ugyintezo ESCAPE '\\'");
        query.params.insert(QStringLiteral(":ugyintezo"), LikePattern(filter.ugyintezo));
    }
    if (filter.categoryId >= 0)
        condition += QStringLiteral(" AND todo.kategoria=%1").arg(filter.categoryId);
    if (!filter.showPending)
        condition += QStringLiteral(" AND elintezve IS NOT NULL");
    if (!filter.showDone)
        condition += QStringLiteral(" AND elintezve IS NULL");

    const DateTimeValue day = dtv::datePart(today);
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
    if (!condition.isEmpty())
        query.filterText = QStringLiteral(" WHERE ") + condition.mid(5);
    return query;
}

DeadlineMark DeadlineMarkOf(std::optional<DateTimeValue> deadlineDay,
                            std::optional<DateTimeValue> deadlineTime, DateTimeValue now, int when)
{
    if (!deadlineDay || !deadlineTime)
        return DeadlineMark::None;
    const DateTimeValue deadline = dtv::datePart(*deadlineDay) + dtv::timePart(*deadlineTime);
    if (now > deadline)
        return DeadlineMark::Overdue;
    const DateTimeValue today = dtv::datePart(now);
    DateTimeValue limit = today;
    if (when == ListFilter::CanTomorrow || when == ListFilter::MustTomorrow)
        limit = today + 1;
    else if (when == ListFilter::CanThisWeek || when == ListFilter::MustThisWeek)
        limit = EndOfWeek(today);
    return deadline <= limit + dtv::kEndOfDay ? DeadlineMark::DueSoon : DeadlineMark::None;
}
