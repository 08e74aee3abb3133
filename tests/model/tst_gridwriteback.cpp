#include "common/Clock.h"
#include "model/GridWriteBack.h"
#include "model/TodoRecord.h"
#include "model/ViewMenuRules.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

// The declaration lets ViewMenuTarget be used as a QTest data column in menuItemsPerTarget_data;
// addColumn<ViewMenuTarget> needs a registered metatype.
Q_DECLARE_METATYPE(ViewMenuTarget)

namespace {

// Sunday 13 December 2026, 09:00.
const DateTimeValue kToday = dtv::encode(2026, 12, 13);

// Day offsets count from Sunday kToday, so at(2, 14, 30) is Tuesday 15 December at 14:30, that is
// kToday + 2 plus the fraction of a day for 14:30.
DateTimeValue at(int dayOffset, int hour, int minute)
{
    return kToday + dayOffset + dtv::encodeTime(hour, minute);
}

// Members are destroyed in reverse order of declaration, so dm goes before the temporary folder it
// opened its database in.
struct Diary
{
    TempProgramFolder folder;
    TDM dm;

    // openMain runs in the constructor body, after both members exist, so every helper below works
    // on an open database.
    Diary() { dm.openMain(folder.path()); }

    // A one-off to-do at a moment, of the kind, an hour long, with the fields given.
    qint64 todo(int kind, DateTimeValue moment, QVariantMap more = {})
    {
        // Start and end share one date and time, so the hour length is held only in duration (60).
        // letrehozva is set five days back so a test can tell whether a write keeps or replaces
        // the creation date.
        QVariantMap fields{{"leiras", QStringLiteral("megbeszélés")},
                           {"tip", kind},
                           {"datum_tol", dtv::datePart(moment)},
                           {"ido_tol", dtv::timePart(moment)},
                           {"datum_ig", dtv::datePart(moment)},
                           {"ido_ig", dtv::timePart(moment)},
                           {"duration", 60},
                           {"prioritas", 3},
                           {"letrehozva", kToday - 5}};
        // insert replaces existing keys, so entries in more override the defaults; e.g. {"ido_ig",
        // kEndOfDay} turns the end time into the end of the day.
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            fields.insert(it.key(), it.value());
        return AddTodo(dm, fields);
    }

    TodoRecord record(qint64 id) { return FindTodo(dm, id).value_or(TodoRecord{}); }
};

// The end is the start plus the minutes as a fraction of a day: 60 minutes is 60/1440, one
// twenty-fourth of a day.
AppointmentPost postOf(qint64 id, DateTimeValue start, int minutes)
{
    AppointmentPost post;
    post.todoId = id;
    post.description = QStringLiteral("megbeszélés");
    post.start = start;
    post.end = start + minutes / 1440.0;
    return post;
}

// The tolerance is half a second, 0.5/86400 of a day, to absorb floating-point rounding in stored
// times; an empty optional never matches.
bool near(std::optional<DateTimeValue> got, DateTimeValue want)
{
    return got && qAbs(*got - want) < 0.5 / 86400;
}

} // namespace

class TestGridWriteBack : public QObject
{
    Q_OBJECT

private slots:
    void movedAppointmentIsStoredAsAOneOffMoment();
    void lengthPriorityAndCategory();
    void alertFollowsTheAppointment();
    void vanishedRowIsAppendedAgain();
    void alertPresetsStoreTheirFieldsAndMoment_data();
    void alertPresetsStoreTheirFieldsAndMoment();
    void presetWithoutAMomentIsRefused();
    void menuItemsPerTarget_data();
    void menuItemsPerTarget();
};

void TestGridWriteBack::movedAppointmentIsStoredAsAOneOffMoment()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    // A to-do of a whole day, moved to Tuesday 14:30, becomes one at that moment.
    const qint64 id = d.todo(int(TodoKind::OnDay), at(1, 0, 0), {{"ido_ig", dtv::kEndOfDay}});
    // For an existing row, PostAppointment returns the same id it was given.
    QCOMPARE(PostAppointment(d.dm, postOf(id, at(2, 14, 30), 60)), id);
    const TodoRecord r = d.record(id);
    QCOMPARE(r.tip, TodoKind::AtMoment);
    QCOMPARE(r.datum_tol, kToday + 2);
    QVERIFY(near(r.ido_tol, dtv::encodeTime(14, 30)));
    QCOMPARE(r.datum_ig, r.datum_tol);
    QCOMPARE(r.ido_ig, r.ido_tol);
    QCOMPARE(r.duration, 60);
    QCOMPARE(r.letrehozva, kToday - 5); // an edited row keeps its creation
    QCOMPARE(r.leiras, QStringLiteral("megbeszélés"));
}

