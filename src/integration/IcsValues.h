#pragma once

#include "common/DateTimeValue.h"

#include <QString>
#include <QStringList>

struct icaldurationtype;

// Small conversions the readers of calendar files share: libical's values in
// the diary's terms, and values as a report line shows them.

// A duration in seconds, negative before the moment it counts from.
[[nodiscard]] qint64 IcsSeconds(const icaldurationtype& duration);
// Moments computed by adding seconds carry rounding dust; a day boundary
// must not move because of it.
[[nodiscard]] DateTimeValue IcsToSecond(DateTimeValue moment);

// A day and a moment in the current language's short formats.
[[nodiscard]] QString IcsDateText(DateTimeValue day);
[[nodiscard]] QString IcsMomentText(DateTimeValue moment);
// A value of the file on one line, cut to a length a report line can show.
[[nodiscard]] QString IcsShown(QString text);
// The first few of a list, ", …" for the rest.
[[nodiscard]] QString IcsListed(const QStringList& items);
