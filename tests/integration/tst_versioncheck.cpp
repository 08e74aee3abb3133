#include "common/Languages.h"
#include "common/ZirpaError.h"
#include "integration/TFrissit.h"
#include "storage/SchemaScript.h"
#include "storage/SchemaUpgrade.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Returns the indexes written in the schema, sorted by name; sql IS NOT NULL drops the automatic
// indexes SQLite makes for UNIQUE and PRIMARY KEY constraints, which have no SQL text.
QStringList indexesOf(TDM& dm)
{
    QStringList names;
    QSqlQuery q(dm.DB.connection());
    q.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Wires the update component to the upgrade as the main window does.
struct VersionCheck
{
    TFrissit frissit;
    QVector<QPair<int, int>> events;

    // The lambda keeps this and dm by reference, so a VersionCheck must stay where it was built
    // and dm must outlive it. Verzio 2.20 parses to 220, the "to" value every recorded event here
    // ends with. The callback handed to UpgradeDiarySchema is how the upgrade reaches
    // NotifyDatabaseConversion and so the prompter.
    explicit VersionCheck(TDM& dm)
    {
        frissit.Verzio = QStringLiteral("2.20");
        frissit.SetupTable = &dm.Tsetup;
        frissit.DB = &dm.DB;
        frissit.OnNeedChangeDB = [this, &dm](int from, int to, bool& repair) {
            events.push_back({from, to});
            UpgradeDiarySchema(dm, from, [this] { frissit.NotifyDatabaseConversion(); });
            repair = false;
        };
    }
};

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    // Resets the Languages singleton before each test function, so the expected message texts do
    // not depend on what an earlier test left behind.
    void init() { Languages::instance().reset(); }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("number");
        // One digit, a dot or comma, then two digits gives digit*100 plus the two digits, e.g.
        // 1.10 gives 110; any other shape gives -1.
        QTest::newRow("2.20") << "2.20" << 220;
        QTest::newRow("1.10") << "1.10" << 110;
        QTest::newRow("comma") << "2,20" << 220;
        QTest::newRow("two digits before") << "12.20" << -1;
        QTest::newRow("one digit after") << "2.2" << -1;
        QTest::newRow("letters") << "a.bc" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void versionNumbers()
    {
        QFETCH(QString, version);
        QFETCH(int, number);
        QCOMPARE(ParseVersionNumber(version), number);
    }

    void malformedVersionIsReportedAndCountsAsZero()
    {
        // prompts comes first so the report VerzioInteger makes is recorded; unlike
        // ParseVersionNumber's -1, the malformed 22.0 yields 0 together with exactly one message.
        RecordingPrompterScope prompts;
        TFrissit frissit;
        frissit.Verzio = QStringLiteral("22.0");
        QCOMPARE(frissit.VerzioInteger(), 0);
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QCOMPARE(prompts.prompter.messages[0].text,
                 QStringLiteral("Hibás verziószám formátum! A helyes: #.##"));
    }

    void upgradeFromVersion110()
    {
        TempProgramFolder folder;
        // The database file is built from the script of a 1.10 diary before TDM opens the folder.
        CreateDatabaseFromScript(folder.file("zirpa.abs"),
                                 QStringLiteral(ZIRPA_TEST_DATA_DIR "/db_v110.sql"));
        RecordingPrompterScope prompts;
        TDM dm;
        dm.openMain(folder.path());
        VersionCheck check(dm);
        check.frissit.CheckDatabaseVersion();

        // The whole range arrives as one call from 110 to 220; the steps in between, such as 1.20
        // and 1.30, run inside UpgradeDiarySchema.
        QCOMPARE(check.events, (QVector<QPair<int, int>>{{110, 220}}));
        QCOMPARE(prompts.prompter.messages.size(), 1); // the notice once, for both long steps
        QCOMPARE(prompts.prompter.messages[0].kind, Prompter::MessageKind::Info);
        QVERIFY(prompts.prompter.messages[0].text.startsWith("Az új verzióhoz az adatbázist"));
        QCOMPARE(ReadSetting(dm, "reg_ver").toInt(), 220);

        const QStringList columns = dm.DB.columnsOf("todo");
        for (const char* field : {"uid", "duration", "alert_nappalelotte", "ablakid"})
            QVERIFY2(columns.contains(field), field);
        const QStringList indexes = indexesOf(dm);
        for (const char* index : {"idxUid", "idxAblakid", "idxAlertPending"})
            QVERIFY2(indexes.contains(index), index);

        // Settings the steps add, with the defaults they get; kilepes_kerdes existed in the 1.10
        // data and must not be reset.
        const QList<QPair<QString, int>> added = {
            {"csak_lekicsinyites", 1}, {"statusbar", 1},        {"applog", 0},
            {"munkaido_start", 8},     {"munkaido_end", 16},    {"nezet_inditas", 0},
            {"mutat_barmikor", 0},     {"mutat_alert_heti", 0}, {"lang", 1038}};
        for (const auto& [name, value] : added)
            QCOMPARE(ReadSetting(dm, name).toInt(), value);
        QCOMPARE(ReadSetting(dm, "kilepes_kerdes").toBool(), true); // kept

        // Old rows keep their data and get the new fields' defaults.
        dm.Ttodo.open();
        // The row from the 1.10 script, found by its leiras text.
        QVERIFY(dm.Ttodo.locate("leiras", QStringLiteral("Régi teendő")));
        QCOMPARE(dm.Ttodo.value("duration").toInt(), 0);
        QCOMPARE(dm.Ttodo.value("alert_nappalelotte").toInt(), 1);
        QCOMPARE(dm.Ttodo.value("kategoria").toInt(), 1);

        // A second start raises nothing.
        VersionCheck again(dm);
        // The stored reg_ver now equals Verzio's 220, so OnNeedChangeDB is not called.
        again.frissit.CheckDatabaseVersion();
        QVERIFY(again.events.isEmpty());
    }

    void upgradeFromVersion210AddsOnlyTheLanguage()
    {
        TempProgramFolder folder;
        RecordingPrompterScope prompts;
        TDM dm;
        dm.openMain(folder.path());
        QSqlQuery q(dm.DB.connection());
        // Removing lang and writing reg_ver 210 makes the database look like a 2.10 diary, which
        // has no lang setting.
        QVERIFY(q.exec("DELETE FROM setup WHERE nev = 'lang'"));
        WriteSetting(dm, "reg_ver", 210);
        WriteSetting(dm, "munkaido_end", 18);
        VersionCheck check(dm);
        check.frissit.CheckDatabaseVersion();
        QCOMPARE(check.events, (QVector<QPair<int, int>>{{210, 220}}));
        // None of the steps from 210 brings the conversion notice. lang gets 1038, while
        // munkaido_end keeps its 18 rather than the default 16 seen in the 1.10 test.
        QVERIFY(prompts.prompter.messages.isEmpty());
        QCOMPARE(ReadSetting(dm, "lang").toInt(), 1038);
        QCOMPARE(ReadSetting(dm, "munkaido_end").toInt(), 18);
        QCOMPARE(ReadSetting(dm, "reg_ver").toInt(), 220);
    }

    void newerDiaryIsNotTouched()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        // 230 is above Verzio's 220, so the check neither calls the upgrade nor lowers reg_ver.
        WriteSetting(dm, "reg_ver", 230);
        VersionCheck check(dm);
        check.frissit.CheckDatabaseVersion();
        QVERIFY(check.events.isEmpty());
        QCOMPARE(ReadSetting(dm, "reg_ver").toInt(), 230);
    }

    // A step that fails leaves its own changes out and the version where it was.
    void failedStepKeepsVersionAndData()
    {
        TempProgramFolder folder;
        CreateDatabaseFromScript(folder.file("zirpa.abs"),
                                 QStringLiteral(ZIRPA_TEST_DATA_DIR "/db_v110.sql"));
        RecordingPrompterScope prompts;
        TDM dm;
        dm.openMain(folder.path());
        // A view named like the index of step 1.30 makes that step fail.
        QSqlQuery q(dm.DB.connection());
        QVERIFY(q.exec("CREATE VIEW idxAblakid AS SELECT 1"));
        VersionCheck check(dm);
        QVERIFY_THROWS_EXCEPTION(ZirpaError, check.frissit.CheckDatabaseVersion());
        QCOMPARE(ReadSetting(dm, "reg_ver").toInt(), 110);
        QVERIFY(!dm.DB.columnsOf("todo").contains("duration")); // step 1.30 rolled back
        QVERIFY(dm.DB.columnsOf("todo").contains("uid"));       // step 1.20 stands
        // applog is added by step 1.30 or later, so no such setting exists and ReadSetting throws.
        QVERIFY_THROWS_EXCEPTION(ZirpaError, ReadSetting(dm, "applog"));

        // Once the obstacle is gone, the next start finishes the job.
        QVERIFY(q.exec("DROP VIEW idxAblakid"));
        VersionCheck next(dm);
        // This run starts again from 110, over the columns step 1.20 left behind, and completes
        // every step up to 220.
        next.frissit.CheckDatabaseVersion();
        QCOMPARE(ReadSetting(dm, "reg_ver").toInt(), 220);
        QCOMPARE(ReadSetting(dm, "statusbar").toBool(), true);
        QVERIFY(dm.DB.columnsOf("todo").contains("ablakid"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
