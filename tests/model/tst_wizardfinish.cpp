#include "common/Clock.h"
#include "common/Languages.h"
#include "model/WizardFinish.h"
#include "storage/NameDays.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QTest>

namespace {

// 86399 of the 86400 seconds in a day, which is 23:59:59 as a fraction of a day.
constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

struct Diary
{
    explicit Diary(bool caseNames = false)
        : folder(caseNames ? TempProgramFolder::DiaryOnly : TempProgramFolder::WithNameDays)
    {
        if (caseNames)
            CreateNameDayDatabase(folder.file("nevnap.abs"),
                                  TempProgramFolder::sourceData("nevnap_schema.sql"),
                                  QStringLiteral(ZIRPA_TEST_DATA_DIR "/nevnap_cases.txt"));
        dm.openMain(folder.path());
        // Category 4 is named 'ünnep', so a wizard that picks that name must store kategoria 4.
        dm.DB.exec("INSERT INTO kategoria (id, nev, kep, ord) VALUES (4, 'ünnep', 103, 1)");
    }

    QVariantMap row(qint64 id)
    {
        Query q(dm.DB);
        q.setSql("SELECT * FROM todo WHERE id = :id");
        q.setParam("id", id);
        q.open();
        QVariantMap fields;
        // An empty map means the row does not exist.
        if (q.eof())
            return fields;
        for (const char* f :
             {"leiras",    "tip",          "datum_tol",  "ido_tol",    "datum_ig",  "ido_ig",
              "alert_tip", "alert_elotte", "alert_next", "alert_volt", "ism_tip",   "ism_ho",
              "ism_nap",   "ism_nap_ig",   "ism_hn1",    "run",        "kategoria", "prioritas",
              "duration",  "hang",         "letrehozva", "ugyintezo"})
            fields.insert(f, q.value(f));
        return fields;
    }

    QList<QVariantMap> rows()
    {
        QList<QVariantMap> all;
        Query q(dm.DB);
        q.setSql("SELECT id FROM todo ORDER BY id");
        QList<qint64> ids;
        // The ids are gathered first and each row is then read with its own Query, so no query is
        // read while another is still being walked.
        for (q.open(); !q.eof(); q.next())
            ids << q.value("id").toLongLong();
        for (qint64 id : ids)
            all << row(id);
        return all;
    }

    TempProgramFolder folder;
    TDM dm;
};

} // namespace

