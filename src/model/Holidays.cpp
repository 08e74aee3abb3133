/*
 * Tells which days are off: fixed-date and Easter-based public holidays from the tables here, plus
 * rest days and swapped workdays read from holidays_*.txt lists in the program folder.
 * HolidayCalendar keeps the listed swaps; dayInfo ranks a public holiday above any swap, and
 * IsDayOff falls back to the weekend for an ordinary day. ProgramHolidays builds the calendar
 * once, and HolidaysInForce hands it out only while setting unnepnapok is on.
 */
#include "model/Holidays.h"

#include "common/DateFormat.h"
#include "common/DateTimeValue.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A list of a few lines a year; anything larger is not one.
constexpr qint64 kMaxListBytes = 256 * 1024;
// Good Friday has been a public holiday since 2017.
constexpr int kFirstGoodFridayYear = 2017;
// Problem lines named in the warning about one list.
constexpr int kProblemsNamed = 5;

struct FixedHoliday
{
    int month;
    int day;
    const char16_t* constant;
};

constexpr FixedHoliday kFixedHolidays[] = {
    {1, 1, u"SXZirpaHolidayNewYear"},     {3, 15, u"SXZirpaHolidayNational"},
    {5, 1, u"SXZirpaHolidayLabourDay"},   {8, 20, u"SXZirpaHolidayStateFoundation"},
    {10, 23, u"SXZirpaHolidayNational"},  {11, 1, u"SXZirpaHolidayAllSaints"},
    {12, 25, u"SXZirpaHolidayChristmas"}, {12, 26, u"SXZirpaHolidayChristmas2"},
};

struct EasterHoliday
{
    int daysFromEaster;
    int firstYear;
    const char16_t* constant;
};

// daysFromEaster counts from Easter Sunday; a firstYear of 0 puts no lower bound on the year.
constexpr EasterHoliday kEasterHolidays[] = {
    {-2, kFirstGoodFridayYear, u"SXZirpaHolidayGoodFriday"},
    {0, 0, u"SXZirpaHolidayEasterSunday"},
    {1, 0, u"SXZirpaHolidayEasterMonday"},
    {49, 0, u"SXZirpaHolidayWhitSunday"},
    {50, 0, u"SXZirpaHolidayWhitMonday"},
};

const char16_t* publicHolidayConstant(const QDate& day)
{
    for (const FixedHoliday& h : kFixedHolidays) {
        if (day.month() == h.month && day.day() == h.day)
            return h.constant;
    }
    // Easter falls between 22 March and 25 April, Whit Monday by 14 June.
    if (day.month() < 3 || day.month() > 6)
        return nullptr;
    const QDate easter = EasterSunday(day.year());
    if (!easter.isValid())
        return nullptr;
    // Example: in 2024 Easter Sunday is 31 March, so 1 April has offset 1 and gets the Easter
    // Monday constant.
    const qint64 offset = easter.daysTo(day);
    for (const EasterHoliday& h : kEasterHolidays) {
        if (offset == h.daysFromEaster && day.year() >= h.firstYear)
            return h.constant;
    }
    return nullptr;
}

std::optional<DayKind> swapKindNamed(const QString& word)
{
    const QString w = word.toLower();
    // Compared after lowering the case, so a capitalised word is accepted too.
    if (w == u"pihenonap" || w == u"pihenőnap")
        return DayKind::RestDay;
    if (w == u"munkanap")
        return DayKind::SwappedWorkday;
    return std::nullopt;
}

// The file's text when it is a regular file of a list's size. Opened without
// blocking and checked on the open descriptor: a named pipe or a device put
// in the folder must not stall or flood the start.
std::optional<QString> readListFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxListBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // Once open succeeds, QFile owns the descriptor and closes it (AutoCloseHandle); only a failed
    // open leaves it to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Reading one byte past the limit catches a file that grew after the fstat check; such a file
    // is refused like an oversized one.
    const QByteArray bytes = file.read(kMaxListBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxListBytes)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace

