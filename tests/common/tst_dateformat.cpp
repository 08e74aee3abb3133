/*
 * Checks the date and duration text functions against fixed expected texts, with the current
 * moment pinned through FixedClock and the shared language reset before every test, so the
 * expected texts are the Hungarian ones. Dates travel as DateTimeValue numbers built with
 * dtv::encode, and most rows feed such a number and compare the text given back. Data-driven slots
 * pair a _data table with a body that fetches its columns by name. The last cases check that
 * values outside the calendar give invalid results rather than dates of far years.
 */
#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Languages.h"

#include "support/OutsideTheCalendar.h"

#include <QTest>

#include <limits>

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    // Languages is one shared instance; resetting it keeps the English chosen in
    // relativeDayTextFollowsLanguage from changing the Hungarian rows of the tests after it.
    void init() { Languages::instance().reset(); }

    void relativeDayText_data()
    {
        QTest::addColumn<DateTimeValue>("today");
        QTest::addColumn<DateTimeValue>("day");
        QTest::addColumn<QString>("expected");
        const DateTimeValue wednesday = dtv::encode(2026, 12, 9); // ISO week 50
        // From this Wednesday the rows walk every case: one day either side gets a word, two days
        // ahead still gets a word but two days back falls to the short date, later days of the
        // same week give the weekday, next week adds a prefix, and anything further gives the
        // date.
        QTest::newRow("today") << wednesday << wednesday << "ma";
        QTest::newRow("yesterday") << wednesday << wednesday - 1 << "tegnap";
        QTest::newRow("two days ago") << wednesday << wednesday - 2 << "2026. 12. 07.";
        QTest::newRow("tomorrow") << wednesday << wednesday + 1 << "holnap";
        QTest::newRow("day after tomorrow") << wednesday << wednesday + 2 << "holnapután";
        QTest::newRow("same week") << wednesday << wednesday + 3 << "szombat";
        QTest::newRow("sunday of the week") << wednesday << wednesday + 4 << "vasárnap";
        // wednesday + 5 is Monday 14 December, first day of ISO week 51, so it takes the next-week
        // wording; wednesday + 12 is Monday 21 December, two weeks on, and gets the date.
        QTest::newRow("next week") << wednesday << wednesday + 5 << "jövő hét hétfő";
        QTest::newRow("two weeks ahead") << wednesday << wednesday + 12 << "2026. 12. 21.";
        // 2026 has 53 ISO weeks: 28 December is in week 53.
        const DateTimeValue week53 = dtv::encode(2026, 12, 28);
        // 28 December 2026 is a Monday; + 3 is the Thursday of the same week 53, and + 7 is Monday
        // 4 January 2027, ISO week 1 of 2027, which still counts as next week across the year
        // boundary.
        QTest::newRow("week 53, same week") << week53 << week53 + 3 << "csütörtök";
        QTest::newRow("week 53 to week 1 of next year") << week53 << week53 + 7 << "jövő hét hétfő";
        // 1 January 2027 is the Friday of that same week 53, yet the expected short date shows
        // that a change of calendar year stops the weekday wording.
        QTest::newRow("week 53 but already next calendar year")
            << week53 << dtv::encode(2027, 1, 1) << "2027. 01. 01.";
        // 2027 has 52 weeks: from week 52 the next year's week 1 is next week.
        const DateTimeValue week52 = dtv::encode(2027, 12, 29);
        // 29 December 2027 is a Wednesday of week 52 and 3 January 2028 the Monday of week 1, so
        // the next-week wording also holds after a 52-week year.
        QTest::newRow("week 52 to week 1") << week52 << dtv::encode(2028, 1, 3) << "jövő hét hétfő";
    }

    void relativeDayText()
    {
        QFETCH(DateTimeValue, today);
        QFETCH(DateTimeValue, day);
        QFETCH(QString, expected);
        // The afternoon time on today checks that only the day counts, since the day values in the
        // rows carry no time.
        FixedClock clock(today + dtv::encodeTime(13, 58));
        QCOMPARE(RelativeDayText(day), expected);
    }

    void relativeDayTextFollowsLanguage()
    {
        FixedClock clock(2026, 12, 9, 8, 0);
        // Choosing English without any language file still switches the weekday names and the
        // short date layout, as "Saturday" and "12/21/26" show.
        Languages::instance().setLanguage(1033);
        QCOMPARE(RelativeDayText(dtv::encode(2026, 12, 12)), QStringLiteral("Saturday"));
        QCOMPARE(RelativeDayText(dtv::encode(2026, 12, 21)), QStringLiteral("12/21/26"));
        QCOMPARE(FormatLocalDateTime("dddddd", dtv::encode(2026, 12, 21)),
                 QStringLiteral("December 21, 2026"));
    }

    void durationText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "0 perc";
        QTest::newRow("90") << 90 << "90 perc";
        QTest::newRow("119") << 119 << "119 perc";
        // Up to 119 minutes the text stays in minutes; from 120 it turns to hours with one decimal
        // after a comma.
        QTest::newRow("120") << 120 << "2,0 óra";
        // 2879 minutes is 47.98 hours, which rounds to 48,0 while still below the 2880-minute
        // switch to days.
        QTest::newRow("2879 rounds") << 2879 << "48,0 óra";
        QTest::newRow("2880") << 2880 << "2,0 nap";
        // 1051199 minutes is 729.999 days, shown as 730,0; 1051200 is two years of 525600 minutes
        // each, where the years begin.
        QTest::newRow("1051199") << 1051199 << "730,0 nap";
        QTest::newRow("1051200") << 1051200 << "2,0 év";
        // 525600 times 1500 is 788400000, still inside int, and the text carries no thousands
        // separator.
        QTest::newRow("many years, no grouping") << 525600 * 1500 << "1500,0 év";
    }

    void durationText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(DurationText(minutes), expected);
    }

    void durationUnit_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("unit");
        // The rows fit choosing the largest unit that divides the minutes evenly, so DurationUnit
        // does not follow DurationText's thresholds: 1440 is exactly one day and gives 2, while
        // 1500 is whole hours but not whole days and gives 1.
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("45") << 45 << 0;
        QTest::newRow("90") << 90 << 0;
        QTest::newRow("120") << 120 << 1;
        QTest::newRow("1440") << 1440 << 2;
        QTest::newRow("2880") << 2880 << 2;
        QTest::newRow("1500") << 1500 << 1;
    }

    void durationUnit()
    {
        QFETCH(int, minutes);
        QFETCH(int, unit);
        QCOMPARE(DurationUnit(minutes), unit);
    }

    void formatLocalDateTime_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Runs of letters select the parts: five d's give the short date, six the long date
        // without weekday, four the weekday name, and t or tt the short or long time with an
        // unpadded hour.
        QTest::newRow("short date") << "ddddd"
                                    << "2026. 12. 09.";
        QTest::newRow("long date, no weekday") << "dddddd"
                                               << "2026. december 9.";
        QTest::newRow("weekday") << "dddd"
                                 << "szerda";
        QTest::newRow("short time") << "t"
                                    << "9:05";
        QTest::newRow("long time, no time zone") << "tt"
                                                 << "9:05:07";
        QTest::newRow("numbers") << "yyyy-mm-dd"
                                 << "2026-12-09";
        QTest::newRow("clock line") << "dddd, tt"
                                    << "szerda, 9:05:07";
        // Here "yy" is expected back unchanged, while "yyyy" in the numbers row is replaced.
        QTest::newRow("other characters copied") << "[x] yy"
                                                 << "[x] yy";
    }

    void formatLocalDateTime()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // Every row formats Wednesday 9 December 2026 at 9:05:07.
        QCOMPARE(FormatLocalDateTime(pattern, dtv::encode(2026, 12, 9, 9, 5, 7)), expected);
    }

    void endOfWeek()
    {
        // EndOfWeek moves to the Sunday of the same Monday-based week and keeps the time of day; a
        // Sunday maps to itself and a Monday to the following Sunday.
        QCOMPARE(EndOfWeek(dtv::encode(2026, 12, 9, 10, 30)), dtv::encode(2026, 12, 13, 10, 30));
        QCOMPARE(EndOfWeek(dtv::encode(2026, 12, 13)), dtv::encode(2026, 12, 13));
        QCOMPARE(EndOfWeek(dtv::encode(2026, 12, 14)), dtv::encode(2026, 12, 20));
    }

    void dateValuesRoundTrip()
    {
        // Day numbers count from 30 December 1899 as day 0, so 1 January 2000 is day 36526.
        QCOMPARE(dtv::fromDate(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(dtv::fromDate(QDate(2000, 1, 1)), 36526.0);
        const DateTimeValue v = dtv::encode(2026, 3, 29, 15, 0);
        QCOMPARE(dtv::toDateTime(v), QDateTime(QDate(2026, 3, 29), QTime(15, 0)));
        QCOMPARE(dtv::toTime(dtv::encodeTime(23, 59, 59)), QTime(23, 59, 59));
        QCOMPARE(dtv::dayOfWeek(dtv::encode(2026, 12, 13)), 7);
        QCOMPARE(dtv::encode(9999, 12, 31), dtv::kFarFuture);
        // The time of a moment stored on its own is exact to the second.
        QVERIFY(dtv::timeToSecond(dtv::encode(2026, 12, 10, 9, 30)) == dtv::encodeTime(9, 30));
        // QVERIFY with == stands in for QCOMPARE, whose double comparison is fuzzy, so the time
        // must match to the last bit; 23:59:59 is second 86399 of the 86400 in a day.
        QVERIFY(dtv::timeToSecond(dtv::encode(2026, 12, 10, 23, 59, 59)) == 86399.0 / 86400.0);
    }

    void calendarBounds()
    {
        // kFirstDay is 1 January of year 1, a Monday, and kPastLastDay is the first value after
        // the last day, so a value just under it is still 31 December 9999.
        QCOMPARE(dtv::toDate(dtv::kFirstDay), QDate(1, 1, 1));
        QCOMPARE(dtv::dayOfWeek(dtv::kFirstDay), 1);
        QCOMPARE(dtv::toDateTime(dtv::kLastDay + dtv::kEndOfDay),
                 QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
        QVERIFY(dtv::isSane(dtv::kFirstDay));
        QVERIFY(dtv::isSane(dtv::kPastLastDay - 1e-6));
        QCOMPARE(dtv::toDate(dtv::kPastLastDay - 1e-6), QDate(9999, 12, 31));
    }

    // Stored values no calendar holds: the conversions give invalid values, never
    // a date of a far year.
    void valuesOutsideTheCalendar_data()
    {
        QTest::addColumn<DateTimeValue>("value");
        for (const auto& [name, value] : ValuesOutsideTheCalendar())
            QTest::newRow(name) << value;
    }

    void valuesOutsideTheCalendar()
    {
        QFETCH(DateTimeValue, value);
        QVERIFY(!dtv::isSane(value));
        QVERIFY(!dtv::toDate(value).isValid());
        QVERIFY(!dtv::toDateTime(value).isValid());
        QCOMPARE(dtv::dayOfWeek(value), 0);
        // weekYear starts at -1 so the check proves isoWeek writes 0 into it for a value outside
        // the calendar rather than leaving it untouched.
        int weekYear = -1;
        QCOMPARE(dtv::isoWeek(value, &weekYear), 0);
        QCOMPARE(weekYear, 0);
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "tst_dateformat.moc"
