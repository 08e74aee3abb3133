#include "model/WizardRules.h"

#include <QTest>

namespace {

WizardInput todo(int kind)
{
    WizardInput in;
    in.leiras = QStringLiteral("valami");
    in.kind = kind;
    in.day = QDate(2026, 12, 9);
    in.firstDay = QDate(2026, 12, 9);
    in.lastDay = QDate(2026, 12, 10);
    return in;
}

} // namespace

class TestWizardRules : public QObject
{
    Q_OBJECT

private slots:
    void pageValidity()
    {
        WizardInput in = todo(0);
        in.hour = "24";
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // hour 24
        in.hour = "23";
        QVERIFY(ValidateWizardPages(in, 2026).page3); // an empty minute is fine
        in.minute = "60";
        QVERIFY(!ValidateWizardPages(in, 2026).page3);
        in.minute = "5x"; // pasted non-digits
        QVERIFY(!ValidateWizardPages(in, 2026).page3);

        in = todo(4);
        in.lastDay = in.firstDay; // same day refused
        QVERIFY(!ValidateWizardPages(in, 2026).page3);
        in.lastDay = in.firstDay.addDays(1);
        QVERIFY(ValidateWizardPages(in, 2026).page3);

        in = todo(1);
        in.recurring = true;
        in.rule1 = WizardInput::Yearly;
        in.yearlyMonth = 1;
        in.yearlyDay = "29";
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // 29 February outside leap years
        QVERIFY(ValidateWizardPages(in, 2028).page3);
        in.rule1 = WizardInput::Weekly;
        in.weekdays[0] = in.weekdays[2] = true;
        QVERIFY(!ValidateWizardPages(in, 2026).page3); // weekly needs exactly one day
        in.weekdays[2] = false;
        QVERIFY(ValidateWizardPages(in, 2026).page3);

        in = todo(-1);
        QVERIFY(!ValidateWizardPages(in, 2026).page2);
        QVERIFY(!ValidateWizardPages(in, 2026).all());
        in.leiras.clear();
        in.kind = 5;
        QVERIFY(!ValidateWizardPages(in, 2026).page1);
        in.preset = WizardPreset::ProgramRun;
        in.run = "/usr/bin/true";
        QVERIFY(ValidateWizardPages(in, 2026).page1);
    }

    void alertPageValidity()
    {
        WizardInput in = todo(2);
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "2";
        QVERIFY(!ValidateWizardPages(in, 2026).page4); // a lead needs a moment: kind 0
        in.kind = 0;
        in.hour = "10";
        QVERIFY(ValidateWizardPages(in, 2026).page4);
        in.alert = WizardAlertChoice::DayBefore;
        in.alertHour = "8";
        in.daysBefore = "0";
        QVERIFY(!ValidateWizardPages(in, 2026).page4);
        in.daysBefore = "2";
        QVERIFY(ValidateWizardPages(in, 2026).page4);
        in.kind = 5;
        in.alertHour = "99";
        QVERIFY(ValidateWizardPages(in, 2026).page4); // no alert page for kind 5
    }

    void rulesFromTheControls()
    {
        WizardInput in = todo(0);
        in.recurring = true;
        in.rule1 = WizardInput::EveryDay;
        tism r = ReadRecurrenceRule(in);
        QCOMPARE(*r.ism_tip, 1);
        QVERIFY(std::all_of(r.hn.begin(), r.hn.end(), [](bool b) { return b; }));
        in.rule1 = WizardInput::EveryTwoWeeks;
        in.weekdays = {};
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
        const DateTimeValue wednesdayNine = dtv::encode(2026, 12, 9, 9, 0);
        WizardInput in = todo(0);
        in.hour = "9";
        in.minute = "30";
        WizardSpan s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, dtv::encode(2026, 12, 9, 9, 30));
        QCOMPARE(s.end, s.start);

        in.recurring = true;
        in.hour = "8";
        in.minute = "";
        s = ComputeWizardSpan(in, wednesdayNine); // daily at 8, created at 9: tomorrow
        QCOMPARE(s.start, dtv::encode(2026, 12, 10, 8, 0));

        in = todo(1);
        in.recurring = true;
        in.rule1 = WizardInput::EveryTwoWeeks;
        in.weekdays[4] = true; // Friday, from a Wednesday: this week's
        s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, dtv::encode(2026, 12, 11));
        QCOMPARE(s.end, dtv::encode(2026, 12, 11) + 86399.0 / 86400);

        in = todo(2);
        s = ComputeWizardSpan(in, wednesdayNine);
        QCOMPARE(s.start, 0.0);
        QCOMPARE(s.end, dtv::encode(2026, 12, 9) + 86399.0 / 86400);
        in = todo(5);
        s = ComputeWizardSpan(in, wednesdayNine);
        QVERIFY(s.start == 0 && s.end == 0);
    }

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
        QCOMPARE(LeadUnitMinutes(unit) * number, minutes);
    }
};

QTEST_GUILESS_MAIN(TestWizardRules)
#include "tst_wizardrules.moc"
