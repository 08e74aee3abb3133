#include "integration/IcsReader.h"

#include "integration/IcsEntryReader.h"
#include "integration/IcsFormat.h"
#include "integration/IcsTimeZones.h"
#include "integration/IcsValues.h"

#include <libical/ical.h>

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// libical joins a long physical line by growing it in small steps, which
// takes time in the square of its length; folded lines it joins at once. So
// every line is folded at this width before libical sees it.
constexpr qsizetype kFoldWidth = 1000;
// Calendars nest three deep (VCALENDAR, VEVENT, VALARM); libical frees and
// writes its tree recursively, so a deeper file could overflow the stack.
constexpr int kMaxDepth = 8;
// Enough of a line to see whether it begins or ends a component.
constexpr qsizetype kClassifiedPrefix = 64;

// Up to n bytes of the text from a position, fewer at its end.
QByteArrayView part(QByteArrayView text, qsizetype from, qsizetype n)
{
    from = std::min(from, text.size());
    return text.sliced(from, std::min(n, text.size() - from));
}

// The byte-order mark of UTF-8 goes; UTF-16 text (with its mark) becomes UTF-8.
QByteArray asUtf8(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    const bool little = data.startsWith("\xFF\xFE");
    if (little || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder(QByteArrayView(data).sliced(2));
        return text.toUtf8();
    }
    return data;
}

struct Range
{
    qsizetype from = 0;
    qsizetype to = 0;
};

// Cuts a calendar text into what is read on its own: the events and to-dos
// directly under a VCALENDAR, and the time zones they refer to. On the way
// the text gets CRLF line ends and folded long lines, and its components are
// checked to nest and close as libical (after unfolding) will see them.
class Splitter
{
public:
    IcsReadStatus run(const QByteArray& data)
    {
        if (data.contains('\0'))
            return IcsReadStatus::NotCalendar;
        m_text.reserve(data.size() + data.size() / kFoldWidth * 3 + 16);
        qsizetype begin = 0;
        while (begin < data.size() && m_status == IcsReadStatus::Ok) {
            qsizetype end = begin;
            while (end < data.size() && data[end] != '\n' && data[end] != '\r')
                ++end;
            addLine(QByteArrayView(data).sliced(begin, end - begin));
            if (end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n')
                ++end;
            begin = end + 1;
        }
        finishLogicalLine();
        if (m_status == IcsReadStatus::Ok && !m_seenCalendar)
            return IcsReadStatus::NotCalendar;
        if (m_status == IcsReadStatus::Ok && !m_open.isEmpty())
            return IcsReadStatus::Broken;
        return m_status;
    }

    [[nodiscard]] QByteArray entry(const Range& range) const
    {
        QByteArray text = QByteArrayLiteral("BEGIN:VCALENDAR\r\n");
        text.append(QByteArrayView(m_text).sliced(range.from, range.to - range.from));
        return text.append("END:VCALENDAR\r\n");
    }
    [[nodiscard]] const QVector<Range>& entries() const { return m_entries; }
    // One calendar of every VTIMEZONE of the file.
    [[nodiscard]] QByteArray zones() const
    {
        QByteArray text = QByteArrayLiteral("BEGIN:VCALENDAR\r\n");
        for (const Range& zone : m_zones)
            text.append(QByteArrayView(m_text).sliced(zone.from, zone.to - zone.from));
        return text.append("END:VCALENDAR\r\n");
    }
    [[nodiscard]] int otherEntries() const { return m_otherEntries; }

private:
    enum class Block { None, Entry, Zone, Other };

    void addLine(QByteArrayView line)
    {
        const bool continuation = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
        if (continuation && m_inLogicalLine) {
            if (m_prefix.size() < kClassifiedPrefix)
                m_prefix.append(part(line, 1, kClassifiedPrefix - m_prefix.size()));
        } else {
            finishLogicalLine();
            m_lineStart = m_text.size();
            m_prefix = part(line, 0, kClassifiedPrefix).toByteArray();
            m_inLogicalLine = true;
        }
        for (qsizetype at = 0; at < line.size() || at == 0; at += kFoldWidth) {
            if (at > 0)
                m_text += "\r\n ";
            m_text.append(part(line, at, kFoldWidth));
        }
        m_text += "\r\n";
    }

    void finishLogicalLine()
    {
        if (!m_inLogicalLine || m_status != IcsReadStatus::Ok)
            return;
        m_inLogicalLine = false;
        const QByteArray line = m_prefix.trimmed();
        if (line.isEmpty())
            return;
        qsizetype nameEnd = line.size();
        for (const char separator : {':', ';'}) {
            const qsizetype at = line.indexOf(separator);
            if (at >= 0 && at < nameEnd)
                nameEnd = at;
        }
        const QByteArray name = line.left(nameEnd).trimmed().toUpper();
        const qsizetype colon = line.indexOf(':');
        const QByteArray value =
            colon >= 0 ? line.mid(colon + 1).trimmed().toUpper() : QByteArray();
        if (!m_seenCalendar && !(name == "BEGIN" && value == "VCALENDAR")) {
            m_status = IcsReadStatus::NotCalendar;
            return;
        }
        if (name == "BEGIN")
            begin(value);
        else if (name == "END")
            end(value);
        else if (m_block != Block::None && ++m_blockLines > ics::kMaxEntryLines)
            m_status = IcsReadStatus::EntryTooLong;
    }

    void begin(const QByteArray& component)
    {
        if (m_open.isEmpty() && component != "VCALENDAR") {
            m_status = IcsReadStatus::Broken; // a component outside any calendar
            return;
        }
        m_seenCalendar = true;
        m_open.push_back(component);
        if (m_open.size() > kMaxDepth) {
            m_status = IcsReadStatus::Broken;
            return;
        }
        if (m_open.size() != 2) {
            if (m_block != Block::None && ++m_blockLines > ics::kMaxEntryLines)
                m_status = IcsReadStatus::EntryTooLong;
            return;
        }
        m_blockStart = m_lineStart;
        m_blockLines = 0;
        if (component == "VEVENT" || component == "VTODO") {
            m_block = Block::Entry;
            if (m_entries.size() >= ics::kMaxEntries)
                m_status = IcsReadStatus::TooManyEntries;
        } else {
            m_block = component == "VTIMEZONE" ? Block::Zone : Block::Other;
        }
    }

    // Every END closes the component that is open, or the file is broken.
    void end(const QByteArray& component)
    {
        if (m_open.isEmpty() || m_open.last() != component) {
            m_status = IcsReadStatus::Broken;
            return;
        }
        m_open.pop_back();
        if (m_open.size() != 1)
            return;
        const Range range{m_blockStart, m_text.size()};
        if (m_block == Block::Entry)
            m_entries.push_back(range);
        else if (m_block == Block::Zone)
            m_zones.push_back(range);
        else
            ++m_otherEntries;
        m_block = Block::None;
    }

    QByteArray m_text;
    QByteArray m_prefix;
    qsizetype m_lineStart = 0;
    bool m_inLogicalLine = false;
    bool m_seenCalendar = false;
    QVector<QByteArray> m_open; // the components begun and not yet ended
    Block m_block = Block::None;
    qsizetype m_blockStart = 0;
    int m_blockLines = 0;
    QVector<Range> m_entries;
    QVector<Range> m_zones;
    int m_otherEntries = 0;
    IcsReadStatus m_status = IcsReadStatus::Ok;
};

using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// Reads the entries one by one and collects what the file says beside them.
class EntriesReader
{
public:
    EntriesReader(icalcomponent* zones, IcsReadResult& result) : m_zones(zones), m_result(result) {}

