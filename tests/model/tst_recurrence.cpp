#include "common/Clock.h"
#include "model/Alerts.h"
#include "model/Recurrence.h"
#include "storage/TDM.h"
#include "storage/TableCursor.h"
#include "support/OutsideTheCalendar.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// Lets tism values travel through the data tables via QFETCH.
Q_DECLARE_METATYPE(tism)

namespace {

// The last second of a day as a fraction of a day: 86399 of 86400 seconds.
constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

// Type codes as the rows below name them: 1 daily, 2 chosen weekdays, 3 weekly, 4 every second
// week, 5 monthly, 6 yearly.
tism rule(int type)
{
    tism r;
    r.ism_tip = type;
    return r;
}

tism weekdays(int type, std::initializer_list<int> days)
{
    tism r = rule(type);
    // Days run 1 for Monday to 7 for Sunday and set the flag at index d-1; an empty list sets
    // none.
    for (int d : days)
        r.hn[size_t(d - 1)] = true;
    return r;
}

tism monthly(int first, std::optional<int> last = std::nullopt)
{
    // With last set, the rule is a monthly interval from day first to day last; without it, a
    // single day each month.
    tism r = rule(5);
    r.ism_nap = first;
    r.ism_nap_ig = last;
    return r;
}

tism monthlyWithoutDay()
{
    // Monthly with ism_nap left unset.
    return rule(5);
}

tism yearly(int month, int day, std::optional<int> lastMonth = std::nullopt,
            std::optional<int> lastDay = std::nullopt)
{
    // lastMonth and lastDay are set only for yearly interval rules.
    tism r = rule(6);
    r.ism_ho = month;
    r.ism_nap = day;
    r.ism_ho_ig = lastMonth;
    r.ism_nap_ig = lastDay;
    return r;
}

tism weeklyInterval(int type, int first, int last)
{
    tism r = rule(type);
    // First and last weekday of a weekly interval, 1 for Monday to 7 for Sunday.
    r.ism_hetnap = first;
    r.ism_hetnap_ig = last;
    return r;
}

// "yyyy-MM-dd" of the first and last day of the first occurrence after `from`, or "none".
QString next(int kind, const tism& r, DateTimeValue from, DateTimeValue time,
             bool ignoreParity = false)
{
    QVector<Ttolig> list;
    // The range ends at RecurrenceHorizon(from), so "none" means nothing occurs up to the horizon.
    ComputeOccurrences(list, kind, ignoreParity, time, true, from, RecurrenceHorizon(from), r);
    if (list.isEmpty())
        return QStringLiteral("none");
    const Ttolig& o = list.first();
    QString text = dtv::toDate(*o.datum_tol).toString(Qt::ISODate);
    // The end date is added only when it differs from the start, so a one-day occurrence prints as
    // a single date.
    if (*o.datum_ig != *o.datum_tol)
        text += u'/' + dtv::toDate(*o.datum_ig).toString(Qt::ISODate);
    return text;
}

DateTimeValue at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return dtv::encode(y, m, d, h, min, s);
}

// The first moment after a stored occurrence that ends at the day's end (kinds 1 and 4).
DateTimeValue afterDay(int y, int m, int d)
{
    // The added second carries the end-of-day fraction to exactly 1.0, so afterDay(2026, 12, 9) is
    // midnight starting 2026-12-10, just past the stored day.
    return at(y, m, d) + kEndOfDay + 1.0 / 86400;
}

// The rule's fields as a to-do row stores them.
QVariantMap ruleFields(const tism& r)
{
    // Absent optional fields are left out, so the stored row gets null in those columns; the seven
    // weekday flags are always written.
    QVariantMap fields;
    const auto put = [&](const char* name, const std::optional<int>& value) {
        if (value)
            fields.insert(QString::fromLatin1(name), *value);
    };
    put("ism_tip", r.ism_tip);
    put("ism_ho", r.ism_ho);
    put("ism_ho_ig", r.ism_ho_ig);
    put("ism_nap", r.ism_nap);
    put("ism_nap_ig", r.ism_nap_ig);
    put("ism_hetnap", r.ism_hetnap);
    put("ism_hetnap_ig", r.ism_hetnap_ig);
    for (int d = 0; d < 7; ++d)
        fields.insert(QStringLiteral("ism_hn%1").arg(d + 1), r.hn[size_t(d)]);
    return fields;
}

