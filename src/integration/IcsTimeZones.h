#pragma once

#include "common/DateTimeValue.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>

struct icalcomponent_impl;
struct icaltimetype;
struct _icaltimezone;

// Turns the times of a calendar file into the diary's local wall-clock
// times. A floating time is taken as it is, a UTC time converted; a TZID is
// looked up first among the time zones the system knows (IANA names, also
// behind a path prefix, and Windows names), then among the VTIMEZONEs of the
// file. A VTIMEZONE is used only when its rules are yearly ones of the usual
// shape: libical expands them year by year, and a rule that repeats every
// second would keep it busy for hours.
class IcsTimeZones
{
public:
    // Collects the VTIMEZONEs of every calendar under root (not owned).
    explicit IcsTimeZones(icalcomponent_impl* root);
    ~IcsTimeZones();
    IcsTimeZones(const IcsTimeZones&) = delete;
    IcsTimeZones& operator=(const IcsTimeZones&) = delete;

    struct Local
    {
        std::optional<DateTimeValue> moment; // nothing: no moment of the calendar
        bool dateOnly = false;               // a DATE value: the day at 00:00
        QString unknownZone;                 // a TZID that was taken as local time
    };
    // The local moment of a DATE or DATE-TIME value and its TZID parameter
    // (null or empty for none).
    [[nodiscard]] Local toLocal(const icaltimetype& time, const char* tzid);

private:
    struct Zone
    {
        std::optional<QTimeZone> system;
        _icaltimezone* fromFile = nullptr;
    };
    const Zone& zoneOf(const QByteArray& tzid);

    QHash<QByteArray, icalcomponent_impl*> m_definitions; // the file's VTIMEZONEs, by TZID
    QHash<QByteArray, Zone> m_zones;
};
