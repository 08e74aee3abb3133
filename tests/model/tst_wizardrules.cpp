#include "common/Clock.h"
#include "common/Languages.h"
#include "model/TodoRecord.h"
#include "model/WizardRules.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

// Registers WizardInput with Qt's meta-type system, which QTest::addColumn<WizardInput> and QFETCH
// need in loadingFallsBackToTheDefaults and writeThenLoad.
Q_DECLARE_METATYPE(WizardInput)

// Every field, so a failed comparison shows what differs.
char* toString(const WizardInput& in)
{
    // Renders the seven weekday flags as one character each, x for a checked day and - otherwise,
    // in index order; with only index 4 checked the result is ----x--.
    auto list = [](const std::array<bool, 7>& days) {
        QString text;
        for (bool d : days)
            text += d ? u'x' : u'-';
        return text;
    };
    // Builds five lines, one per group of fields: first page, duration and kind, one-off and
    // first-sheet recurrence, interval and second-sheet recurrence, then the alert. An arg call
    // with several string arguments fills consecutive placeholders at once, so the %n numbers in
    // each line must match the order of the arg calls.
    const QStringList fields{
        QStringLiteral("preset=%1 leiras=%2 run=%3 ugyintezo=%4")
            .arg(int(in.preset))
            .arg(in.leiras, in.run, in.ugyintezo),
        QStringLiteral("duration=%1/%2 category=%3 important=%4 kind=%5")
            .arg(in.duration)
            .arg(in.durationUnit)
            .arg(in.category)
            .arg(in.veryImportant)
            .arg(in.kind),
        QStringLiteral("day=%1 time=%2:%3 recurring=%4 rule1=%5 weekdays=%6 monthly=%7 "
                       "yearly=%8/%9")
            .arg(in.day.toString(Qt::ISODate), in.hour, in.minute)
            .arg(in.recurring)
            .arg(int(in.rule1))
            .arg(list(in.weekdays), in.monthlyDay)
            .arg(in.yearlyMonth)
            .arg(in.yearlyDay),
        QStringLiteral("interval=%1..%2 recurring2=%3 rule2=%4 weekdays=%5..%6 days=%7..%8 "
                       "months=%9")
            .arg(in.firstDay.toString(Qt::ISODate), in.lastDay.toString(Qt::ISODate))
            .arg(in.recurring2)
            .arg(int(in.rule2))
            .arg(in.firstWeekday)
            .arg(in.lastWeekday)
            .arg(in.firstMonthDay, in.lastMonthDay)
            .arg(QStringLiteral("%1/%2 %3/%4")
                     .arg(in.firstMonth)
                     .arg(in.firstYearDay)
                     .arg(in.lastMonth)
                     .arg(in.lastYearDay)),
        QStringLiteral("alert=%1 lead=%2/%3 at=%4:%5 daysBefore=%6 next=%7/%8 %9")
            .arg(int(in.alert))
            .arg(in.leadNumber)
            .arg(in.leadUnit)
            .arg(in.alertHour, in.alertMinute, in.daysBefore)
            .arg(in.nextAlertShown)
            .arg(in.nextAlertOn)
            .arg(in.nextAlertDay.toString(Qt::ISODate) + u' ' +
                 in.nextAlertTime.toString(Qt::ISODateWithMs)),
    };
    // QTest takes ownership of the returned buffer and frees it with delete[], so the text is
    // copied with qstrdup instead of returning the pointer into qPrintable's temporary, which dies
    // at the end of the statement.
    return qstrdup(qPrintable(fields.join(u'\n')));
}

namespace {

// Wednesday 9 December 2026, 8:00: "now" for loading, spans and summaries.
const DateTimeValue kNow = dtv::encode(2026, 12, 9, 8, 0);

// A midnight value for a calendar day, used for the datum_ fields of the rows below.
DateTimeValue day(int y, int m, int d)
{
    return dtv::encode(y, m, d);
}

// A time-of-day value with no date part, used for the ido_ and alert_ido fields.
DateTimeValue at(int h, int m)
{
    return dtv::encodeTime(h, m);
}

// A stored row from field/value pairs, as ReadTodoRecord would give it; "hn"
// lists the checked weekdays 1..7. A field left out is null.
TodoRecord record(const QVariantMap& f)
{
    // Each lambda maps a missing key to std::nullopt, so a row can tell a stored zero or empty
    // text apart from a null column.
    auto text = [&](const char* name) {
        return f.contains(name) ? std::optional(f[name].toString()) : std::nullopt;
    };
    auto integer = [&](const char* name) {
        return f.contains(name) ? std::optional(f[name].toInt()) : std::nullopt;
    };
    auto moment = [&](const char* name) {
        return f.contains(name) ? std::optional(f[name].toDouble()) : std::nullopt;
    };
    TodoRecord r;
    r.leiras = text("leiras");
    r.run = text("run");
    r.ugyintezo = text("ugyintezo");
    r.duration = integer("duration");
    r.prioritas = integer("prioritas");
    // kategoria is read as a 64-bit integer, unlike the other integer fields.
    if (f.contains("kategoria"))
        r.kategoria = f["kategoria"].toLongLong();
    if (const auto tip = integer("tip"))
        r.tip = TodoKind(*tip);
    r.datum_tol = moment("datum_tol");
    r.ido_tol = moment("ido_tol");
    r.datum_ig = moment("datum_ig");
    r.ido_ig = moment("ido_ig");
    r.rule.ism_tip = integer("ism_tip");
    r.rule.ism_ho = integer("ism_ho");
    r.rule.ism_ho_ig = integer("ism_ho_ig");
    r.rule.ism_nap = integer("ism_nap");
    r.rule.ism_nap_ig = integer("ism_nap_ig");
    r.rule.ism_hetnap = integer("ism_hetnap");
    r.rule.ism_hetnap_ig = integer("ism_hetnap_ig");
    // hn holds 1-based weekday numbers and each sets flag number minus one, so {1, 3} checks
    // indexes 0 and 2; with no hn key the loop runs zero times.
    for (const QVariant& d : f.value("hn").toList())
        r.rule.hn[size_t(d.toInt() - 1)] = true;
    r.alert_tip = integer("alert_tip");
    r.alert_elotte = integer("alert_elotte");
    r.alert_nappalelotte = integer("alert_nappalelotte");
    r.alert_ido = moment("alert_ido");
    r.alert_next = moment("alert_next");
    // alert_volt is only assigned when the key is present.
    if (f.contains("alert_volt"))
        r.alert_volt = f["alert_volt"].toBool();
    return r;
}

// The window's lists as they read in Hungarian.
WizardSummaryNames hungarianNames(const QString& category = QStringLiteral("munka"))
{
    // The lead phrases are indexed by lead unit, 0 minutes, 1 hours, 2 days, 3 weeks, 4 months, as
    // in leadUnits_data; a 120-minute lead is unit 1 with number 2, and the summary shows the
    // number in front of phrase index 1.
    return {category,
            {"perccel előtte", "órával előtte", "nappal előtte", "héttel előtte",
             "hónappal előtte"}};
}

// A new to-do of a kind, as the pages open it now, with a description.
WizardInput fresh(WizardPreset preset, TodoKind kind)
{
    // Starts from the same defaults the pages use for this preset at kNow.
    WizardInput in = DefaultWizardInput(preset, kNow);
    // A program run keeps an empty description: loading one fills the first page from run and not
    // from leiras, as the program-run row of loadingFallsBackToTheDefaults shows, so any text here
    // would not survive writeThenLoad's round trip.
    in.leiras = preset == WizardPreset::ProgramRun ? QString() : QStringLiteral("Teendő");
    // The kind is stored as its integer value, which is how WizardInput holds it.
    in.kind = int(kind);
    return in;
}

// A bare input for ValidateWizardPages, ReadRecurrenceRule and ComputeWizardSpan; every field not
// set keeps WizardInput's own default, and kind may be -1 for none chosen.
WizardInput todo(int kind)
{
    WizardInput in;
    in.leiras = QStringLiteral("valami");
    in.kind = kind;
    in.day = QDate(2026, 12, 9);
    in.firstDay = QDate(2026, 12, 9);
    // The interval ends one day after it starts, the smallest gap pageValidity accepts for kind 4.
    in.lastDay = QDate(2026, 12, 10);
    return in;
}

} // namespace

