#include "common/DateFormat.h"
#include "common/FieldValues.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "model/Appointments.h"
#include "model/ListRow.h"
#include "model/Recurrence.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QRandomGenerator>
#include <QTest>

// These registrations let the types travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(TodoRecord)
Q_DECLARE_METATYPE(AppointmentRgb)
Q_DECLARE_METATYPE(AppointmentState)
Q_DECLARE_METATYPE(tism)

namespace {

// 86399 of the 86400 seconds of a day as a day fraction, i.e. 23:59:59; used as the end time of
// whole-day kinds and added to a last day to reach its final second.
constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

QDate day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Hour and minute default to 0, so at(y, m, d) is that day at 00:00.
DateTimeValue at(int y, int m, int d, int h = 0, int min = 0)
{
    return dtv::encode(y, m, d, h, min);
}

// The week of 22 November 2026, Sunday to Saturday, and days around it.
const QDate kSunday = day(2026, 11, 22);
const QDate kMonday = day(2026, 11, 23);
const QDate kWednesday = day(2026, 11, 25);
const QDate kThursday = day(2026, 11, 26);
const QDate kFriday = day(2026, 11, 27);

// Shared base for every kind: id 42, created 2026-11-01 09:00, priority 3 and a length of 45
// minutes, which is why whole-day expectations read 00:00..00:45.
TodoRecord todoOfKind(TodoKind kind)
{
    TodoRecord t;
    t.id = 42;
    t.tip = kind;
    t.leiras = QStringLiteral("Fogorvos");
    t.letrehozva = at(2026, 11, 1, 9, 0);
    t.prioritas = 3;
    t.duration = 45;
    return t;
}

// Start and end both take the same moment, split into its date and time parts; the length is set
// separately and may be zero or negative.
TodoRecord atMoment(DateTimeValue moment, int minutes)
{
    TodoRecord t = todoOfKind(TodoKind::AtMoment);
    t.datum_tol = t.datum_ig = dtv::datePart(moment);
    t.ido_tol = t.ido_ig = dtv::timePart(moment);
    t.duration = minutes;
    return t;
}

// A whole day, from 00:00 to kEndOfDay.
TodoRecord onDay(QDate d)
{
    TodoRecord t = todoOfKind(TodoKind::OnDay);
    t.datum_tol = t.datum_ig = dtv::fromDate(d);
    t.ido_tol = 0.0;
    t.ido_ig = kEndOfDay;
    return t;
}

// No start date is set; the span is the creation moment up to the deadline's last second.
TodoRecord untilDeadline(DateTimeValue created, QDate deadline)
{
    TodoRecord t = todoOfKind(TodoKind::UntilDeadline);
    t.letrehozva = created;
    t.datum_ig = dtv::fromDate(deadline);
    t.ido_ig = kEndOfDay;
    return t;
}

// Only a start is set; there is no end date.
TodoRecord fromDay(QDate first)
{
    TodoRecord t = todoOfKind(TodoKind::FromDay);
    t.datum_tol = dtv::fromDate(first);
    t.ido_tol = 0.0;
    return t;
}

// Runs from 00:00 on the first day to kEndOfDay on the last.
TodoRecord interval(QDate first, QDate last)
{
    TodoRecord t = todoOfKind(TodoKind::Interval);
    t.datum_tol = dtv::fromDate(first);
    t.ido_tol = 0.0;
    t.datum_ig = dtv::fromDate(last);
    t.ido_ig = kEndOfDay;
    return t;
}

// Carries no dates; the optional moment is when it was done.
TodoRecord anytime(std::optional<DateTimeValue> done = std::nullopt)
{
    TodoRecord t = todoOfKind(TodoKind::Anytime);
    t.elintezve = done;
    return t;
}

// Weekdays are numbered from 1 and stored at index d - 1, so {1, 4} sets hn[0] and hn[3]; the rows
// below use 1 for Monday and 4 for Thursday.
TodoRecord withRule(TodoRecord t, int type, std::initializer_list<int> weekdays = {})
{
    t.rule.ism_tip = type;
    for (int d : weekdays)
        t.rule.hn[size_t(d - 1)] = true;
    return t;
}

// Returns a copy, so the record passed in keeps its pending state.
TodoRecord done(TodoRecord t, DateTimeValue when)
{
    t.elintezve = when;
    return t;
}

// Done to-dos are always shown; showPending keeps the AppointmentOptions default.
AppointmentOptions options(bool showAnytime = false, bool showBells = true)
{
    AppointmentOptions o;
    o.filter.showDone = true;
    o.showAnytime = showAnytime;
    o.showBells = showBells;
    return o;
}

// Minute resolution, so the seconds of kEndOfDay do not show.
QString moment(DateTimeValue value)
{
    return dtv::toDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// "start..end" of each appointment, in order.
QStringList spans(const QVector<Appointment>& appointments)
{
    QStringList out;
    for (const Appointment& a : appointments)
        out << moment(a.start) + QStringLiteral("..") + moment(a.end);
    return out;
}

// Everything but the to-do's own texts, as one line per appointment; two
// lists of these are equal exactly when the appointments are.
QStringList fullLines(const QVector<Appointment>& appointments)
{
    QStringList out;
    for (const Appointment& a : appointments) {
        // Created and done moments print with six decimals of a day, about 0.09 seconds, so small
        // drifts in those values still make the lines differ.
        out << QStringLiteral("#%1 %2..%3 key%4 edit%5 done%6 state%7 rgb%8,%9,%10 bar%11 bell%12 "
                              "alarm%13 pic%14 len%15 cat%16 created%17 doneAt%18 '%19'")
                   .arg(a.todoId)
                   .arg(moment(a.start), moment(a.end))
                   .arg(int(a.keyIsTodoId))
                   .arg(int(a.editable))
                   .arg(int(a.done))
                   .arg(int(a.state))
                   .arg(a.color.red)
                   .arg(a.color.green)
                   .arg(a.color.blue)
                   .arg(a.barColor.green)
                   .arg(int(a.bellShown))
                   .arg(int(a.alarmEnabled))
                   .arg(a.picture)
                   .arg(a.durationMinutes)
                   .arg(a.categoryName)
                   .arg(a.createdAt, 0, 'f', 6)
                   .arg(a.doneAt, 0, 'f', 6)
                   .arg(a.description);
    }
    return out;
}

// The to-do's fields as a row of table todo.
QVariantMap rowOf(const TodoRecord& t)
{
    // Only engaged optionals are inserted, so a missing field stays null in the table row instead
    // of becoming 0 or an empty text.
    QVariantMap f;
    const auto put = [&](const char* name, const auto& value) {
        if (value)
            f.insert(QString::fromLatin1(name), QVariant::fromValue(*value));
    };
    put("letrehozva", t.letrehozva);
    put("leiras", t.leiras);
    put("elintezve", t.elintezve);
    put("ugyintezo", t.ugyintezo);
    // The kind is an enum, so it is inserted as an int, giving the tip column a plain number.
    if (t.tip)
        f.insert(QStringLiteral("tip"), int(*t.tip));
    put("datum_tol", t.datum_tol);
    put("ido_tol", t.ido_tol);
    put("datum_ig", t.datum_ig);
    put("ido_ig", t.ido_ig);
    put("prioritas", t.prioritas);
    put("kategoria", t.kategoria);
    put("duration", t.duration);
    put("ism_tip", t.rule.ism_tip);
    put("ism_ho", t.rule.ism_ho);
    put("ism_ho_ig", t.rule.ism_ho_ig);
    put("ism_nap", t.rule.ism_nap);
    put("ism_nap_ig", t.rule.ism_nap_ig);
    put("ism_hetnap", t.rule.ism_hetnap);
    put("ism_hetnap_ig", t.rule.ism_hetnap_ig);
    // The seven weekday flags are always written, as ism_hn1 to ism_hn7.
    for (int d = 0; d < 7; ++d)
        f.insert(QStringLiteral("ism_hn%1").arg(d + 1), t.rule.hn[size_t(d)]);
    put("alert_tip", t.alert_tip);
    put("alert_next", t.alert_next);
    return f;
}

struct Diary
{
    Diary() { dm.openMain(folder.path()); }

    qint64 add(const TodoRecord& t) { return AddTodo(dm, rowOf(t)); }
    qint64 add(const QVariantMap& fields) { return AddTodo(dm, fields); }

    // Appends through the Tkategoria cursor, takes the new row's id from lastInsertId, then closes
    // the cursor before returning the id.
    qint64 addCategory(const QString& name, int picture)
    {
        dm.Tkategoria.open();
        dm.Tkategoria.append();
        dm.Tkategoria.setValue(QStringLiteral("nev"), name);
        dm.Tkategoria.setValue(QStringLiteral("kep"), picture);
        dm.Tkategoria.post();
        const qint64 id = dm.Tkategoria.lastInsertId();
        dm.Tkategoria.close();
        return id;
    }

    // Every row of the diary turned into appointments one by one, with no
    // condition on its dates: what the loader must give, in id order.
    QVector<Appointment> everyRow(QDate first, QDate last, const AppointmentOptions& o)
    {
        QVector<Appointment> out;
        Query all(dm.DB);
        // The LEFT JOIN keeps rows without a category; kep and kategorianev then come back null
        // and feed the -1 picture and empty name below.
        all.setSql(QStringLiteral("SELECT todo.*, kategoria.kep AS kep, kategoria.nev AS "
                                  "kategorianev FROM todo LEFT JOIN kategoria ON "
                                  "kategoria.id = todo.kategoria ORDER BY todo.id"));
        TableCursor todoGen(dm.DB, QStringLiteral("todo"));
        todoGen.open();
        for (all.open(); !all.eof(); all.next()) {
            TodoRecord t = ReadTodoRecord(all);
            // A non-null elintezve that ReadTodoRecord could not read, such as a text, still
            // counts as done: it becomes 0.0 so the record goes down the done path.
            const QVariant rawDone = all.value(QStringLiteral("elintezve"));
            if (!rawDone.isNull() && !t.elintezve)
                t.elintezve = 0.0;
            // Only the done and pending filters are applied here; the text, clerk and category
            // filters are not, so callers pass options that leave those at their defaults.
            if (!o.filter.showDone && !rawDone.isNull())
                continue;
            if (!o.filter.showPending && rawDone.isNull())
                continue;
            // The occurrences as the recurrence module lists them for a stored row.
            QVector<Ttolig> occurrences;
            // A pending series lists its occurrences up to the last shown day's final second; a
            // done or non-recurring row gives just its own stored span.
            if (t.rule.ism_tip.value_or(0) >= 1 && !t.elintezve) {
                ListOccurrences(todoGen, occurrences, t.id, false, dtv::fromDate(last) + kEndOfDay);
            } else {
                Ttolig own{t.datum_tol, t.ido_tol, t.datum_ig, t.ido_ig, 0};
                occurrences.push_back(own);
            }
            // A row with no category gets picture -1 and an empty name.
            AppointmentCategory category{IntOr(all.value(QStringLiteral("kep")), -1),
                                         all.value(QStringLiteral("kategorianev")).toString()};
            AppendAppointments(out, t, category, occurrences, first, last, o);
        }
        return out;
    }

    TempProgramFolder folder;
    TDM dm;
};

// Sorting both sides lets the loader return appointments in any order and still compare equal to
// everyRow's id order.
QStringList sortedLines(const QVector<Appointment>& appointments)
{
    QStringList lines = fullLines(appointments);
    lines.sort();
    return lines;
}

} // namespace

class TestAppointments : public QObject
{
    Q_OBJECT

private slots:
    // Resetting Languages before every test function keeps language state from one test out of the
    // next.
    void init() { Languages::instance().reset(); }