    // False when libical cannot read an entry the splitter found whole.
    bool read(const QByteArray& calendar)
    {
        const ComponentPtr root(icalparser_parse_string(calendar.constData()), &icalcomponent_free);
        if (!root)
            return false;
        icalcomponent* entry = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
        if (!entry)
            entry = icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT);
        if (!entry)
            return false;
        icalproperty* changed = icalcomponent_get_first_property(entry, ICAL_RECURRENCEID_PROPERTY);
        if (changed)
            noteChangedOccurrence(entry, changed);
        else
            m_result.entries.push_back(ReadIcsEntry(entry, m_zones));
        return true;
    }

    void finish(int otherEntries)
    {
        QHash<QString, qsizetype> byUid;
        for (qsizetype i = 0; i < m_result.entries.size(); ++i) {
            if (const auto& uid = m_result.entries[i].todo.uid; uid && !byUid.contains(*uid))
                byUid.insert(*uid, i);
        }
        for (const auto& [uid, day] : std::as_const(m_changedOccurrences)) {
            const IcsNote note{IcsNoteKind::ChangedOccurrenceNotKept, {day}};
            const auto master = byUid.constFind(uid);
            if (master != byUid.constEnd())
                AddIcsNote(m_result.entries[*master].notes, note);
            else
                AddIcsNote(m_result.notes, note);
        }
        if (otherEntries > 0)
            m_result.notes.push_back(
                {IcsNoteKind::OtherEntriesSkipped, {QString::number(otherEntries)}});
    }

private:
    // A changed occurrence of a series (RECURRENCE-ID) has no place in
    // Zirpa's series; it is named in the report of its series.
    void noteChangedOccurrence(icalcomponent* entry, icalproperty* changed)
    {
        icalproperty* uid = icalcomponent_get_first_property(entry, ICAL_UID_PROPERTY);
        const auto day = m_zones
                             .toLocal(icalproperty_get_recurrenceid(changed),
                                      icalproperty_get_parameter_as_string(changed, "TZID"))
                             .moment;
        m_changedOccurrences.push_back(
            {uid ? QString::fromUtf8(icalproperty_get_uid(uid)).trimmed() : QString(),
             day ? IcsDateText(*day) : QStringLiteral("?")});
    }

    IcsTimeZones m_zones;
    IcsReadResult& m_result;
    QVector<std::pair<QString, QString>> m_changedOccurrences; // UID, day
};

IcsReadResult readSplit(const Splitter& split)
{
    IcsReadResult result;
    const ComponentPtr zones(icalparser_parse_string(split.zones().constData()),
                             &icalcomponent_free);
    EntriesReader reader(zones.get(), result);
    for (const Range& range : split.entries()) {
        if (!reader.read(split.entry(range))) {
            result = {};
            result.status = IcsReadStatus::Broken;
            return result;
        }
    }
    reader.finish(split.otherEntries());
    return result;
}

} // namespace

IcsReadResult ReadIcs(const QByteArray& data)
{
    IcsReadResult result;
    if (data.size() > ics::kMaxInputBytes) {
        result.status = IcsReadStatus::TooLarge;
        return result;
    }
    try {
        Splitter split;
        result.status = split.run(asUtf8(data));
        if (result.status != IcsReadStatus::Ok)
            return result;
        return readSplit(split);
    } catch (const std::bad_alloc&) {
        result = {};
        result.status = IcsReadStatus::TooLarge;
        return result;
    }
}
