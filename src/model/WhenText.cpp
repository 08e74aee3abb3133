/*
 * Builds a to-do's short "when" text from its kind and dates. Day phrases, times and text
 * constants are put together, then the hyphenated Hungarian suffixes are fused through a fixed
 * replacement table. A value outside the calendar counts as missing. WidestWhenText builds every
 * shape a day or time phrase can take and returns, through a width function the caller supplies,
 * the width that no such text exceeds.
 */
#include "model/WhenText.h"

#include "common/DateFormat.h"
#include "common/TextConstants.h"
#include "model/TodoKind.h"

#include <QStringList>

#include <algorithm>

namespace {

// A pair of UTF-8 literals; each is turned into a QString when it is used.
struct Replacement
{
    const char* from;
    const char* to;
};

// Applied in this order: every "-tól" form first, then every "-ig" form.
constexpr Replacement kSuffixes[] = {
    {"ma-tól", "mától"},
    {"holnap-tól", "holnaptól"},
    {"holnapután-tól", "holnaputántól"},
    {"hétfő-tól", "hétfőtől"},
    {"kedd-tól", "keddtől"},
    {"szerda-tól", "szerdától"},
    {"csütörtök-tól", "csütörtöktől"},
    {"péntek-tól", "péntektől"},
    {"szombat-tól", "szombattól"},
    {"vasárnap-tól", "vasárnaptól"},
    {"tegnap-tól", "tegnaptól"},
    {"ma-ig", "máig"},
    {"holnap-ig", "holnapig"},
    {"holnapután-ig", "holnaputánig"},
    {"hétfő-ig", "hétfőig"},
    {"kedd-ig", "keddig"},
    {"szerda-ig", "szerdáig"},
    {"csütörtök-ig", "csütörtökig"},
    {"péntek-ig", "péntekig"},
    {"szombat-ig", "szombatig"},
    {"vasárnap-ig", "vasárnapig"},
    {"tegnap-ig", "tegnapig"},
};

QString untilText(DateTimeValue datumIg)
{
    // Only the day is named: the phrase for the date part is the single argument filled into the
    // text constant.
    return ConstText(u"SXZirpaDatumIg", {RelativeDayText(dtv::datePart(datumIg))});
}

QString fromText(DateTimeValue datumTol)
{
    return ConstText(u"SXZirpaDatumTol", {RelativeDayText(dtv::datePart(datumTol))});
}

// A value outside the calendar counts as missing: it has no day to name.
std::optional<DateTimeValue> inCalendar(std::optional<DateTimeValue> value)
{
    // Both an empty value and one that fails dtv::isSane come back empty.
    return value && dtv::isSane(*value) ? value : std::nullopt;
}

} // namespace

QString FitHungarianSuffixes(QString text)
{
    // Each pair replaces every occurrence across the whole text, in table order and
    // case-sensitively. For example, "kedd-ig" becomes "keddig".
    for (const Replacement& r : kSuffixes)
        text.replace(QString::fromUtf8(r.from), QString::fromUtf8(r.to), Qt::CaseSensitive);
    return text;
}

