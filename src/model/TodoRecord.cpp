#include "model/TodoRecord.h"

#include "common/FieldValues.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"

#include <functional>

namespace {

using FieldReader = std::function<QVariant(const QString&)>;

std::optional<QString> optionalText(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

std::optional<qint64> optionalId(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return value.isNull() || !ok ? std::nullopt : std::optional<qint64>(id);
}

std::optional<bool> optionalFlag(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<bool>(value.toBool());
}

tism readRule(const FieldReader& field)
{
    tism rule;
    rule.ism_tip = OptionalInt(field(QStringLiteral("ism_tip")));
    rule.ism_ho = OptionalInt(field(QStringLiteral("ism_ho")));
    rule.ism_ho_ig = OptionalInt(field(QStringLiteral("ism_ho_ig")));
    rule.ism_nap = OptionalInt(field(QStringLiteral("ism_nap")));
    rule.ism_nap_ig = OptionalInt(field(QStringLiteral("ism_nap_ig")));
    rule.ism_hetnap = OptionalInt(field(QStringLiteral("ism_hetnap")));
    rule.ism_hetnap_ig = OptionalInt(field(QStringLiteral("ism_hetnap_ig")));
    static const QString weekdayFlags[] = {
        QStringLiteral("ism_hn1"), QStringLiteral("ism_hn2"), QStringLiteral("ism_hn3"),
        QStringLiteral("ism_hn4"), QStringLiteral("ism_hn5"), QStringLiteral("ism_hn6"),
        QStringLiteral("ism_hn7")};
    for (int d = 0; d < 7; ++d)
        rule.hn[size_t(d)] = field(weekdayFlags[d]).toBool();
    return rule;
}

TodoRecord readRecord(const FieldReader& field)
{
    TodoRecord r;
    r.id = optionalId(field(QStringLiteral("id"))).value_or(-1);
    r.letrehozva = OptionalMoment(field(QStringLiteral("letrehozva")));
    r.leiras = optionalText(field(QStringLiteral("leiras")));
    r.elintezve = OptionalMoment(field(QStringLiteral("elintezve")));
    r.ugyintezo = optionalText(field(QStringLiteral("ugyintezo")));
    if (const auto tip = OptionalInt(field(QStringLiteral("tip"))))
        r.tip = TodoKind(*tip);
    r.datum_tol = OptionalMoment(field(QStringLiteral("datum_tol")));
    r.ido_tol = OptionalMoment(field(QStringLiteral("ido_tol")));
    r.datum_ig = OptionalMoment(field(QStringLiteral("datum_ig")));
    r.ido_ig = OptionalMoment(field(QStringLiteral("ido_ig")));
    r.prioritas = OptionalInt(field(QStringLiteral("prioritas")));
    r.kategoria = optionalId(field(QStringLiteral("kategoria")));
    r.duration = OptionalInt(field(QStringLiteral("duration")));
    r.rule = readRule(field);
    r.alapjan = optionalId(field(QStringLiteral("alapjan")));
    r.alert_tip = OptionalInt(field(QStringLiteral("alert_tip")));
    r.alert_elotte = OptionalInt(field(QStringLiteral("alert_elotte")));
    r.alert_nappalelotte = OptionalInt(field(QStringLiteral("alert_nappalelotte")));
    r.alert_ido = OptionalMoment(field(QStringLiteral("alert_ido")));
    r.alert_next = OptionalMoment(field(QStringLiteral("alert_next")));
    r.alert_volt = optionalFlag(field(QStringLiteral("alert_volt")));
    const QVariant hang = field(QStringLiteral("hang"));
    if (!hang.isNull())
        r.hang = hang.toByteArray();
    r.run = optionalText(field(QStringLiteral("run")));
    r.uid = optionalText(field(QStringLiteral("uid")));
    r.ablakid = optionalId(field(QStringLiteral("ablakid")));
    return r;
}

template <class T> QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

TodoDates TodoRecord::dates() const
{
    TodoDates d;
    d.tip = kindValue();
    d.datumTol = datum_tol;
    d.idoTol = ido_tol;
    d.datumIg = datum_ig;
    d.idoIg = ido_ig;
    d.elintezve = elintezve;
    return d;
}

TodoRecord ReadTodoRecord(const TableCursor& todo)
{
    return readRecord([&todo](const QString& name) { return todo.value(name); });
}

TodoRecord ReadTodoRecord(const Query& row)
{
    // A statement may select only the columns its reader needs.
    return readRecord([&row](const QString& name) {
        return row.hasColumn(name) ? row.value(name) : QVariant();
    });
}

std::optional<TodoRecord> FindTodo(TDM& dm, qint64 id)
{
    const ScopedOpen open(dm.Ttodo);
    if (!dm.Ttodo.locate(QStringLiteral("id"), id))
        return std::nullopt;
    return ReadTodoRecord(dm.Ttodo);
}

tism ReadRule(const TableCursor& todo)
{
    return readRule([&todo](const QString& name) { return todo.value(name); });
}

void WriteTodoRecord(TableCursor& todo, const TodoRecord& r)
{
    todo.setValue(QStringLiteral("letrehozva"), orNull(r.letrehozva));
    todo.setValue(QStringLiteral("leiras"), orNull(r.leiras));
    todo.setValue(QStringLiteral("elintezve"), orNull(r.elintezve));
    todo.setValue(QStringLiteral("ugyintezo"), orNull(r.ugyintezo));
    todo.setValue(QStringLiteral("tip"), r.tip ? QVariant(int(*r.tip)) : QVariant());
    todo.setValue(QStringLiteral("datum_tol"), orNull(r.datum_tol));
    todo.setValue(QStringLiteral("ido_tol"), orNull(r.ido_tol));
    todo.setValue(QStringLiteral("datum_ig"), orNull(r.datum_ig));
    todo.setValue(QStringLiteral("ido_ig"), orNull(r.ido_ig));
    todo.setValue(QStringLiteral("prioritas"), orNull(r.prioritas));
    todo.setValue(QStringLiteral("kategoria"), orNull(r.kategoria));
    todo.setValue(QStringLiteral("duration"), orNull(r.duration));
    WriteRule(todo, r.rule);
    if (!r.rule.ism_tip)
        todo.setValue(QStringLiteral("ism_tip"), QVariant()); // kept null, as read
    todo.setValue(QStringLiteral("alapjan"), orNull(r.alapjan));
    todo.setValue(QStringLiteral("alert_tip"), orNull(r.alert_tip));
    todo.setValue(QStringLiteral("alert_elotte"), orNull(r.alert_elotte));
    todo.setValue(QStringLiteral("alert_nappalelotte"), orNull(r.alert_nappalelotte));
    todo.setValue(QStringLiteral("alert_ido"), orNull(r.alert_ido));
    todo.setValue(QStringLiteral("alert_next"), orNull(r.alert_next));
    todo.setValue(QStringLiteral("alert_volt"), orNull(r.alert_volt));
    todo.setValue(QStringLiteral("hang"), orNull(r.hang));
    todo.setValue(QStringLiteral("run"), orNull(r.run));
    todo.setValue(QStringLiteral("uid"), orNull(r.uid));
    todo.setValue(QStringLiteral("ablakid"), orNull(r.ablakid));
}

void WriteMoment(TableCursor& todo, const QString& dateField, const QString& timeField,
                 std::optional<DateTimeValue> moment)
{
    if (!moment) {
        todo.setValue(dateField, QVariant());
        todo.setValue(timeField, QVariant());
        return;
    }
    todo.setValue(dateField, dtv::datePart(*moment));
    todo.setValue(timeField, dtv::timeToSecond(*moment));
}

void WriteRule(TableCursor& todo, const tism& rule)
{
    todo.setValue(QStringLiteral("ism_tip"), rule.ism_tip.value_or(0));
    todo.setValue(QStringLiteral("ism_ho"), orNull(rule.ism_ho));
    todo.setValue(QStringLiteral("ism_ho_ig"), orNull(rule.ism_ho_ig));
    todo.setValue(QStringLiteral("ism_nap"), orNull(rule.ism_nap));
    todo.setValue(QStringLiteral("ism_nap_ig"), orNull(rule.ism_nap_ig));
    todo.setValue(QStringLiteral("ism_hetnap"), orNull(rule.ism_hetnap));
    todo.setValue(QStringLiteral("ism_hetnap_ig"), orNull(rule.ism_hetnap_ig));
    for (int d = 0; d < 7; ++d)
        todo.setValue(QStringLiteral("ism_hn%1").arg(d + 1), rule.hn[size_t(d)]);
}
