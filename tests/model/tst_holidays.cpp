/*
 * Checks the holiday calendar in six areas: Easter dates, and the kind, name and day-off state of
 * chosen days as the shipped list makes them. It also checks that names follow the current
 * language, how a swap list's lines are accepted or reported, which files of a folder are read,
 * and the setting that turns holidays off. Most checks build a HolidayCalendar, feed it swap lists
 * and then ask dayInfo about single days. Languages is reset before each test function, so a
 * language chosen in one does not carry into the next.
 */
#include "common/Languages.h"
#include "model/Holidays.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Lets addColumn and QFETCH carry DayKind values through the data table.
Q_DECLARE_METATYPE(DayKind)

namespace {

// The calendar as the program builds it from the shipped list.
HolidayCalendar shippedCalendar()
{
    HolidayCalendar calendar;
    QStringList problems;
    calendar.addSwapsFromFile(TempProgramFolder::sourceData(QStringLiteral("holidays_hu.txt")),
                              &problems);
    // Problems only raise a warning, so a damaged shipped list still yields a calendar; the day
    // checks then fail on their own values rather than here.
    if (!problems.isEmpty())
        qWarning("holidays_hu.txt: lines %s not understood", qPrintable(problems.join(u',')));
    return calendar;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // QVERIFY returns from this helper only, so on an open failure the failure is recorded and the
    // calling test still runs on to its later checks.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestHolidays : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls init before every test function, so the language set in namesFollowTheLanguage
    // cannot change the names expected elsewhere.
    void init() { Languages::instance().reset(); }

    void easterSundays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
        QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
        QTest::newRow("2026") << 2026 << QDate(2026, 4, 5);
        QTest::newRow("2027") << 2027 << QDate(2027, 3, 28);
        QTest::newRow("2028") << 2028 << QDate(2028, 4, 16);
        QTest::newRow("2029") << 2029 << QDate(2029, 4, 1);
        QTest::newRow("2030") << 2030 << QDate(2030, 4, 21);
        // The computus' extremes: the earliest and the latest date it can give.
        QTest::newRow("22 March") << 2285 << QDate(2285, 3, 22);
        QTest::newRow("25 April") << 2038 << QDate(2038, 4, 25);
        // Years the function does not cover give an invalid QDate instead of a computed date: 1500
        // lies before the Gregorian calendar and 10000 past four-digit years.
        QTest::newRow("before the Gregorian calendar") << 1500 << QDate();
        QTest::newRow("past the calendar") << 10000 << QDate();
    }