class TestWizardFinish : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void namePieces_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("one blank") << "Anna Béla" << QStringList{"Anna", "Béla"};
        QTest::newRow("comma") << "Anna, Béla" << QStringList{"Anna", "Béla"};
        QTest::newRow("semicolon") << "Anna;Béla" << QStringList{"Anna", "Béla"};
        // With a comma present, a single blank no longer separates names but is removed, so "Anna
        // Béla, Cecil" gives "AnnaBéla" and "Cecil".
        QTest::newRow("blank beside a comma is only removed")
            << "Anna Béla, Cecil" << QStringList{"AnnaBéla", "Cecil"};
        QTest::newRow("two blanks are deleted") << "Anna  Béla" << QStringList{"AnnaBéla"};
        // Of three blanks, two are deleted and one is left, which then separates the names.
        QTest::newRow("three blanks leave one") << "Anna   Béla" << QStringList{"Anna", "Béla"};
        QTest::newRow("quotes") << "\"Brigitta, János, Béla\""
                                << QStringList{"Brigitta", "János", "Béla"};
        QTest::newRow("empty pieces skipped") << ",Anna,,Béla," << QStringList{"Anna", "Béla"};
        QTest::newRow("nothing") << "" << QStringList{};
    }

    void namePieces()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitNamePieces(typed), pieces);
    }

    void nameDayDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        // 26 July has already passed on 9 December 2026, so the next one is in 2027.
        QTest::newRow("passed: next year") << "07.26" << QDate(2026, 12, 9) << QDate(2027, 7, 26);
        QTest::newRow("today stays today") << "12.09" << QDate(2026, 12, 9) << QDate(2026, 12, 9);
        QTest::newRow("trailing point") << "12.10." << QDate(2026, 12, 9) << QDate(2026, 12, 10);
        // 29 February has passed by 1 March 2028. The year 2029 has no such day, so 28 February is
        // used.
        QTest::newRow("29 Feb passed in a leap year")
            << "02.29" << QDate(2028, 3, 1) << QDate(2029, 2, 28);
        QTest::newRow("29 Feb in a common year")
            << "02.29" << QDate(2027, 1, 10) << QDate(2027, 2, 28);
        // Month 13 is not a date, so no date comes back; value_or turns that into an invalid
        // QDate.
        QTest::newRow("not a date") << "13.45" << QDate(2026, 12, 9) << QDate();
        QTest::newRow("no point") << "0726" << QDate(2026, 12, 9) << QDate();
    }

    void nameDayDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(NameDayDate(text, today).value_or(QDate()), expected);
    }

    void expandingNames()
    {
        Diary d(true);
        // The lookup ignores case: "anna" finds Anna and "MIXED" finds Mixed. Xyz is not found and
        // is reported as missing.
        NameDayExpansion e = ExpandNameDays(d.dm, "anna, Xyz; MIXED");
        QCOMPARE(e.missing, QStringList{"Xyz"});
        QCOMPARE(e.entries.size(), 3);
        QCOMPARE(e.entries[0].name, QStringLiteral("Anna")); // only the principal day
        QCOMPARE(e.entries[0].dateText, QStringLiteral("07.26"));
        QCOMPARE(e.entries[0].ordinal, 0);
        QCOMPARE(e.entries[1].dateText, QStringLiteral("03.15")); // no mark: every day, numbered
        QCOMPARE(e.entries[1].ordinal, 1);
        // The date text is kept as stored, including its trailing point.
        QCOMPARE(e.entries[2].dateText, QStringLiteral("08.21."));
        QCOMPARE(e.entries[2].ordinal, 2);
        QVERIFY(!e.truncated);
        // The name-day database is closed again once the expansion is done.
        QVERIFY(!d.dm.DBnevnap.isOpen());

        // Sixty names give more entries than the cap, so the list stops at kMaxNameDayEntries and
        // is flagged as truncated.
        e = ExpandNameDays(d.dm, QString("Anna,").repeated(60));
        QCOMPARE(e.entries.size(), kMaxNameDayEntries);
        QVERIFY(e.truncated);
    }

    void nameDayRows()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        Diary d(true);
        WizardValues v;
        v.preset = WizardPreset::NameDay;
        v.leiras = "Anna Mixed Senki";
        v.categoryName = QStringLiteral("ünnep");
        v.alert = WizardAlertChoice::DayBefore;
        v.alertDaysBefore = 1;
        v.alertTime = dtv::encodeTime(8, 0);
        QStringList warnings;
        const FinishResult result = FinishWizard(d.dm, v, [&](const QString& w) { warnings << w; });
        QCOMPARE(result.outcome, FinishResult::Outcome::Written);
        // Senki is not found and gives the only warning. Its row is skipped while the known names
        // are still written.
        QCOMPARE(warnings, QStringList{"Az adatbázisban nem található a következő név: Senki"});
        const QList<QVariantMap> rows = d.rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]["leiras"].toString(), QStringLiteral("Anna névnap"));
        // 26 July 2026 had passed by the clock's 9 December, so Anna's row falls in 2027.
        QCOMPARE(rows[0]["datum_tol"].toDouble(), dtv::encode(2027, 7, 26));
        QCOMPARE(rows[1]["leiras"].toString(), QStringLiteral("Mixed névnap (1. dátum)"));
        QCOMPARE(rows[2]["leiras"].toString(), QStringLiteral("Mixed névnap (2. dátum)"));
        QCOMPARE(rows[2]["datum_tol"].toDouble(), dtv::encode(2027, 8, 21));
        for (const QVariantMap& r : rows) {
            QCOMPARE(r["tip"].toInt(), 1);
            QCOMPARE(r["ism_tip"].toInt(), 6);
            QCOMPARE(r["ido_tol"].toDouble(), 0.0);
            QCOMPARE(r["ido_ig"].toDouble(), kEndOfDay);
            QCOMPARE(r["kategoria"].toInt(), 4);
            QCOMPARE(r["alert_tip"].toInt(), 3);
            // The alert comes one day before at 08:00. For Anna that is 25 July 2027, 08:00.
            QCOMPARE(r["alert_next"].toDouble(),
                     r["datum_tol"].toDouble() - 1 + dtv::encodeTime(8, 0));
        }
        QCOMPARE(rows[0]["ism_ho"].toInt(), 7);
        QCOMPARE(rows[0]["ism_nap"].toInt(), 26);
        // In the fresh diary the three rows get ids 1 to 3, and lastId is the last of them.
        QCOMPARE(result.lastId, 3);
    }

    void leapDayNameMovesToThe28th()
    {
        FixedClock clock(2028, 3, 1, 10, 0);
        Diary d(true);
        WizardValues v;
        v.preset = WizardPreset::NameDay;
        v.leiras = "Szökő";
        QVERIFY(FinishWizard(d.dm, v).outcome == FinishResult::Outcome::Written);
        const QVariantMap r = d.rows().first();
        // From 1 March 2028 the next 29 February would be in 2029, which has none, so both the
        // date and ism_nap fall on the 28th.
        QCOMPARE(r["datum_tol"].toDouble(), dtv::encode(2029, 2, 28));
        QCOMPARE(r["ism_nap"].toInt(), 28);
    }

    void unknownNamesWriteNothing()
    {
        Diary d(true);
        WizardValues v;
        v.preset = WizardPreset::NameDay;
        v.leiras = "Senki, Hibás"; // Hibás has only an impossible day
        QStringList warnings;
        QCOMPARE(FinishWizard(d.dm, v, [&](const QString& w) { warnings << w; }).outcome,
                 FinishResult::Outcome::NoKnownName);
        // Each of the two names fails, yet only one warning is given, and no row is written.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(d.rows().isEmpty());
    }

    void noteHasNoDatesAndNoAlert()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        Diary d;
        WizardValues v;
        v.preset = WizardPreset::Note;
        // Apostrophes and a percent sign must come back unchanged through the database.
        v.leiras = "Jegyzet: 'idézőjel' és 50%";
        v.alert = WizardAlertChoice::AtMoment; // ignored for kind 5
        const FinishResult result = FinishWizard(d.dm, v);
        const QVariantMap r = d.row(result.lastId);
        QCOMPARE(r["leiras"].toString(), v.leiras);
        QCOMPARE(r["tip"].toInt(), 5);
        for (const char* f : {"datum_tol", "ido_tol", "datum_ig", "ido_ig", "alert_next"})
            QVERIFY2(r[f].isNull(), f);
        QCOMPARE(r["alert_tip"].toInt(), 0);
        QCOMPARE(r["alert_volt"].toInt(), 0);
        // The creation time is the fixed clock's now.
        QCOMPARE(r["letrehozva"].toDouble(), Now());
        QVERIFY(r["kategoria"].isNull());
    }

    void dailyMomentWithTwoHourLead()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        Diary d;
        WizardValues v;
        v.leiras = "Gyógyszer";
        v.kind = 0;
        v.datePageShown = true;
        v.spanStart = v.spanEnd = dtv::encode(2026, 12, 10, 9, 30);
        v.rule.ism_tip = 1;
        v.rule.hn.fill(true);
        v.alert = WizardAlertChoice::Before;
        v.alertLeadMinutes = 2 * 60;
        v.durationMinutes = 15;
        v.veryImportant = true;
        const QVariantMap r = d.row(FinishWizard(d.dm, v).lastId);
        QCOMPARE(r["tip"].toInt(), 0);
        QCOMPARE(r["datum_tol"].toDouble(), dtv::encode(2026, 12, 10));
        QCOMPARE(r["ido_tol"].toDouble(), dtv::encodeTime(9, 30));
        QCOMPARE(r["ism_tip"].toInt(), 1);
        QCOMPARE(r["ism_hn1"].toInt(), 1);
        QCOMPARE(r["alert_tip"].toInt(), 1);
        QCOMPARE(r["alert_elotte"].toInt(), 120);
        // Two hours before 9:30 gives 7:30. The comparison allows a tiny error, since fractions of
        // a day are subtracted.
        QVERIFY(qAbs(r["alert_next"].toDouble() - dtv::encode(2026, 12, 10, 7, 30)) < 1e-9);
        // Setting veryImportant stores priority 5.
        QCOMPARE(r["prioritas"].toInt(), 5);
        QCOMPARE(r["duration"].toInt(), 15);
    }

    void monthlyInterval()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        Diary d;
        WizardValues v;
        v.leiras = "Zöldkártya";
        v.kind = 4;
        v.datePageShown = true;
        v.spanStart = dtv::encode(2027, 1, 1);
        // The end is the last second of 14 January, which gives ido_ig its end-of-day value.
        v.spanEnd = dtv::encode(2027, 1, 14) + kEndOfDay;
        v.rule.ism_tip = 5;
        v.rule.ism_nap = 1;
        v.rule.ism_nap_ig = 14;
        v.alert = WizardAlertChoice::OnTheDay;
        v.alertTime = dtv::encodeTime(12, 0);
        const QVariantMap r = d.row(FinishWizard(d.dm, v).lastId);
        QCOMPARE(r["ism_nap_ig"].toInt(), 14);
        QCOMPARE(r["ido_ig"].toDouble(), kEndOfDay);
        // The on-the-day alert falls on the interval's last day, at 12:00.
        QCOMPARE(r["alert_next"].toDouble(),
                 dtv::encode(2027, 1, 14, 12, 0)); // the last day of the interval
    }

    void programRunWithArguments()
    {
        Diary d;
        WizardValues v;
        v.preset = WizardPreset::ProgramRun;
        v.run = "C:\\Tools\\backup.exe /q";
        v.kind = 3; // ignored: a program run is kind 0
        v.datePageShown = true;
        v.spanStart = v.spanEnd = dtv::encode(2026, 12, 10, 22, 0);
        v.alert = WizardAlertChoice::AtMoment;
        QVariantMap r = d.row(FinishWizard(d.dm, v).lastId);
        // The description is built from the file name and its arguments, without the folder path.
        QCOMPARE(r["leiras"].toString(), QStringLiteral("Futtatás: backup.exe /q"));
        QCOMPARE(r["run"].toString(), v.run);
        QCOMPARE(r["tip"].toInt(), 0);
        QCOMPARE(r["alert_next"].toDouble(), dtv::encode(2026, 12, 10, 22, 0));
        v.run = "/home/anna/jegyzet.txt";
        r = d.row(FinishWizard(d.dm, v).lastId);
        // For a .txt path the prefix changes to "Megnyitás", and again only the file name is kept.
        QCOMPARE(r["leiras"].toString(), QStringLiteral("Megnyitás: jegyzet.txt"));
    }

    void modificationWithoutTheDatePageKeepsTheDates()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        Diary d;
        WizardValues v;
        v.leiras = "Régi";
        v.kind = 0;
        v.datePageShown = true;
        v.spanStart = v.spanEnd = dtv::encode(2026, 12, 20, 15, 0);
        v.alert = WizardAlertChoice::AtMoment;
        const qint64 id = FinishWizard(d.dm, v).lastId;

        WizardValues change = v;
        change.todoId = id;
        change.leiras = "Új leírás";
        change.datePageShown = false;
        // Without the date page, the zeroed span is ignored and the stored start, 20 December
        // 15:00, is kept.
        change.spanStart = change.spanEnd = 0;
        change.alert = WizardAlertChoice::Before;
        change.alertLeadMinutes = 30;
        QCOMPARE(FinishWizard(d.dm, change).lastId, id);
        QVariantMap r = d.row(id);
        QCOMPARE(r["leiras"].toString(), QStringLiteral("Új leírás"));
        QCOMPARE(r["datum_tol"].toDouble(), dtv::encode(2026, 12, 20));
        QCOMPARE(r["ido_tol"].toDouble(), dtv::encodeTime(15, 0));
        // The new alert is 30 minutes before the kept start of 15:00, so it falls at 14:30.
        QVERIFY(qAbs(r["alert_next"].toDouble() - dtv::encode(2026, 12, 20, 14, 30)) < 1e-9);
        QCOMPARE(d.rows().size(), 1);

        // An alert that already appeared: its next moment comes from the panel.
        change.nextAlertPanelShown = true;
        change.nextAlert = dtv::encode(2026, 12, 19, 8, 0);
        QCOMPARE(FinishWizard(d.dm, change).outcome, FinishResult::Outcome::Written);
        // The panel's moment of 19 December, 08:00, is stored as it is, and not worked out from
        // the lead time.
        QCOMPARE(d.row(id)["alert_next"].toDouble(), dtv::encode(2026, 12, 19, 8, 0));

        // Changed to "Bármikor": no dates, no alert.
        change.kind = 5;
        QCOMPARE(FinishWizard(d.dm, change).outcome, FinishResult::Outcome::Written);
        r = d.row(id);
        QVERIFY(r["datum_tol"].isNull() && r["datum_ig"].isNull() && r["alert_next"].isNull());
        QCOMPARE(r["alert_tip"].toInt(), 0);
        // Changing the kind to 5 clears the dates, the alert and the recurrence of the existing
        // row.
        QCOMPARE(r["ism_tip"].toInt(), 0);
    }

    void vanishedRowWritesNothing()
    {
        Diary d;
        WizardValues v;
        // A fresh diary has no row 42, so the change finds nothing to update.
        v.todoId = 42;
        v.leiras = "nincs már";
        QCOMPARE(FinishWizard(d.dm, v).outcome, FinishResult::Outcome::RowVanished);
        QVERIFY(d.rows().isEmpty());
        // Nothing was written and no transaction is left open.
        QVERIFY(!d.dm.DB.inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestWizardFinish)
#include "tst_wizardfinish.moc"