    // Which days each kind is shown on, and when.
    void daysAndTimes_data()
    {
        QTest::addColumn<TodoRecord>("todo");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("showAnytime");
        QTest::addColumn<QStringList>("expected");

        const QDate saturday = kSunday.addDays(6);
        // 23:30 for 60 minutes ends at 00:30 on the 28th, so it must appear when either day is
        // shown, but not two days later.
        const TodoRecord lateEvening = atMoment(at(2026, 11, 27, 23, 30), 60);
        const QStringList acrossMidnight = {"2026-11-27 23:30..2026-11-28 00:30"};
        QTest::newRow("23:30 for an hour, week")
            << lateEvening << kSunday << saturday << false << acrossMidnight;
        QTest::newRow("23:30 for an hour, its own day")
            << lateEvening << kFriday << kFriday << false << acrossMidnight;
        QTest::newRow("23:30 for an hour, the next day")
            << lateEvening << kFriday.addDays(1) << kFriday.addDays(1) << false << acrossMidnight;
        QTest::newRow("23:30 for an hour, two days later")
            << lateEvening << kFriday.addDays(2) << kFriday.addDays(2) << false << QStringList();
        // 23:00 plus 60 minutes ends exactly at 00:00 on the 28th, and the appointment still
        // appears when only the 28th is shown.
        QTest::newRow("23:00 for an hour ends at the next day's 00:00")
            << atMoment(at(2026, 11, 27, 23, 0), 60) << kFriday.addDays(1) << kFriday.addDays(1)
            << false << QStringList{"2026-11-27 23:00..2026-11-28 00:00"};
        // A zero or negative stored length is drawn as one minute.
        QTest::newRow("no length: one minute")
            << atMoment(at(2026, 11, 24, 10, 0), 0) << kSunday << saturday << false
            << QStringList{"2026-11-24 10:00..2026-11-24 10:01"};
        QTest::newRow("negative length: one minute")
            << atMoment(at(2026, 11, 24, 10, 0), -30) << kSunday << saturday << false
            << QStringList{"2026-11-24 10:00..2026-11-24 10:01"};
        QTest::newRow("kind 0 after the week") << atMoment(at(2026, 11, 29, 0, 0), 30) << kSunday
                                               << saturday << false << QStringList();
        // Whole-day kinds start at 00:00 and take the base length, 00:00..00:45.
        QTest::newRow("kind 1 at 00:00") << onDay(kWednesday) << kSunday << saturday << false
                                         << QStringList{"2026-11-25 00:00..2026-11-25 00:45"};

        // Created Monday at 14:10 with a Wednesday deadline, kind 2 appears once at 00:00 on each
        // day from Monday through Wednesday, and not in a week starting after the deadline.
        const TodoRecord mondayToWednesday = untilDeadline(at(2026, 11, 23, 14, 10), kWednesday);
        QTest::newRow("kind 2, week from Sunday")
            << mondayToWednesday << kSunday << saturday << false
            << QStringList{"2026-11-23 00:00..2026-11-23 00:45",
                           "2026-11-24 00:00..2026-11-24 00:45",
                           "2026-11-25 00:00..2026-11-25 00:45"};
        QTest::newRow("kind 2, week from Thursday")
            << mondayToWednesday << kThursday << kThursday.addDays(6) << false << QStringList();
        // Without a creation moment the span starts long before the week, so both Sunday and the
        // Monday deadline are shown.
        TodoRecord noCreation = untilDeadline(0, kMonday);
        noCreation.letrehozva.reset();
        QTest::newRow("kind 2 without creation counts from 2000")
            << noCreation << kSunday << saturday << false
            << QStringList{"2026-11-22 00:00..2026-11-22 00:45",
                           "2026-11-23 00:00..2026-11-23 00:45"};
        TodoRecord noDeadline = mondayToWednesday;
        noDeadline.datum_ig.reset();
        QTest::newRow("kind 2 without deadline")
            << noDeadline << kSunday << saturday << false << QStringList();

        // One 00:00..00:45 span per day, Sunday at index 0 to Saturday at index 6.
        QStringList everyDay;
        for (int i = 0; i < 7; ++i) {
            const QString d = kSunday.addDays(i).toString(Qt::ISODate);
            everyDay << d + QStringLiteral(" 00:00..") + d + QStringLiteral(" 00:45");
        }
        QTest::newRow("kind 3 begun before the week")
            << fromDay(day(2026, 10, 2)) << kSunday << saturday << false << everyDay;
        // mid(4) keeps Thursday through Saturday.
        QTest::newRow("kind 3 beginning on Thursday")
            << fromDay(kThursday) << kSunday << saturday << false << everyDay.mid(4);
        QTest::newRow("kind 3 beginning after the week")
            << fromDay(saturday.addDays(1)) << kSunday << saturday << false << QStringList();
        QTest::newRow("done kind 3 is still shown")
            << done(fromDay(day(2026, 10, 2)), at(2026, 11, 1)) << kSunday << saturday << false
            << everyDay;
        // The interval ends on Tuesday the 24th, so mid(0, 3) keeps Sunday to Tuesday.
        QTest::newRow("kind 4 ending on Tuesday")
            << interval(day(2026, 11, 18), day(2026, 11, 24)) << kSunday << saturday << false
            << everyDay.mid(0, 3);
        QTest::newRow("kind 4 after the week") << interval(saturday.addDays(1), saturday.addDays(3))
                                               << kSunday << saturday << false << QStringList();

        // Kind 5 appears only when showAnytime is set: every day while pending, once at its
        // completion when done, and not at all if done before the week.
        QTest::newRow("pending kind 5 shown")
            << anytime() << kSunday << saturday << true << everyDay;
        QTest::newRow("pending kind 5 hidden")
            << anytime() << kSunday << saturday << false << QStringList();
        // Done at 16:20 plus the 45-minute base length gives 16:20..17:05.
        QTest::newRow("done kind 5 shown at its completion")
            << anytime(at(2026, 11, 24, 16, 20)) << kSunday << saturday << true
            << QStringList{"2026-11-24 16:20..2026-11-24 17:05"};
        QTest::newRow("done kind 5 hidden")
            << anytime(at(2026, 11, 24, 16, 20)) << kSunday << saturday << false << QStringList();
        QTest::newRow("kind 5 done before the week")
            << anytime(at(2026, 11, 21, 16, 20)) << kSunday << saturday << true << QStringList();

        TodoRecord noTime = atMoment(at(2026, 11, 24, 10, 0), 30);
        noTime.ido_tol.reset();
        // Kind 0 without a start time gives nothing.
        QTest::newRow("kind 0 without time")
            << noTime << kSunday << saturday << false << QStringList();
        TodoRecord unknownKind = onDay(kWednesday);
        // Kind 7 lies outside the known kinds and gives nothing, even with showAnytime.
        unknownKind.tip = TodoKind(7);
        QTest::newRow("kind 7") << unknownKind << kSunday << saturday << true << QStringList();
        TodoRecord noKind = atMoment(at(2026, 11, 24, 10, 0), 30);
        noKind.tip.reset();
        // A record with no kind is placed like kind 0, using its own 30 minutes.
        QTest::newRow("missing kind reads as 0")
            << noKind << kSunday << saturday << false
            << QStringList{"2026-11-24 10:00..2026-11-24 10:30"};
    }

