/*
 * Expands the diary's own date patterns into text in the current language. FormatLocalDateTime
 * splits a pattern into runs of one repeated character, and formatRun turns a recognised run into
 * a date, weekday, time or number using Qt formats cached per locale. RelativeDayText builds on
 * it, and DurationText and DurationUnit pick a unit for a minute count by fixed thresholds.
 */
#include "common/DateFormat.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "common/TextConstants.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// Qt's long time formats end in a time-zone element ("H:mm:ss t"); the diary
// shows local wall-clock time only.
QString timeFormatWithoutZone(const QLocale& locale, QLocale::FormatType type)
{
    QString format = locale.timeFormat(type);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

// The long date without its weekday: the diary shows the weekday on its own
// where it wants it (the clock's second line), and Hungarian writes it without.
QString longDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Removes the weekday element together with the spaces and commas around it and leaves one
    // space, so elements on both sides stay apart; trimmed() then drops that space if the weekday
    // stood at an end.
    format.replace(QRegularExpression(QStringLiteral("\\s*,?\\s*dddd\\s*,?\\s*")),
                   QStringLiteral(" "));
    return format.trimmed();
}

// The formats a language's patterns stand for, worked out once per locale:
// the clock formats two patterns every second.
struct LocaleFormats
{
    QLocale locale;
    QString longDate;
    QString shortDate;
    QString longTime;
    QString shortTime;
};

const LocaleFormats& formatsOf(const QLocale& locale)
{
    // One cached entry per thread: it is rebuilt only when the locale differs from the last one
    // asked for, so a language change costs one rebuild.
    thread_local std::optional<LocaleFormats> formats;
    if (!formats || formats->locale != locale) {
        formats =
            LocaleFormats{locale, longDateFormat(locale), locale.dateFormat(QLocale::ShortFormat),
                          timeFormatWithoutZone(locale, QLocale::LongFormat),
                          timeFormatWithoutZone(locale, QLocale::ShortFormat)};
    }
    return *formats;
}

QString formatRun(QChar c, qsizetype length, DateTimeValue value, const LocaleFormats& formats)
{
    const QLocale& locale = formats.locale;
    if (c == u'd') {
        const QDate date = dtv::toDate(value);
        switch (length) {
        case 6:
            return locale.toString(date, formats.longDate);
        case 5:
            return locale.toString(date, formats.shortDate);
        case 4:
            return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        case 2:
            return QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        default:
            break;
        }
    } else if (c == u't') {
        if (length == 1)
            return locale.toString(dtv::toTime(value), formats.shortTime);
        if (length == 2)
            return locale.toString(dtv::toTime(value), formats.longTime);
    } else if (c == u'y' && length == 4) {
        return QStringLiteral("%1").arg(dtv::toDate(value).year(), 4, 10, QLatin1Char('0'));
    } else if (c == u'm' && length == 2) {
        return QStringLiteral("%1").arg(dtv::toDate(value).month(), 2, 10, QLatin1Char('0'));
    }
    // A run this function does not know, such as "ddd" or "yy", comes back as the same characters
    // unchanged.
    return QString(length, c);
}

} // namespace

QString FormatLocalDateTime(const QString& pattern, DateTimeValue value)
{
    const LocaleFormats& formats = formatsOf(Languages::instance().locale());
    QString result;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == u'd' || c == u't' || c == u'y' || c == u'm')
            result += formatRun(c, run, value, formats);
        else
            result += QString(run, c);
        i += run;
    }
    return result;
}

QString RelativeDayText(DateTimeValue x)
{
    if (!dtv::isSane(x))
        return QString(); // no day of the calendar: nothing to say about it
    const DateTimeValue today = Today();
    // d is the whole days between the two values with the fraction cut off: tomorrow at noon is
    // today + 1.5, giving 1.
    const auto d = static_cast<long long>(std::trunc(std::fabs(x - today)));
    const QString shortDate = FormatLocalDateTime(ConstText(u"SSajatunitDTShortDate"), x);

    if (x < today) {
        if (d == 0)
            return ConstText(u"SSajatunitDTToday");
        if (d == 1)
            return ConstText(u"SSajatunitDTYesterday");
        return shortDate;
    }
    if (d == 0)
        return ConstText(u"SSajatunitDTToday");
    if (d == 1)
        return ConstText(u"SSajatunitDTTomorrow");
    if (d == 2)
        return ConstText(u"SSajatunitDTDAT");

    const int xYear = dtv::toDate(x).year();
    const int todayYear = dtv::toDate(today).year();
    const int xWeek = dtv::isoWeek(x);
    const int todayWeek = dtv::isoWeek(today);
    const QString weekday = FormatLocalDateTime(QStringLiteral("dddd"), x);
    // Both the ISO week and the calendar year must match, so the same week number in another year
    // is not taken for this week.
    if (xWeek == todayWeek && xYear == todayYear)
        return weekday;
    const bool nextWeekSameYear = xWeek == todayWeek + 1 && xYear == todayYear;
    // Week 1 of the following calendar year counts as next week when today lies in the last ISO
    // week of its year, which isoWeeksInYear gives as 52 or 53.
    const bool nextWeekNewYear =
        xWeek == 1 && todayWeek == dtv::isoWeeksInYear(todayYear) && xYear == todayYear + 1;
    if (nextWeekSameYear || nextWeekNewYear)
        return ConstText(u"SSajatunitDTNextWeek") + QLatin1Char(' ') + weekday;
    return shortDate;
}

DateTimeValue EndOfWeek(DateTimeValue date)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday): a Wednesday gives date + 4, a Sunday gives the
    // date itself.
    return date + 7 - dtv::dayOfWeek(date);
}

QString DurationText(int minutes)
{
    QLocale locale = Languages::instance().locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    auto withUnit = [&](double amount, QStringView unit) {
        return locale.toString(amount, 'f', 1) + QLatin1Char(' ') + ConstText(unit);
    };
    // Each unit takes over at two of itself. 90 gives "90" minutes, 150 gives 2.5 hours, 2880
    // gives 2.0 days, and 1051200, two years of 365 days, switches to years.
    if (minutes < 120)
        return QString::number(minutes) + QLatin1Char(' ') + ConstText(u"SSajatunitMinutes");
    if (minutes < 2880)
        return withUnit(minutes / 60.0, u"SSajatunitHours");
    if (minutes < 1051200)
        return withUnit(minutes / 1440.0, u"SSajatunitDays");
    return withUnit(minutes / 525600.0, u"SSajatunitYears");
}

int DurationUnit(int minutes)
{
    // Zero divides evenly by every unit, so it is shown as minutes. Otherwise the largest unit
    // that divides exactly wins: 2880 gives days, 180 gives hours, 90 gives minutes.
    if (minutes == 0)
        return 0;
    if (minutes % 1440 == 0)
        return 2;
    if (minutes % 60 == 0)
        return 1;
    return 0;
}
