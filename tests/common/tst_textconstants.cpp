/*
 * Tests the sorted built-in table of Hungarian texts and the ConstText lookups over it: names
 * found whatever their case, an empty or given default for unknown names, and #-placeholders
 * filled in order from a list of values. It also checks the mapping between language ids and
 * two-letter codes. Languages is reset before each test so the Hungarian texts are the ones
 * served.
 */
#include "common/BuiltinTexts.h"
#include "common/Languages.h"
#include "common/TextConstants.h"

#include <QSet>
#include <QTest>

class TestTextConstants : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void tableIsSortedWithoutDuplicates()
    {
        const auto table = BuiltinTexts();
        QSet<QString> seen;
        // Names must rise strictly in case-insensitive order, which also rules out two names equal
        // but for case; BuiltinConstantText halves the table, so one misplaced name could make
        // others unreachable.
        for (size_t i = 0; i < table.size(); ++i) {
            const QString name = QString::fromLatin1(table[i].name);
            QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
            seen.insert(name.toLower());
            if (i > 0) {
                QVERIFY2(QString::fromLatin1(table[i - 1].name).compare(name, Qt::CaseInsensitive) <
                             0,
                         qPrintable(name));
            }
        }
        // Every constant must be found by the halving look-up, also the first and the last.
        for (const BuiltinText& entry : table)
            QCOMPARE(BuiltinConstantText(QString::fromLatin1(entry.name)),
                     QString::fromUtf8(entry.text));
    }

    void lookupIgnoresLetterCase()
    {
        QCOMPARE(ConstText(u"SSajatunitInfo"), QStringLiteral("Üzenet"));
        QCOMPARE(ConstText(u"ssajatunitinfo"), QStringLiteral("Üzenet"));
        // Upper, lower and mixed spellings all reach the same entry.
        QCOMPARE(ConstText(u"SXZIRPAAPPLICATIONTITLE"), QStringLiteral("ZIRPA Határidőnapló"));
    }

    void unknownNameGivesDefaultOrEmpty()
    {
        QCOMPARE(ConstText(u"SNoSuchConstant"), QString());
        QCOMPARE(ConstTextOr(u"SNoSuchConstant", QStringLiteral("Üzenet")),
                 QStringLiteral("Üzenet"));
        // The default text takes placeholders too; #y gets no value and becomes empty.
        QCOMPARE(ConstTextOr(u"SNoSuchConstant", QStringLiteral("#x és #y"), {QStringLiteral("a")}),
                 QStringLiteral("a és "));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("field with value")
            << "SSajatunitFieldNotExists" << QStringList{"nev"} << "nev mező nem létezik!";
        // A missing value leaves nothing in place of its placeholder, so the text begins with the
        // blank that followed it.
        QTest::newRow("field without value starts with a blank")
            << "SSajatunitFieldNotExists" << QStringList{} << " mező nem létezik!";
        QTest::newRow("all four") << "SXZirpaOnEveryYearBetweenMDMD"
                                  << QStringList{"május", "1", "június", "2"}
                                  << "minden évben május 1. és június 2. között";
        // With one value given, the text ends right after the colon, so the value fills only the
        // first placeholder and the next stays empty.
        QTest::newRow("repeated value not reused")
            << "SXZirpaOnThatDayAt" << QStringList{"9"} << "Aznap 9:";
    }

    void placeholders()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QCOMPARE(ConstText(name, values), expected);
    }

    void textsKeepTheirExactWording()
    {
        QCOMPARE(
            ConstText(u"SXZirpaConfirmExit"),
            QStringLiteral("Biztosan ki szeretne lépni a programból?\n\n(ha nem fut a program, "
                           "akkor a figyelmeztető üzenetek nem fognak megjelenni!)"));
        QCOMPARE(ConstText(u"SXZirpaDescHintNames"),
                 QStringLiteral("utónév, vagy utónevek vesszővel elválasztva\npéládul: "
                                "\"Brigitta, János, Béla\"\nkötelező kitölteni"));
        QCOMPARE(ConstText(u"SSajatunitQYes"), QStringLiteral("&IGEN"));
        QCOMPARE(ConstText(u"STRecPlayLoadFilter"), QStringLiteral("wav hangfájl|*.wav"));
    }

    void languageCodes_data()
    {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("backToLcid");
        QTest::newRow("Hungarian") << 1038 << "hu" << 1038;
        QTest::newRow("English") << 1033 << "en" << 1033;
        // German maps to "ge", not "de", which is why "de" counts as unknown below; Polish has no
        // code, gets "hu" and maps back to Hungarian's 1038.
        QTest::newRow("German is ge") << 1031 << "ge" << 1031;
        QTest::newRow("Polish falls back") << 1045 << "hu" << 1038;
    }

    void languageCodes()
    {
        QFETCH(int, lcid);
        QFETCH(QString, code);
        QFETCH(int, backToLcid);
        QCOMPARE(LanguageCodeOfLcid(lcid), code);
        QCOMPARE(LcidOfLanguageCode(code), backToLcid);
    }

    void unknownCodesGiveHungarian()
    {
        // Any code outside the mapping, and the null string, gives 1038.
        QCOMPARE(LcidOfLanguageCode(QStringLiteral("fr")), 1038);
        QCOMPARE(LcidOfLanguageCode(QStringLiteral("de")), 1038);
        QCOMPARE(LcidOfLanguageCode(QString()), 1038);
    }
};

QTEST_GUILESS_MAIN(TestTextConstants)
#include "tst_textconstants.moc"