    void daysAndTimes()
    {
        QFETCH(TodoRecord, todo);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, showAnytime);
        QFETCH(QStringList, expected);
        const QVector<Appointment> got =
            AppointmentsOf(todo, {}, first, last, options(showAnytime));
        QCOMPARE(spans(got), expected);
        for (const Appointment& a : got) {
            QCOMPARE(a.todoId, todo.id);
            // The detail bar shows the stored length, not the drawn one.
            QCOMPARE(a.durationMinutes, todo.duration.value_or(0));
        }
    }

    // Colours, marks and what the grid may edit, for non-recurring to-dos.
    void looks_data()
    {
        QTest::addColumn<TodoRecord>("todo");
        QTest::addColumn<bool>("showBells");
        QTest::addColumn<AppointmentRgb>("color");
        QTest::addColumn<AppointmentRgb>("barColor");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("isDone");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("bell");

        const TodoRecord moment = atMoment(at(2026, 11, 24, 10, 0), 30);
        // Kinds 0 and 1 are white and editable; kinds 2 to 5 are grey on a white bar and not
        // editable.
        const auto white = kAppointmentWhite;
        const auto grey = kAppointmentGrey;
        QTest::newRow("kind 0") << moment << true << white << white << true << false << false
                                << false;
        QTest::newRow("kind 1") << onDay(kWednesday) << true << white << white << true << false
                                << false << false;
        QTest::newRow("kind 2") << untilDeadline(at(2026, 11, 23), kWednesday) << true << grey
                                << white << false << false << false << false;
        QTest::newRow("kind 3") << fromDay(kMonday) << true << grey << white << false << false
                                << false << false;
        QTest::newRow("kind 4") << interval(kMonday, kWednesday) << true << grey << white << false
                                << false << false << false;
        QTest::newRow("kind 5") << anytime() << true << grey << white << false << false << false
                                << false;
        TodoRecord urgent = moment;
        // Priority 5 changes only the bar colour, to red.
        urgent.prioritas = 5;
        QTest::newRow("priority 5")
            << urgent << true << white << kAppointmentRed << true << false << false << false;
        TodoRecord missingPriority = moment;
        missingPriority.prioritas.reset();
        QTest::newRow("missing priority reads as 3")
            << missingPriority << true << white << white << true << false << false << false;
        TodoRecord alerted = moment;
        // An alert kind together with a moment: the alarm is enabled and the bell follows
        // showBells.
        alerted.alert_tip = 1;
        alerted.alert_next = at(2026, 11, 24, 9, 30);
        QTest::newRow("pending alert")
            << alerted << true << white << white << true << false << true << true;
        QTest::newRow("pending alert, bells hidden")
            << alerted << false << white << white << true << false << true << false;
        // Once done, the to-do keeps its colours but loses both the alarm and the bell.
        QTest::newRow("alert of a done to-do") << done(alerted, at(2026, 11, 24, 11, 0)) << true
                                               << white << white << true << true << false << false;
        // Kind and moment are both required; with either missing there is no alarm.
        TodoRecord noKindOfAlert = alerted;
        noKindOfAlert.alert_tip = 0;
        QTest::newRow("alert moment without a kind")
            << noKindOfAlert << true << white << white << true << false << false << false;
        TodoRecord noMoment = alerted;
        noMoment.alert_next.reset();
        QTest::newRow("alert kind without a moment")
            << noMoment << true << white << white << true << false << false << false;
        QTest::newRow("done kind 0") << done(moment, at(2026, 11, 24, 11, 0)) << true << white
                                     << white << true << true << false << false;
        // A done kind 4 stays grey and not editable.
        QTest::newRow("done kind 4") << done(interval(kMonday, kWednesday), at(2026, 11, 24))
                                     << true << grey << white << false << true << false << false;
    }

