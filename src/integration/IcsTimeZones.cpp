#include "integration/IcsTimeZones.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {

// What a VTIMEZONE may hold to be used: real ones have two observances with
// one yearly rule each, or a list of past changes.
constexpr int kMaxObservances = 64;
constexpr int kMaxRulesPerObservance = 2;
constexpr int kMaxDatesPerObservance = 400;
constexpr int kMaxByValues = 7;
// A file's zone converts only times of these years: libical expands its
// changes from the zone's start up to the year asked for.
constexpr int kFirstZoneYear = 1800;
constexpr int kLastZoneYear = 2200;
constexpr int kMaxDefinitions = 256;
// Different TZIDs looked up in one file; further ones are read as local time.
constexpr int kMaxZones = 256;
constexpr qsizetype kMaxTzidLength = 256;

template <size_t N> int count(const short (&list)[N])
{
    int n = 0;
    while (size_t(n) < N && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// A change of offset once a year, on a day of a month.
bool isYearlyChange(const icalrecurrencetype& rule)
{
    return rule.freq == ICAL_YEARLY_RECURRENCE && rule.interval <= 1 &&
           count(rule.by_second) == 0 && count(rule.by_minute) == 0 && count(rule.by_hour) == 0 &&
           count(rule.by_year_day) == 0 && count(rule.by_week_no) == 0 &&
           count(rule.by_set_pos) == 0 && count(rule.by_month) <= 1 &&
           count(rule.by_day) <= kMaxByValues && count(rule.by_month_day) <= kMaxByValues;
}

bool isUsableObservance(icalcomponent* observance)
{
    icalproperty* start = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
    if (!start)
        return false;
    const icaltimetype from = icalproperty_get_dtstart(start);
    if (from.year < 1 || from.year > kLastZoneYear)
        return false;
    int rules = 0;
    for (icalproperty* p = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        if (++rules > kMaxRulesPerObservance || !isYearlyChange(icalproperty_get_rrule(p)))
            return false;
    }
    return icalcomponent_count_properties(observance, ICAL_RDATE_PROPERTY) <=
           kMaxDatesPerObservance;
}

bool isUsableZone(icalcomponent* vtimezone)
{
    int observances = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        if (++observances > kMaxObservances || !isUsableObservance(c))
            return false;
    }
    return observances > 0;
}

// The names of the system's zones, read once: asking the system for each
// name of a file would read its zone list every time.
const QSet<QByteArray>& knownZoneIds()
{
    static const QSet<QByteArray> ids = [] {
        const QList<QByteArray> list = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(list.begin(), list.end());
    }();
    return ids;
}

// A zone the system knows by the TZID: the name itself, the name behind a
// path prefix ("/mozilla.org/20050126_1/Europe/Budapest"), or a Windows name.
std::optional<QTimeZone> systemZone(const QByteArray& tzid)
{
    QList<QByteArray> candidates{tzid};
    for (qsizetype slash = tzid.indexOf('/'); slash >= 0; slash = tzid.indexOf('/', slash + 1))
        candidates << tzid.mid(slash + 1);
    candidates << QTimeZone::windowsIdToDefaultIanaId(tzid);
    for (const QByteArray& name : candidates) {
        if (knownZoneIds().contains(name))
            return QTimeZone(name);
    }
    return std::nullopt;
}

void collectDefinitions(icalcomponent* calendar, QHash<QByteArray, icalcomponent*>& definitions)
{
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         c && definitions.size() < kMaxDefinitions;
         c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char* name = id ? icalproperty_get_tzid(id) : nullptr;
        if (name && *name && !definitions.contains(QByteArray(name)))
            definitions.insert(QByteArray(name), c);
    }
}

} // namespace

IcsTimeZones::IcsTimeZones(icalcomponent* root)
{
    if (!root)
        return;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        collectDefinitions(root, m_definitions);
        return;
    }
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        collectDefinitions(c, m_definitions);
}

IcsTimeZones::~IcsTimeZones()
{
    for (const Zone& zone : std::as_const(m_zones)) {
        if (zone.fromFile)
            icaltimezone_free(zone.fromFile, 1);
    }
}

const IcsTimeZones::Zone& IcsTimeZones::zoneOf(const QByteArray& tzid)
{
    const auto known = m_zones.constFind(tzid);
    if (known != m_zones.constEnd())
        return *known;
    Zone zone;
    if (m_zones.size() >= kMaxZones)
        return *m_zones.insert(QByteArray(), zone); // no zone: the time stays as it is
    if (tzid.size() <= kMaxTzidLength)
        zone.system = systemZone(tzid);
    icalcomponent* definition = m_definitions.value(tzid);
    if (!zone.system && definition && isUsableZone(definition)) {
        icaltimezone* own = icaltimezone_new();
        if (icaltimezone_set_component(own, icalcomponent_new_clone(definition)))
            zone.fromFile = own;
        else
            icaltimezone_free(own, 1);
    }
    return *m_zones.insert(tzid, zone);
}

IcsTimeZones::Local IcsTimeZones::toLocal(const icaltimetype& time, const char* tzid)
{
    Local out;
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return out;
    if (time.is_date) {
        out.moment = dtv::fromDate(date);
        out.dateOnly = true;
        return out;
    }
    // A leap second is read as the second before it.
    const QTime clock(time.hour, time.minute, std::min(time.second, 59));
    if (!clock.isValid())
        return out;
    // A floating time is the wall-clock time itself, also in the hour a
    // spring change skips.
    const DateTimeValue floating = dtv::fromDate(date) + dtv::fromTime(clock);
    QDateTime local;
    if (icaltime_is_utc(time)) {
        local = QDateTime(date, clock, Qt::UTC).toLocalTime();
    } else if (tzid && *tzid) {
        const Zone& zone = zoneOf(QByteArray(tzid));
        if (zone.system) {
            local = QDateTime(date, clock, *zone.system).toLocalTime();
        } else if (zone.fromFile && time.year >= kFirstZoneYear && time.year <= kLastZoneYear) {
            icaltimetype wallClock = time;
            wallClock.zone = nullptr;
            local = QDateTime::fromSecsSinceEpoch(
                qint64(icaltime_as_timet_with_zone(wallClock, zone.fromFile)));
        } else {
            out.unknownZone = QString::fromUtf8(tzid);
        }
    }
    if (!local.isNull() && !local.isValid())
        return out;
    const DateTimeValue moment = local.isNull() ? floating : dtv::fromDateTime(local);
    if (dtv::isSane(moment))
        out.moment = moment;
    return out;
}
