#pragma once

#include "integration/IcsFormat.h"
#include "integration/IcsReport.h"

#include <QString>
#include <QVector>

#include <optional>

struct icalcomponent_impl;
struct TodoRecord;
class IcsTimeZones;

// The moments of an entry as its file gives them, in local time: what its
// alarms count from (DTSTART, and DTEND or DUE).
struct IcsEntryMoments
{
    std::optional<DateTimeValue> start, end;
};

// The first alert of an entry whose kind and dates already have Zirpa's form:
// its X-ZIRPA-ALERT while the entry's VALARMs still say what the export wrote
// from it, else the earliest VALARM that Zirpa can say (minutes before a
// moment, a time on the reference day or some days before it). The notes get
// the alarms that are lost.
[[nodiscard]] ics::AlertFields ReadIcsAlarms(icalcomponent_impl* entry, const TodoRecord& todo,
                                             const IcsEntryMoments& moments,
                                             const QString& ownAlert, IcsTimeZones& zones,
                                             QVector<IcsNote>& notes);