    void looks()
    {
        QFETCH(TodoRecord, todo);
        QFETCH(bool, showBells);
        QFETCH(AppointmentRgb, color);
        QFETCH(AppointmentRgb, barColor);
        QFETCH(bool, editable);
        QFETCH(bool, isDone);
        QFETCH(bool, alarm);
        QFETCH(bool, bell);
        const QVector<Appointment> got =
            AppointmentsOf(todo, {3, QStringLiteral("orvos")}, kSunday, kSunday.addDays(6),
                           options(true, showBells));
        QVERIFY(!got.isEmpty());
        for (const Appointment& a : got) {
            QCOMPARE(a.color, color);
            QCOMPARE(a.barColor, barColor);
            QCOMPARE(a.editable, editable);
            // keyIsTodoId follows editable in every row.
            QCOMPARE(a.keyIsTodoId, editable);
            QCOMPARE(a.done, isDone);
            QCOMPARE(a.alarmEnabled, alarm);
            QCOMPARE(a.bellShown, bell);
            // The bell image shows exactly when the bell does; otherwise the state image is -1.
            QCOMPARE(a.stateImage(), bell ? kAppointmentBellImage : -1);
            QCOMPARE(a.state, AppointmentState::Plain);
            QCOMPARE(a.description, *todo.leiras);
            QCOMPARE(a.picture, 3);
            QCOMPARE(a.categoryName, QStringLiteral("orvos"));
            QCOMPARE(a.createdAt, *todo.letrehozva);
            QCOMPARE(a.doneAt, todo.elintezve.value_or(0.0));
        }
    }

