#include "model/LinkImport.h"

#include "common/TextUtil.h"

#include <QRegularExpression>

// The alert kinds a link can give: 1 minutes before, 2 on the day at a time,
// 3 days before at a time (AlertKind).
namespace {

// The names a link may use, each after a "+"; an item passes when "+" and its
// name occur in this text, so a prefix of a name passes too and is ignored.
const QString kAllowedNames =
    QStringLiteral("+todo+datetime+uid+status+user+category+priority+alert+duration");

// The whole value must match: anchoredPattern wraps the pattern, so a partial match fails.
bool matches(const QString& pattern, const QString& value)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(value).hasMatch();
}

// Items end at ";" and at any character of code 32 or less.
QVector<LinkItem> splitItems(const QString& text)
{
    QVector<LinkItem> items;
    QString current;
    bool inItem = false;
    // An item with no "=" keeps all its text as the value under an empty name; after the first "="
    // the rest, further "=" included, is the value.
    const auto finish = [&] {
        const qsizetype eq = current.indexOf(u'=');
        items.append(eq < 0 ? LinkItem{QString(), current}
                            : LinkItem{current.left(eq), current.mid(eq + 1)});
        current.clear();
        inItem = false;
    };
    for (const QChar c : text) {
        // A ";" always ends an item, so ";;" yields an empty item, while a run of blanks ends at
        // most one.
        if (c == u';') {
            finish();
        } else if (c.unicode() <= 32) {
            if (inItem)
                finish();
        } else {
            current += c;
            inItem = true;
        }
    }
    if (inItem)
        finish();
    return items;
}

QDate readDay(QString text)
{
    // The format string accepts no trailing dot, so one is removed before parsing; a month 13 or a
    // day 31 of a 30-day month gives an invalid date.
    if (text.endsWith(u'.'))
        text.chop(1);
    return QDate::fromString(text, QStringLiteral("yyyy.M.d"));
}

QTime readTime(const QString& text)
{
    return QTime::fromString(text, QStringLiteral("H:m"));
}

const QString kDay = QStringLiteral("\\d{4}\\.\\d{1,2}.\\d{1,2}\\.?");

// The kind and dates of a datetime value; false for a day the calendar lacks.
bool readDates(const QString& value, TodoRecord& r)
{
    const DateTimeValue endOfDay = dtv::kEndOfDay;
    // An empty or missing datetime is a to-do of no particular time.
    if (value.isEmpty()) {
        r.tip = TodoKind::Anytime;
        return true;
    }
    if (matches(kDay, value)) {
        const QDate day = readDay(value);
        if (!day.isValid())
            return false;
        r.tip = TodoKind::OnDay;
        r.datum_tol = r.datum_ig = dtv::fromDate(day);
        r.ido_tol = 0.0;
        r.ido_ig = endOfDay;
        return true;
    }
    // Day and time joined by "_", which is where a blank of the link ended up; for "YYYY.M.D_H:M"
    // start and end are the same moment.
    if (matches(kDay + QStringLiteral("_\\d{1,2}:\\d{1,2}"), value)) {
        const qsizetype blank = value.indexOf(u'_');
        const QDate day = readDay(value.left(blank));
        const QTime time = readTime(value.mid(blank + 1));
        if (!day.isValid() || !time.isValid())
            return false;
        r.tip = TodoKind::AtMoment;
        r.datum_tol = r.datum_ig = dtv::fromDate(day);
        r.ido_tol = r.ido_ig = dtv::fromTime(time);
        return true;
    }
    if (matches(kDay + u'-' + kDay, value)) {
        // Cut at the "-" that follows the first day.
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::anchoredPattern(u'(' + kDay + QStringLiteral(")-(") + kDay + u')'))
                .match(value);
        // The captures give each day with its optional trailing dot, which readDay drops.
        const QDate first = readDay(m.captured(1));
        const QDate last = readDay(m.captured(2));
        if (!first.isValid() || !last.isValid())
            return false;
        r.tip = TodoKind::Interval;
        r.datum_tol = dtv::fromDate(first);
        r.ido_tol = 0.0;
        r.datum_ig = dtv::fromDate(last);
        r.ido_ig = endOfDay;
        return true;
    }
    // Only a deadline: the start fields stay as the record had them.
    if (matches(u'-' + kDay, value)) {
        const QDate day = readDay(value.mid(1));
        if (!day.isValid())
            return false;
        r.tip = TodoKind::UntilDeadline;
        r.datum_ig = dtv::fromDate(day);
        r.ido_ig = endOfDay;
        return true;
    }
    // Only a start: the end fields stay as the record had them.
    if (matches(kDay + u'-', value)) {
        const QDate day = readDay(value.chopped(1));
        if (!day.isValid())
            return false;
        r.tip = TodoKind::FromDay;
        r.datum_tol = dtv::fromDate(day);
        r.ido_tol = 0.0;
        return true;
    }
    return false;
}