// Each private slot is one test function; for a slot X that has an X_data partner, QTest runs X
// once per row added there.
class TestWizardRules : public QObject
{
    Q_OBJECT

private slots:
    // The field changes below show page 1 holding the description or run path, page 2 the kind and
    // page 3 the date and time; the year argument decides leap-year questions.
    void pageValidity()
    {
        WizardInput in = todo(0);
        // Hours are accepted as text from 0 to 23 and minutes from 0 to 59, digits only.
        in.hour = "24";
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // hour 24
        in.hour = "23";
        QVERIFY(ValidateWizardPages(in, 2026).page3); // an empty minute is fine
        in.minute = "60";
        QVERIFY(!ValidateWizardPages(in, 2026).page3);
        in.minute = "5x"; // pasted non-digits
        QVERIFY(!ValidateWizardPages(in, 2026).page3);

        in = todo(4);
        // Kind 4 is the interval: its last day must come strictly after the first.
        in.lastDay = in.firstDay; // same day refused
        QVERIFY(!ValidateWizardPages(in, 2026).page3);
        in.lastDay = in.firstDay.addDays(1);
        QVERIFY(ValidateWizardPages(in, 2026).page3);

        in = todo(1);
        in.recurring = true;
        in.rule1 = WizardInput::Yearly;
        // yearlyMonth is a 0-based month index, so 1 is February; the same day passes when the
        // year given is 2028.
        in.yearlyMonth = 1;
        in.yearlyDay = "29";
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // 29 February outside leap years
        QVERIFY(ValidateWizardPages(in, 2028).page3);
        in.rule1 = WizardInput::Weekly;
        // weekdays is indexed from 0; checking indexes 0 and 2 gives two days, which the Weekly
        // rule refuses.
        in.weekdays[0] = in.weekdays[2] = true;
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // weekly needs exactly one day
        in.weekdays[2] = false;
        QVERIFY(ValidateWizardPages(in, 2026).page3);

        in = todo(-1);
        // With kind -1 no kind is chosen, so the kind page fails and with it all().
        QVERIFY(!ValidateWizardPages(in, 2026).page2);
        QVERIFY(!ValidateWizardPages(in, 2026).all());
        // Without a description the first page fails for an ordinary to-do, but a program run is
        // accepted on its run path alone.
        in.leiras.clear();
        in.kind = 5;
        QVERIFY(!ValidateWizardPages(in, 2026).page1);
        in.preset = WizardPreset::ProgramRun;
        in.run = "/usr/bin/true";
        QVERIFY(ValidateWizardPages(in, 2026).page1);
    }

    void alertPageValidity()
    {
        // Kind 2 has no start moment, so a lead before it has nothing to count back from; with
        // kind 0 and an hour it has.
        WizardInput in = todo(2);
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "2";
        QVERIFY(!ValidateWizardPages(in, 2026).page4); // a lead needs a moment: kind 0
        in.kind = 0;
        in.hour = "10";
        QVERIFY(ValidateWizardPages(in, 2026).page4);
        // A day-before alert needs at least one day: 0 fails and 2 passes.
        in.alert = WizardAlertChoice::DayBefore;
        in.alertHour = "8";
        in.daysBefore = "0";
        QVERIFY(!ValidateWizardPages(in, 2026).page4);
        in.daysBefore = "2";
        QVERIFY(ValidateWizardPages(in, 2026).page4);
        // For kind 5 the alert page is not checked at all, so even an alert hour of 99 passes.
        in.kind = 5;
        in.alertHour = "99";
        QVERIFY(ValidateWizardPages(in, 2026).page4); // no alert page for kind 5
    }

    // ism_tip codes as the tests use them: 0 none, 1 every day, 2 chosen weekdays, 3 weekly, 4
    // every second week, 5 monthly, 6 yearly; the loadThenSummary rows show the same codes in
    // words.
    void rulesFromTheControls()
    {
        WizardInput in = todo(0);
        in.recurring = true;
        in.rule1 = WizardInput::EveryDay;
        tism r = ReadRecurrenceRule(in);
        QCOMPARE(*r.ism_tip, 1);
        // Every day stores all seven hn flags set.
        QVERIFY(std::all_of(r.hn.begin(), r.hn.end(), [](bool b) { return b; }));
        in.rule1 = WizardInput::EveryTwoWeeks;
        in.weekdays = {};
        // The 0-based index 4 is stored as ism_hetnap 5, while hn keeps the flag at index 4.
        in.weekdays[4] = true;
        r = ReadRecurrenceRule(in);
        QCOMPARE(*r.ism_tip, 4);
        QCOMPARE(*r.ism_hetnap, 5);
        QVERIFY(r.hn[4] && !r.hn[0]);
        in.kind = 2; // kind 2 never recurs
        QCOMPARE(*ReadRecurrenceRule(in).ism_tip, 0);

        in = todo(4);
        in.recurring2 = true;
        in.rule2 = WizardInput::Yearly2;
        // On the interval's yearly sheet the 0-based months 2 and 3 are stored as ism_ho 3 and
        // ism_ho_ig 4, and the last-day text 10 as ism_nap_ig 10.
        in.firstMonth = 2;
        in.lastMonth = 3;
        in.firstYearDay = "20";
        in.lastYearDay = "10";
        r = ReadRecurrenceRule(in);
        QCOMPARE(*r.ism_tip, 6);
        QCOMPARE(*r.ism_ho, 3);
        QCOMPARE(*r.ism_ho_ig, 4);
        QCOMPARE(*r.ism_nap_ig, 10);
    }

