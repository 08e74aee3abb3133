#include "model/TodoRecord.h"

#include "common/FieldValues.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"


namespace {

// The columns of todo in the order the readers below ask for them.
enum Column : int {
    Id, Letrehozva, Leiras, Elintezve, Ugyintezo, Tip, DatumTol, IdoTol, DatumIg, IdoIg,
    Prioritas, Kategoria, Duration, IsmTip, IsmHo, IsmHoIg, IsmNap, IsmNapIg, IsmHetnap,
    IsmHetnapIg, IsmHn1, IsmHn2, IsmHn3, IsmHn4, IsmHn5, IsmHn6, IsmHn7, Alapjan, AlertTip,
    AlertElotte, AlertNappalelotte, AlertIdo, AlertNext, AlertVolt, Hang, Run, Uid, Ablakid,
    ColumnCount
};

const QString& columnName(int column)
{
    static const QString names[ColumnCount] = {
        QStringLiteral("id"), QStringLiteral("letrehozva"), QStringLiteral("leiras"),
        QStringLiteral("elintezve"), QStringLiteral("ugyintezo"), QStringLiteral("tip"),
        QStringLiteral("datum_tol"), QStringLiteral("ido_tol"), QStringLiteral("datum_ig"),
        QStringLiteral("ido_ig"), QStringLiteral("prioritas"), QStringLiteral("kategoria"),
        QStringLiteral("duration"), QStringLiteral("ism_tip"), QStringLiteral("ism_ho"),
        QStringLiteral("ism_ho_ig"), QStringLiteral("ism_nap"), QStringLiteral("ism_nap_ig"),
        QStringLiteral("ism_hetnap"), QStringLiteral("ism_hetnap_ig"), QStringLiteral("ism_hn1"),
        QStringLiteral("ism_hn2"), QStringLiteral("ism_hn3"), QStringLiteral("ism_hn4"),
        QStringLiteral("ism_hn5"), QStringLiteral("ism_hn6"), QStringLiteral("ism_hn7"),
        QStringLiteral("alapjan"), QStringLiteral("alert_tip"), QStringLiteral("alert_elotte"),
        QStringLiteral("alert_nappalelotte"), QStringLiteral("alert_ido"),
        QStringLiteral("alert_next"), QStringLiteral("alert_volt"), QStringLiteral("hang"),
        QStringLiteral("run"), QStringLiteral("uid"), QStringLiteral("ablakid")};
    return names[column];
}

} // namespace

QStringList TodoColumnNames()
{
    QStringList names;
    for (int column = 0; column < ColumnCount; ++column)
        names << columnName(column);
    return names;
}

