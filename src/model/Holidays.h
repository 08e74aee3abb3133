#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

class TDM;

// What a day is in Hungary's working calendar.
enum class DayKind {
    Ordinary,
    PublicHoliday,  // a holiday of the labour code (fixed, or counted from Easter)
    RestDay,        // a working day given off by the yearly decree (a bridge day)
    SwappedWorkday, // a Saturday or Sunday worked in exchange for a rest day
};

struct HolidayInfo
{
    DayKind kind = DayKind::Ordinary;
    QString name; // in the current language; empty for an ordinary day

    [[nodiscard]] bool isMarked() const { return kind != DayKind::Ordinary; }
};

// Easter Sunday of a Gregorian year (1583 to 9999); an invalid date otherwise.
[[nodiscard]] QDate EasterSunday(int year);

// True when nobody works on the day: a holiday, a rest day, or a weekend day
// that was not swapped for a working day.
[[nodiscard]] bool IsDayOff(const QDate& day, const HolidayInfo& info);

// The title lines of a day column: the short date, the weekday, and the
// holiday's name when the day has one.
[[nodiscard]] QStringList DayColumnTitle(const QDate& day, const HolidayInfo& info);

// Hungary's public holidays, computed for any year, and the swapped working
// days and rest days the ministry decrees year by year, read from the lists
// in the program folder. The holidays themselves need no list: the fixed
// dates and the Easter-based ones are counted here.
class HolidayCalendar
{
public:
    // Reads lines "YYYY-MM-DD pihenonap" (a rest day) and "YYYY-MM-DD munkanap"
    // (a swapped working day); "#" starts a comment. A line it cannot read is
    // skipped and, when problems is given, named there with its number.
    void addSwapsFromText(const QString& text, QStringList* problems = nullptr);
    // The same from a file; false when it is no readable regular file.
    bool addSwapsFromFile(const QString& path, QStringList* problems = nullptr);
    // Every holidays_*.txt of the folder, in name order: the shipped list and
    // the user's own lists beside it, which an update does not replace.
    void addSwapsFromFolder(const QString& folder);

    [[nodiscard]] HolidayInfo dayInfo(const QDate& day) const;
    [[nodiscard]] int swapCount() const { return int(m_swaps.size()); }

private:
    QHash<QDate, DayKind> m_swaps;
};

// The calendar of the program folder's lists, read at its first use.
[[nodiscard]] const HolidayCalendar& ProgramHolidays();
// ProgramHolidays while setting unnepnapok is on (a setting that cannot be
// read counts as on); null while it is off.
[[nodiscard]] const HolidayCalendar* HolidaysInForce(TDM& dm);