std::optional<QString> WhenText(int kind, std::optional<DateTimeValue> datumTol,
                                std::optional<DateTimeValue> idoTol,
                                std::optional<DateTimeValue> datumIg)
{
    // The values are cleaned first, so the checks below treat an out-of-calendar value as missing.
    // An AtMoment to-do whose time is outside the calendar gives no text at all.
    datumTol = inCalendar(datumTol);
    idoTol = inCalendar(idoTol);
    datumIg = inCalendar(datumIg);
    QString text;
    switch (TodoKind(kind)) {
    case TodoKind::AtMoment:
        if (!datumTol || !idoTol)
            return std::nullopt;
        // The day comes from datumTol and only the time of day from idoTol, so any date part
        // stored in idoTol is ignored.
        text = RelativeDayText(dtv::datePart(*datumTol)) + u' ' +
               FormatLocalDateTime(ConstText(u"SSajatunitDTShortTime"), dtv::timePart(*idoTol));
        break;
    case TodoKind::OnDay:
        if (!datumTol)
            return std::nullopt;
        text = RelativeDayText(dtv::datePart(*datumTol));
        break;
    case TodoKind::UntilDeadline:
        if (!datumIg)
            return std::nullopt;
        text = untilText(*datumIg);
        break;
    case TodoKind::FromDay:
        if (!datumTol)
            return std::nullopt;
        text = fromText(*datumTol);
        break;
    case TodoKind::Interval:
        if (!datumTol || !datumIg)
            return std::nullopt;
        // An interval joins its two phrases with a single space; WidestWhenText measures this same
        // shape.
        text = fromText(*datumTol) + u' ' + untilText(*datumIg);
        break;
    case TodoKind::Anytime:
        text = ConstText(u"SXZirpaAnyday");
        break;
    default:
        // An unknown kind gives an empty string rather than no value, so callers can tell it apart
        // from missing dates. Suffix fitting is skipped for it.
        return QString();
    }
    // Fitting runs once on the fully assembled text, so it covers both phrases of an interval.
    return FitHungarianSuffixes(text);
}

namespace {

// Every shape a day phrase can take: the named days, the weekdays plain and
// after "next week", and short dates of each month at two-digit days.
QStringList dayPhraseShapes()
{
    QStringList shapes{ConstText(u"SSajatunitDTToday"), ConstText(u"SSajatunitDTTomorrow"),
                       ConstText(u"SSajatunitDTDAT"), ConstText(u"SSajatunitDTYesterday")};
    // 2026-12-14 is a Monday: seven days from it name every weekday.
    const DateTimeValue monday = dtv::encode(2026, 12, 14);
    // The seven days after the fixed Monday give each weekday name, both plain and after the
    // next-week constant: 14 shapes.
    for (int day = 0; day < 7; ++day) {
        const QString weekday = FormatLocalDateTime(QStringLiteral("dddd"), monday + day);
        shapes << weekday << ConstText(u"SSajatunitDTNextWeek") + u' ' + weekday;
    }
    const QString shortDate = ConstText(u"SSajatunitDTShortDate");
    for (int month = 1; month <= 12; ++month) {
        // Days 10 and 28 of every month give 24 short dates, each with a two-digit day.
        for (int day : {10, 28})
            shapes << FormatLocalDateTime(shortDate, dtv::encode(2026, month, day));
    }
    return shapes;
}

QStringList timeShapes()
{
    QStringList shapes;
    const QString shortTime = ConstText(u"SSajatunitDTShortTime");
    for (int hour = 0; hour < 24; ++hour)
        shapes << FormatLocalDateTime(shortTime, (hour + 58.0 / 60.0) / 24.0);
    return shapes;
}

// An empty list gives 0.
int widestOf(const QStringList& texts, const std::function<int(const QString&)>& width)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, width(text));
    return widest;
}

} // namespace

int WidestWhenText(const std::function<int(const QString&)>& width)
{
    const QStringList days = dayPhraseShapes();
    QStringList froms;
    QStringList untils;
    for (const QString& day : days) {
        // Every day shape passes through both constants and suffix fitting, the same way WhenText
        // produces its text.
        froms << FitHungarianSuffixes(ConstText(u"SXZirpaDatumTol", {day}));
        untils << FitHungarianSuffixes(ConstText(u"SXZirpaDatumIg", {day}));
    }
    const int space = width(QStringLiteral(" "));
    const int widestDay = widestOf(days, width);
    const int widestFrom = widestOf(froms, width);
    const int widestUntil = widestOf(untils, width);
    // The candidates follow WhenText's kinds: day plus time, until alone, from plus until (which
    // also covers from alone and a bare day), and the Anytime constant. The widest from and the
    // widest until may come from different days, so the result is an upper bound.
    return std::max({widestDay + space + widestOf(timeShapes(), width), widestUntil,
                     widestFrom + space + widestUntil, width(ConstText(u"SXZirpaAnyday"))});
}
