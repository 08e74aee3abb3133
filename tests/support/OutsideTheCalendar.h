#pragma once

#include "common/DateTimeValue.h"

#include <QList>

#include <limits>
#include <utility>

// Values a damaged diary or another tool may leave in a date field: none of
// them is a day of the calendar (years 1 to 9999, finite).
inline QList<std::pair<const char*, double>> ValuesOutsideTheCalendar()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {{"1e12", 1e12},
            {"-1e12", -1e12},
            {"+inf", inf},
            {"-inf", -inf},
            {"NaN", std::numeric_limits<double>::quiet_NaN()},
            {"year 0", dtv::kFirstDay - 0.5},
            {"year 10000", dtv::kPastLastDay}};
}