    void easterSundays()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QCOMPARE(EasterSunday(year), easter);
    }

    // 2024 to 2030 as the law and the decrees of 2024 to 2026 make them.
    void daysOfTheYears_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<DayKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dayOff");
        // Each row gives the expected kind, the name dayInfo reports, and whether IsDayOff treats
        // the day as free.
        const auto holiday = DayKind::PublicHoliday;
        QTest::newRow("New Year") << QDate(2027, 1, 1) << holiday << "Újév" << true;
        // A holiday falling on a weekend is still reported as that holiday on its own day.
        QTest::newRow("15 March on a Sunday")
            << QDate(2026, 3, 15) << holiday << "Nemzeti ünnep" << true;
        QTest::newRow("Good Friday") << QDate(2024, 3, 29) << holiday << "Nagypéntek" << true;
        QTest::newRow("Good Friday, first year")
            << QDate(2017, 4, 14) << holiday << "Nagypéntek" << true;
        // Good Friday counts only from 2017: the 2016 date is an ordinary workday with an empty
        // name.
        QTest::newRow("Good Friday before 2017")
            << QDate(2016, 3, 25) << DayKind::Ordinary << "" << false;
        QTest::newRow("Easter Sunday") << QDate(2027, 3, 28) << holiday << "Húsvétvasárnap" << true;
        QTest::newRow("Easter Monday") << QDate(2025, 4, 21) << holiday << "Húsvéthétfő" << true;
        QTest::newRow("1 May") << QDate(2029, 5, 1) << holiday << "A munka ünnepe" << true;
        QTest::newRow("Whit Sunday") << QDate(2028, 6, 4) << holiday << "Pünkösdvasárnap" << true;
        QTest::newRow("Whit Monday") << QDate(2030, 6, 10) << holiday << "Pünkösdhétfő" << true;
        QTest::newRow("20 August")
            << QDate(2028, 8, 20) << holiday << "Államalapítás ünnepe" << true;
        QTest::newRow("23 October") << QDate(2029, 10, 23) << holiday << "Nemzeti ünnep" << true;
        QTest::newRow("1 November") << QDate(2030, 11, 1) << holiday << "Mindenszentek" << true;
        QTest::newRow("Christmas") << QDate(2026, 12, 25) << holiday << "Karácsony" << true;
        QTest::newRow("26 December on a Saturday")
            << QDate(2026, 12, 26) << holiday << "Karácsony másnapja" << true;
        // The 2024 rest day comes from a line of the shipped list, while 2027 has no such line and
        // so stays an ordinary workday.
        QTest::newRow("24 December, a bridge day")
            << QDate(2024, 12, 24) << DayKind::RestDay << "Pihenőnap" << true;
        QTest::newRow("24 December without a decree")
            << QDate(2027, 12, 24) << DayKind::Ordinary << "" << false;
        QTest::newRow("bridge day in May")
            << QDate(2025, 5, 2) << DayKind::RestDay << "Pihenőnap" << true;
        // A swapped workday is not a day off even though it falls on a Saturday.
        QTest::newRow("Saturday worked for it")
            << QDate(2025, 5, 17) << DayKind::SwappedWorkday << "Áthelyezett munkanap" << false;
        QTest::newRow("Saturday worked in January")
            << QDate(2026, 1, 10) << DayKind::SwappedWorkday << "Áthelyezett munkanap" << false;
        // An ordinary Saturday is still a day off, so IsDayOff weighs the weekday as well as the
        // kind.
        QTest::newRow("an ordinary Saturday")
            << QDate(2026, 1, 17) << DayKind::Ordinary << "" << true;
        QTest::newRow("an ordinary Tuesday")
            << QDate(2025, 6, 10) << DayKind::Ordinary << "" << false;
    }

    void daysOfTheYears()
    {
        QFETCH(QDate, day);
        QFETCH(DayKind, kind);
        QFETCH(QString, name);
        QFETCH(bool, dayOff);
        // Static, so the shipped list is read once and the same calendar serves every row.
        static const HolidayCalendar calendar = shippedCalendar();
        QVERIFY(calendar.swapCount() >= 18); // 2024 to 2026, six lines each
        const HolidayInfo info = calendar.dayInfo(day);
        QCOMPARE(info.kind, kind);
        QCOMPARE(info.name, name);
        QCOMPARE(IsDayOff(day, info), dayOff);
        // The title is expected to have three parts for any day with a named kind and two for an
        // ordinary day.
        QCOMPARE(DayColumnTitle(day, info).size(), kind == DayKind::Ordinary ? 2 : 3);
    }

    void namesFollowTheLanguage()
    {
        // The languages must be scanned from the source data folder before setLanguage can choose
        // one.
        Languages::instance().scanFolder(TempProgramFolder::sourceData(QString()));
        // The calendar is built after the switch, but the last check switches again without
        // rebuilding: names are taken from the language current when dayInfo is asked, German
        // after 1031 and English after 1033 as the expected strings show.
        Languages::instance().setLanguage(1031);
        const HolidayCalendar calendar = shippedCalendar();
        QCOMPARE(calendar.dayInfo(QDate(2024, 3, 29)).name, QStringLiteral("Karfreitag"));
        QCOMPARE(calendar.dayInfo(QDate(2024, 12, 24)).name, QStringLiteral("Brückentag"));
        Languages::instance().setLanguage(1033);
        QCOMPARE(calendar.dayInfo(QDate(2028, 6, 5)).name, QStringLiteral("Whit Monday"));
    }

    // A user's list: what it cannot read is named, the rest still counts.
    void listLinesAndTheirMistakes()
    {
        HolidayCalendar calendar;
        QStringList problems;
        // Accepted forms shown here: trailing comments after #, a tab as separator, the word in
        // capitals, a CRLF ending, and the accented spelling.
        calendar.addSwapsFromText(QStringLiteral("# a comment\n"
                                                 "\n"
                                                 "2031-10-24 pihenonap   # bridge day\n"
                                                 "2031-10-18\tMUNKANAP\r\n"
                                                 "2031-12-24 pihenőnap\n"
                                                 "2031-02-30 pihenonap\n"
                                                 "2031-11-03 szabadnap\n"
                                                 "2031-11-04 pihenonap extra\n"
                                                 "24.12.2031 pihenonap\n"
                                                 "2031-12-25 munkanap\n"),
                                  &problems);
        // Problems are reported by their place in the text counting from one, with comment and
        // blank lines counted. The sixth to ninth lines fail: an impossible date, an unknown word,
        // an extra word, and a day-first date format.
        QCOMPARE(problems, (QStringList{"6", "7", "8", "9"}));
        QCOMPARE(calendar.dayInfo(QDate(2031, 10, 24)).kind, DayKind::RestDay);
        QCOMPARE(calendar.dayInfo(QDate(2031, 10, 18)).kind, DayKind::SwappedWorkday);
        QCOMPARE(calendar.dayInfo(QDate(2031, 12, 24)).kind, DayKind::RestDay);
        // A line with a trailing extra word is refused whole, so its day keeps its ordinary kind.
        QCOMPARE(calendar.dayInfo(QDate(2031, 11, 4)).kind, DayKind::Ordinary);
        // A list cannot take Christmas away.
        QCOMPARE(calendar.dayInfo(QDate(2031, 12, 25)).kind, DayKind::PublicHoliday);
        // An invalid QDate gives an ordinary day rather than a failure.
        QCOMPARE(calendar.dayInfo(QDate()).kind, DayKind::Ordinary);
    }

    // The shipped list and the user's own beside it are read; a file that is
    // no list (a named pipe, a huge file) is passed by without waiting.
    void listsOfTheProgramFolder()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::copy(TempProgramFolder::sourceData(QStringLiteral("holidays_hu.txt")),
                            folder.filePath(QStringLiteral("holidays_hu.txt"))));
        // The user's own list sits beside the shipped one and must be read as well.
        writeText(folder.filePath(QStringLiteral("holidays_own.txt")),
                  "2027-12-24 pihenonap\n2027-12-11 munkanap\n");
        // Over 300 KiB of blank lines come before the only entry, so the test proves that entry is
        // never reached.
        writeText(folder.filePath(QStringLiteral("holidays_huge.txt")),
                  QByteArray(300 * 1024, '\n') + "2027-05-03 pihenonap\n");
        // This file's name lacks the holidays_ start, and its day must stay ordinary.
        writeText(folder.filePath(QStringLiteral("other.txt")), "2027-05-04 pihenonap\n");
        // A named pipe with a list's name: opening it for reading would block until a writer came,
        // so the folder scan must pass it by.
        QCOMPARE(
            ::mkfifo(
                QFile::encodeName(folder.filePath(QStringLiteral("holidays_pipe.txt"))).constData(),
                0600),
            0);
        HolidayCalendar calendar;
        calendar.addSwapsFromFolder(folder.path());
        // The 2026 rest day can only come from the copied shipped list.
        QCOMPARE(calendar.dayInfo(QDate(2026, 12, 24)).kind, DayKind::RestDay);
        QCOMPARE(calendar.dayInfo(QDate(2027, 12, 24)).kind, DayKind::RestDay);
        QCOMPARE(calendar.dayInfo(QDate(2027, 12, 11)).kind, DayKind::SwappedWorkday);
        // Neither the entry past the huge file's blank lines nor the other.txt entry may count.
        QCOMPARE(calendar.dayInfo(QDate(2027, 5, 3)).kind, DayKind::Ordinary);
        QCOMPARE(calendar.dayInfo(QDate(2027, 5, 4)).kind, DayKind::Ordinary);
    }

    // On in a new diary and in an older one that lacks the row; off when set so.
    void theSettingSwitchesThemOff()
    {
        TempProgramFolder folder;
        {
            // The inner scope closes and destroys this dm before the second one opens the same
            // folder.
            TDM dm;
            dm.openMain(folder.path());
            // A fresh diary has holidays on, and HolidaysInForce then hands back the program-wide
            // calendar itself.
            QCOMPARE(HolidaysInForce(dm), &ProgramHolidays());
            QSqlQuery drop(dm.DB.connection());
            // Removing the three setting rows makes the diary look like an older one that never
            // had them.
            QVERIFY(drop.exec(
                QStringLiteral("DELETE FROM setup WHERE nev IN ('unnepnapok', 'asztali_ertesites', "
                               "'elmaradt_osszesito')")));
            dm.closeMain();
        }
        TDM dm;
        dm.openMain(folder.path());
        // With the rows gone, each of the three settings still reads as true after reopening.
        for (SettingKey key : {SettingKey::unnepnapok, SettingKey::asztali_ertesites,
                               SettingKey::elmaradt_osszesito})
            QVERIFY(ReadBool(dm, key));
        WriteSetting(dm, SettingKey::unnepnapok, false);
        // Once the setting is written false, HolidaysInForce gives nullptr, so callers must handle
        // no calendar.
        QCOMPARE(HolidaysInForce(dm), nullptr);
    }
};

QTEST_MAIN(TestHolidays)
#include "tst_holidays.moc"
