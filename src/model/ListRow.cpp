/*
 * Turns the raw column values of a list row into the texts that the list and the detail bar show.
 * CalculateListRow reads each value on its own through readMoment and readInt. It builds the
 * when-text with WhenText and the length with LengthText, and keeps the alert moment only for a
 * pending row. DetailTexts builds the four label-and-value panels and shares LengthText with the
 * list.
 */
#include "model/ListRow.h"

#include "common/DateFormat.h"
#include "common/FieldValues.h"
#include "common/TextConstants.h"
#include "model/WhenText.h"

#include <optional>

namespace {

// A stored moment: null stays empty; anything that is no number, or a number
// outside the calendar, fails.
bool readMoment(const QVariant& value, std::optional<DateTimeValue>& moment)
{
    // A value that is neither null nor a readable moment gives false, which keeps the when-text
    // empty.
    moment = OptionalMoment(value);
    return moment || value.isNull();
}

int readInt(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

QString LengthText(int minutes)
{
    if (minutes == 0)
        return QStringLiteral("---");
    // The count is truncated by integer division in the unit that DurationUnit picks.
    switch (DurationUnit(minutes)) {
    case 2:
        return QString::number(minutes / 1440) + u' ' + ConstText(u"SSajatunitDays");
    case 1:
        return QString::number(minutes / 60) + u' ' + ConstText(u"SSajatunitHours");
    default:
        return QString::number(minutes) + u' ' + ConstText(u"SSajatunitMinutes");
    }
}

ListRowTexts CalculateListRow(const QVariant& tip, const QVariant& datumTol, const QVariant& idoTol,
                              const QVariant& datumIg, const QVariant& duration,
                              const QVariant& elintezveok, const QVariant& alertNext)
{
    ListRowTexts row;
    std::optional<DateTimeValue> from, time, until;
    bool kindOk = false;
    const int kind = tip.toInt(&kindOk);
    // An unreadable kind or moment, or WhenText giving nothing, leaves mikor empty.
    if (kindOk && readMoment(datumTol, from) && readMoment(idoTol, time) &&
        readMoment(datumIg, until)) {
        row.mikor = WhenText(kind, from, time, until).value_or(QString());
    }
    row.idotartam = LengthText(readInt(duration));
    // A null completion flag counts as not done.
    const bool done = !elintezveok.isNull() && elintezveok.toBool();
    row.alertNext = done || !OptionalMoment(alertNext) ? QVariant() : alertNext;
    return row;
}

std::array<QString, 4> DetailTexts(std::optional<DateTimeValue> created,
                                   std::optional<DateTimeValue> done, const QString& categoryName,
                                   int durationMinutes)
{
    const auto momentText = [](std::optional<DateTimeValue> moment) {
        const QString text =
            moment && dtv::isSane(*moment)
                ? FormatLocalDateTime(ConstText(u"SSajatunitDTLongDate") + u' ' +
                                          ConstText(u"SSajatunitDTLongTime"),
                                      *moment)
                : QString();
        // A null moment, one that fails isSane, or a format that yields nothing shows as "---".
        return text.isEmpty() ? QStringLiteral("---") : text;
    };
    return {ConstText(u"SXZirpaCreated") + u' ' + momentText(created),
            ConstText(u"SXZirpaDone") + u' ' + momentText(done),
            ConstText(u"SXZirpaCategory") + u' ' +
                (categoryName.isEmpty() ? QStringLiteral("---") : categoryName),
            ConstText(u"SXZirpaDuration") + u' ' + LengthText(durationMinutes)};
}
