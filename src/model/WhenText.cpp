#include "model/WhenText.h"

#include "common/DateFormat.h"
#include "common/TextConstants.h"
#include "model/TodoKind.h"

namespace {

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
    return ConstText(u"SXZirpaDatumIg", {RelativeDayText(dtv::datePart(datumIg))});
}

QString fromText(DateTimeValue datumTol)
{
    return ConstText(u"SXZirpaDatumTol", {RelativeDayText(dtv::datePart(datumTol))});
}

// A value outside the calendar counts as missing: it has no day to name.
std::optional<DateTimeValue> inCalendar(std::optional<DateTimeValue> value)
{
    return value && dtv::isSane(*value) ? value : std::nullopt;
}

} // namespace

QString FitHungarianSuffixes(QString text)
{
    for (const Replacement& r : kSuffixes)
        text.replace(QString::fromUtf8(r.from), QString::fromUtf8(r.to), Qt::CaseSensitive);
    return text;
}

std::optional<QString> WhenText(int kind, std::optional<DateTimeValue> datumTol,
                                std::optional<DateTimeValue> idoTol,
                                std::optional<DateTimeValue> datumIg)
{
    datumTol = inCalendar(datumTol);
    idoTol = inCalendar(idoTol);
    datumIg = inCalendar(datumIg);
    QString text;
    switch (TodoKind(kind)) {
    case TodoKind::AtMoment:
        if (!datumTol || !idoTol)
            return std::nullopt;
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
        text = fromText(*datumTol) + u' ' + untilText(*datumIg);
        break;
    case TodoKind::Anytime:
        text = ConstText(u"SXZirpaAnyday");
        break;
    default:
        return QString();
    }
    return FitHungarianSuffixes(text);
}