    void spans()
    {
        // Spans are measured from this moment, 9:00 on kNow's Wednesday, one hour after kNow.
        const DateTimeValue wednesdayNine = dtv::encode(2026, 12, 9, 9, 0);
        WizardInput in = todo(0);
        in.hour = "9";
        in.minute = "30";
        // A one-off moment is a zero-length span at the given time.
        WizardSpan s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, dtv::encode(2026, 12, 9, 9, 30));
        QCOMPARE(s.end, s.start);

        // rule1 stays at its default, which the comment below treats as daily; 8:00 has passed by
        // 9:00, so the first occurrence is the next day, and the empty minute counts as 0.
        in.recurring = true;
        in.hour = "8";
        in.minute = "";
        s = ComputeWizardSpan(in, wednesdayNine); // daily at 8, created at 9: tomorrow
        QCOMPARE(s.start, dtv::encode(2026, 12, 10, 8, 0));

        in = todo(1);
        in.recurring = true;
        in.rule1 = WizardInput::EveryTwoWeeks;
        // Friday is two days after the Wednesday now, so the two-week cycle starts this week
        // rather than two weeks on.
        in.weekdays[4] = true; // Friday, from a Wednesday: this week's
        s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, dtv::encode(2026, 12, 11));
        // A day kind spans the whole day: adding 86399/86400 of a day reaches 23:59:59, one second
        // before midnight.
        QCOMPARE(s.end, dtv::encode(2026, 12, 11) + 86399.0 / 86400);

        in = todo(2);
        s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, 0.0);
        QCOMPARE(s.end, dtv::encode(2026, 12, 9) + 86399.0 / 86400);
        in = todo(5);
        s = ComputeWizardSpan(in, wednesdayNine);
        // An any-time to-do has neither start nor end.
        QVERIFY(s.start == 0 && s.end == 0);
    }

    // In every row the minute count comes back as the largest unit it fills exactly: 44640 is 31
    // days of 1440 minutes and counts as one month, 1440 is one day rather than 24 hours, and 90
    // is not a whole hour so it stays in minutes.
    void leadUnits_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("number");
        QTest::newRow("2 hours") << 120 << 1 << 2;
        QTest::newRow("1 day") << 1440 << 2 << 1;
        QTest::newRow("1 month") << 44640 << 4 << 1;
        QTest::newRow("1 week") << 10080 << 3 << 1;
        QTest::newRow("90 minutes") << 90 << 0 << 90;
    }

    void leadUnits()
    {
        QFETCH(int, minutes);
        QFETCH(int, unit);
        QFETCH(int, number);
        QCOMPARE(LeadInUnits(minutes), std::make_pair(unit, number));
        // Runs the conversion backwards: the unit's minutes times the number must give the
        // original count, as 1440 × 1 for the day row.
        QCOMPARE(LeadUnitMinutes(unit) * number, minutes);
    }

    // Durations use only minutes (0), hours (1) and days (2); 2160 minutes is 36 hours but 1.5
    // days, so it stays in hours, and 0 gives empty text with unit 0.
    void durationUnits_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::newRow("nothing") << 0 << "" << 0;
        QTest::newRow("45 minutes") << 45 << "45" << 0;
        QTest::newRow("2 hours") << 120 << "2" << 1;
        QTest::newRow("90 minutes") << 90 << "90" << 0;
        QTest::newRow("2 days") << 2880 << "2" << 2;
        QTest::newRow("36 hours") << 2160 << "36" << 1;
    }

    void durationUnits()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QFETCH(int, unit);
        QCOMPARE(DurationInUnits(minutes), std::make_pair(text, unit));
        WizardInput in;
        // Feeds the pair into a fresh WizardInput and expects DurationMinutes to undo
        // DurationInUnits, the empty text for 0 included.
        std::tie(in.duration, in.durationUnit) = DurationInUnits(minutes);
        QCOMPARE(DurationMinutes(in), minutes);
    }

    // Cells chosen in the day or week grid open a new to-do on their day,
    // start and length.
    void presetMoment_data()
    {
        QTest::addColumn<DateTimeValue>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QStringList>("expected"); // hour, minute, duration, its unit
        // 90 minutes is not a whole number of hours, so it stays as 90 in minutes; 120 minutes at
        // 14:00 becomes 2 in unit 1.
        QTest::newRow("half past, 90 minutes")
            << dtv::encode(2026, 12, 11, 9, 30) << 90 << QStringList{"9", "30", "90", "0"};
        QTest::newRow("on the hour, two hours")
            << dtv::encode(2026, 12, 11, 14, 0) << 120 << QStringList{"14", "0", "2", "1"};
    }

    void presetMoment()
    {
        QFETCH(DateTimeValue, start);
        QFETCH(int, minutes);
        QFETCH(QStringList, expected);
        // Starts from the Event defaults and expects the cell's date to replace the day and its
        // start and length to fill the text fields.
        WizardInput in = DefaultWizardInput(WizardPreset::Event, kNow);
        ApplyPresetMoment(in, start, minutes);
        QCOMPARE(in.day, QDate(2026, 12, 11));
        QCOMPARE((QStringList{in.hour, in.minute, in.duration, QString::number(in.durationUnit)}),
                 expected);
    }

    // Each preset's road through the pages, forward with Next and back with
    // Back, for every kind: a kind the preset fixes outweighs any other.
    void pageOrder_data()
    {
        // Pages are numbered from 1 to kWizardPageCount and each list holds the pages visited in
        // order, so {1, 3, 4, 5} means the kind page is skipped.
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("kind"); // -1: none chosen
        QTest::addColumn<QList<int>>("forward");
        QTest::addColumn<QList<int>>("backward");
        // Starting at -1 adds a row per preset for the case with no kind chosen.
        for (int kind = -1; kind < kTodoKindCount; ++kind) {
            const QByteArray k = kind < 0 ? "no kind" : "kind " + QByteArray::number(kind);
            if (kind >= 0) { // page 2 lets no one on without a kind
                // The to-do preset follows the chosen kind: the any-time kind skips pages 3 and 4,
                // the date and alert pages, which pageValidity and alertPageValidity give it
                // nothing to fill on.
                if (TodoKind(kind) == TodoKind::Anytime)
                    QTest::newRow("to-do, " + k)
                        << int(WizardPreset::Todo) << kind << QList<int>{1, 2, 5}
                        << QList<int>{5, 2, 1};
                else
                    QTest::newRow("to-do, " + k)
                        << int(WizardPreset::Todo) << kind << QList<int>{1, 2, 3, 4, 5}
                        << QList<int>{5, 4, 3, 2, 1};
            }
            // The other presets fix their own road, so every kind, and no kind at all, expects the
            // same list for them.
            QTest::newRow("name day, " + k) << int(WizardPreset::NameDay) << kind
                                            << QList<int>{1, 4, 5} << QList<int>{5, 4, 1};
            QTest::newRow("event, " + k) << int(WizardPreset::Event) << kind
                                         << QList<int>{1, 3, 4, 5} << QList<int>{5, 4, 3, 1};
            QTest::newRow("deadline, " + k) << int(WizardPreset::Deadline) << kind
                                            << QList<int>{1, 3, 4, 5} << QList<int>{5, 4, 3, 1};
            // A note's forward walk ends on page 1 itself, yet Back from the last page still
            // reaches page 1 directly from page 5.
            QTest::newRow("note, " + k)
                << int(WizardPreset::Note) << kind << QList<int>{1} << QList<int>{5, 1};
            QTest::newRow("program run, " + k) << int(WizardPreset::ProgramRun) << kind
                                               << QList<int>{1, 3, 5} << QList<int>{5, 3, 1};
        }
    }

    void pageOrder()
    {
        QFETCH(int, preset);
        QFETCH(int, kind);
        QFETCH(QList<int>, forward);
        QFETCH(QList<int>, backward);
        const auto p = WizardPreset(preset);
        const auto k = kind < 0 ? std::nullopt : std::optional(TodoKind(kind));
        // walk keeps stepping until step returns the page it was given, which marks the end of the
        // road in either direction.
        auto walk = [](int from, auto step) {
            QList<int> pages{from};
            for (int page = from, next; (next = step(page)) != page; page = next) {
                pages << next;
                // A road can visit at most kWizardPageCount pages, so one more entry means the
                // steps go round in a cycle.
                if (pages.size() > kWizardPageCount)
                    break; // a loop: the comparison below fails
            }
            return pages;
        };
        // Forward walks start on page 1 and backward ones on the last page, even for a preset
        // whose forward road never reaches it.
        QCOMPARE(walk(1, [&](int page) { return NextPage(p, k, page); }), forward);
        QCOMPARE(walk(kWizardPageCount, [&](int page) { return PreviousPage(p, k, page); }),
                 backward);
    }

    // A stored row loaded into the pages and summarised: the kind, the
    // recurrence in words, the span and the first alert.
    void loadThenSummary_data()
    {
        // kNow is a Wednesday at 8:00 and each expected span is the first occurrence after it; for
        // Monday and Wednesday at 7:30, today's 7:30 has already passed, so that row expects the
        // following Monday.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QStringList>("expected"); // Ltipus, Lism, Ltol, Lig, Lalert
        const int todo = int(WizardPreset::Todo);
        // All seven weekdays in the 1-based numbering that record expects for hn.
        const QVariantList week{1, 2, 3, 4, 5, 6, 7};

        QTest::newRow("moment, once, 2 hours before")
            << todo
            << QVariantMap{{"tip", 0}, {"datum_tol", day(2026, 12, 20)}, {"ido_tol", at(15, 0)},
                           {"datum_ig", day(2026, 12, 20)}, {"ido_ig", at(15, 0)},
                           {"alert_tip", 1}, {"alert_elotte", 120}}
            << QStringList{"Konkrét időpontban", "---", "2026. 12. 20. 15:00",
                           "2026. 12. 20. 15:00", "2 órával előtte"};
        // With no datum_tol a recurring moment starts at today's 9:30, which is still ahead of
        // 8:00.
        QTest::newRow("moment, every day, at the moment")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(9, 30)}, {"ism_tip", 1}, {"hn", week},
                           {"alert_tip", 1}, {"alert_elotte", 0}}
            << QStringList{"Konkrét időpontban", "minden nap 9:30", "2026. 12. 09. 9:30",
                           "2026. 12. 09. 9:30", "Teendő időpontjában"};
        QTest::newRow("moment, chosen weekdays, a month before")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(7, 30)}, {"ism_tip", 2},
                           {"hn", QVariantList{1, 3}}, {"alert_tip", 1}, {"alert_elotte", 44640}}
            << QStringList{"Konkrét időpontban",
                           "minden héten 7:30-kor ezeken a napokon: hétfő, szerda",
                           "2026. 12. 14. 7:30", "2026. 12. 14. 7:30", "1 hónappal előtte"};
        QTest::newRow("moment, weekly, 90 minutes before")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(18, 30)}, {"ism_tip", 3},
                           {"ism_hetnap", 5}, {"hn", QVariantList{5}}, {"alert_tip", 1},
                           {"alert_elotte", 90}}
            << QStringList{"Konkrét időpontban", "minden héten 18:30-kor ezen a napon: péntek",
                           "2026. 12. 11. 18:30", "2026. 12. 11. 18:30", "90 perccel előtte"};
        QTest::newRow("moment, every second week from this week, a week before")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(18, 30)}, {"ism_tip", 4},
                           {"ism_hetnap", 5}, {"hn", QVariantList{5}}, {"alert_tip", 1},
                           {"alert_elotte", 10080}}
            << QStringList{"Konkrét időpontban",
                           "minden második héten 18:30-kor ezen a napon: péntek",
                           "2026. 12. 11. 18:30", "2026. 12. 11. 18:30", "1 héttel előtte"};
        // alert_tip 1 reads alert_elotte minutes before, 2 only alert_ido on the day itself, and 3
        // alert_nappalelotte days earlier at alert_ido; a single day earlier gets its own phrase,
        // as the yearly row shows.
        QTest::newRow("moment, monthly, on the day")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(10, 15)}, {"ism_tip", 5}, {"ism_nap", 15},
                           {"alert_tip", 2}, {"alert_ido", at(9, 45)}}
            << QStringList{"Konkrét időpontban", "minden hónap 15. napján 10:15-kor",
                           "2026. 12. 15. 10:15", "2026. 12. 15. 10:15", "Aznap 9:45"};
        // The March day has already passed in kNow's year, so next year's occurrence is expected.
        QTest::newRow("moment, yearly, the day before")
            << todo
            << QVariantMap{{"tip", 0}, {"ido_tol", at(9, 45)}, {"ism_tip", 6}, {"ism_ho", 3},
                           {"ism_nap", 8}, {"alert_tip", 3}, {"alert_nappalelotte", 1},
                           {"alert_ido", at(20, 30)}}
            << QStringList{"Konkrét időpontban", "minden évben március 8. napján 9:45-kor",
                           "2027. 03. 08. 9:45", "2027. 03. 08. 9:45", "Előző nap 20:30"};
        QTest::newRow("day, once")
            << todo
            << QVariantMap{{"tip", 1}, {"datum_tol", day(2026, 12, 24)}, {"ido_tol", 0.0},
                           {"datum_ig", day(2026, 12, 24)}, {"ido_ig", dtv::kEndOfDay},
                           {"alert_tip", 2}, {"alert_ido", at(8, 30)}}
            << QStringList{"Adott napon", "---", "2026. 12. 24. 0:00", "2026. 12. 24. 23:59",
                           "Aznap 8:30"};
        // A recurring day starts today because the day runs until 23:59, unlike a moment whose
        // time has passed.
        QTest::newRow("day, every day: today's day is not over")
            << todo << QVariantMap{{"tip", 1}, {"ism_tip", 1}, {"hn", week}}
            << QStringList{"Adott napon", "minden nap", "2026. 12. 09. 0:00",
                           "2026. 12. 09. 23:59", "---"};
        QTest::newRow("day, chosen weekdays")
            << todo << QVariantMap{{"tip", 1}, {"ism_tip", 2}, {"hn", QVariantList{6, 7}}}
            << QStringList{"Adott napon", "minden héten ezeken a napokon: szombat, vasárnap",
                           "2026. 12. 12. 0:00", "2026. 12. 12. 23:59", "---"};
        QTest::newRow("day, weekly")
            << todo
            << QVariantMap{{"tip", 1}, {"ism_tip", 3}, {"ism_hetnap", 1}, {"hn", QVariantList{1}}}
            << QStringList{"Adott napon", "minden héten ezen a napon: hétfő",
                           "2026. 12. 14. 0:00", "2026. 12. 14. 23:59", "---"};
        QTest::newRow("day, every second week")
            << todo
            << QVariantMap{{"tip", 1}, {"ism_tip", 4}, {"ism_hetnap", 4}, {"hn", QVariantList{4}}}
            << QStringList{"Adott napon", "minden második héten ezen a napon: csütörtök",
                           "2026. 12. 10. 0:00", "2026. 12. 10. 23:59", "---"};
        // Day 31 exists in kNow's month, so the span is this month's last day.
        QTest::newRow("day, monthly, days before")
            << todo
            << QVariantMap{{"tip", 1}, {"ism_tip", 5}, {"ism_nap", 31}, {"alert_tip", 3},
                           {"alert_nappalelotte", 3}, {"alert_ido", at(7, 30)}}
            << QStringList{"Adott napon", "minden hónap 31. napján", "2026. 12. 31. 0:00",
                           "2026. 12. 31. 23:59", "3 nappal előtte 7:30"};
        QTest::newRow("day, yearly")
            << todo << QVariantMap{{"tip", 1}, {"ism_tip", 6}, {"ism_ho", 2}, {"ism_nap", 14}}
            << QStringList{"Adott napon", "minden évben február 14. napján",
                           "2027. 02. 14. 0:00", "2027. 02. 14. 23:59", "---"};
        QTest::newRow("deadline")
            << todo
            << QVariantMap{{"tip", 2}, {"datum_ig", day(2026, 12, 31)}, {"ido_ig", dtv::kEndOfDay},
                           {"alert_tip", 3}, {"alert_nappalelotte", 2}, {"alert_ido", at(9, 15)}}
            << QStringList{"Határidőig bármikor", "---", "---", "2026. 12. 31. 23:59",
                           "2 nappal előtte 9:15"};
        QTest::newRow("deadline ignores a stored rule")
            << todo
            << QVariantMap{{"tip", 2}, {"datum_ig", day(2026, 12, 31)}, {"ism_tip", 1},
                           {"hn", week}}
            << QStringList{"Határidőig bármikor", "---", "---", "2026. 12. 31. 23:59", "---"};
        QTest::newRow("from a day")
            << todo << QVariantMap{{"tip", 3}, {"datum_tol", day(2027, 1, 4)}, {"ido_tol", 0.0}}
            << QStringList{"Dátumtól kezdve bármikor", "---", "2027. 01. 04. 0:00", "---",
                           "---"};
        QTest::newRow("interval, once")
            << todo
            << QVariantMap{{"tip", 4}, {"datum_tol", day(2027, 1, 1)},
                           {"datum_ig", day(2027, 1, 14)}, {"alert_tip", 2},
                           {"alert_ido", at(12, 15)}}
            << QStringList{"Dátum intervallumban", "---", "2027. 01. 01. 0:00",
                           "2027. 01. 14. 23:59", "Aznap 12:15"};
        // Interval rows expect the next whole range: kNow's Wednesday already lies inside this
        // week's Monday to Friday, yet the span expected is the following week's, and the monthly
        // 1..14 range likewise moves to the next month.
        QTest::newRow("interval, weekly")
            << todo
            << QVariantMap{{"tip", 4}, {"ism_tip", 3}, {"ism_hetnap", 1}, {"ism_hetnap_ig", 5}}
            << QStringList{"Dátum intervallumban", "minden héten hétfő és péntek között",
                           "2026. 12. 14. 0:00", "2026. 12. 18. 23:59", "---"};
        QTest::newRow("interval, every second week")
            << todo
            << QVariantMap{{"tip", 4}, {"ism_tip", 4}, {"ism_hetnap", 2}, {"ism_hetnap_ig", 4}}
            << QStringList{"Dátum intervallumban", "minden második héten kedd és csütörtök között",
                           "2026. 12. 15. 0:00", "2026. 12. 17. 23:59", "---"};
        QTest::newRow("interval, monthly")
            << todo
            << QVariantMap{{"tip", 4}, {"ism_tip", 5}, {"ism_nap", 1}, {"ism_nap_ig", 14}}
            << QStringList{"Dátum intervallumban", "minden hónapban 1. és 14. között",
                           "2027. 01. 01. 0:00", "2027. 01. 14. 23:59", "---"};
        QTest::newRow("interval, yearly")
            << todo
            << QVariantMap{{"tip", 4}, {"ism_tip", 6}, {"ism_ho", 3}, {"ism_nap", 1},
                           {"ism_ho_ig", 4}, {"ism_nap_ig", 15}}
            << QStringList{"Dátum intervallumban", "minden évben március 1. és április 15. között",
                           "2027. 03. 01. 0:00", "2027. 04. 15. 23:59", "---"};
        // Code 2, chosen weekdays, is not an interval rule, so no recurrence is shown and the
        // stored dates are used instead.
        QTest::newRow("interval ignores a weekday rule")
            << todo
            << QVariantMap{{"tip", 4}, {"datum_tol", day(2027, 1, 1)},
                           {"datum_ig", day(2027, 1, 2)}, {"ism_tip", 2}, {"hn", QVariantList{1}}}
            << QStringList{"Dátum intervallumban", "---", "2027. 01. 01. 0:00",
                           "2027. 01. 02. 23:59", "---"};
        // A stored alert is not shown for kind 5.
        QTest::newRow("any time: no dates, no alert")
            << todo << QVariantMap{{"tip", 5}, {"alert_tip", 1}, {"alert_elotte", 0}}
            << QStringList{"Bármikor", "---", "---", "---", "---"};
        // A program run shows its dates but no alert, even with alert_tip set.
        QTest::newRow("program run: never announced")
            << int(WizardPreset::ProgramRun)
            << QVariantMap{{"tip", 0}, {"run", "C:\\Tools\\backup.exe /q"},
                           {"datum_tol", day(2026, 12, 10)}, {"ido_tol", at(22, 0)},
                           {"alert_tip", 1}, {"alert_elotte", 0}}
            << QStringList{"Konkrét időpontban", "---", "2026. 12. 10. 22:00",
                           "2026. 12. 10. 22:00", "---"};
        // The name-day preset describes the recurrence in one word and shows a fixed phrase in
        // place of the dates, whatever datum_tol holds.
        QTest::newRow("name day")
            << int(WizardPreset::NameDay)
            << QVariantMap{{"tip", 1}, {"datum_tol", day(2027, 7, 26)}, {"ism_tip", 6},
                           {"ism_ho", 7}, {"ism_nap", 26}, {"alert_tip", 3},
                           {"alert_nappalelotte", 1}, {"alert_ido", at(8, 30)}}
            << QStringList{"Adott napon", "évente", "névnap napján 0:00", "névnap napján 23:59",
                           "Előző nap 8:30"};
    }

    void loadThenSummary()
    {
        QFETCH(int, preset);
        QFETCH(QVariantMap, row);
        QFETCH(QStringList, expected);
        // Resets the shared Languages instance before loading, as the expected texts are compared
        // literally.
        Languages::instance().reset();
        // The same kNow drives both loading and summarising, so spans and alerts are computed from
        // one fixed moment.
        const WizardInput in = WizardInputFromRecord(record(row), WizardPreset(preset), kNow);
        const WizardSummary s = SummarizeWizard(in, hungarianNames(), kNow);
        QCOMPARE((QStringList{s.tipus, s.ism, s.tol, s.ig, s.alert}), expected);
    }

    // The first page's values in the summary.
    void loadThenSummaryOfTheFirstPage_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("category"); // the chosen item's text
        QTest::addColumn<QStringList>("expected"); // Lleiras .. Lprioritas
        const int todo = int(WizardPreset::Todo);
        // Prioritas 5 gives the first phrase shown here, while 3 or no prioritas gives the other.
        QTest::newRow("everything given")
            << todo
            << QVariantMap{{"tip", 5}, {"leiras", "Fogorvos"}, {"ugyintezo", "Anna"},
                           {"duration", 120}, {"prioritas", 5}}
            << "munka" << QStringList{"Fogorvos", "munka", "Anna", "2 óra", "nagyon fontos!"};
        // Each empty text field is shown as ---, while the category text is passed through
        // unchanged.
        QTest::newRow("nothing given")
            << todo << QVariantMap{{"tip", 5}} << "- nincs megadva -"
            << QStringList{"---", "- nincs megadva -", "---", "---", "átlagos"};
        QTest::newRow("days")
            << todo << QVariantMap{{"tip", 5}, {"leiras", "Szabadság"}, {"duration", 2880},
                                   {"prioritas", 3}}
            << "munka" << QStringList{"Szabadság", "munka", "---", "2 nap", "átlagos"};
        QTest::newRow("minutes")
            << todo << QVariantMap{{"tip", 5}, {"leiras", "Hívás"}, {"duration", 45}}
            << "munka" << QStringList{"Hívás", "munka", "---", "45 perc", "átlagos"};
        // The note preset drops the stored duration from the summary.
        QTest::newRow("a note takes no duration")
            << int(WizardPreset::Note)
            << QVariantMap{{"tip", 5}, {"leiras", "Ötlet"}, {"duration", 45}}
            << "munka" << QStringList{"Ötlet", "munka", "---", "---", "átlagos"};
        // For a program run the description line is built from the file name in run with its
        // directory dropped, and leiras is not used.
        QTest::newRow("program run: its path, no duration")
            << int(WizardPreset::ProgramRun)
            << QVariantMap{{"tip", 0}, {"leiras", "régi szöveg"},
                           {"run", "/home/anna/jegyzet.txt"}, {"duration", 30}}
            << "munka" << QStringList{"Megnyitás: jegyzet.txt", "munka", "---", "---", "átlagos"};
    }

    void loadThenSummaryOfTheFirstPage()
    {
        QFETCH(int, preset);
        QFETCH(QVariantMap, row);
        QFETCH(QString, category);
        QFETCH(QStringList, expected);
        Languages::instance().reset();
        const WizardInput in = WizardInputFromRecord(record(row), WizardPreset(preset), kNow);
        // The category text reaches the summary only through hungarianNames, not from the row's
        // kategoria.
        const WizardSummary s = SummarizeWizard(in, hungarianNames(category), kNow);
        QCOMPARE((QStringList{s.leiras, s.kategoria, s.ugyintezo, s.duration, s.prioritas}),
                 expected);
    }

    // Loading keeps a default wherever the row has nothing the page could show.
    void loadingFallsBackToTheDefaults_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<WizardInput>("expected");
        // Each expected input is these defaults with only the fields the row is expected to
        // change.
        const WizardInput defaults = DefaultWizardInput(WizardPreset::Todo, kNow);

        WizardInput in = defaults;
        in.kind = 1;
        // 1e12 days lies beyond any calendar date, so day keeps its default.
        QTest::newRow("a start no calendar has opens on today")
            << int(WizardPreset::Todo) << QVariantMap{{"tip", 1}, {"datum_tol", 1e12}} << in;
        in = defaults;
        in.kind = 4;
        in.firstDay = QDate(2026, 12, 1);
        // Only firstDay is loaded; lastDay keeps its default, which the row name calls tomorrow.
        QTest::newRow("an interval without an end ends tomorrow")
            << int(WizardPreset::Todo) << QVariantMap{{"tip", 4}, {"datum_tol", day(2026, 12, 1)}}
            << in;
        in = defaults;
        in.leiras = "x";
        // tip 9 is not a kind, so kind keeps its default of none while leiras still loads.
        QTest::newRow("no kind selects none")
            << int(WizardPreset::Todo) << QVariantMap{{"leiras", "x"}, {"tip", 9}} << in;
        in = defaults;
        in.kind = 3;
        // Kind 3 cannot recur, so ism_tip 5 and ism_nap 3 leave recurring and the monthly day at
        // their defaults.
        QTest::newRow("a kind that cannot recur ignores its rule")
            << int(WizardPreset::Todo) << QVariantMap{{"tip", 3}, {"ism_tip", 5}, {"ism_nap", 3}}
            << in;
        in = defaults;
        // For kind 0 with no ido_tol, hour and minute load as 0, and the weekly rule is kept with
        // no weekday checked because 9 is outside 1..7.
        in.kind = 0;
        in.hour = "0";
        in.minute = "0";
        in.recurring = true;
        in.rule1 = WizardInput::Weekly;
        QTest::newRow("a weekday outside the week checks none")
            << int(WizardPreset::Todo)
            << QVariantMap{{"tip", 0}, {"ism_tip", 3}, {"ism_hetnap", 9}} << in;
        in = defaults;
        in.kind = 5;
        in.nextAlertShown = true;
        QTest::newRow("an alert that appeared, none set next")
            << int(WizardPreset::Todo) << QVariantMap{{"tip", 5}, {"alert_volt", true}} << in;
        // Carries on from the previous row's input, so nextAlertShown stays set.
        in.nextAlertOn = true;
        in.nextAlertDay = QDate(2026, 12, 19);
        in.nextAlertTime = QTime(7, 45);
        QTest::newRow("an alert that appeared, the next one set")
            << int(WizardPreset::Todo)
            << QVariantMap{{"tip", 5}, {"alert_volt", true},
                           {"alert_next", dtv::encode(2026, 12, 19, 7, 45)}}
            << in;
        in = DefaultWizardInput(WizardPreset::ProgramRun, kNow);
        in.kind = 0;
        in.run = "a.exe";
        in.hour = "0";
        in.minute = "0";
        QTest::newRow("a program run shows its path, not its description")
            << int(WizardPreset::ProgramRun)
            << QVariantMap{{"tip", 0}, {"leiras", "Futtatás: a.exe"}, {"run", "a.exe"}} << in;
    }

    void loadingFallsBackToTheDefaults()
    {
        QFETCH(int, preset);
        QFETCH(QVariantMap, row);
        QFETCH(WizardInput, expected);
        QCOMPARE(WizardInputFromRecord(record(row), WizardPreset(preset), kNow), expected);
    }

    // What the pages say, written by the finish and read back, shows the same
    // pages again: for each kind, each recurrence of each sheet and each alert.
    void writeThenLoad_data()
    {
        // Each row is what the pages would hold; writeThenLoad expects the written row to load
        // back as exactly this input, so every field set here must be one that loading restores.
        QTest::addColumn<WizardInput>("input");
        QTest::addColumn<bool>("alertAppeared"); // modifies a row whose alert already appeared

        WizardInput in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.ugyintezo = "Anna";
        in.duration = "2";
        in.durationUnit = 1;
        in.category = 4;
        in.veryImportant = true;
        in.day = QDate(2026, 12, 20);
        in.hour = "15";
        in.minute = "0";
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "2";
        // Category 4 is the one writeThenLoad inserts, so this row also stores a category name.
        QTest::newRow("moment, once, hours before") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.hour = "9";
        in.minute = "30";
        in.recurring = true;
        in.alert = WizardAlertChoice::AtMoment;
        QTest::newRow("moment, every day, at the moment") << in << false;

        // Continues from the daily row, keeping its minute of 30 and recurring; the day must be
        // the first occurrence ahead of kNow because the loaded day is compared too.
        in.day = QDate(2026, 12, 14); // the first Monday or Wednesday still ahead
        in.hour = "7";
        in.rule1 = WizardInput::Weekdays;
        in.weekdays[0] = in.weekdays[2] = true;
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "1";
        // Lead unit 4 with number 1 is stored as 44640 minutes, which LeadInUnits turns back into
        // unit 4.
        in.leadUnit = 4;
        QTest::newRow("moment, chosen weekdays, a month before") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.day = QDate(2026, 12, 11);
        in.hour = "18";
        in.minute = "30";
        in.recurring = true;
        in.rule1 = WizardInput::Weekly;
        in.weekdays[4] = true;
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "90";
        in.leadUnit = 0;
        QTest::newRow("moment, weekly, minutes before") << in << false;
        // 3 weeks is 30240 minutes, a whole number of weeks but not of months, so it loads back as
        // unit 3.
        in.rule1 = WizardInput::EveryTwoWeeks;
        in.leadNumber = "3";
        in.leadUnit = 3;
        QTest::newRow("moment, every second week, weeks before") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.day = QDate(2026, 12, 15);
        in.hour = "10";
        in.minute = "15";
        in.recurring = true;
        in.rule1 = WizardInput::Monthly;
        in.monthlyDay = "15";
        in.alert = WizardAlertChoice::OnTheDay;
        in.alertHour = "9";
        in.alertMinute = "45";
        QTest::newRow("moment, monthly, on the day") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.day = QDate(2027, 3, 8);
        in.hour = "9";
        in.minute = "45";
        in.recurring = true;
        in.rule1 = WizardInput::Yearly;
        // Month index 2 is March, matching the day above.
        in.yearlyMonth = 2;
        in.yearlyDay = "8";
        in.alert = WizardAlertChoice::DayBefore;
        in.alertHour = "20";
        in.alertMinute = "30";
        QTest::newRow("moment, yearly, the day before") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::OnDay);
        in.day = QDate(2026, 12, 24);
        in.alert = WizardAlertChoice::OnTheDay;
        in.alertHour = "8";
        in.alertMinute = "30";
        QTest::newRow("day, once") << in << false;
        // Continues the one-day row: the alert hour and minute are kept, the alert becomes a
        // day-before one and daysBefore 3.
        in.day = QDate(2027, 2, 14);
        in.recurring = true;
        in.rule1 = WizardInput::Yearly;
        in.yearlyMonth = 1;
        in.yearlyDay = "14";
        in.alert = WizardAlertChoice::DayBefore;
        in.daysBefore = "3";
        QTest::newRow("day, yearly, days before") << in << false;
        in = fresh(WizardPreset::Todo, TodoKind::OnDay);
        in.day = QDate(2026, 12, 10);
        in.recurring = true;
        in.rule1 = WizardInput::EveryTwoWeeks;
        // Index 3 is Thursday, the day after kNow's Wednesday, matching the day set above.
        in.weekdays[3] = true;
        QTest::newRow("day, every second week") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::UntilDeadline);
        in.day = QDate(2026, 12, 31);
        in.alert = WizardAlertChoice::DayBefore;
        in.alertHour = "9";
        in.alertMinute = "15";
        in.daysBefore = "2";
        QTest::newRow("deadline") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::FromDay);
        in.day = QDate(2027, 1, 4);
        QTest::newRow("from a day") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::Interval);
        in.firstDay = QDate(2027, 1, 1);
        in.lastDay = QDate(2027, 1, 14);
        in.alert = WizardAlertChoice::OnTheDay;
        in.alertHour = "12";
        in.alertMinute = "0";
        QTest::newRow("interval, once") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::Interval);
        in.firstDay = QDate(2026, 12, 14);
        in.lastDay = QDate(2026, 12, 18);
        in.recurring2 = true;
        in.rule2 = WizardInput::Weekly2;
        in.firstWeekday = 0;
        in.lastWeekday = 4;
        QTest::newRow("interval, weekly") << in << false;
        // Continues the weekly interval; weekday indexes are 0-based from Monday, so 1..3 is
        // Tuesday to Thursday, matching the dates.
        in.firstDay = QDate(2026, 12, 15);
        in.lastDay = QDate(2026, 12, 17);
        in.rule2 = WizardInput::EveryTwoWeeks2;
        in.firstWeekday = 1;
        in.lastWeekday = 3;
        QTest::newRow("interval, every second week") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::Interval);
        in.firstDay = QDate(2027, 1, 1);
        in.lastDay = QDate(2027, 1, 14);
        in.recurring2 = true;
        in.rule2 = WizardInput::Monthly2;
        in.firstMonthDay = "1";
        in.lastMonthDay = "14";
        QTest::newRow("interval, monthly") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::Interval);
        in.firstDay = QDate(2027, 3, 1);
        in.lastDay = QDate(2027, 4, 15);
        in.recurring2 = true;
        in.rule2 = WizardInput::Yearly2;
        in.firstMonth = 2;
        in.firstYearDay = "1";
        in.lastMonth = 3;
        in.lastYearDay = "15";
        QTest::newRow("interval, yearly") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::Anytime);
        in.ugyintezo = "Béla";
        QTest::newRow("any time") << in << false;

        in = fresh(WizardPreset::Event, TodoKind::AtMoment);
        in.hour = "14";
        in.minute = "45";
        QTest::newRow("event") << in << false;
        in = fresh(WizardPreset::Deadline, TodoKind::UntilDeadline);
        in.day = QDate(2027, 1, 31);
        QTest::newRow("deadline work") << in << false;
        in = fresh(WizardPreset::ProgramRun, TodoKind::AtMoment);
        // The run text carries an argument and must come back as one unchanged string.
        in.run = "C:\\Tools\\backup.exe /q";
        in.day = QDate(2026, 12, 10);
        in.hour = "22";
        in.minute = "0";
        // The round trip expects this alert back even though a program run's summary shows none.
        in.alert = WizardAlertChoice::AtMoment;
        QTest::newRow("program run") << in << false;

        in = fresh(WizardPreset::Todo, TodoKind::AtMoment);
        in.day = QDate(2026, 12, 20);
        in.hour = "15";
        in.minute = "0";
        in.alert = WizardAlertChoice::AtMoment;
        // nextAlertShown marks an alert that has already appeared, which the true column backs
        // with a stored row whose alert_volt is set.
        in.nextAlertShown = true;
        in.nextAlertOn = true;
        in.nextAlertDay = QDate(2026, 12, 19);
        in.nextAlertTime = QTime(7, 45);
        QTest::newRow("an alert that appeared, the next one set") << in << true;
        // An unticked panel stores no moment: its pickers open at the current one.
        in.nextAlertOn = false;
        // The expected pickers therefore hold kNow's day and 8:00.
        in.nextAlertDay = QDate(2026, 12, 9);
        in.nextAlertTime = QTime(8, 0);
        QTest::newRow("an alert that appeared, none next") << in << true;
    }

    void writeThenLoad()
    {
        QFETCH(WizardInput, input);
        QFETCH(bool, alertAppeared);
        // FixedClock is built from kNow, and Now() below stands where the other tests pass kNow.
        FixedClock clock(kNow);
        Languages::instance().reset();
        // Each row gets its own temporary folder for the database, so no row sees another's
        // writes.
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // Category id 4 is inserted so the row that sets category 4 has a name to store.
        dm.DB.exec("INSERT INTO kategoria (id, nev, kep, ord) VALUES (4, 'ünnep', 103, 1)");
        const QMap<qint64, QString> categoryNames{{4, QStringLiteral("ünnep")}};

        WizardFinishContext context;
        context.datePageShown = true;
        if (categoryNames.contains(input.category))
            context.categoryName = categoryNames[input.category];
        if (alertAppeared)
            context.todoId = AddTodo(dm, {{"leiras", "régi"}, {"tip", 5}, {"alert_volt", true}});
        // Values are built from the input with the same Now() used for loading below.
        const FinishResult result = FinishWizard(dm, WizardValuesFromInput(input, context, Now()));
        QCOMPARE(result.outcome, FinishResult::Outcome::Written);

        dm.Ttodo.open();
        // result.lastId is expected to be the id of the row written, whether new or modified.
        QVERIFY(dm.Ttodo.locate(QStringLiteral("id"), result.lastId));
        const TodoRecord stored = ReadTodoRecord(dm.Ttodo);
        dm.Ttodo.close();
        // The preset comes from the input, as WizardInputFromRecord takes it as an argument; on a
        // mismatch toString above prints both sides.
        QCOMPARE(WizardInputFromRecord(stored, input.preset, Now()), input);
    }
};

// Runs the tests without a GUI application object; the moc include supplies the meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestWizardRules)
#include "tst_wizardrules.moc"