void TestGridWriteBack::lengthPriorityAndCategory()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    const qint64 id = d.todo(0, at(1, 10, 0), {{"prioritas", 5}, {"kategoria", 4}});
    AppointmentPost post = postOf(id, at(1, 10, 0), 90);
    post.redBar = true;
    PostAppointment(d.dm, post);
    QCOMPARE(d.record(id).duration, 90);
    QCOMPARE(d.record(id).prioritas, 5);
    QCOMPARE(d.record(id).kategoria, 4); // no category on the appointment: unchanged

    post.redBar = false;
    post.categoryData = 2;
    post.end = post.start - 0.01; // an end before the start is no length
    PostAppointment(d.dm, post);
    QCOMPARE(d.record(id).duration, 0);
    QCOMPARE(d.record(id).prioritas, 3);
    QCOMPARE(d.record(id).kategoria, 2);
}

void TestGridWriteBack::alertFollowsTheAppointment()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    // The to-do is at 10:00 on Monday and the alert is 30 minutes before it, so alert_next is
    // Monday 09:30. The post then moves the to-do to Wednesday 16:00.
    const QVariantMap alert{{"alert_tip", 1}, {"alert_elotte", 30}, {"alert_nappalelotte", 1},
                            {"alert_next", at(1, 9, 30)}, {"alert_volt", false}};
    const qint64 pending = d.todo(0, at(1, 10, 0), alert);
    AppointmentPost post = postOf(pending, at(3, 16, 0), 60);
    post.alarmEnabled = true;
    PostAppointment(d.dm, post);
    QVERIFY(near(d.record(pending).alert_next, at(3, 15, 30))); // 30 minutes before the new time

    // One that has come already is not set again.
    QVariantMap came = alert;
    came.insert("alert_volt", true);
    const qint64 fired = d.todo(0, at(1, 10, 0), came);
    post.todoId = fired;
    PostAppointment(d.dm, post);
    QVERIFY(near(d.record(fired).alert_next, at(1, 9, 30)));

    // The grid switched it off: the rule goes too.
    post.todoId = pending;
    post.alarmEnabled = false;
    PostAppointment(d.dm, post);
    // Switching the alarm off clears alert_tip, the minutes, the time and the next moment, but
    // alert_nappalelotte keeps its value 1.
    const TodoRecord off = d.record(pending);
    QCOMPARE(off.alert_tip, 0);
    QVERIFY(!off.alert_elotte && !off.alert_ido && !off.alert_next);
    QCOMPARE(off.alert_volt, false);
    QCOMPARE(off.alert_nappalelotte, 1);
}

void TestGridWriteBack::vanishedRowIsAppendedAgain()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    // Id 4711 names no row in the fresh database, so the post inserts a new row under a new id,
    // created at the fixed Now().
    const qint64 id = PostAppointment(d.dm, postOf(4711, at(1, 8, 0), 45));
    QVERIFY(id > 0 && id != 4711);
    const TodoRecord r = d.record(id);
    QCOMPARE(r.letrehozva, Now());
    QCOMPARE(r.duration, 45);
    QCOMPARE(r.tip, TodoKind::AtMoment);
    QVERIFY(!r.kategoria);
}

void TestGridWriteBack::alertPresetsStoreTheirFieldsAndMoment_data()
{
    QTest::addColumn<int>("kind");
    // A value of -1 in this column or in hour leaves the matching preset field unset.
    QTest::addColumn<int>("minutes"); // -1: null
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hour"); // -1: null
    QTest::addColumn<DateTimeValue>("moment");
    // A to-do on Tuesday at 10:00.
    QTest::newRow("at its time") << 1 << 0 << 1 << -1 << at(2, 10, 0);
    QTest::newRow("30 minutes before") << 1 << 30 << 1 << -1 << at(2, 9, 30);
    // 720 minutes is 12 hours back from Tuesday 10:00, which gives Monday 22:00.
    QTest::newRow("12 hours before") << 1 << 720 << 1 << -1 << at(1, 22, 0);
    QTest::newRow("on the day at 09:00") << 2 << -1 << 0 << 9 << at(2, 9, 0);
    // Kind 3 with one day and hour 18 counts a calendar day back from Tuesday, which gives Monday
    // 18:00.
    QTest::newRow("the day before at 18:00") << 3 << -1 << 1 << 18 << at(1, 18, 0);
}

void TestGridWriteBack::alertPresetsStoreTheirFieldsAndMoment()
{
    QFETCH(int, kind);
    QFETCH(int, minutes);
    QFETCH(int, days);
    QFETCH(int, hour);
    QFETCH(DateTimeValue, moment);
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    // alert_volt starts as true so the test shows that storing a preset resets it to false.
    const qint64 id = d.todo(0, at(2, 10, 0), {{"alert_volt", true}});
    AlertPreset preset;
    preset.kind = kind;
    if (minutes >= 0)
        preset.minutesBefore = minutes;
    preset.daysBefore = days;
    if (hour >= 0)
        preset.timeOfDay = dtv::encodeTime(hour, 0);
    QCOMPARE(SetAlertPreset(d.dm, id, preset), AlertPresetOutcome::Stored);
    const TodoRecord r = d.record(id);
    QCOMPARE(r.alert_tip, kind);
    QCOMPARE(r.alert_elotte, preset.minutesBefore);
    QCOMPARE(r.alert_nappalelotte, days);
    QCOMPARE(r.alert_ido, preset.timeOfDay);
    QCOMPARE(r.alert_volt, false);
    QVERIFY(near(r.alert_next, moment));
    // Only one row was added, so id + 1 names no row here and the same preset is refused.
    QCOMPARE(SetAlertPreset(d.dm, id + 1, preset), AlertPresetOutcome::NoSuchTodo);
}