// The alert of an alert value; false for a form it does not have.
bool readAlert(const QString& value, TodoRecord& r)
{
    if (value.isEmpty()) {
        r.alert_tip = 0;
        return true;
    }
    // Minutes per unit letter; "2h" gives n = 2 and a lead of 120 minutes.
    static const std::pair<QChar, qint64> leads[] = {
        {u'm', 1}, {u'h', 60}, {u'd', 1440}, {u'w', 10080}, {u'n', 44640}};
    for (const auto& [unit, minutes] : leads) {
        if (matches(QStringLiteral("\\d+") + unit, value)) {
            bool ok = false;
            // toLongLong fails for more digits than qint64 holds; for "w" the largest accepted
            // count is 2147483647 / 10080 = 213044.
            const qint64 n = value.chopped(1).toLongLong(&ok);
            // A lead longer than a to-do's field can hold is a wrong format.
            if (!ok || n > 2147483647 / minutes)
                return false;
            r.alert_tip = 1;
            r.alert_elotte = int(n * minutes);
            return true;
        }
    }
    // "H:Md" is an alert on the day itself at that time.
    if (matches(QStringLiteral("\\d{1,2}:\\d{1,2}d"), value)) {
        const QTime time = readTime(value.chopped(1));
        if (!time.isValid())
            return false;
        r.alert_tip = 2;
        r.alert_ido = dtv::fromTime(time);
        return true;
    }
    if (matches(QStringLiteral("\\d{1,2}:\\d{1,2}y\\d*"), value)) {
        const qsizetype y = value.indexOf(u'y');
        const QTime time = readTime(value.left(y));
        const QString days = value.mid(y + 1);
        bool ok = true;
        // No number after "y" means one day before: "8:30y" is 8:30 a day ahead, "8:30y2" two days
        // ahead; a count too big for int fails the read.
        const int before = days.isEmpty() ? 1 : days.toInt(&ok);
        if (!time.isValid() || !ok)
            return false;
        r.alert_tip = 3;
        r.alert_ido = dtv::fromTime(time);
        r.alert_nappalelotte = before;
        return true;
    }
    return false;
}

QString blanksForUnderscores(QString text)
{
    return text.replace(u'_', u' ');
}

} // namespace

std::optional<ParsedLink> ParseZirpaLink(const QString& text)
{
    // The check is case-sensitive, so "ZIRPA:" gives nothing.
    if (!text.startsWith(QStringLiteral("zirpa:")))
        return std::nullopt;
    QString rest = text;
    if (rest.startsWith(QStringLiteral("zirpa://"))) {
        rest.remove(0, 8);
        if (rest.startsWith(QStringLiteral("zirpa:")))
            rest.remove(0, 6);
    }
    // (A text of "zirpa:" without slashes keeps its prefix, which the name
    // check then refuses, as it refuses any other unknown name.)
    if (!rest.isEmpty() && rest.indexOf(u'/') == rest.size() - 1)
        rest.chop(1);
    // Only a ".html" at the very end is removed, and only when it is its first occurrence in the
    // text.
    const qsizetype html = rest.indexOf(QStringLiteral(".html"));
    if (html >= 0 && html + 5 == rest.size())
        rest.chop(5);
    rest.remove(u'"');
    rest.replace(u'&', u';');
    // Blanks become "_" before decoding, so only a %-escaped blank, decoded below, splits items;
    // the literal ones come back from "_" in blanksForUnderscores.
    rest.replace(u' ', u'_');
    ParsedLink parsed;
    parsed.items = splitItems(UrlDecode(rest));
    return parsed;
}

QString LinkValue(const QVector<LinkItem>& items, const QString& name)
{
    for (const LinkItem& item : items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return item.value;
    }
    return {};
}

std::optional<LinkTodo> ReadLinkFields(const QVector<LinkItem>& items)
{
    for (const LinkItem& item : items) {
        // The check is case-sensitive although LinkValue is not, so only lower-case names pass; an
        // empty name gives "+", which the list contains, so nameless items pass and are ignored.
        if (!kAllowedNames.contains(u'+' + item.name))
            return std::nullopt;
    }
    const auto value = [&items](const char* name) {
        return LinkValue(items, QString::fromUtf8(name));
    };
    const QString todo = value("todo");
    const QString datetime = value("datetime");
    const QString uid = value("uid");
    const QString status = value("status");
    const QString user = value("user");
    const QString category = value("category");
    const QString priority = value("priority");
    const QString alert = value("alert");
    const QString duration = value("duration");
    // The lengths are of the decoded values, underscores still in place.
    if (todo.isEmpty() || todo.size() > 255 || uid.size() > 255 || user.size() > 20 ||
        category.size() > 20)
        return std::nullopt;
    // An alert is counted from the dates, so it cannot stand without a datetime.
    if (datetime.isEmpty() && !alert.isEmpty())
        return std::nullopt;
    if ((!uid.isEmpty() && !matches(QStringLiteral("\\w+"), uid)) ||
        (!status.isEmpty() && !matches(QStringLiteral("(done|undone)"), status)) ||
        (!duration.isEmpty() && !matches(QStringLiteral("\\d+"), duration)) ||
        (!priority.isEmpty() && !matches(QStringLiteral("[35]{1}"), priority)))
        return std::nullopt;

    LinkTodo link;
    TodoRecord& r = link.todo;
    if (!readDates(datetime, r) || !readAlert(alert, r))
        return std::nullopt;
    r.leiras = blanksForUnderscores(todo);
    r.ugyintezo = blanksForUnderscores(user);
    bool ok = false;
    // A duration beyond int fails toInt and is stored as 0, as is an empty one.
    const int minutes = duration.toInt(&ok);
    r.duration = ok ? minutes : 0;
    // Only 3 or 5 pass the check above; no priority means 3.
    r.prioritas = priority.isEmpty() ? 3 : priority.toInt();
    r.uid = uid;
    link.category = blanksForUnderscores(category);
    link.done = status == QStringLiteral("done");
    return link;
}

