#include "common/Languages.h"
#include "common/ZirpaError.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QSqlQuery>
#include <QTest>

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ZirpaError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

void addRow(TDM& dm, const QString& nev, const QString& tipus)
{
    QSqlQuery q(dm.DB.connection());
    q.prepare("INSERT INTO setup (nev, tipus, v_logical, v_string, v_integer, v_memo) "
              "VALUES (?, ?, 1, 'szöveg', 42, 'jegyzet')");
    q.addBindValue(nev);
    q.addBindValue(tipus);
    QVERIFY(q.exec());
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void newDiaryHoldsEverySetting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("autorun") << "autorun" << QVariant(false);
        QTest::newRow("frissit_inditaskor") << "frissit_inditaskor" << QVariant(false);
        QTest::newRow("hangok") << "hangok" << QVariant(true);
        QTest::newRow("kilepes_kerdes") << "kilepes_kerdes" << QVariant(false);
        QTest::newRow("csak_lekicsinyites") << "csak_lekicsinyites" << QVariant(true);
        QTest::newRow("hint") << "hint" << QVariant(true);
        QTest::newRow("statusbar") << "statusbar" << QVariant(true);
        QTest::newRow("applog") << "applog" << QVariant(false);
        QTest::newRow("nevnap_kategoria") << "nevnap_kategoria" << QVariant(0);
        QTest::newRow("futtatas_kategoria") << "futtatas_kategoria" << QVariant(0);
        QTest::newRow("munkaido_start") << "munkaido_start" << QVariant(8);
        QTest::newRow("munkaido_end") << "munkaido_end" << QVariant(16);
        QTest::newRow("nezet_inditas") << "nezet_inditas" << QVariant(0);
        QTest::newRow("mutat_barmikor") << "mutat_barmikor" << QVariant(false);
        QTest::newRow("mutat_alert_heti") << "mutat_alert_heti" << QVariant(false);
        QTest::newRow("lang") << "lang" << QVariant(0);
        QTest::newRow("reg_ver") << "reg_ver" << QVariant(220);
        QTest::newRow("reg_dl") << "reg_dl" << QVariant(false);
    }

    void newDiaryHoldsEverySetting()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        const QVariant stored = ReadSetting(dm, name);
        QVERIFY(!stored.isNull());
        if (value.typeId() == QMetaType::Bool)
            QCOMPARE(stored.toBool(), value.toBool());
        else
            QCOMPARE(stored.toInt(), value.toInt());
    }

    void missingRowOrWrongCaseFails()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        QCOMPARE(errorOf([&] { (void)ReadSetting(dm, "Autorun"); }),
                 QStringLiteral("Autorun mező nem létezik!"));
        QSqlQuery q(dm.DB.connection());
        QVERIFY(q.exec("DELETE FROM setup WHERE nev = 'autorun'"));
        QCOMPARE(errorOf([&] { (void)ReadSetting(dm, "autorun"); }),
                 QStringLiteral("autorun mező nem létezik!"));
        QCOMPARE(errorOf([&] { WriteSetting(dm, "autorun", true); }),
                 QStringLiteral("autorun mező nem létezik!"));
        QVERIFY(q.exec("SELECT count(*) FROM setup WHERE nev = 'autorun'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0); // nothing written for a missing row
    }

    void missingRowTextFollowsTheLanguage()
    {
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        Languages::instance().scanFolder(folder.path());
        Languages::instance().setLanguage(1033);
        TDM dm;
        dm.openMain(folder.path());
        const QString text = errorOf([&] { (void)ReadSetting(dm.Tsetup, "nincs"); });
        QVERIFY2(text.contains("nincs") && !text.contains("mező"), qPrintable(text));
    }

    void closedSettingsTableFails()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        dm.Tsetup.close();
        QCOMPARE(errorOf([&] { (void)ReadSetting(dm, "hint"); }),
                 QStringLiteral("Beállítás tábla nem létezik!"));
    }

    void writeTouchesOnlyTheTypedField()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        addRow(dm, "proba", "logical");
        WriteSetting(dm, "proba", false);
        QCOMPARE(ReadSetting(dm, "proba").toBool(), false);
        QCOMPARE(dm.Tsetup.value("nev").toString(),
                 QStringLiteral("proba")); // cursor left on the row
        QCOMPARE(dm.Tsetup.value("v_string").toString(), QStringLiteral("szöveg"));
        QCOMPARE(dm.Tsetup.value("v_integer").toInt(), 42);
        QCOMPARE(dm.Tsetup.value("v_memo").toString(), QStringLiteral("jegyzet"));
    }

    void unknownTypeReadsNullAndIgnoresWrites()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        addRow(dm, "furcsa", "Logical"); // type names are exact too
        QVERIFY(ReadSetting(dm, "furcsa").isNull());
        WriteSetting(dm, "furcsa", false);
        QCOMPARE(dm.Tsetup.value("v_logical").toInt(), 1);
        QCOMPARE(dm.Tsetup.value("v_integer").toInt(), 42);
    }

    void valuesAreConvertedOrRefused()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        WriteSetting(dm, "munkaido_start", "9");
        QCOMPARE(ReadSetting(dm, "munkaido_start").toInt(), 9);
        WriteSetting(dm.Tsetup, "hint", 0);
        QCOMPARE(ReadSetting(dm.Tsetup, "hint").toBool(), false);
        addRow(dm, "megjegyzes", "memo");
        WriteSetting(dm, "megjegyzes", "több\nsoros");
        QCOMPARE(ReadSetting(dm, "megjegyzes").toString(), QStringLiteral("több\nsoros"));

        QCOMPARE(errorOf([&] { WriteSetting(dm, "munkaido_end", "délután"); }),
                 QStringLiteral("A(z) munkaido_end beállítás értéke nem megfelelő: délután"));
        QCOMPARE(ReadSetting(dm, "munkaido_end").toInt(), 16);
        QCOMPARE(dm.Tsetup.state(), TableCursor::State::Browse);
    }

    void writesAreStoredAtOnce()
    {
        TempProgramFolder folder;
        {
            TDM dm;
            dm.openMain(folder.path());
            WriteSetting(dm, "lang", 1031);
            dm.closeMain();
        }
        TDM again;
        again.openMain(folder.path());
        QCOMPARE(ReadSetting(again, "lang").toInt(), 1031);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