// One rule of each walker: every day, chosen days, every second week, monthly, yearly.
QList<std::pair<const char*, tism>> oneRuleOfEachWalker()
{
    // One rule for each walk the rows below name, so the damaged-date and range tests cover each
    // of them.
    return {{"daily", rule(1)},
            {"Monday and Thursday", weekdays(2, {1, 4})},
            {"every 2 weeks", weekdays(4, {3})},
            {"monthly", monthly(9)},
            {"yearly", yearly(12, 9)}};
}

} // namespace

class TestRecurrence : public QObject
{
    Q_OBJECT

private slots:
    // One diary serves every test function; it is opened once here and closed after the last one.
    void initTestCase() { m_diary = std::make_unique<Diary>(); }
    void cleanupTestCase() { m_diary.reset(); }

    void nextOccurrence_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<tism>("rule");
        QTest::addColumn<DateTimeValue>("from");
        QTest::addColumn<DateTimeValue>("time");
        QTest::addColumn<bool>("ignoreParity");
        QTest::addColumn<QString>("expected");
        // Times of day used as the time argument by the kind 0 rows.
        const DateTimeValue ten = dtv::encodeTime(10, 0);
        const DateTimeValue eight = dtv::encodeTime(8, 0);
        // Monthly on the 31st, stored 31 January 10:00 (kind 0).
        QTest::newRow("31st after January")
            << 0 << monthly(31) << at(2026, 1, 31, 10, 0, 1) << ten << false << "2026-02-28";
        QTest::newRow("31st, leap February")
            << 0 << monthly(31) << at(2028, 1, 31, 10, 0, 1) << ten << false << "2028-02-29";
        QTest::newRow("31st after February")
            << 0 << monthly(31) << at(2026, 2, 28, 10, 0, 1) << ten << false << "2026-03-31";
        QTest::newRow("31st after March gives 30 April")
            << 0 << monthly(31) << at(2026, 3, 31, 10, 0, 1) << ten << false << "2026-04-30";
        // A point rule stored without its day falls on each month's last day.
        QTest::newRow("monthly without a day, kind 0")
            << 0 << monthlyWithoutDay() << at(2026, 1, 31, 10, 0, 1) << ten << false << "2026-02-28";
        QTest::newRow("monthly without a day, kind 1")
            << 1 << monthlyWithoutDay() << afterDay(2026, 3, 31) << kEndOfDay << false
            << "2026-04-30";
        // From 10 February the same month's last day still lies ahead.
        QTest::newRow("monthly without a day, mid-month")
            << 0 << monthlyWithoutDay() << at(2026, 2, 10, 9, 0) << ten << false << "2026-02-28";
        // A yearly 29 February gives the 28th in common years and the 29th again in a leap year.
        QTest::newRow("yearly 29 February")
            << 1 << yearly(2, 29) << afterDay(2028, 2, 29) << kEndOfDay << false << "2029-02-28";
        QTest::newRow("yearly 29 February, next leap year")
            << 1 << yearly(2, 29) << afterDay(2031, 2, 28) << kEndOfDay << false << "2032-02-29";
        // 2026-12-09 is a Wednesday.
        QTest::newRow("weekly Wednesday")
            << 1 << weekdays(3, {3}) << afterDay(2026, 12, 9) << kEndOfDay << false << "2026-12-16";
        // Every second week skips 12-16, so the next Wednesday after 12-09 is 12-23.
        QTest::newRow("every 2 weeks Wednesday")
            << 1 << weekdays(4, {3}) << afterDay(2026, 12, 9) << kEndOfDay << false << "2026-12-23";
        QTest::newRow("every 2 weeks Sunday") << 1 << weekdays(4, {7}) << afterDay(2026, 12, 13)
                                              << kEndOfDay << false << "2026-12-27";
        // A later flagged day in the same week comes before the next fortnight: Friday 12-11.
        QTest::newRow("every 2 weeks, later day of the same week")
            << 1 << weekdays(4, {3, 5}) << afterDay(2026, 12, 9) << kEndOfDay << false
            << "2026-12-11";
        QTest::newRow("Monday and Thursday after Monday")
            << 1 << weekdays(2, {1, 4}) << afterDay(2026, 12, 7) << kEndOfDay << false
            << "2026-12-10";
        QTest::newRow("Monday and Thursday after Thursday")
            << 1 << weekdays(2, {1, 4}) << afterDay(2026, 12, 10) << kEndOfDay << false
            << "2026-12-14";
        // With ignoreParity the week count is not applied, so the first flagged Friday after a
        // Wednesday, two days later, is taken.
        QTest::newRow("wizard: every 2 weeks Friday from a Wednesday")
            << 1 << weekdays(4, {5}) << at(2026, 12, 9, 11, 0) << kEndOfDay << true << "2026-12-11";
        // An 08:00 occurrence whose moment has passed at 09:00 moves to the next day; at 07:00 it
        // is still ahead on the same day.
        QTest::newRow("daily 08:00 created at 09:00")
            << 0 << rule(1) << at(2026, 12, 9, 9, 0) << eight << true << "2026-12-10";
        QTest::newRow("daily 08:00 created at 07:00")
            << 0 << rule(1) << at(2026, 12, 9, 7, 0) << eight << true << "2026-12-09";
        // The start moment itself is excluded: only occurrences strictly after it are produced.
        QTest::newRow("exactly at the start is not produced")
            << 0 << rule(1) << at(2026, 12, 9, 8, 0) << eight << true << "2026-12-10";
        QTest::newRow("interval 1-14 monthly") << 4 << monthly(1, 14) << afterDay(2026, 3, 14)
                                               << kEndOfDay << false << "2026-04-01/2026-04-14";
        QTest::newRow("interval 25-31 in April") << 4 << monthly(25, 31) << afterDay(2026, 3, 31)
                                                 << kEndOfDay << false << "2026-04-25/2026-04-30";
        // The interval already under way on the 10th is skipped, so the next one begins on 1
        // January.
        QTest::newRow("interval 1-14 created on the 10th")
            << 4 << monthly(1, 14) << at(2026, 12, 10, 12, 0) << kEndOfDay << true
            << "2027-01-01/2027-01-14";
        // From a Tuesday the Monday-to-Wednesday interval in progress is skipped for the next
        // week's.
        QTest::newRow("weekly Monday-Wednesday from a Tuesday")
            << 4 << weeklyInterval(3, 1, 3) << at(2026, 12, 8, 12, 0) << kEndOfDay << true
            << "2026-12-14/2026-12-16";
        // The interval's end day 30 is cut to 28 in February.
        QTest::newRow("yearly interval, short month end")
            << 4 << yearly(2, 20, 2, 30) << afterDay(2026, 3, 1) << kEndOfDay << false
            << "2027-02-20/2027-02-28";
        // Real dates after 2030 are found like any other.
        QTest::newRow("yearly after 2030")
            << 1 << yearly(6, 1) << afterDay(2030, 6, 1) << kEndOfDay << false << "2031-06-01";
        QTest::newRow("monthly at the end of 2030")
            << 0 << monthly(31) << at(2030, 12, 31, 10, 0, 1) << ten << false << "2031-01-31";
        // The walk works from the calendar's first day itself.
        QTest::newRow("daily from the calendar's first day")
            << 1 << rule(1) << dtv::kFirstDay << kEndOfDay << false << "0001-01-01";
    }

    void nextOccurrence()
    {
        QFETCH(int, kind);
        QFETCH(tism, rule);
        QFETCH(DateTimeValue, from);
        QFETCH(DateTimeValue, time);
        QFETCH(bool, ignoreParity);
        QFETCH(QString, expected);
        QCOMPARE(next(kind, rule, from, time, ignoreParity), expected);
    }

    void occurrenceTimesFollowTheKind()
    {
        QVector<Ttolig> list;
        // The range includes both end days, so 9, 10 and 11 December give three entries.
        ComputeOccurrences(list, 0, false, dtv::encodeTime(9, 30), false, at(2026, 12, 9),
                           at(2026, 12, 11), rule(1));
        QCOMPARE(list.size(), 3);
        QCOMPARE(*list[0].ido_tol, dtv::encodeTime(9, 30));
        QCOMPARE(*list[0].ido_ig, dtv::encodeTime(9, 30));
        // Computed entries carry state 2, unlike the stored row's state 1 checked below.
        QCOMPARE(list[2].state, 2);
        list.clear();
        ComputeOccurrences(list, 4, false, kEndOfDay, false, at(2026, 12, 9), at(2027, 3, 1),
                           monthly(1, 3));
        QCOMPARE(list.size(), 3); // January, February, March; the end day bounds the start days
        // An interval spans whole days, from 0.0 to kEndOfDay, whatever time is passed.
        QCOMPARE(*list[0].ido_tol, 0.0);
        QCOMPARE(*list[0].ido_ig, kEndOfDay);
    }

    // Rows that break the rule table give nothing and end quickly.
    void brokenRulesProduceNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<tism>("rule");
        QTest::newRow("no weekday flag") << 1 << weekdays(2, {});
        QTest::newRow("every 2 weeks without flag") << 0 << weekdays(4, {});
        QTest::newRow("unknown type") << 1 << rule(9);
        QTest::newRow("day 0") << 1 << monthly(0);
        QTest::newRow("day 40") << 1 << monthly(40);
        QTest::newRow("interval without its first day") << 4 << monthlyWithoutDay();
        QTest::newRow("month 13") << 1 << yearly(13, 1);
        QTest::newRow("no type") << 1 << tism{};
        // Only monthly and yearly rules, with their end fields, and the weekly interval make
        // interval rules in these rows.
        QTest::newRow("daily is no interval rule") << 4 << rule(1);
        QTest::newRow("kind 2 never recurs") << 2 << rule(1);
        QTest::newRow("interval weekdays reversed") << 4 << weeklyInterval(3, 5, 2);
        QTest::newRow("interval without end weekday") << 4 << weeklyInterval(3, 1, 0);
        QTest::newRow("monthly interval reversed") << 4 << monthly(20, 10);
        QTest::newRow("yearly interval without end") << 4 << yearly(3, 1);
    }

    void brokenRulesProduceNothing()
    {
        QFETCH(int, kind);
        QFETCH(tism, rule);
        QCOMPARE(next(kind, rule, at(2026, 12, 9), kEndOfDay), QStringLiteral("none"));
    }

    // A stored row whose start or end date lies outside the calendar never recurs;
    // the same row with a real date does. SQLite stores NaN as null, so NaN is
    // left to the direct computation below.
    void storedDatesOutsideTheCalendar_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<tism>("rule");
        QTest::addColumn<bool>("recurs");
        // For each walk and each date field: a real date recurs, while text or any non-NaN value
        // outside the calendar does not.
        for (const auto& [walker, r] : oneRuleOfEachWalker()) {
            for (const QString& field : {QStringLiteral("datum_tol"), QStringLiteral("datum_ig")}) {
                QTest::addRow("%s, %s real", walker, qPrintable(field))
                    << field << QVariant(at(2026, 12, 9)) << r << true;
                QTest::addRow("%s, %s text", walker, qPrintable(field))
                    << field << QVariant(QStringLiteral("tegnap")) << r << false;
                for (const auto& [name, value] : ValuesOutsideTheCalendar()) {
                    if (!std::isnan(value))
                        QTest::addRow("%s, %s %s", walker, qPrintable(field), name)
                            << field << QVariant(value) << r << false;
                }
            }
        }
    }

    void storedDatesOutsideTheCalendar()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(tism, rule);
        QFETCH(bool, recurs);
        QVariantMap fields = ruleFields(rule);
        // A sound kind 1 day, 2026-12-09, whose chosen field is then overwritten with the row's
        // value.
        fields.insert({{"leiras", "sérült"},
                       {"tip", 1},
                       {"datum_tol", at(2026, 12, 9)},
                       {"ido_tol", 0.0},
                       {"datum_ig", at(2026, 12, 9)},
                       {"ido_ig", kEndOfDay}});
        fields.insert(field, value);
        const qint64 id = AddTodo(m_diary->dm, fields);

        TableCursor todoGen(m_diary->dm.DB, QStringLiteral("todo"));
        todoGen.open();
        QVector<Ttolig> list;
        // With the flag false, up to the end of 2027, the stored row is listed first and any
        // occurrences follow it.
        ListOccurrences(todoGen, list, id, false, at(2027, 12, 31));
        QVERIFY(!list.isEmpty());
        const Ttolig& stored = list.first();
        QCOMPARE(stored.state, 1);
        // The stored row is listed; its damaged date is read as no date.
        QCOMPARE(bool(field == "datum_tol" ? stored.datum_tol : stored.datum_ig), recurs);
        QCOMPARE(list.size() > 1, recurs);

        list.clear();
        // With the flag true and the range up to the horizon, a sound row gives exactly one entry
        // and a damaged one none.
        ListOccurrences(todoGen, list, id, true, RecurrenceHorizon(at(2026, 12, 9)));
        QCOMPARE(list.size(), recurs ? 1 : 0);
    }

    // Bounds outside the calendar give nothing, whatever the rule.
    void rangeOutsideTheCalendar_data()
    {
        QTest::addColumn<tism>("rule");
        QTest::addColumn<DateTimeValue>("rangeStart");
        QTest::addColumn<DateTimeValue>("rangeEnd");
        for (const auto& [walker, r] : oneRuleOfEachWalker()) {
            for (const auto& [name, value] : ValuesOutsideTheCalendar()) {
                QTest::addRow("%s, start %s", walker, name) << r << value << at(2027, 12, 31);
                QTest::addRow("%s, end %s", walker, name) << r << at(2026, 12, 9) << value;
            }
        }
    }

    void rangeOutsideTheCalendar()
    {
        QFETCH(tism, rule);
        QFETCH(DateTimeValue, rangeStart);
        QFETCH(DateTimeValue, rangeEnd);
        QVector<Ttolig> list;
        // The list is not cleared between the kinds, since both must leave it empty.
        for (int kind : {0, 1}) {
            ComputeOccurrences(list, kind, false, kEndOfDay, false, rangeStart, rangeEnd, rule);
            QCOMPARE(list.size(), 0);
        }
    }

    // However far the range reaches, the walk ends at the horizon of its start.
    void farRangeEndStopsAtTheHorizon()
    {
        const DateTimeValue from = afterDay(2026, 12, 9);
        QVector<Ttolig> toHorizon, toCalendarEnd;
        // The range end is the horizon of the start, here 2026-12-10.
        ComputeOccurrences(toHorizon, 1, false, kEndOfDay, false, from, RecurrenceHorizon(from),
                           rule(1));
        ComputeOccurrences(toCalendarEnd, 1, false, kEndOfDay, false, from,
                           dtv::kLastDay + kEndOfDay, rule(1));
        QVERIFY(!toHorizon.isEmpty());
        // The daily walk ends ten years on, at 2036-12-10, whether the range stops at the horizon
        // or at the calendar's last moment.
        QCOMPARE(dtv::toDate(*toHorizon.last().datum_tol), QDate(2036, 12, 10));
        QCOMPARE(toCalendarEnd.size(), toHorizon.size());
        QCOMPARE(*toCalendarEnd.last().datum_tol, *toHorizon.last().datum_tol);
    }

    // Near 9999 the horizon and every occurrence stay within the calendar.
    void calendarEndBoundsTheWalk()
    {
        const DateTimeValue lastMoment = dtv::kLastDay + kEndOfDay;
        // Near the calendar's end the horizon is cut to its last moment instead of running past
        // 9999.
        QCOMPARE(RecurrenceHorizon(at(9999, 12, 25)), lastMoment);
        // An infinite start gives a horizon that isSane rejects.
        QVERIFY(!dtv::isSane(RecurrenceHorizon(std::numeric_limits<double>::infinity())));
        QVector<Ttolig> list;
        ComputeOccurrences(list, 1, false, kEndOfDay, false, afterDay(9999, 12, 25), lastMoment,
                           rule(1));
        // Daily from 26 to 31 December 9999 gives six days.
        QCOMPARE(list.size(), 6);
        QCOMPARE(dtv::toDate(*list.last().datum_ig), QDate(9999, 12, 31));
        // 9999-12-31 is a Friday: a Friday-to-Sunday occurrence would end in 10000.
        QCOMPARE(next(4, weeklyInterval(3, 5, 7), afterDay(9999, 12, 24), kEndOfDay),
                 QStringLiteral("none"));
        QCOMPARE(next(4, weeklyInterval(3, 5, 7), afterDay(9999, 12, 17), kEndOfDay),
                 QStringLiteral("9999-12-24/9999-12-26"));
    }

    void alertMoments_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("alertTip");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("days");
        QTest::addColumn<DateTimeValue>("expected");
        // Alert kind 1 subtracts lead minutes from the start moment: 14:00 minus 30 is 13:30.
        QTest::newRow("30 minutes before") << 0 << 1 << 30 << 1 << at(2025, 5, 10, 13, 30);
        QTest::newRow("at the moment") << 0 << 1 << 0 << 1 << at(2025, 5, 10, 14, 0);
        // Real time: across the spring change of 30 March the clock shows an hour less.
        QTest::newRow("two months before")
            << 0 << 1 << 2 * 44640 << 1 << at(2025, 5, 10, 14, 0) - 62 - 1.0 / 24;
        // Alert kind 3 counts days back from the reference day: 2 days before 10 May is 8 May at
        // 08:00.
        QTest::newRow("deadline, 2 days before at 8") << 2 << 3 << 0 << 2 << at(2025, 5, 8, 8, 0);
        QTest::newRow("from a day, on the day at 8") << 3 << 2 << 0 << 1 << at(2025, 5, 10, 8, 0);
        // Alert kind 2 for an interval uses its last day, 14 May, not its first.
        QTest::newRow("interval, last day at 8") << 4 << 2 << 0 << 1 << at(2025, 5, 14, 8, 0);
        QTest::newRow("day, the day before at 8") << 1 << 3 << 0 << 1 << at(2025, 5, 9, 8, 0);
    }

    void alertMoments()
    {
        QFETCH(int, tip);
        QFETCH(int, alertTip);
        QFETCH(int, lead);
        QFETCH(int, days);
        QFETCH(DateTimeValue, expected);
        // A row shaped by its kind: the deadline kinds end on the 14th for the interval.
        const std::optional<DateTimeValue> from =
            tip == 2 ? std::nullopt : std::optional(at(2025, 5, 10));
        const std::optional<DateTimeValue> until =
            tip == 3 ? std::nullopt : std::optional(tip == 4 ? at(2025, 5, 14) : at(2025, 5, 10));
        // Start time is 14:00 and the alert time of day is 08:00 in every row.
        const auto moment = ComputeAlertNext(tip, from, dtv::encodeTime(14, 0), until, alertTip,
                                             lead, days, dtv::encodeTime(8, 0));
        QVERIFY(moment);
        // A tolerance of 1e-9 day, about 86 microseconds, absorbs rounding in the day fractions.
        QVERIFY(qAbs(*moment - expected) < 1e-9);
    }

    void alertWithoutWhatItNeedsIsNone()
    {
        const auto day = std::optional(at(2025, 5, 10));
        // Each call lacks one thing its alert kind needs, or uses an unknown kind, and must give
        // no moment.
        QVERIFY(!ComputeAlertNext(0, day, 0.5, day, 0, 30, 1, 0.5)); // no alert
        QVERIFY(!ComputeAlertNext(2, std::nullopt, std::nullopt, day, 1, 30, 1,
                                  0.5)); // no start moment
        QVERIFY(!ComputeAlertNext(5, std::nullopt, std::nullopt, std::nullopt, 2, 0, 1,
                                  0.5));                                       // no reference day
        QVERIFY(!ComputeAlertNext(1, day, 0.0, day, 3, 0, std::nullopt, 0.5)); // no lead days
        QVERIFY(!ComputeAlertNext(1, day, 0.0, day, 2, 0, 1, std::nullopt));   // no time of day
        QVERIFY(!ComputeAlertNext(1, day, 0.0, day, 7, 0, 1, 0.5));            // unknown alert kind
    }

private:
    // folder is declared before dm, so it exists when the constructor opens dm in it and outlives
    // dm when the Diary is destroyed.
    struct Diary
    {
        Diary() { dm.openMain(folder.path()); }
        TempProgramFolder folder;
        TDM dm;
    };
    std::unique_ptr<Diary> m_diary;
};

QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