void TestGridWriteBack::presetWithoutAMomentIsRefused()
{
    FixedClock clock(kToday + dtv::encodeTime(9, 0));
    Diary d;
    // A deadline to-do has no start moment to count minutes back from.
    const qint64 id = AddTodo(d.dm, {{"leiras", QStringLiteral("számla")},
                                     {"tip", int(TodoKind::UntilDeadline)},
                                     {"datum_ig", kToday + 3},
                                     {"ido_ig", dtv::kEndOfDay}});
    AlertPreset before;
    before.minutesBefore = 30;
    QCOMPARE(SetAlertPreset(d.dm, id, before), AlertPresetOutcome::NoMoment);
    const TodoRecord r = d.record(id);
    QVERIFY(!r.alert_tip && !r.alert_next);
    // The day before its deadline it can have.
    AlertPreset dayBefore{3, std::nullopt, 1, dtv::encodeTime(9, 0)};
    QCOMPARE(SetAlertPreset(d.dm, id, dayBefore), AlertPresetOutcome::Stored);
    QVERIFY(near(d.record(id).alert_next, at(2, 9, 0)));
}

void TestGridWriteBack::menuItemsPerTarget_data()
{
    QTest::addColumn<ViewMenuTarget>("target");
    QTest::addColumn<QString>("items"); // the visible ones, in menu order
    // list builds a list-view target from the login, done and alert flags plus the kind; with kind
    // 5 the expected items include neither alertOn nor alertOff.
    const auto list = [](bool logged, bool done, bool alert, int kind) {
        ViewMenuTarget t;
        t.hasTarget = true;
        t.loggedRun = logged;
        t.done = done;
        t.alertPending = alert;
        t.kind = kind;
        return t;
    };
    // grid builds a calendar-view target; editable decides whether "text" is offered, as the
    // one-off and occurrence rows show.
    const auto grid = [](bool has, bool done, bool alarm, bool editable) {
        ViewMenuTarget t;
        t.calendarView = true;
        t.hasTarget = has;
        t.done = done;
        t.alertPending = alarm;
        t.editable = editable;
        return t;
    };
    QTest::newRow("list: pending, no alert") << list(false, false, false, 0) << "modify done alertOn delete";
    QTest::newRow("list: pending with alert") << list(false, false, true, 1) << "modify done alertOff delete";
    QTest::newRow("list: done") << list(false, true, true, 0) << "modify notDone delete";
    QTest::newRow("list: any time") << list(false, false, false, 5) << "modify done delete";
    QTest::newRow("list: logged run") << list(true, false, false, 0) << "delete";
    // A default target has no row, so no item is visible and the expected string is empty.
    QTest::newRow("list: no row") << ViewMenuTarget{} << "";
    QTest::newRow("grid: nothing selected") << grid(false, false, false, false) << "new timeScale";
    QTest::newRow("grid: one-off") << grid(true, false, false, true) << "modify text done alertOn delete timeScale";
    QTest::newRow("grid: one-off with alarm") << grid(true, false, true, true) << "modify text done alertOff delete timeScale";
    QTest::newRow("grid: occurrence or several days") << grid(true, false, true, false) << "modify done delete timeScale";
    QTest::newRow("grid: done") << grid(true, true, false, true) << "modify text notDone delete timeScale";
}

void TestGridWriteBack::menuItemsPerTarget()
{
    QFETCH(ViewMenuTarget, target);
    QFETCH(QString, items);
    const ViewMenuItems v = VisibleViewMenuItems(target);
    QStringList shown;
    // The pairs are listed in menu order, so the joined names come out in that order and each
    // expected string must follow it.
    const std::pair<bool, const char*> named[] = {
        {v.newEvent, "new"},     {v.modify, "modify"},     {v.editText, "text"},
        {v.markDone, "done"},    {v.markNotDone, "notDone"}, {v.alertOn, "alertOn"},
        {v.alertOff, "alertOff"}, {v.remove, "delete"},     {v.timeScale, "timeScale"}};
    for (const auto& [visible, name] : named) {
        if (visible)
            shown << QLatin1StringView(name);
    }
    // The names are joined with single spaces; an empty list joins to an empty string, which
    // matches the "no row" case.
    QCOMPARE(shown.join(u' '), items);
}

QTEST_GUILESS_MAIN(TestGridWriteBack)
#include "tst_gridwriteback.moc"
