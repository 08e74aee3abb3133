#pragma once

#include "common/DateTimeValue.h"
#include "model/Recurrence.h"
#include "model/TodoKind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Query;
class TableCursor;
class TDM;

// One whole row of the todo table as a typed value: every nullable field an
// optional, the kind a TodoKind, the recurrence rule a tism. Readers and
// writers of to-dos go through it, so a field is named in one place only.
struct TodoRecord
{
    qint64 id = -1; // -1: not stored yet
    std::optional<DateTimeValue> letrehozva;
    std::optional<QString> leiras;
    std::optional<DateTimeValue> elintezve;
    std::optional<QString> ugyintezo;
    std::optional<TodoKind> tip;
    std::optional<DateTimeValue> datum_tol;
    std::optional<DateTimeValue> ido_tol;
    std::optional<DateTimeValue> datum_ig;
    std::optional<DateTimeValue> ido_ig;
    std::optional<int> prioritas;
    std::optional<qint64> kategoria;
    std::optional<int> duration;
    tism rule; // a null weekday flag reads as false
    std::optional<qint64> alapjan;
    std::optional<int> alert_tip;
    std::optional<int> alert_elotte;
    std::optional<int> alert_nappalelotte;
    std::optional<DateTimeValue> alert_ido;
    std::optional<DateTimeValue> alert_next;
    std::optional<bool> alert_volt;
    std::optional<QByteArray> hang;
    std::optional<QString> run;
    std::optional<QString> uid;
    std::optional<qint64> ablakid;

    // The kind as stored; an unreadable one counts as kind 0.
    [[nodiscard]] int kindValue() const { return tip ? int(*tip) : 0; }
    [[nodiscard]] TodoDates dates() const;
    bool operator==(const TodoRecord&) const = default;
};

// The columns of todo, in the table's order.
[[nodiscard]] QStringList TodoColumnNames();

// The current row of a cursor over todo, or of a query that selects todo.*.
// A field the row lacks or cannot convert reads as null.
[[nodiscard]] TodoRecord ReadTodoRecord(const TableCursor& todo);
[[nodiscard]] TodoRecord ReadTodoRecord(const Query& row);

// Reads record after record from an open query, with the positions of its
// columns looked up once instead of by name on every row.
class TodoRecordReader
{
public:
    explicit TodoRecordReader(const Query& query);
    [[nodiscard]] TodoRecord read() const;

private:
    const Query& m_query;
    QVector<int> m_positions;
};

// The stored to-do with the id, read through the data module's cursor;
// nothing when no row has it.
[[nodiscard]] std::optional<TodoRecord> FindTodo(TDM& dm, qint64 id);

// Sets every field of the row being appended or edited to the record's value,
// nulls included (the id is the table's own); the caller posts.
void WriteTodoRecord(TableCursor& todo, const TodoRecord& record);
// A date field and its time field from one moment: the day in the first, the
// time of day to the second in the other; no moment empties both.
void WriteMoment(TableCursor& todo, const QString& dateField, const QString& timeField,
                 std::optional<DateTimeValue> moment);
// The recurrence fields from a rule; no rule type is stored as 0.
void WriteRule(TableCursor& todo, const tism& rule);