    // Recurring to-dos in the week view: the stored occurrence and the
    // computed ones, none of them editable.
    void recurring_data()
    {
        QTest::addColumn<TodoRecord>("todo");
        QTest::addColumn<QStringList>("expected"); // "start state colour" per appointment

        const TodoRecord sundayMorning = atMoment(at(2026, 11, 22, 8, 0), 30);
        // The stored occurrence has state 1 and white; each computed one after it has state 2 and
        // light green.
        QStringList daily = {"2026-11-22 08:00 1 white"};
        for (int i = 1; i < 7; ++i)
            daily << kSunday.addDays(i).toString(Qt::ISODate) + QStringLiteral(" 08:00 2 green");
        QTest::newRow("daily at 08:00") << withRule(sundayMorning, 1) << daily;
        QTest::newRow("Mondays and Thursdays")
            << withRule(sundayMorning, 2, {1, 4})
            << QStringList{"2026-11-22 08:00 1 white", "2026-11-23 08:00 2 green",
                           "2026-11-26 08:00 2 green"};
        // The week after an occurrence on a Sunday is skipped.
        QTest::newRow("every second week on Tuesdays")
            << withRule(sundayMorning, 4, {2}) << QStringList{"2026-11-22 08:00 1 white"};
        // The daily series starts on its stored Thursday, so only Thursday, Friday and Saturday
        // are in the week.
        QTest::newRow("daily, whole days")
            << withRule(onDay(kThursday), 1)
            << QStringList{"2026-11-26 00:00 1 white", "2026-11-27 00:00 2 green",
                           "2026-11-28 00:00 2 green"};
        // Stored Monday to Wednesday of the previous week with a weekly rule from weekday 1 to 3,
        // so the week shows only the computed Monday to Wednesday, all green.
        TodoRecord mondayToWednesday = interval(day(2026, 11, 16), day(2026, 11, 18));
        mondayToWednesday.rule.ism_tip = 3;
        mondayToWednesday.rule.ism_hetnap = 1;
        mondayToWednesday.rule.ism_hetnap_ig = 3;
        QTest::newRow("weekly Monday to Wednesday")
            << mondayToWednesday
            << QStringList{"2026-11-23 00:00 2 green", "2026-11-24 00:00 2 green",
                           "2026-11-25 00:00 2 green"};
        TodoRecord storedLater = withRule(atMoment(at(2026, 11, 29, 8, 0), 30), 1);
        // Occurrences only follow the stored one, so a series stored after the week shows nothing
        // in it.
        QTest::newRow("stored after the week") << storedLater << QStringList();
    }

    void recurring()
    {
        QFETCH(TodoRecord, todo);
        QFETCH(QStringList, expected);
        // Each row gets a pending alert so that the bell can be checked on every occurrence.
        todo.alert_tip = 1;
        todo.alert_next = at(2026, 11, 22, 7, 45);
        const QVector<Appointment> got =
            AppointmentsOf(todo, {}, kSunday, kSunday.addDays(6), options());
        QStringList lines;
        for (const Appointment& a : got) {
            const QString colour = a.color == kAppointmentLightGreen ? QStringLiteral("green")
                                   : a.color == kAppointmentWhite    ? QStringLiteral("white")
                                   : a.color == kAppointmentGrey     ? QStringLiteral("grey")
                                                                     : QStringLiteral("other");
            lines << moment(a.start) + u' ' + QString::number(int(a.state)) + u' ' + colour;
            QVERIFY(!a.editable);
            QVERIFY(!a.keyIsTodoId);
            QVERIFY(!a.done);
            QVERIFY(a.bellShown); // every occurrence carries the series' pending alert
        }
        QCOMPARE(lines, expected);
    }

    void doneRecurringShowsOnlyItself()
    {
        // A done series shows only its stored occurrence, white and plain, with no alarm, as the
        // checks below confirm.
        TodoRecord todo = withRule(atMoment(at(2026, 11, 23, 8, 0), 30), 1);
        todo.alert_tip = 1;
        todo.alert_next = at(2026, 11, 23, 7, 45);
        todo = done(todo, at(2026, 11, 23, 9, 0));
        const QVector<Appointment> got =
            AppointmentsOf(todo, {}, kSunday, kSunday.addDays(6), options());
        QCOMPARE(spans(got), QStringList{"2026-11-23 08:00..2026-11-23 08:30"});
        const Appointment& a = got.first();
        QVERIFY(a.done);
        QCOMPARE(a.state, AppointmentState::Plain);
        QCOMPARE(a.color, kAppointmentWhite);
        QVERIFY(!a.alarmEnabled);
        QVERIFY(!a.bellShown);
        QVERIFY(!a.editable); // still one of a series: the grid does not move it
        QVERIFY(!a.keyIsTodoId);
    }

    // The occurrences the views compute for a series left pending for long
    // give the same appointments as the whole list counted from the stored one.
    void staleSeriesMatchTheFullList_data()
    {
        QTest::addColumn<TodoRecord>("todo");
        QTest::addColumn<int>("yearsPending");

        const DateTimeValue stored = at(2026, 11, 17, 8, 0); // a Tuesday
        TodoRecord moment = atMoment(stored, 30);
        // 3 × 1440 + 600 minutes is three days and ten hours, so each occurrence spans several day
        // columns.
        TodoRecord longMoment = atMoment(stored, 3 * 1440 + 600);
        TodoRecord whole = onDay(day(2026, 11, 17));
        // 11 years passes the ten-year search limit checked at the end of the test; 0, 1 and 3
        // stay within it.
        for (int years : {0, 1, 3, 11}) {
            const QByteArray y = QByteArray::number(years);
            QTest::addRow("daily, %s years", y.data()) << withRule(moment, 1) << years;
            QTest::addRow("Mon+Thu, %s years", y.data()) << withRule(moment, 2, {1, 4}) << years;
            QTest::addRow("weekly, %s years", y.data()) << withRule(whole, 3, {2}) << years;
            QTest::addRow("every 2 weeks, %s years", y.data()) << withRule(moment, 4, {1}) << years;
            QTest::addRow("every 2 weeks Sat, %s years", y.data())
                << withRule(whole, 4, {6}) << years;
            QTest::addRow("every 2 weeks, 3 days long, %s years", y.data())
                << withRule(longMoment, 4, {7}) << years;
            TodoRecord monthly = withRule(moment, 5);
            // Day 31 gives months that are shorter than the day asked for.
            monthly.rule.ism_nap = 31;
            QTest::addRow("monthly on the 31st, %s years", y.data()) << monthly << years;
            TodoRecord yearly = withRule(whole, 6);
            yearly.rule.ism_ho = 11;
            yearly.rule.ism_nap = 24;
            QTest::addRow("yearly, %s years", y.data()) << yearly << years;
            TodoRecord weekInterval = interval(day(2026, 11, 16), day(2026, 11, 18));
            weekInterval.rule.ism_tip = 4;
            weekInterval.rule.ism_hetnap = 1;
            weekInterval.rule.ism_hetnap_ig = 3;
            QTest::addRow("Mon-Wed every 2 weeks, %s years", y.data()) << weekInterval << years;
            // A yearly interval from 20 January to 10 December covers most of each year, so many
            // shown weeks fall inside one occurrence.
            TodoRecord yearInterval = interval(day(2026, 1, 20), day(2026, 12, 10));
            yearInterval.rule.ism_tip = 6;
            yearInterval.rule.ism_ho = 1;
            yearInterval.rule.ism_nap = 20;
            yearInterval.rule.ism_ho_ig = 12;
            yearInterval.rule.ism_nap_ig = 10;
            QTest::addRow("Jan 20 - Dec 10 yearly, %s years", y.data()) << yearInterval << years;
        }
    }