QDate EasterSunday(int year)
{
    // Outside 1583 .. 9999 an invalid date is returned, and publicHolidayConstant then names no
    // Easter-based holiday.
    if (year < 1583 || year > 9999)
        return {};
    // The Gregorian computus (anonymous algorithm, as Meeus gives it).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024: a = 10, h = 4, l = 5 and m = 0, so h + l - 7m + 114 = 123, month 123 / 31 = 3 and
    // day 123 % 31 + 1 = 31, which is 31 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

bool IsDayOff(const QDate& day, const HolidayInfo& info)
{
    switch (info.kind) {
    case DayKind::PublicHoliday:
    case DayKind::RestDay:
        return true;
    case DayKind::SwappedWorkday:
        return false;
    case DayKind::Ordinary:
        break;
    }
    // Qt numbers Saturday 6 and Sunday 7, so an ordinary weekend day is off; an invalid date is
    // not.
    return day.isValid() && day.dayOfWeek() >= Qt::Saturday;
}

QStringList DayColumnTitle(const QDate& day, const HolidayInfo& info)
{
    const DateTimeValue value = dtv::fromDate(day);
    QStringList lines = {FormatLocalDateTime(QStringLiteral("ddddd"), value),
                         FormatLocalDateTime(QStringLiteral("dddd"), value)};
    if (info.isMarked())
        lines << info.name;
    return lines;
}

void HolidayCalendar::addSwapsFromText(const QString& text, QStringList* problems)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Text after # is a remark; a line left empty by that is skipped without counting as a
        // problem.
        const QString line = lines[i].section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(blanks);
        // A line must hold exactly two whitespace-separated fields, an ISO date (YYYY-MM-DD) and
        // the day's word; anything else records its 1-based line number as a problem.
        const QDate day = fields.size() == 2 ? QDate::fromString(fields[0], Qt::ISODate) : QDate();
        const std::optional<DayKind> kind = day.isValid() ? swapKindNamed(fields[1]) : std::nullopt;
        if (!kind) {
            if (problems)
                problems->append(QString::number(i + 1));
            continue;
        }
        m_swaps.insert(day, *kind);
    }
}

// False when the file cannot be read as a list; a file with lines not understood still gives true
// and fills problems.
bool HolidayCalendar::addSwapsFromFile(const QString& path, QStringList* problems)
{
    const std::optional<QString> text = readListFile(path);
    if (!text)
        return false;
    addSwapsFromText(*text, problems);
    return true;
}

void HolidayCalendar::addSwapsFromFolder(const QString& folder)
{
    const QDir dir(folder);
    // Only regular files matching the pattern are taken, in name order.
    const QStringList names =
        dir.entryList({QStringLiteral("holidays_*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QStringList problems;
        // A file that cannot be read is passed over without a warning.
        addSwapsFromFile(dir.filePath(name), &problems);
        if (!problems.isEmpty()) {
            // Said once at the start, so a mistyped line is not silently lost.
            qWarning("Zirpa: %s: lines not understood (YYYY-MM-DD pihenonap|munkanap): %s%s",
                     qPrintable(name), qPrintable(problems.mid(0, kProblemsNamed).join(u", ")),
                     problems.size() > kProblemsNamed ? " ..." : "");
        }
    }
}

HolidayInfo HolidayCalendar::dayInfo(const QDate& day) const
{
    HolidayInfo info;
    if (!day.isValid())
        return info;
    // A holiday of the law stays one whatever a list says of its date.
    if (const char16_t* constant = publicHolidayConstant(day)) {
        info.kind = DayKind::PublicHoliday;
        info.name = ConstText(constant);
        return info;
    }
    const auto swap = m_swaps.constFind(day);
    if (swap == m_swaps.cend())
        return info;
    info.kind = *swap;
    info.name = ConstText(info.kind == DayKind::RestDay ? u"SXZirpaHolidayRestDay"
                                                        : u"SXZirpaHolidayWorkday");
    return info;
}

const HolidayCalendar& ProgramHolidays()
{
    // A function-local static is built on the first call, once even with several threads; list
    // files changed later are not read again.
    static const HolidayCalendar calendar = [] {
        HolidayCalendar c;
        c.addSwapsFromFolder(ProgramFolder());
        return c;
    }();
    return calendar;
}

const HolidayCalendar* HolidaysInForce(TDM& dm)
{
    bool on = true;
    try {
        on = ReadBool(dm, SettingKey::unnepnapok);
    } catch (const ZirpaError&) {
        on = true;
    }
    // A null result tells callers that holiday marking is switched off.
    return on ? &ProgramHolidays() : nullptr;
}
