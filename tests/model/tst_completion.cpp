#include "common/Clock.h"
#include "model/AlertDispatcher.h"
#include "model/Alerts.h"
#include "model/Completion.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "model/TodoCommands.h"

#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

// The last second of a day as a fraction of a day (86399 / 86400 ≈ 0.9999884), used as the end
// time of whole-day occurrences; a DateTimeValue counts whole days, so adding 7 moves a week.
constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

// A throwaway diary: a temporary folder with its main database opened, plus shortcuts for adding a
// row, reading one field and counting rows.
struct Diary
{
    // Runs after both members are built; folder is declared before dm, so its path already exists
    // here.
    Diary() { dm.openMain(folder.path()); }

    qint64 add(const QVariantMap& fields) { return AddTodo(dm, fields); }

    QVariant field(qint64 id, const QString& name) { return TodoField(dm, id, name); }

    // The filter is pasted into the SQL text as it stands; the default "1" matches every row.
    // count(*) always yields one row, so next() lands on it.
    int count(const QString& where = "1")
    {
        QSqlQuery q(dm.DB.connection());
        q.exec("SELECT count(*) FROM todo WHERE " + where);
        q.next();
        return q.value(0).toInt();
    }

    // Declared first so it is built before dm and destroyed after it: the database is closed
    // before the folder goes away.
    TempProgramFolder folder;
    TDM dm;
};

// A weekly Wednesday meeting at 10:00 with a 30-minute alert, a sound and a program.
QVariantMap weeklyMeeting(DateTimeValue wednesday)
{
    // alert_next is 9:30 on the day, 30 minutes (alert_elotte) before the 10:00 start; alert_volt
    // true marks the alert as already fired, which the copy must reset.
    return {{"leiras", "Heti megbeszélés"},
            {"ugyintezo", "Anna"},
            {"tip", 0},
            {"datum_tol", wednesday},
            {"ido_tol", dtv::encodeTime(10, 0)},
            {"datum_ig", wednesday},
            {"ido_ig", dtv::encodeTime(10, 0)},
            {"prioritas", 5},
            {"kategoria", 3},
            {"duration", 45},
            {"ism_tip", 3},
            {"ism_hetnap", 3},
            {"ism_hn3", true},
            {"alert_tip", 1},
            {"alert_elotte", 30},
            {"alert_next", wednesday + dtv::encodeTime(9, 30)},
            {"alert_volt", true},
            {"hang", QByteArray("RIFF....WAVE", 12)},
            {"run", "/usr/bin/true"},
            {"uid", "u-1"}};
}

// The four date fields of one occurrence at a moment.
QVariantMap atMoment(DateTimeValue day, DateTimeValue time)
{
    // Start and end are the same day and time, so the occurrence is a single moment.
    return {{"datum_tol", day}, {"ido_tol", time}, {"datum_ig", day}, {"ido_ig", time}};
}

// The four date fields of an occurrence of whole days.
QVariantMap wholeDays(DateTimeValue first, DateTimeValue last)
{
    // From 0:00 of the first day to 23:59:59 of the last.
    return {{"datum_tol", first}, {"ido_tol", 0.0}, {"datum_ig", last}, {"ido_ig", kEndOfDay}};
}

// Both maps in one; every weekday flag is written, the chosen days (1 Monday .. 7 Sunday) true.
QVariantMap rule(QVariantMap fields, const QVariantMap& more, const QList<int>& chosenDays)
{
    // Keys in more replace those already in fields.
    fields.insert(more);
    // Writes all seven flags, so an empty list turns every weekday off and overrides any flag set
    // earlier.
    for (int day = 1; day <= 7; ++day)
        fields.insert(QStringLiteral("ism_hn%1").arg(day), chosenDays.contains(day));
    return fields;
}

} // namespace