    void staleSeriesMatchTheFullList()
    {
        QFETCH(TodoRecord, todo);
        QFETCH(int, yearsPending);
        Diary d;
        // The row is stored first so that ListOccurrences can read it by id, and the record takes
        // that id so both sides carry the same one.
        todo.id = d.add(todo);
        TableCursor todoGen(d.dm.DB, QStringLiteral("todo"));
        todoGen.open();
        // Several weeks, on every weekday, so that both weeks of a fortnight are seen.
        QDate first = dtv::toDate(*todo.datum_tol).addYears(yearsPending).addDays(-3);
        qsizetype shown = 0;
        // Each window is 7 days and the next starts 9 days later, so the start weekday moves by 2
        // each time: offsets 0, 2, 4, 6, 1 and 3 days.
        for (int week = 0; week < 6; ++week, first = first.addDays(9)) {
            const QDate last = first.addDays(6);
            QVector<Ttolig> full;
            ListOccurrences(todoGen, full, todo.id, false, dtv::fromDate(last) + kEndOfDay);
            QVector<Appointment> expected;
            AppendAppointments(expected, todo, {}, full, first, last, options());
            const QVector<Appointment> got = AppointmentsOf(todo, {}, first, last, options());
            QCOMPARE(fullLines(got), fullLines(expected));
            shown += got.size();
        }
        // A series' search for occurrences ends ten years after its stored one.
        QCOMPARE(shown > 0, yearsPending < 10);
    }

    // The grid cuts an appointment into the part each day column shows.
    void partsOfDays_data()
    {
        QTest::addColumn<DateTimeValue>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("expected"); // "day start-end [+]" per day shown

        // 23:30 is minute 1410; the first day shows 1410-1440 and continues, the next shows 0-30.
        QTest::newRow("23:30 for an hour")
            << at(2026, 11, 27, 23, 30) << 60
            << QStringList{"2026-11-27 1410-1440 +", "2026-11-28 0-30"};
        // An end exactly at 00:00 stays on its own day and adds nothing to the 28th.
        QTest::newRow("ending at 00:00")
            << at(2026, 11, 27, 23, 0) << 60 << QStringList{"2026-11-27 1380-1440"};
        // From noon for two days: 720-1440, a full 0-1440, then 0-720.
        QTest::newRow("two days and a half")
            << at(2026, 11, 26, 12, 0) << 2 * 1440
            << QStringList{"2026-11-26 720-1440 +", "2026-11-27 0-1440 +", "2026-11-28 0-720"};
        // 09:15 is minute 555, and 50 minutes later is 605.
        QTest::newRow("within a day")
            << at(2026, 11, 26, 9, 15) << 50 << QStringList{"2026-11-26 555-605"};
        // A zero-length appointment at 00:00 still shows on its day as 0-0.
        QTest::newRow("no length at 00:00")
            << at(2026, 11, 26, 0, 0) << 0 << QStringList{"2026-11-26 0-0"};
    }

    void partsOfDays()
    {
        QFETCH(DateTimeValue, start);
        QFETCH(int, minutes);
        QFETCH(QStringList, expected);
        Appointment a;
        a.start = start;
        // The end is the start plus minutes as a fraction of a day.
        a.end = start + minutes / 1440.0;
        QStringList got;
        // Two weeks from kSunday are scanned; days the appointment does not touch give no item.
        for (QDate d = kSunday; d < kSunday.addDays(14); d = d.addDays(1)) {
            // The id passed in comes back on the item.
            if (const auto item = AgendaItemOn(a, d, 9)) {
                QCOMPARE(item->id, 9);
                got << d.toString(Qt::ISODate) + u' ' + QString::number(item->startMinute) + u'-' +
                           QString::number(item->endMinute) +
                           (item->continuesNextDay ? QStringLiteral(" +") : QString());
            }
        }
        QCOMPARE(got, expected);
    }

    // The 23:30 appointment loaded into a week shows in two day columns.
    void acrossMidnightInTheWeekColumns()
    {
        // Loaded for the whole week, it is one appointment that AgendaItemOn then draws on Friday
        // and Saturday.
        const QVector<Appointment> got = AppointmentsOf(atMoment(at(2026, 11, 27, 23, 30), 60), {},
                                                        kSunday, kSunday.addDays(6), options());
        QCOMPARE(got.size(), 1);
        QStringList columns;
        for (int i = 0; i < 7; ++i)
            if (AgendaItemOn(got.first(), kSunday.addDays(i), 0))
                columns << kSunday.addDays(i).toString(Qt::ISODate);
        QCOMPARE(columns, (QStringList{"2026-11-27", "2026-11-28"}));
    }

