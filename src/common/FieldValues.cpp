/*
 * Reads optional numbers from stored field values. A null value, or one that does not convert,
 * gives nothing, and a moment must also lie within the calendar.
 */
#include "common/FieldValues.h"

std::optional<double> OptionalDouble(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return value.isNull() || !ok ? std::nullopt : std::optional<double>(d);
}

std::optional<DateTimeValue> OptionalMoment(const QVariant& value)
{
    const std::optional<double> number = OptionalDouble(value);
    return number && dtv::isSane(*number) ? number : std::nullopt;
}

std::optional<int> OptionalInt(const QVariant& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return value.isNull() || !ok ? std::nullopt : std::optional<int>(n);
}