class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    // Completes the weekly meeting twice and checks what the completion writes on the original and
    // what it copies onto the next occurrence.
    void completingCopiesTheSeriesForward()
    {
        // Pins Now() to 2026-12-09 10:05, so the completion and creation stamps can be compared
        // with Now() exactly.
        FixedClock clock(2026, 12, 9, 10, 5);
        Diary d;
        const DateTimeValue wednesday = dtv::encode(2026, 12, 9);
        const qint64 first = d.add(weeklyMeeting(wednesday));

        // Completing a recurring to-do both stamps it done and inserts the next occurrence, whose
        // id comes back in resultId.
        const ToggleResult done = ToggleTodoDone(d.dm, first);
        QCOMPARE(done.outcome, ToggleResult::Outcome::Completed);
        const qint64 second = done.resultId;
        QVERIFY(second > first);
        QCOMPARE(d.field(first, "elintezve").toDouble(), Now());
        // One week later, same time of day.
        QCOMPARE(d.field(second, "datum_tol").toDouble(), wednesday + 7);
        QCOMPARE(d.field(second, "ido_tol").toDouble(), dtv::encodeTime(10, 0));
        QCOMPARE(d.field(second, "alapjan").toLongLong(), first);
        QVERIFY(d.field(second, "elintezve").isNull());
        QCOMPARE(d.field(second, "letrehozva").toDouble(), Now());
        QCOMPARE(d.field(second, "alert_volt").toInt(), 0);
        // The new alert moment is again 30 minutes before 10:00, a week on; compared with a
        // tolerance because it is a sum of day fractions.
        QVERIFY(qAbs(d.field(second, "alert_next").toDouble() -
                     (wednesday + 7 + dtv::encodeTime(9, 30))) < 1e-9);
        // Description, rule and alert settings, and the sound bytes pass to the copy unchanged.
        for (const char* kept :
             {"leiras", "ugyintezo", "prioritas", "tip", "kategoria", "duration", "ism_tip",
              "ism_hetnap", "ism_hn3", "alert_tip", "alert_elotte", "hang"})
            QCOMPARE(d.field(second, kept), d.field(first, kept));
        // The program, uid and ablakid are not copied.
        for (const char* dropped : {"run", "uid", "ablakid"})
            QVERIFY2(d.field(second, dropped).isNull(), dropped);

        // The third occurrence still points at the head of the series.
        const ToggleResult again = ToggleTodoDone(d.dm, second);
        // alapjan of the third occurrence is the head's id, not the second's.
        QCOMPARE(d.field(again.resultId, "alapjan").toLongLong(), first);
        QCOMPARE(d.field(again.resultId, "datum_tol").toDouble(), wednesday + 14);
    }

    // A rule of each type, each with an alert: the next occurrence gets its own
    // dates and alert moment, and keeps every rule and alert field as it was.
    void nextOccurrenceKeepsTheWholeRule_data()
    {
        // Each row: the first occurrence, and the date and alert fields the copy must have.
        QTest::addColumn<QVariantMap>("todo");
        QTest::addColumn<QVariantMap>("next");
        const auto day = [](int month, int d, int year = 2026) {
            return dtv::encode(year, month, d);
        };
        const auto at = [](int h, int m) { return dtv::encodeTime(h, m); };
        // Takes the map by value, so the map passed in is left unchanged.
        const auto with = [](QVariantMap fields, const char* name, QVariant value) {
            fields.insert(QString::fromLatin1(name), value);
            return fields;
        };
        // Daily at 8:00 on 12-09: next is 12-10 8:00, alert 15 minutes earlier at 7:45.
        QTest::newRow("every day, 15 minutes before")
            << rule(atMoment(day(12, 9), at(8, 0)),
                    {{"tip", 0}, {"ism_tip", 1}, {"alert_tip", 1}, {"alert_elotte", 15}},
                    {1, 2, 3, 4, 5, 6, 7})
            << with(atMoment(day(12, 10), at(8, 0)), "alert_next", day(12, 10) + at(7, 45));
        // From Thursday 12-10 the next chosen day is Saturday 12-12; the alert two days earlier at
        // 9:00 falls on 12-10.
        QTest::newRow("Monday, Thursday and Saturday, two days before at 9:00")
            << rule(atMoment(day(12, 10), at(18, 30)),
                    {{"tip", 0}, {"ism_tip", 2}, {"alert_tip", 3}, {"alert_nappalelotte", 2},
                     {"alert_ido", at(9, 0)}},
                    {1, 4, 6})
            << with(atMoment(day(12, 12), at(18, 30)), "alert_next", day(12, 10) + at(9, 0));
        // Whole-day Wednesday 12-09 moves to 12-16; the alert is that day at 7:30.
        QTest::newRow("day on Wednesdays, on the day at 7:30")
            << rule(wholeDays(day(12, 9), day(12, 9)),
                    {{"tip", 1}, {"ism_tip", 3}, {"ism_hetnap", 3}, {"alert_tip", 2},
                     {"alert_ido", at(7, 30)}},
                    {3})
            << with(wholeDays(day(12, 16), day(12, 16)), "alert_next", day(12, 16) + at(7, 30));
        // Every second Friday: 12-11 plus 14 days gives 12-25; an hour before its 0:00 start is
        // 12-24 23:00.
        QTest::newRow("day on every second Friday, an hour before")
            << rule(wholeDays(day(12, 11), day(12, 11)),
                    {{"tip", 1}, {"ism_tip", 4}, {"ism_hetnap", 5}, {"alert_tip", 1},
                     {"alert_elotte", 60}},
                    {5})
            << with(wholeDays(day(12, 25), day(12, 25)), "alert_next", day(12, 24) + at(23, 0));
        // A Monday–Wednesday span moves a week to 12-14..12-16; two days before the end (12-16) at
        // 8:00 gives 12-14 8:00. No weekday flag is set.
        QTest::newRow("Monday to Wednesday weekly, two days before the end at 8:00")
            << rule(wholeDays(day(12, 7), day(12, 9)),
                    {{"tip", 4}, {"ism_tip", 3}, {"ism_hetnap", 1}, {"ism_hetnap_ig", 3},
                     {"alert_tip", 3}, {"alert_nappalelotte", 2}, {"alert_ido", at(8, 0)}},
                    {})
            << with(wholeDays(day(12, 14), day(12, 16)), "alert_next", day(12, 14) + at(8, 0));
        // The 11th–17th span moves into the next month and year, January 2027; the alert is on its
        // last day at noon.
        QTest::newRow("11th to 17th monthly, on the last day at noon")
            << rule(wholeDays(day(12, 11), day(12, 17)),
                    {{"tip", 4}, {"ism_tip", 5}, {"ism_nap", 11}, {"ism_nap_ig", 17},
                     {"alert_tip", 2}, {"alert_ido", at(12, 0)}},
                    {})
            << with(wholeDays(day(1, 11, 2027), day(1, 17, 2027)), "alert_next",
                    day(1, 17, 2027) + at(12, 0));
        // Yearly on 24 December 19:00: next is 2027-12-24, alert 30 minutes earlier at 18:30.
        QTest::newRow("24 December yearly, half an hour before")
            << rule(atMoment(day(12, 24), at(19, 0)),
                    {{"tip", 0}, {"ism_tip", 6}, {"ism_ho", 12}, {"ism_nap", 24}, {"alert_tip", 1},
                     {"alert_elotte", 30}},
                    {})
            << with(atMoment(day(12, 24, 2027), at(19, 0)), "alert_next",
                    day(12, 24, 2027) + at(18, 30));
        // A span crossing the month boundary moves a year; three days before its end, 2027-12-05,
        // is 12-02 at 9:00.
        QTest::newRow("25 November to 5 December yearly, three days before the end at 9:00")
            << rule(wholeDays(day(11, 25), day(12, 5)),
                    {{"tip", 4}, {"ism_tip", 6}, {"ism_ho", 11}, {"ism_nap", 25}, {"ism_ho_ig", 12},
                     {"ism_nap_ig", 5}, {"alert_tip", 3}, {"alert_nappalelotte", 3},
                     {"alert_ido", at(9, 0)}},
                    {})
            << with(wholeDays(day(11, 25, 2027), day(12, 5, 2027)), "alert_next",
                    day(12, 2, 2027) + at(9, 0));
    }

    // Adds the row from the data, completes it once and checks the copy against the expected
    // fields and the original's rule and alert fields.
    void nextOccurrenceKeepsTheWholeRule()
    {
        QFETCH(QVariantMap, todo);
        QFETCH(QVariantMap, next);
        FixedClock clock(2026, 12, 9, 10, 5);
        Diary d;
        // A description is added to every row.
        todo.insert("leiras", "Ismétlődő");
        const qint64 first = d.add(todo);
        const ToggleResult done = ToggleTodoDone(d.dm, first);
        QCOMPARE(done.outcome, ToggleResult::Outcome::Completed);
        const qint64 copy = done.resultId;
        QVERIFY(copy > first);
        // Each expected field must be set and equal to within 1e-9; the failure message names the
        // field and shows the value found.
        for (auto it = next.constBegin(); it != next.constEnd(); ++it) {
            const QVariant value = d.field(copy, it.key());
            QVERIFY2(!value.isNull() && qAbs(value.toDouble() - it.value().toDouble()) < 1e-9,
                     qPrintable(it.key() + QStringLiteral(": ") + value.toString()));
        }
        // Every rule and alert field, set or not in the data row, must read the same on the copy
        // as on the original.
        for (const char* kept :
             {"tip", "ism_tip", "ism_ho", "ism_ho_ig", "ism_nap", "ism_nap_ig", "ism_hetnap",
              "ism_hetnap_ig", "ism_hn1", "ism_hn2", "ism_hn3", "ism_hn4", "ism_hn5", "ism_hn6",
              "ism_hn7", "alert_tip", "alert_elotte", "alert_nappalelotte", "alert_ido"})
            QVERIFY2(d.field(copy, kept) == d.field(first, kept), kept);
    }

    // Builds a series of three, then toggles the completed middle one back.
    void undoRemovesTheCreatedOccurrence()
    {
        FixedClock clock(2026, 12, 9, 10, 5);
        Diary d;
        const qint64 first = d.add(weeklyMeeting(dtv::encode(2026, 12, 9)));
        const qint64 second = ToggleTodoDone(d.dm, first).resultId;
        const qint64 third = ToggleTodoDone(d.dm, second).resultId;
        // Head and second completed, third pending.
        QCOMPARE(d.count(), 3);

        // Undoing the second: the pending third (alapjan = head) goes, the second is pending again.
        const ToggleResult undo = ToggleTodoDone(d.dm, second);
        // Toggling an already completed to-do undoes it, and resultId is the row that was
        // reopened.
        QCOMPARE(undo.outcome, ToggleResult::Outcome::Undone);
        QCOMPARE(undo.resultId, second);
        QCOMPARE(d.count(), 2);
        // The deleted row reads back as null.
        QVERIFY(d.field(third, "id").isNull());
        QVERIFY(d.field(second, "elintezve").isNull());
        // Only the toggled row is reopened; the head stays done.
        QVERIFY(!d.field(first, "elintezve").isNull());
    }

    // A to-do without a rule, already done: toggling it clears the completion and deletes nothing,
    // not even an unrelated row.
    void undoOfAPlainTodoOnlyClearsDone()
    {
        Diary d;
        const qint64 id = d.add({{"leiras", "egyszeri"}, {"tip", 5}, {"elintezve", 46000.0}});
        const qint64 other = d.add({{"leiras", "más"}, {"tip", 5}});
        QCOMPARE(ToggleTodoDone(d.dm, id).outcome, ToggleResult::Outcome::Undone);
        QVERIFY(d.field(id, "elintezve").isNull());
        QCOMPARE(d.count(), 2);
        QVERIFY(!d.field(other, "id").isNull());
    }

    // A done row with ablakid set, and an id with no row: neither is changed, and each gets its
    // own outcome.
    void loggedRunsAndMissingRowsAreLeftAlone()
    {
        Diary d;
        const qint64 logged = d.add(
            {{"leiras", "Indítás: editor"}, {"tip", 0}, {"elintezve", 46000.0}, {"ablakid", 77}});
        QCOMPARE(ToggleTodoDone(d.dm, logged).outcome, ToggleResult::Outcome::RefusedLoggedRun);
        // The refused row keeps its completion moment.
        QCOMPARE(d.field(logged, "elintezve").toDouble(), 46000.0);
        QCOMPARE(ToggleTodoDone(d.dm, 999).outcome, ToggleResult::Outcome::NoSuchTodo);
    }

    // A rule that yields no date: the to-do is still completed, no copy is made and resultId is
    // -1.
    void ruleWithoutNextOccurrenceLeavesItDone()
    {
        FixedClock clock(2026, 12, 9, 12, 0);
        Diary d;
        const qint64 id = d.add({{"leiras", "hibás szabály"},
                                 {"tip", 1},
                                 {"datum_tol", dtv::encode(2026, 12, 9)},
                                 {"ido_tol", 0.0},
                                 {"datum_ig", dtv::encode(2026, 12, 9)},
                                 {"ido_ig", kEndOfDay},
                                 {"ism_tip", 2}}); // chosen weekdays, none chosen
        const ToggleResult result = ToggleTodoDone(d.dm, id);
        QCOMPARE(result.outcome, ToggleResult::Outcome::Completed);
        QVERIFY(result.noNextOccurrence);
        QCOMPARE(result.resultId, qint64(-1));
        QVERIFY(!d.field(id, "elintezve").isNull());
        QCOMPARE(d.count(), 1);
    }

    // A deadline no calendar has (another tool's value, a crash): the to-do is
    // still done and undone, nothing follows it, and it can be deleted.
    void dateOutsideTheCalendarStillCompletes_data()
    {
        // Deadlines no calendar date converts: a very large day count and both infinities.
        QTest::addColumn<double>("datumIg");
        QTest::newRow("1e12") << 1e12;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }

    void dateOutsideTheCalendarStillCompletes()
    {
        QFETCH(double, datumIg);
        FixedClock clock(2026, 12, 9, 12, 0);
        Diary d;
        QVariantMap row = weeklyMeeting(dtv::encode(2026, 12, 9));
        // Only the end date is replaced; the start stays on 12-09.
        row["datum_ig"] = datumIg;
        const qint64 id = d.add(row);
        const ToggleResult done = ToggleTodoDone(d.dm, id);
        QCOMPARE(done.outcome, ToggleResult::Outcome::Completed);
        // No next occurrence can be computed from such a date, so none is inserted.
        QVERIFY(done.noNextOccurrence);
        QCOMPARE(d.count(), 1);
        QCOMPARE(ToggleTodoDone(d.dm, id).outcome, ToggleResult::Outcome::Undone);
        QVERIFY(d.field(id, "elintezve").isNull());
        // The row can still be deleted, leaving the table empty.
        QVERIFY(DeleteTodo(d.dm, id));
        QCOMPARE(d.count(), 0);
    }

    // Switching the alert off clears its moment, time and fired flag, resets the days-before count
    // to 1, and fails for an id with no row.
    void switchingAlertOff()
    {
        Diary d;
        const qint64 id = d.add({{"leiras", "x"},
                                 {"tip", 5},
                                 {"alert_tip", 2},
                                 {"alert_ido", 0.5},
                                 {"alert_nappalelotte", 3},
                                 {"alert_next", 46000.5},
                                 {"alert_volt", true}});
        QVERIFY(SwitchAlertOff(d.dm, id));
        QCOMPARE(d.field(id, "alert_tip").toInt(), 0);
        QVERIFY(d.field(id, "alert_next").isNull());
        QVERIFY(d.field(id, "alert_ido").isNull());
        QCOMPARE(d.field(id, "alert_volt").toInt(), 0);
        QCOMPARE(d.field(id, "alert_nappalelotte").toInt(), 1);
        QVERIFY(!SwitchAlertOff(d.dm, id + 100));
        QVERIFY(!d.dm.Ttodo.isOpen());
    }

    // Two due to-dos are shown one per tick in alert-moment order; a completed one with a past
    // alert is never shown.
    void dispatchOneDueTodoPerTick()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        Diary d;
        const DateTimeValue nine = Now();
        const qint64 a = d.add({{"leiras", "a"}, {"tip", 5}, {"alert_next", nine}});
        // b is due 1e-6 days (about 0.09 s) after a.
        const qint64 b = d.add({{"leiras", "b"}, {"tip", 5}, {"alert_next", nine + 1e-6}});
        d.add({{"leiras", "kész"}, {"tip", 5}, {"alert_next", nine - 1}, {"elintezve", nine - 1}});
        QList<qint64> shown;
        AlertDispatcher dispatcher(d.dm);
        // Stands in for the alert window: clears the row's alert moment as the answer would, then
        // lets the dispatcher look for the next due alert.
        dispatcher.showAlert = [&](qint64 id) {
            shown << id;
            // The window's answer: no further reminder.
            QSqlQuery q(d.dm.DB.connection());
            q.exec(QStringLiteral("UPDATE todo SET alert_next = NULL WHERE id = %1").arg(id));
            dispatcher.RefreshNextAlert();
        };
        dispatcher.RefreshNextAlert();
        // The earliest pending alert is a's; the completed row is not considered.
        QCOMPARE(dispatcher.nextAlertMoment(), nine);

        // One second before the alert moment nothing is due.
        clock.set(nine - 1.0 / 86400);
        dispatcher.Timer1Timer();
        QVERIFY(shown.isEmpty()); // not yet
        // Five seconds past both moments: a is shown first, and b waits for the next tick.
        clock.set(nine + 5.0 / 86400);
        dispatcher.Timer1Timer();
        QCOMPARE(shown, QList<qint64>{a});
        dispatcher.Timer1Timer();
        QCOMPARE(shown, (QList<qint64>{a, b})); // the second on the next tick; the done one never
        dispatcher.Timer1Timer();
        QCOMPARE(shown.size(), 2);
        // With every alert answered, 0.0 stands for "no alert pending".
        QCOMPARE(dispatcher.nextAlertMoment(), 0.0);
    }

    // The alert moment was read before the row was deleted; the tick finds no row and shows
    // nothing.
    void dueTodoDeletedBeforeTheTickGivesNothing()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        Diary d;
        const qint64 a = d.add({{"leiras", "a"}, {"tip", 5}, {"alert_next", Now() - 0.01}});
        AlertDispatcher dispatcher(d.dm);
        int shown = 0;
        dispatcher.showAlert = [&](qint64) { ++shown; };
        dispatcher.RefreshNextAlert();
        QSqlQuery q(d.dm.DB.connection());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM todo WHERE id = %1").arg(a)));
        dispatcher.Timer1Timer();
        QCOMPARE(shown, 0);
    }

    // The window never answers, so alert_next stays set; the second tick must still not show a
    // again.
    void unansweredAlertIsNotHandedOverAgain()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        Diary d;
        const qint64 a = d.add({{"leiras", "a"}, {"tip", 5}, {"alert_next", Now()}});
        QList<qint64> shown;
        AlertDispatcher dispatcher(d.dm);
        dispatcher.showAlert = [&](qint64 id) { shown << id; };
        dispatcher.RefreshNextAlert();
        dispatcher.Timer1Timer();
        dispatcher.Timer1Timer();
        QCOMPARE(shown, QList<qint64>{a});
    }

    // A recurring program run that fell due yesterday is completed and its program started once,
    // even though the launch fails; the next occurrence is shown as an ordinary alert.
    void programRunIsCompletedAndStartedOnce()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        Diary d;
        // Due since yesterday, while the program was not running; it recurs daily.
        const DateTimeValue yesterday = dtv::encode(2026, 12, 8);
        const qint64 run = d.add({{"leiras", "Futtatás: backup.sh"},
                                  {"tip", 0},
                                  {"datum_tol", yesterday},
                                  {"ido_tol", dtv::encodeTime(8, 0)},
                                  {"datum_ig", yesterday},
                                  {"ido_ig", dtv::encodeTime(8, 0)},
                                  {"ism_tip", 1},
                                  {"alert_tip", 1},
                                  {"alert_elotte", 0},
                                  {"alert_next", yesterday + dtv::encodeTime(8, 0)},
                                  {"run", "/opt/backup.sh --full"}});
        QStringList started;
        QStringList failures;
        int refreshes = 0;
        AlertDispatcher dispatcher(d.dm);
        // Records the command and reports failure, which must reach reportLaunchFailure and not be
        // retried.
        dispatcher.runProgram = [&](const QString& path) {
            started << path;
            return false; // the launch fails: reported, nothing repeats
        };
        dispatcher.reportLaunchFailure = [&](const QString& path) { failures << path; };
        dispatcher.refreshView = [&] { ++refreshes; };
        QList<qint64> shown;
        dispatcher.showAlert = [&](qint64 id) { shown << id; };
        dispatcher.RefreshNextAlert();
        // Two ticks: the run itself opens no window, and the copy it leaves is due by the second
        // tick.
        dispatcher.Timer1Timer();
        QVERIFY(shown.isEmpty()); // a program run opens no alert window
        dispatcher.Timer1Timer();
        // The whole run string, arguments included, is passed once.
        QCOMPARE(started, QStringList{"/opt/backup.sh --full"});
        QCOMPARE(failures, QStringList{"/opt/backup.sh --full"});
        // The view is refreshed exactly once.
        QCOMPARE(refreshes, 1);
        QVERIFY(!d.field(run, "elintezve").isNull());
        // The next occurrence (today 8:00, already due) is an ordinary to-do: it
        // carries no program, so the second tick shows it in the alert window.
        QCOMPARE(d.count("elintezve IS NULL AND run IS NULL"), 1);
        QCOMPARE(shown.size(), 1);
        // The shown row is the copy of the run.
        QCOMPARE(d.field(shown[0], "alapjan").toLongLong(), run);
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