    void detailTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("isDone");
        QTest::addColumn<QString>("category");
        QTest::newRow("no length, pending, no category") << 0 << false << QString();
        QTest::newRow("90 minutes, done, a category") << 90 << true << QStringLiteral("munka");
        QTest::newRow("two days") << 2880 << false << QStringLiteral("szabadság");
    }

    void detailTexts()
    {
        QFETCH(int, minutes);
        QFETCH(bool, isDone);
        QFETCH(QString, category);
        TodoRecord todo = atMoment(at(2026, 11, 24, 10, 0), minutes);
        if (isDone)
            todo.elintezve = at(2026, 11, 24, 11, 5);
        const QVector<Appointment> got =
            AppointmentsOf(todo, {-1, category}, kSunday, kSunday.addDays(6), options());
        QCOMPARE(got.size(), 1);
        // The four panels are the created moment, the done moment, the category and the length,
        // each after its own label.
        const std::array<QString, 4> panels = AppointmentDetailTexts(got.first());
        const QString longFormat =
            ConstText(u"SSajatunitDTLongDate") + u' ' + ConstText(u"SSajatunitDTLongTime");
        // Dashes stand in the panel for a missing done moment, category or length.
        const QString dashes = QStringLiteral("---");
        QCOMPARE(panels[0], ConstText(u"SXZirpaCreated") + u' ' +
                                FormatLocalDateTime(longFormat, *todo.letrehozva));
        QCOMPARE(panels[1],
                 ConstText(u"SXZirpaDone") + u' ' +
                     (isDone ? FormatLocalDateTime(longFormat, *todo.elintezve) : dashes));
        QCOMPARE(panels[2],
                 ConstText(u"SXZirpaCategory") + u' ' + (category.isEmpty() ? dashes : category));
        QCOMPARE(panels[3], ConstText(u"SXZirpaDuration") + u' ' + LengthText(minutes));
        // A zero length shows as dashes and any other length does not.
        QCOMPARE(panels[3].endsWith(dashes), minutes == 0);
    }

    void totalsCountEachDay()
    {
        // From Monday, so Monday to Saturday appear: 6 × 45 = 270 minutes.
        QVector<Appointment> got =
            AppointmentsOf(fromDay(kMonday), {}, kSunday, kSunday.addDays(6), options()); // 6 × 45
        // Drawn one minute long but stored with 0, it adds one to the count and nothing to the
        // minutes, so totals use the stored length.
        got += AppointmentsOf(atMoment(at(2026, 11, 24, 10, 0), 0), {}, kSunday, kSunday.addDays(6),
                              options()); // drawn 1, stored 0
        const AppointmentTotals totals = TotalsOf(got);
        QCOMPARE(totals.count, 7);
        QCOMPARE(totals.minutes, qint64(6 * 45));
    }

    // The loader on a small diary: the filters, and each to-do where it belongs.
    void loader_data()
    {
        QTest::addColumn<QString>("leiras");
        QTest::addColumn<QString>("ugyintezo");
        QTest::addColumn<bool>("showPending");
        QTest::addColumn<bool>("showDone");
        QTest::addColumn<bool>("onlyWork");
        QTest::addColumn<bool>("showAnytime");
        QTest::addColumn<QStringList>("expected"); // "description start" per appointment

        // The expected lines per to-do: the dentist once, the standup daily from Sunday at 09:00,
        // invoices Monday to Wednesday, tidy at its 18:00 completion, and someday on every day.
        const QStringList dentist = {"fogorvos 2026-11-27 23:30"};
        QStringList standup;
        for (int i = 0; i < 7; ++i)
            standup << QStringLiteral("napi 50% megbeszélés ") +
                           kSunday.addDays(i).toString(Qt::ISODate) + QStringLiteral(" 09:00");
        const QStringList invoices = {"számlák 2026-11-23 00:00", "számlák 2026-11-24 00:00",
                                      "számlák 2026-11-25 00:00"};
        const QStringList tidy = {"rendrakás 2026-11-24 18:00"};
        QStringList someday;
        for (int i = 0; i < 7; ++i)
            someday << QStringLiteral("egyszer ") + kSunday.addDays(i).toString(Qt::ISODate) +
                           QStringLiteral(" 00:00");

        QTest::newRow("everything") << QString() << QString() << true << true << false << true
                                    << dentist + standup + invoices + tidy + someday;
        QTest::newRow("no kind 5") << QString() << QString() << true << true << false << false
                                   << dentist + standup + invoices;
        // Without done rows and without kind 5, the pending list is the same as the no kind 5 one.
        QTest::newRow("pending only") << QString() << QString() << true << false << false << false
                                      << dentist + standup + invoices;
        QTest::newRow("done only")
            << QString() << QString() << false << true << false << true << tidy;
        QTest::newRow("neither") << QString() << QString() << false << false << false << true
                                 << QStringList();
        // Upper-case text still finds the lower-case description.
        QTest::newRow("text, any case")
            << QStringLiteral("SZÁML") << QString() << true << true << false << true << invoices;
        QTest::newRow("a percent sign is no wildcard")
            << QStringLiteral("50%") << QString() << true << true << false << true << standup;
        // The clerk filter matches a stored name whose first letter has a different case.
        QTest::newRow("clerk") << QString() << QStringLiteral("éva") << true << true << false
                               << true << dentist + tidy;
        QTest::newRow("category") << QString() << QString() << true << true << true << true
                                  << standup + invoices;
    }

    void loader()
    {
        QFETCH(QString, leiras);
        QFETCH(QString, ugyintezo);
        QFETCH(bool, showPending);
        QFETCH(bool, showDone);
        QFETCH(bool, onlyWork);
        QFETCH(bool, showAnytime);
        QFETCH(QStringList, expected);

        Diary d;
        // The second category is used by no row, so the category row can only pass when the filter
        // picks by id.
        const qint64 work = d.addCategory(QStringLiteral("munka"), 4);
        d.addCategory(QStringLiteral("egészség"), 2);
        TodoRecord dentist = atMoment(at(2026, 11, 27, 23, 30), 60);
        dentist.leiras = QStringLiteral("fogorvos");
        dentist.ugyintezo = QStringLiteral("Éva");
        TodoRecord standup = withRule(atMoment(at(2026, 11, 22, 9, 0), 15), 1);
        standup.leiras = QStringLiteral("napi 50% megbeszélés");
        standup.kategoria = work;
        TodoRecord invoices = untilDeadline(at(2026, 11, 23, 8, 0), kWednesday);
        invoices.leiras = QStringLiteral("számlák");
        invoices.kategoria = work;
        TodoRecord tidy = done(anytime(), at(2026, 11, 24, 18, 0));
        tidy.leiras = QStringLiteral("rendrakás");
        tidy.ugyintezo = QStringLiteral("Éva");
        TodoRecord someday = anytime();
        someday.leiras = QStringLiteral("egyszer");
        for (const TodoRecord& t : {dentist, standup, invoices, tidy, someday})
            d.add(t);
        // Outside the week: the week before, a later deadline's earlier start, next week.
        d.add(atMoment(at(2026, 11, 21, 9, 0), 60));
        d.add(untilDeadline(at(2026, 11, 29, 8, 0), day(2026, 12, 3)));
        d.add(interval(day(2026, 11, 29), day(2026, 12, 3)));
        // A done series stored before the week shows only its own occurrence, which lies outside
        // the week.
        d.add(done(withRule(atMoment(at(2026, 11, 20, 9, 0), 15), 1), at(2026, 11, 20, 9, 5)));

        AppointmentOptions o;
        o.filter.leiras = leiras;
        o.filter.ugyintezo = ugyintezo;
        o.filter.showPending = showPending;
        o.filter.showDone = showDone;
        // -1 applies no category filter.
        o.filter.categoryId = onlyWork ? work : -1;
        o.showAnytime = showAnytime;
        const QVector<Appointment> got = LoadAppointments(d.dm, kSunday, kSunday.addDays(6), o);
        QStringList lines;
        for (const Appointment& a : got)
            lines << a.description + u' ' + moment(a.start);
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
        for (const Appointment& a : got) {
            // Only rows in the work category carry picture 4; the rest have no category, so
            // picture -1 and an empty name.
            QCOMPARE(a.picture, a.categoryName == QStringLiteral("munka") ? 4 : -1);
            QCOMPARE(a.categoryName.isEmpty(), a.description != QStringLiteral("számlák") &&
                                                   !a.description.startsWith(u"napi"));
        }
    }

    // The loader reads only the rows that can reach into the days shown; what
    // it gives must be exactly what every row of the diary gives on its own,
    // also for rows that break their kind or hold values that are no dates.
    void loaderMissesNoRow_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("showAnytime");
        QTest::addColumn<int>("days");
        for (int seed : {1, 2, 3}) {
            QTest::addRow("seed %d, week", seed) << seed << true << 7;
            QTest::addRow("seed %d, day", seed) << seed << false << 1;
        }
    }

    void loaderMissesNoRow()
    {
        QFETCH(int, seed);
        QFETCH(bool, showAnytime);
        QFETCH(int, days);
        Diary d;
        d.addCategory(QStringLiteral("munka"), 4);
        // A fixed seed makes every generated row the same on each run.
        QRandomGenerator random(static_cast<quint32>(seed));
        const DateTimeValue sunday = dtv::fromDate(kSunday);
        // Values around the days shown, many near their edges, and values
        // that are no moment.
        const auto someDay = [&]() -> QVariant {
            // One value in four gets a half-day fraction, 12:00.
            const double fraction = random.bounded(4) == 0 ? 0.5 : 0.0;
            // Of 14 cases: a null, a text, a number far outside the calendar, four within -3 to 17
            // days of Sunday, and the rest within 40 days on either side.
            switch (random.bounded(14)) {
            case 0:
                return QVariant();
            case 1:
                return QStringLiteral("tegnap");
            case 2:
                return 1e300;
            case 3:
            case 4:
            case 5:
            case 6:
                return sunday + random.bounded(-3, 18) + fraction;
            default:
                return sunday + random.bounded(-40, 40) + fraction;
            }
        };
        const auto someTime = [&]() -> QVariant {
            switch (random.bounded(8)) {
            case 0:
                return QVariant();
            case 1:
            case 2:
                return dtv::encodeTime(23, random.bounded(60)); // crosses midnight soon
            default:
                // Multiples of 1/96 of a day, i.e. 15-minute steps.
                return random.bounded(96) / 96.0;
            }
        };
        // Beside the valid kinds are an unknown 7, a null, a text, a fraction, and a value past
        // the int range.
        const QVariant kinds[] = {
            0, 1, 2, 3, 4, 5, 7, QVariant(), QStringLiteral("x"), 2.6, (qint64(1) << 32) + 3};
        // Lengths include a negative, a null, a text and a fraction.
        const QVariant lengths[] = {
            0, 15, 60, 1440, 4 * 1440, -10, QVariant(), QStringLiteral("sok"), 90.6};
        // All 400 rows are written in one transaction, committed before any reading.
        Transaction transaction(d.dm.DB);
        for (int i = 0; i < 400; ++i) {
            // One row in four gets a recurrence kind from 1 to 6.
            const bool recurs = random.bounded(4) == 0;
            QVariantMap row{{"leiras", QStringLiteral("t%1").arg(i)},
                            {"tip", kinds[random.bounded(11)]},
                            {"letrehozva", someDay()},
                            {"datum_tol", someDay()},
                            {"ido_tol", someTime()},
                            {"datum_ig", someDay()},
                            {"ido_ig", someTime()},
                            {"duration", lengths[random.bounded(9)]},
                            {"kategoria", random.bounded(3) == 0 ? QVariant(1) : QVariant()},
                            {"prioritas", random.bounded(3) == 0 ? 5 : 3},
                            {"ism_tip", recurs ? QVariant(random.bounded(1, 7)) : QVariant(0)},
                            {"ism_hn2", true},
                            {"ism_hn6", true},
                            {"ism_nap", 3},
                            {"ism_nap_ig", 12},
                            {"ism_ho", 11},
                            {"ism_ho_ig", 12},
                            {"ism_hetnap", 2},
                            {"ism_hetnap_ig", 4},
                            {"alert_tip", random.bounded(2)},
                            {"alert_next", someDay()}};
            // Two cases in six set elintezve to a generated value, itself possibly null or a text,
            // one sets a text, and the rest leave it unset.
            switch (random.bounded(6)) {
            case 0:
            case 1:
                row.insert("elintezve", someDay());
                break;
            case 2:
                row.insert("elintezve", QStringLiteral("kész"));
                break;
            default:
                break;
            }
            d.add(row);
        }
        transaction.commit();

        for (int offset = 0; offset < 3; ++offset) {
            // Windows start on Sunday and 5 and 10 days later.
            const QDate first = kSunday.addDays(offset * 5);
            const QDate last = first.addDays(days - 1);
            AppointmentOptions o = options(showAnytime, true);
            const QVector<Appointment> expected = d.everyRow(first, last, o);
            QVERIFY(expected.size() > 20); // the days shown are not empty
            // Sorting both sides lets the loader's order differ from everyRow's id order.
            QCOMPARE(sortedLines(LoadAppointments(d.dm, first, last, o)), sortedLines(expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestAppointments)
#include "tst_appointments.moc"