namespace {

std::optional<QString> optionalText(const QVariant& value)
{
    // Only a null value becomes empty; any other value goes through toString.
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

std::optional<qint64> optionalId(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    // A value that does not convert to a number, such as the text "abc", reads as empty rather
    // than 0.
    return value.isNull() || !ok ? std::nullopt : std::optional<qint64>(id);
}

std::optional<bool> optionalFlag(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<bool>(value.toBool());
}

// `field(column)` gives the row's value of a Column.
template <class FieldReader> tism readRule(const FieldReader& field)
{
    tism rule;
    rule.ism_tip = OptionalInt(field(IsmTip));
    rule.ism_ho = OptionalInt(field(IsmHo));
    rule.ism_ho_ig = OptionalInt(field(IsmHoIg));
    rule.ism_nap = OptionalInt(field(IsmNap));
    rule.ism_nap_ig = OptionalInt(field(IsmNapIg));
    rule.ism_hetnap = OptionalInt(field(IsmHetnap));
    rule.ism_hetnap_ig = OptionalInt(field(IsmHetnapIg));
    // IsmHn1 to IsmHn7 are consecutive Column values, so IsmHn1 + d reaches each flag. A null flag
    // converts to false.
    for (int d = 0; d < 7; ++d)
        rule.hn[size_t(d)] = field(IsmHn1 + d).toBool();
    return rule;
}

template <class FieldReader> TodoRecord readRecord(const FieldReader& field)
{
    TodoRecord r;
    // A null or unreadable id gives -1, the same value that marks a record not stored yet.
    r.id = optionalId(field(Id)).value_or(-1);
    r.letrehozva = OptionalMoment(field(Letrehozva));
    r.leiras = optionalText(field(Leiras));
    r.elintezve = OptionalMoment(field(Elintezve));
    r.ugyintezo = optionalText(field(Ugyintezo));
    // A null tip leaves the kind empty; kindValue later reads that as 0.
    if (const auto tip = OptionalInt(field(Tip)))
        r.tip = TodoKind(*tip);
    r.datum_tol = OptionalMoment(field(DatumTol));
    r.ido_tol = OptionalMoment(field(IdoTol));
    r.datum_ig = OptionalMoment(field(DatumIg));
    r.ido_ig = OptionalMoment(field(IdoIg));
    r.prioritas = OptionalInt(field(Prioritas));
    r.kategoria = optionalId(field(Kategoria));
    r.duration = OptionalInt(field(Duration));
    r.rule = readRule(field);
    r.alapjan = optionalId(field(Alapjan));
    r.alert_tip = OptionalInt(field(AlertTip));
    r.alert_elotte = OptionalInt(field(AlertElotte));
    r.alert_nappalelotte = OptionalInt(field(AlertNappalelotte));
    r.alert_ido = OptionalMoment(field(AlertIdo));
    r.alert_next = OptionalMoment(field(AlertNext));
    r.alert_volt = optionalFlag(field(AlertVolt));
    // The value is read once, so the null test and the byte conversion see the same QVariant.
    const QVariant hang = field(Hang);
    if (!hang.isNull())
        r.hang = hang.toByteArray();
    r.run = optionalText(field(Run));
    r.uid = optionalText(field(Uid));
    r.ablakid = optionalId(field(Ablakid));
    return r;
}

auto cursorField(const TableCursor& todo)
{
    // The lambda holds the cursor by reference and looks each column up by name on every call.
    // Each caller here uses it within a single statement.
    return [&todo](int column) { return todo.value(columnName(column)); };
}

template <class T> QVariant orNull(const std::optional<T>& value)
{
    // An empty optional gives an invalid QVariant, which the cursor stores as null.
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

TodoDates TodoRecord::dates() const
{
    TodoDates d;
    // kindValue turns a missing kind into 0.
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
    return readRecord(cursorField(todo));
}

TodoRecordReader::TodoRecordReader(const Query& query) : m_query(query)
{
    m_positions.reserve(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        m_positions.push_back(query.columnIndex(columnName(column)));
}

TodoRecord TodoRecordReader::read() const
{
    // Each field is fetched by its cached position, with no name lookup per row.
    return readRecord([this](int column) { return m_query.valueAt(m_positions[column]); });
}

TodoRecord ReadTodoRecord(const Query& row)
{
    return TodoRecordReader(row).read();
}

std::optional<TodoRecord> FindTodo(TDM& dm, qint64 id)
{
    // The cursor stays open for both the locate and the read of the located row.
    const ScopedOpen open(dm.Ttodo);
    if (!dm.Ttodo.locate(QStringLiteral("id"), id))
        return std::nullopt;
    return ReadTodoRecord(dm.Ttodo);
}

tism ReadRule(const TableCursor& todo)
{
    return readRule(cursorField(todo));
}

void WriteTodoRecord(TableCursor& todo, const TodoRecord& r)
{
    // The id is never written; the table assigns it.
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
    // WriteRule stores a missing rule type as 0. The following line overwrites that with null, so
    // a record read with a null ism_tip writes back null. That line must come after WriteRule.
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
    // The date field and the time field are both set from the same moment.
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
