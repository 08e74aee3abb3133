/*
 * Helpers the calendar readers share: libical durations as seconds, moments rounded to the second,
 * and values shortened for a report line.
 */
#include "integration/IcsValues.h"

#include "common/DateFormat.h"

#include <libical/ical.h>

#include <cmath>

namespace {

constexpr qsizetype kMaxShownValue = 60;
constexpr int kMaxListedItems = 10;

} // namespace

qint64 IcsSeconds(const icaldurationtype& d)
{
    // Each part is widened to qint64 before multiplying; 1 week and 2 hours gives 604800 + 7200 =
    // 612000.
    const qint64 s = qint64(d.weeks) * 7 * 86400 + qint64(d.days) * 86400 + qint64(d.hours) * 3600 +
                     qint64(d.minutes) * 60 + qint64(d.seconds);
    return d.is_neg ? -s : s;
}

DateTimeValue IcsToSecond(DateTimeValue moment)
{
    // The moment is multiplied by 86400 into seconds, rounded to whole ones, and divided back.
    return std::round(moment * 86400.0) / 86400.0;
}

QString IcsDateText(DateTimeValue day)
{
    return FormatLocalDateTime(QStringLiteral("ddddd"), day);
}

QString IcsMomentText(DateTimeValue moment)
{
    return FormatLocalDateTime(QStringLiteral("ddddd t"), moment);
}

QString IcsShown(QString text)
{
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    if (text.size() > kMaxShownValue)
        text = text.left(kMaxShownValue) + u'…';
    return text;
}

QString IcsListed(const QStringList& items)
{
    QString text = items.mid(0, kMaxListedItems).join(QStringLiteral(", "));
    if (items.size() > kMaxListedItems)
        text += QStringLiteral(", …");
    return text;
}
