/*
 * Tests that CreateFirstStartData fills a newly opened diary with six ordered categories, two
 * category settings, a download flag and eight example to-dos dated from a fixed clock. Each test
 * pins the clock or the language, opens the main database in a temporary program folder and passes
 * a callback that counts its own calls. A defaults.ini in that folder chooses the language only
 * while no lang setting exists: then the callback runs once and the file is deleted. Otherwise the
 * file stays and the callback is never called. The Languages singleton is reset around every test
 * so one test's language cannot leak into the next.
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/FirstStartData.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// The example rows in order, each with its category's name as kategoria_nev.
QVector<QSqlRecord> examplesOf(TDM& dm)
{
    // The LEFT JOIN keeps an example without a category, such as one whose kategoria is null, with
    // a null kategoria_nev instead of dropping it; ordering by id gives creation order, which is
    // the index order of the expected array below.
    QVector<QSqlRecord> rows;
    QSqlQuery q(dm.DB.connection());
    q.exec("SELECT todo.*, kategoria.nev AS kategoria_nev "
           "FROM todo LEFT JOIN kategoria ON kategoria.id = todo.kategoria ORDER BY todo.id");
    while (q.next())
        rows << q.record();
    return rows;
}

// A stored value against the expected one: null against null, text against
// text, numbers and moments to well under a second.
bool matches(const QVariant& got, const QVariant& want)
{
    // Null matches only null, so a field expected to be empty must be stored as null, not as 0 or
    // an empty text.
    if (got.isNull() || want.isNull())
        return got.isNull() == want.isNull();
    if (want.typeId() == QMetaType::QString)
        return got.toString() == want.toString();
    // Everything else is compared as a double: an expected int 0 matches a stored 0.0, and 1e-9 of
    // a day is far below one second (1/86400 ≈ 1.16e-5).
    return qAbs(got.toDouble() - want.toDouble()) < 1e-9;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // The singleton keeps its chosen language between tests, so it is reset both before and after
    // each one.
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    void createsCategoriesAndExamples()
    {
        // Under this clock the day 2026-12-09 is today and Now() returns 13:58 of that day, which
        // the expected dates and creation times below are built from.
        FixedClock clock(2026, 12, 9, 13, 58); // a Wednesday
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        int applied = 0;
        // The callback is how the caller learns that a language was taken from defaults.ini; with
        // no such file it must not run.
        CreateFirstStartData(dm, folder.path(), [&] { ++applied; });
        QCOMPARE(applied, 0); // no defaults.ini

        QSqlQuery q(dm.DB.connection());
        // The loop checks both the names and icons in ord order and that ord runs 1 to 6 without
        // gaps.
        QVERIFY(q.exec("SELECT nev, kep, ord, id FROM kategoria ORDER BY ord"));
        const QList<QPair<QString, int>> categories = {{"munka", 92},  {"háztartás", 7}, {"szórakozás", 72},
                                                       {"ünnep", 103}, {"sport", 17},    {"futtatás", 118}};
        QVariantList ids;
        for (int i = 0; i < categories.size(); ++i) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), categories[i].first);
            QCOMPARE(q.value(1).toInt(), categories[i].second);
            QCOMPARE(q.value(2).toInt(), i + 1);
            ids << q.value(3);
        }
        // The name-day setting holds the id of the fourth category (index 3) and the running
        // setting that of the sixth (index 5).
        QCOMPARE(ReadSetting(dm, "nevnap_kategoria"), ids[3]);
        QCOMPARE(ReadSetting(dm, "futtatas_kategoria"), ids[5]);
        QCOMPARE(ReadSetting(dm, "reg_dl").toBool(), true);

        // Wednesday 9 December 2026, 13:58: the first Saturday is the 12th.
        const DateTimeValue today = dtv::encode(2026, 12, 9);
        const DateTimeValue now = Now();
        // Dates count in days, so a minute is 1/1440 of one: the first example was created at now
        // − 1/1440, the seventh at now − 4, four whole days ago.
        const double minute = 1.0 / 1440;
        const auto at = [](int h, int m) { return dtv::encodeTime(h, m); };
        const DateTimeValue endOfDay = dtv::encodeTime(23, 59, 59);
        // One map per example in id order; today + 2 is Friday the 11th at 15:00, and the fourth
        // example's date is the first Saturday on or after today, the 12th.
        const QVariantMap expected[] = {
            {{"leiras", "Üzleti megbeszélés Jánossal!"}, {"kategoria_nev", "munka"}, {"tip", 0},
             {"datum_tol", today + 2}, {"ido_tol", at(15, 0)}, {"datum_ig", today + 2},
             {"ido_ig", at(15, 0)}, {"prioritas", 5}, {"letrehozva", now - minute},
             {"duration", 120}},
            {{"leiras", "Randi Évával"}, {"kategoria_nev", "szórakozás"}, {"tip", 0},
             {"datum_tol", today + 4}, {"ido_tol", at(20, 15)}, {"datum_ig", today + 4},
             {"ido_ig", at(20, 15)}, {"prioritas", 3}, {"letrehozva", now - 2 * minute},
             {"duration", 180}},
            {{"leiras", "Ferencváros - KTE meccs"}, {"kategoria_nev", "sport"}, {"tip", 0},
             {"datum_tol", today + 4}, {"ido_tol", at(18, 0)}, {"datum_ig", today + 4},
             {"ido_ig", at(18, 0)}, {"prioritas", 3}, {"letrehozva", now - 3 * minute},
             {"duration", 90}},
            {{"leiras", "Nagy bevásárlás"}, {"kategoria_nev", "háztartás"}, {"tip", 0},
             {"datum_tol", dtv::encode(2026, 12, 12)}, {"ido_tol", at(10, 30)},
             {"datum_ig", dtv::encode(2026, 12, 12)},
             {"ido_ig", at(10, 30)}, {"prioritas", 3}, {"letrehozva", now - 4 * minute},
             {"duration", 60}, {"ism_tip", 3}, {"ism_hetnap", 6}, {"ism_hn6", 1}},
            {{"leiras", "Villanyóra állást bediktálni"}, {"kategoria_nev", "háztartás"},
             {"tip", 4}, {"datum_tol", dtv::encode(2026, 12, 11)}, {"ido_tol", 0.0},
             {"datum_ig", dtv::encode(2026, 12, 17)}, {"ido_ig", endOfDay}, {"prioritas", 3},
             {"letrehozva", now - 7 * minute}, {"duration", 15}, {"ism_tip", 5}, {"ism_nap", 11},
             {"ism_nap_ig", 17}},
            {{"leiras", "Új szoftvereket venni"}, {"kategoria_nev", "munka"}, {"tip", 5},
             {"prioritas", 3}, {"letrehozva", now - 8 * minute}, {"duration", 480}},
            {{"leiras", "ZIRPA letöltése"}, {"kategoria_nev", "munka"}, {"tip", 0},
             {"datum_tol", today - 1}, {"ido_tol", at(12, 0)}, {"datum_ig", today - 1},
             {"ido_ig", at(12, 0)}, {"prioritas", 3}, {"elintezve", now - 60 * minute},
             {"letrehozva", now - 4}, {"duration", 5}},
            {{"leiras", "Könyvelővel adózást megbeszélni"}, {"kategoria_nev", "munka"},
             {"tip", 1}, {"datum_tol", today - 2}, {"ido_tol", 0.0}, {"datum_ig", today - 2},
             {"ido_ig", endOfDay}, {"prioritas", 3}, {"elintezve", now - 2},
             {"letrehozva", now - 10 * minute}, {"duration", 45}},
        };
        // A field an example does not name stays empty (no alert, sound, program
        // or other rule), but for the clerk, an empty text, and the alert's lead
        // in days, which keeps its column default.
        const QVariantMap unnamed = {{"ugyintezo", ""}, {"alert_nappalelotte", 1}};
        // The id column is skipped because its values depend on the database, and kategoria
        // because its id is checked through kategoria_nev instead.
        const QVector<QSqlRecord> rows = examplesOf(dm);
        QCOMPARE(rows.size(), int(std::size(expected)));
        for (int i = 0; i < rows.size(); ++i) {
            for (int f = 0; f < rows[i].count(); ++f) {
                const QString name = rows[i].fieldName(f);
                if (name == u"id" || name == u"kategoria") // kategoria: checked by its name
                    continue;
                // A field is looked up first in the example's map, then in unnamed, and falls back
                // to an invalid, null QVariant that demands a null column.
                const QVariant want = expected[i].value(name, unnamed.value(name));
                QVERIFY2(matches(rows[i].value(f), want),
                         qPrintable(QStringLiteral("example %1, %2: %3, expected %4")
                                        .arg(i + 1)
                                        .arg(name, rows[i].value(f).toString(), want.toString())));
            }
        }
    }

    // The fourth example must fall on the first Saturday counted from today, with today included:
    // the 12th is a Saturday itself, and from Sunday the 13th the next one is the 19th.
    void saturdayExample_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("expectedDay");
        QTest::newRow("on a Saturday: that day") << 12 << 12;
        QTest::newRow("on a Sunday: six days later") << 13 << 19;
        QTest::newRow("on a Friday: the next day") << 11 << 12;
    }

    void saturdayExample()
    {
        QFETCH(int, day);
        QFETCH(int, expectedDay);
        FixedClock clock(2026, 12, day, 8, 0);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        CreateFirstStartData(dm, folder.path(), [] {});
        // Index 3 is the fourth example, the weekly shopping, in id order.
        QCOMPARE(examplesOf(dm)[3].value("datum_tol").toDouble(),
                 dtv::encode(2026, 12, expectedDay));
    }

    // The file is read line by line: a section header and unrelated lines are ignored, CRLF
    // endings are accepted and the last LID line wins. A code with no matching language still
    // stores 1038 and keeps the default category names, while a file with no LID line leaves lang
    // at 0.
    void defaultsFileChoosesTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("firstCategory");
        QTest::newRow("English") << QByteArray("[Setup]\nLID=en\n") << 1033 << "work";
        QTest::newRow("Windows line ends") << QByteArray("LID=ge\r\n") << 1031 << "Arbeit";
        QTest::newRow("later line wins") << QByteArray("LID=ge\nLID=en\n") << 1033 << "work";
        QTest::newRow("unknown code") << QByteArray("LID=fr\n") << 1038 << "munka";
        QTest::newRow("no LID line") << QByteArray("odd line\n\nLANG=en\n") << 0 << "munka";
    }

    void defaultsFileChoosesTheLanguage()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, lang);
        QFETCH(QString, firstCategory);
        // The language files must be in the folder and scanned before setLanguage in the callback
        // can switch to them.
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        folder.writeFile("defaults.ini", content);
        Languages::instance().scanFolder(folder.path());
        TDM dm;
        dm.openMain(folder.path());
        int applied = 0;
        // The callback applies the lang value just stored; the expected first category shows that
        // the categories are written after it runs and in its language.
        CreateFirstStartData(dm, folder.path(), [&] {
            ++applied;
            Languages::instance().setLanguage(ReadSetting(dm, "lang").toInt());
        });
        QCOMPARE(applied, 1);
        // Once read, defaults.ini is removed, even when it named no language, so it cannot act on
        // a later start.
        QVERIFY(!QFile::exists(folder.file("defaults.ini")));
        QCOMPARE(ReadSetting(dm, "lang").toInt(), lang);
        QSqlQuery q(dm.DB.connection());
        QVERIFY(q.exec("SELECT nev FROM kategoria ORDER BY ord"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), firstCategory);
    }

    void chosenLanguageIsKept()
    {
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        folder.writeFile("defaults.ini", "LID=en\n");
        TDM dm;
        dm.openMain(folder.path());
        // A lang setting that already exists means a language was chosen earlier: defaults.ini is
        // then neither applied nor deleted.
        WriteSetting(dm, "lang", 1031);
        int applied = 0;
        CreateFirstStartData(dm, folder.path(), [&] { ++applied; });
        QCOMPARE(applied, 0);
        QVERIFY(QFile::exists(folder.file("defaults.ini")));
        QCOMPARE(ReadSetting(dm, "lang").toInt(), 1031);
    }
};

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_firststart.moc"
