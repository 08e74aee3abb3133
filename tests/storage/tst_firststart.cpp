#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/FirstStartData.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

struct Row
{
    QString leiras;
    QVariant kategoriaNev, tip, datumTol, idoTol, datumIg, idoIg, prioritas, elintezve, letrehozva,
        duration, ismTip, ugyintezo, alertTip;
};

QVector<Row> examplesOf(TDM& dm)
{
    QVector<Row> rows;
    QSqlQuery q(dm.DB.connection());
    q.exec("SELECT leiras, kategoria.nev, tip, datum_tol, ido_tol, datum_ig, ido_ig, prioritas, "
           "elintezve, letrehozva, duration, ism_tip, ugyintezo, alert_tip "
           "FROM todo LEFT JOIN kategoria ON kategoria.id = todo.kategoria ORDER BY todo.id");
    while (q.next()) {
        Row r;
        r.leiras = q.value(0).toString();
        r.kategoriaNev = q.value(1);
        r.tip = q.value(2);
        r.datumTol = q.value(3);
        r.idoTol = q.value(4);
        r.datumIg = q.value(5);
        r.idoIg = q.value(6);
        r.prioritas = q.value(7);
        r.elintezve = q.value(8);
        r.letrehozva = q.value(9);
        r.duration = q.value(10);
        r.ismTip = q.value(11);
        r.ugyintezo = q.value(12);
        r.alertTip = q.value(13);
        rows << r;
    }
    return rows;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    void createsCategoriesAndExamples()
    {
        FixedClock clock(2026, 12, 9, 13, 58); // a Wednesday
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        int applied = 0;
        CreateFirstStartData(dm, folder.path(), [&] { ++applied; });
        QCOMPARE(applied, 0); // no defaults.ini

        QSqlQuery q(dm.DB.connection());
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
        QCOMPARE(ReadSetting(dm, "nevnap_kategoria"), ids[3]);
        QCOMPARE(ReadSetting(dm, "futtatas_kategoria"), ids[5]);
        QCOMPARE(ReadSetting(dm, "reg_dl").toBool(), true);

        const QVector<Row> rows = examplesOf(dm);
        QCOMPARE(rows.size(), 8);
        const DateTimeValue today = dtv::encode(2026, 12, 9);
        const DateTimeValue now = Now();
        const double minute = 1.0 / 1440;
        QCOMPARE(rows[0].leiras, QStringLiteral("Üzleti megbeszélés Jánossal!"));
        QCOMPARE(rows[0].kategoriaNev.toString(), QStringLiteral("munka"));
        QCOMPARE(rows[0].datumTol.toDouble(), today + 2);
        QCOMPARE(rows[0].idoTol.toDouble(), dtv::encodeTime(15, 0));
        QCOMPARE(rows[0].prioritas.toInt(), 5);
        QCOMPARE(rows[0].duration.toInt(), 120);
        QVERIFY(qAbs(rows[0].letrehozva.toDouble() - (now - minute)) < 1e-9);
        QCOMPARE(rows[1].idoTol.toDouble(), dtv::encodeTime(20, 15));
        QCOMPARE(rows[2].kategoriaNev.toString(), QStringLiteral("sport"));
        QCOMPARE(rows[3].datumTol.toDouble(), dtv::encode(2026, 12, 12)); // the next Saturday
        QCOMPARE(rows[3].ismTip.toInt(), 3);
        QCOMPARE(rows[4].tip.toInt(), 4);
        QCOMPARE(rows[4].datumTol.toDouble(), dtv::encode(2026, 12, 11));
        QCOMPARE(rows[4].datumIg.toDouble(), dtv::encode(2026, 12, 17));
        QCOMPARE(rows[4].idoIg.toDouble(), dtv::encodeTime(23, 59, 59));
        QCOMPARE(rows[4].ismTip.toInt(), 5);
        QCOMPARE(rows[5].tip.toInt(), 5);
        QVERIFY(rows[5].datumTol.isNull() && rows[5].datumIg.isNull());
        QVERIFY(qAbs(rows[6].elintezve.toDouble() - (now - 60 * minute)) < 1e-9);
        QCOMPARE(rows[6].letrehozva.toDouble(), now - 4);
        QCOMPARE(rows[7].tip.toInt(), 1);
        QCOMPARE(rows[7].datumTol.toDouble(), today - 2);
        for (const Row& r : rows) {
            QVERIFY(!r.ugyintezo.isNull());
            QCOMPARE(r.ugyintezo.toString(), QString());
            QVERIFY(r.alertTip.isNull()); // no example has an alert
        }
        for (int i = 0; i < 6; ++i)
            QVERIFY(rows[i].elintezve.isNull());
    }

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
        QCOMPARE(examplesOf(dm)[3].datumTol.toDouble(), dtv::encode(2026, 12, expectedDay));
    }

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
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        folder.writeFile("defaults.ini", content);
        Languages::instance().scanFolder(folder.path());
        TDM dm;
        dm.openMain(folder.path());
        int applied = 0;
        CreateFirstStartData(dm, folder.path(), [&] {
            ++applied;
            Languages::instance().setLanguage(ReadSetting(dm, "lang").toInt());
        });
        QCOMPARE(applied, 1);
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
