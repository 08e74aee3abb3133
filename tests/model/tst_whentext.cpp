#include "common/Clock.h"
#include "common/Languages.h"
#include "model/ListQuery.h"
#include "model/ListRow.h"
#include "model/TodoKind.h"
#include "model/WhenText.h"
#include "support/LanguageRows.h"
#include "support/OutsideTheCalendar.h"
#include "support/TempProgramFolder.h"

#include <QTest>

#include <limits>

using OptDate = std::optional<DateTimeValue>;
// The metatype lets an optional date act as a QTest column, with an empty optional standing for a
// null field.
Q_DECLARE_METATYPE(OptDate)

namespace {
// Monday of ISO week 50.
const DateTimeValue kMonday = dtv::encode(2026, 12, 7);
} // namespace

class TestWhenText : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    void whenText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<OptDate>("from");
        QTest::addColumn<OptDate>("time");
        QTest::addColumn<OptDate>("until");
        QTest::addColumn<QString>("expected");
        const OptDate none;
        // A time of 0.0 is the very start of the day, as a fraction of a day.
        const OptDate midnight = 0.0;
        QTest::newRow("moment today") << 0 << OptDate(kMonday) << OptDate(dtv::encodeTime(9, 30))
                                      << OptDate(kMonday) << "ma 9:30";
        // The clock stands on Monday. Monday plus 7 is next Monday, so plus 8 is the Tuesday of
        // the next week.
        QTest::newRow("day next week")
            << 1 << OptDate(kMonday + 8) << midnight << OptDate(kMonday + 8) << "jövő hét kedd";
        QTest::newRow("deadline tomorrow")
            << 2 << none << none << OptDate(kMonday + 1) << "holnapig";
        QTest::newRow("deadline day after tomorrow")
            << 2 << none << none << OptDate(kMonday + 2) << "holnaputánig";
        // Monday plus 14 is 2026-12-21. That is past the named days, so the full date is printed
        // with "-ig" after its closing dot.
        QTest::newRow("deadline two weeks ahead keeps the hyphen")
            << 2 << none << none << OptDate(kMonday + 14) << "2026. 12. 21.-ig";
        QTest::newRow("from today") << 3 << OptDate(kMonday) << midnight << none << "mától";
        QTest::newRow("from yesterday")
            << 3 << OptDate(kMonday - 1) << midnight << none << "tegnaptól";
        QTest::newRow("today to Friday")
            << 4 << OptDate(kMonday) << midnight << OptDate(kMonday + 4) << "mától péntekig";
        QTest::newRow("Thursday to Sunday") << 4 << OptDate(kMonday + 3) << midnight
                                            << OptDate(kMonday + 6) << "csütörtöktől vasárnapig";
        // Monday minus 3 is Friday, 2026-12-04, which is printed as a full date. The end day is
        // today, so "máig".
        QTest::newRow("interval ending today") << 4 << OptDate(kMonday - 3) << midnight
                                               << OptDate(kMonday) << "2026. 12. 04.-tól máig";
        QTest::newRow("any time ignores dates")
            << 5 << OptDate(kMonday) << midnight << OptDate(kMonday) << "bármikor";
        // An unknown kind gives an empty text rather than no text; the expected value is an
        // optional that holds "".
        QTest::newRow("unknown kind")
            << 7 << OptDate(kMonday) << midnight << OptDate(kMonday) << "";
    }

    void whenText()
    {
        QFETCH(int, kind);
        QFETCH(OptDate, from);
        QFETCH(OptDate, time);
        QFETCH(OptDate, until);
        QFETCH(QString, expected);
        // Every text is relative to this fixed now, Monday 10:00, which holds until clock leaves
        // scope.
        FixedClock clock(kMonday + dtv::encodeTime(10, 0));
        QCOMPARE(WhenText(kind, from, time, until), std::optional<QString>(expected));
    }

    void missingDatesGiveNoText()
    {
        FixedClock clock(kMonday);
        // Each call lacks the one field its kind needs: the time for kind 0, the start for kind 1,
        // and the end for kinds 2 and 4.
        QVERIFY(!WhenText(0, kMonday, std::nullopt, kMonday));
        QVERIFY(!WhenText(1, std::nullopt, 0.0, kMonday));
        QVERIFY(!WhenText(2, kMonday, 0.0, std::nullopt));
        QVERIFY(!WhenText(4, kMonday, 0.0, std::nullopt));
    }

    void otherLanguagesKeepTheirWords()
    {
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        Languages::instance().scanFolder(folder.path());
        Languages::instance().setLanguage(1033);
        FixedClock clock(kMonday);
        // The deadline is tomorrow. Once the language is switched, the text must use that
        // language's word and must not keep the Hungarian "-ig" suffix.
        const QString text = *WhenText(2, std::nullopt, std::nullopt, kMonday + 1);
        QVERIFY2(text.contains("tomorrow") && !text.contains("-ig"), qPrintable(text));
    }

    // The list sizes its "Mikor" column by this bound: no text of any kind,
    // day or time may be wider, in any language.
    void widestWhenTextBoundsEveryText_data()
    {
        AddShippedLanguageRows();
    }

    void widestWhenTextBoundsEveryText()
    {
        QFETCH(int, lcid);
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        Languages::instance().scanFolder(folder.path());
        Languages::instance().setLanguage(lcid);
        FixedClock clock(kMonday);
        // Wide letters count double, so the bound must come from real shapes.
        auto width = [](const QString& text) {
            // Upper-case letters, w, m and digits count 2 and every other character counts 1. For
            // example "ma 9:30" is 2+1+1+2+1+2+2 = 11.
            int w = 0;
            for (QChar c : text)
                w += (c.isUpper() || c == u'w' || c == u'm' || c.isDigit()) ? 2 : 1;
            return w;
        };
        // The bound is measured with the same width function that the loop applies to each text.
        const int widest = WidestWhenText(width);
        int longestSeen = 0;
        // This sweeps 6 kinds, 51 start days, 5 end offsets and 5 hours, which is 7650 texts. The
        // :58 minute gives each time a two-digit minute.
        for (int kind = 0; kind <= 5; ++kind) {
            for (int from = -10; from <= 40; ++from) {
                for (int until : {from, from + 1, from + 6, from + 9, from + 30}) {
                    for (int hour : {0, 9, 12, 18, 23}) {
                        const auto text =
                            WhenText(kind, kMonday + from, dtv::encodeTime(hour, 58), kMonday + until);
                        // Every field is set here, so each combination must give a text.
                        QVERIFY(text);
                        QVERIFY2(width(*text) <= widest, qPrintable(*text));
                        longestSeen = std::max(longestSeen, width(*text));
                    }
                }
            }
        }
        // A bound far above every text would waste the list's room.
        QVERIFY2(widest <= longestSeen + longestSeen / 4, qPrintable(QString::number(widest)));
    }

    // The list's red and yellow deadline marks; printing uses the same rule.
    void deadlineMark_data()
    {
        QTest::addColumn<OptDate>("day");
        QTest::addColumn<OptDate>("time");
        QTest::addColumn<int>("when");
        QTest::addColumn<int>("mark");
        const OptDate noon = dtv::encodeTime(12, 0);
        const int none = int(DeadlineMark::None);
        const int overdue = int(DeadlineMark::Overdue);
        const int soon = int(DeadlineMark::DueSoon);
        // Now is Wednesday 10:00 of ISO week 50.
        QTest::newRow("no deadline") << OptDate() << noon << 0 << none;
        QTest::newRow("passed a minute ago")
            << OptDate(kMonday + 2) << OptDate(dtv::encodeTime(9, 59)) << 0 << overdue;
        QTest::newRow("later today") << OptDate(kMonday + 2) << noon << 0 << soon;
        QTest::newRow("tomorrow, all") << OptDate(kMonday + 3) << noon << 0 << none;
        // This is the same deadline as the row above; only when differs, and that alone turns no
        // mark into DueSoon.
        QTest::newRow("tomorrow, tomorrow's items") << OptDate(kMonday + 3) << noon << 3 << soon;
        QTest::newRow("Sunday, week items")
            << OptDate(kMonday + 6) << OptDate(dtv::kEndOfDay) << 6 << soon;
        // The deadline on next Monday falls outside this week, so week items get no mark.
        QTest::newRow("next Monday, week items") << OptDate(kMonday + 7) << noon << 5 << none;
    }

    void deadlineMark()
    {
        QFETCH(OptDate, day);
        QFETCH(OptDate, time);
        QFETCH(int, when);
        QFETCH(int, mark);
        const DateTimeValue now = kMonday + 2 + dtv::encodeTime(10, 0);
        QCOMPARE(int(DeadlineMarkOf(day, time, now, when)), mark);
    }

    void lengthText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "---";
        // 90 minutes is not a whole hour, so it stays in minutes. 1500 is 25 whole hours but not a
        // whole day, so it is shown in hours.
        QTest::newRow("90") << 90 << "90 perc";
        QTest::newRow("120") << 120 << "2 óra";
        QTest::newRow("1440") << 1440 << "1 nap";
        QTest::newRow("2880") << 2880 << "2 nap";
        QTest::newRow("1500") << 1500 << "25 óra";
    }

    void lengthText()
    {
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(LengthText(minutes), expected);
    }

    void listRowIsGuardedValueByValue()
    {
        FixedClock clock(kMonday);
        const QVariant null;
        // The same row shows a null length as "---". It keeps the stored alert moment because the
        // item is not done.
        ListRowTexts row = CalculateListRow(1, kMonday, 0.0, kMonday, null, false, 46000.5);
        QCOMPARE(row.mikor, QStringLiteral("ma"));
        QCOMPARE(row.idotartam, QStringLiteral("---"));
        QCOMPARE(row.alertNext.toDouble(), 46000.5);

        // The start is null and the length is the text "sok". Each of these empties only its own
        // column.
        row = CalculateListRow(1, null, 0.0, kMonday, "sok", true, 46000.5);
        QCOMPARE(row.mikor, QString()); // breaks the kind table: no text, the rest goes on
        QCOMPARE(row.idotartam, QStringLiteral("---"));
        QVERIFY(row.alertNext.isNull()); // done: no bell, whatever is stored

        // An unreadable kind and an unreadable start date empty the when-text, but the readable
        // length of 45 is still shown.
        row = CalculateListRow("x", "tegnap", 0.0, kMonday, 45, null, 46000.5);
        QCOMPARE(row.mikor, QString());
        QCOMPARE(row.idotartam, QStringLiteral("45 perc"));
        QCOMPARE(row.alertNext.toDouble(), 46000.5); // unreadable done flag counts as not done
    }

    // A date field outside the calendar leaves the when-text empty and shows no
    // bell; the same row with a real value has its text.
    void datesOutsideTheCalendarGiveNoText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("shown");
        const std::pair<int, const char*> needed[] = {
            {0, "datum_tol"}, {0, "ido_tol"},   {1, "datum_tol"}, {2, "datum_ig"},
            {3, "datum_tol"}, {4, "datum_tol"}, {4, "datum_ig"}};
        for (const auto& [kind, field] : needed) {
            // A real value for ido_tol is 0.5, which is noon. Every other field gets Wednesday,
            // Monday plus 2.
            const double real = QByteArray(field) == "ido_tol" ? 0.5 : kMonday + 2;
            QTest::addRow("kind %d, %s real", kind, field) << kind << field << real << true;
            // Each named value outside the calendar adds a row that must hide both the text and
            // the bell.
            for (const auto& [name, value] : ValuesOutsideTheCalendar())
                QTest::addRow("kind %d, %s %s", kind, field, name)
                    << kind << field << value << false;
        }
    }

    void datesOutsideTheCalendarGiveNoText()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(bool, shown);
        FixedClock clock(kMonday);
        QVariant from = kMonday, time = dtv::encodeTime(9, 30), until = kMonday + 4;
        (field == "datum_tol" ? from : field == "ido_tol" ? time : until) = value;

        // The same value is also given as the alert moment, so only a real value may keep the
        // bell.
        const ListRowTexts row = CalculateListRow(kind, from, time, until, 30, false, value);
        QCOMPARE(row.mikor.isEmpty(), !shown);
        QCOMPARE(row.idotartam, QStringLiteral("30 perc")); // the rest of the row goes on
        QCOMPARE(row.alertNext.isNull(), !shown);

        // WhenText, given the same values as plain numbers, must agree with the list row.
        const auto text = WhenText(kind, from.toDouble(), time.toDouble(), until.toDouble());
        QCOMPARE(bool(text), shown);
    }

    void derivedNotions()
    {
        // This is a deadline today at 23:59:59. At 23:00 it is not yet overdue, but at the next
        // midnight it is.
        TodoDates deadlineToday{2, std::nullopt, std::nullopt, kMonday, dtv::encodeTime(23, 59, 59),
                                {}};
        QVERIFY(!IsOverdue(deadlineToday, kMonday + dtv::encodeTime(23, 0)));
        QVERIFY(IsOverdue(deadlineToday, kMonday + 1));
        QVERIFY(MustBeDoneOn(deadlineToday, kMonday + 0.5));
        // A deadline item can be done on any day up to its deadline, even 30 days before, but not
        // after it.
        QVERIFY(CanBeDoneOn(deadlineToday, kMonday - 30));
        QVERIFY(!CanBeDoneOn(deadlineToday, kMonday + 1));

        // An item that starts on a day is never overdue. It can be done only from its start
        // onward.
        TodoDates fromDay{3, kMonday, 0.0, std::nullopt, std::nullopt, {}};
        QVERIFY(!IsOverdue(fromDay, kMonday + 1000));
        QVERIFY(!CanBeDoneOn(fromDay, kMonday - 1));
        QVERIFY(CanBeDoneOn(fromDay, kMonday + 1000));

        TodoDates done = deadlineToday;
        // Once elintezve is set, the item is neither overdue, nor doable, nor required on any day.
        done.elintezve = kMonday;
        QVERIFY(!IsOverdue(done, kMonday + 5));
        QVERIFY(!CanBeDoneOn(done, kMonday));
        QVERIFY(!MustBeDoneOn(done, kMonday));
        // StartMoment adds the start time to the start date, here Monday 15:00.
        QCOMPARE(StartMoment(TodoDates{0, kMonday, dtv::encodeTime(15, 0), kMonday, {}, {}}),
                 OptDate(kMonday + dtv::encodeTime(15, 0)));
        QVERIFY(KindMayRecur(4) && !KindMayRecur(2) && !KindMayRecur(5));
    }
};

QTEST_GUILESS_MAIN(TestWhenText)
#include "tst_whentext.moc"
