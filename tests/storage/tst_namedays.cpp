/*
 * Tests the name-day table: LocateNameDay must find a row by name regardless of letter case,
 * accents or surrounding blanks, and every row must store NameDayKey of its name as kulcs and a
 * comma-separated list of well-formed days as nap. The name-day database is opened apart from the
 * main one with openNameDays and must be shut again by closeNameDays.
 */
#include "storage/NameDays.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

class TestNameDays : public QObject
{
    Q_OBJECT

private slots:
    void lookupIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("days");
        QTest::newRow("lower case") << "anna"
                                    << "Anna"
                                    << "07.26*";
        QTest::newRow("capitals") << "ANNA"
                                  << "Anna"
                                  << "07.26*";
        QTest::newRow("accented") << "Ágota"
                                  << "Ágota"
                                  << "01.11*,02.05*";
        QTest::newRow("accented capitals") << "ÁGOTA"
                                           << "Ágota"
                                           << "01.11*,02.05*";
        QTest::newRow("double acute") << "ŐRS"
                                      << "Őrs"
                                      << "07.14*";
        QTest::newRow("blanks around") << " béla "
                                       << "Béla"
                                       << "04.23*";
    }

    void lookupIgnoresLetterCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, days);
        TempProgramFolder folder(TempProgramFolder::WithNameDays);
        TDM dm;
        dm.openMain(folder.path());
        dm.openNameDays();
        // A hit leaves the Tnevnap cursor on the found row, which is why the next lines can read
        // its nev and nap.
        QVERIFY(LocateNameDay(dm.Tnevnap, typed));
        QCOMPARE(dm.Tnevnap.value("nev").toString(), name);
        QCOMPARE(dm.Tnevnap.value("nap").toString(), days);
        // An unknown name gives false instead of leaving the cursor on some other row.
        QVERIFY(!LocateNameDay(dm.Tnevnap, "Xyzzy"));
        dm.closeNameDays();
        QVERIFY(!dm.DBnevnap.isOpen());
    }

    // Every row must read as the wizard expects: month.day with an optional point,
    // an optional principal-day asterisk, and a real calendar day.
    void everyRowHasWellFormedDays()
    {
        TempProgramFolder folder(TempProgramFolder::WithNameDays);
        TDM dm;
        dm.openMain(folder.path());
        dm.openNameDays();
        // A two-digit month, a point, a two-digit day, then an optional point and an optional
        // asterisk; for example "07.26*" gives month 07 and day 26.
        static const QRegularExpression entry(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.?\\*?$"));
        int rows = 0;
        // first() and then next() until one returns false walks every row once.
        for (bool ok = dm.Tnevnap.first(); ok; ok = dm.Tnevnap.next()) {
            ++rows;
            const QString name = dm.Tnevnap.value("nev").toString();
            QCOMPARE(dm.Tnevnap.value("kulcs").toString(), NameDayKey(name));
            for (const QString& day : dm.Tnevnap.value("nap").toString().split(u',')) {
                const auto m = entry.match(day);
                QVERIFY2(m.hasMatch(), qPrintable(name + ": " + day));
                // The year 2024 is a leap year, so a 02.29 entry counts as a real day.
                QVERIFY2(QDate::isValid(2024, m.captured(1).toInt(), m.captured(2).toInt()),
                         qPrintable(name + ": " + day));
            }
        }
        // A minimum count catches an empty or truncated table, which would otherwise pass the loop
        // trivially.
        QVERIFY(rows > 400);
        dm.closeNameDays();
    }
};

QTEST_GUILESS_MAIN(TestNameDays)
#include "tst_namedays.moc"
