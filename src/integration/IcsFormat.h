#pragma once

#include "common/DateTimeValue.h"
#include "model/Recurrence.h"

#include <QString>
#include <QStringView>

#include <optional>

struct TodoRecord;

// How Zirpa's to-dos are written in iCalendar files, shared by the export and
// the import so that both read the same agreement. Local times are written
// floating (without TZID): the diary stores wall-clock times, and a
// recurrence that happens at 10:00 stays at 10:00 across a clock change, the
// way Zirpa computes it.
//
// The standard properties carry what other programs understand; what they
// cannot say exactly (the kind, the rule fields, the alert fields, a kind-0
// completion, a length beside a deadline, an unusual priority) travels in
// X-ZIRPA-* properties. The import trusts such a property only while the
// standard ones still say what the export would have written from it, so an
// entry changed by another program is read from its standard properties.
namespace ics {

inline constexpr char kKindProperty[] = "X-ZIRPA-KIND";
inline constexpr char kRuleProperty[] = "X-ZIRPA-RULE";
inline constexpr char kAlertProperty[] = "X-ZIRPA-ALERT";
inline constexpr char kDurationProperty[] = "X-ZIRPA-DURATION";
inline constexpr char kPriorityProperty[] = "X-ZIRPA-PRIORITY";
inline constexpr char kCompletedProperty[] = "X-ZIRPA-COMPLETED";
inline constexpr char kSeriesProperty[] = "X-ZIRPA-SERIES";
inline constexpr char kCategoryProperty[] = "X-ZIRPA-CATEGORY";

// Limits of one import: the file read at most, and the entries (events and
// to-dos) taken from it. A bigger file is refused before it is parsed.
inline constexpr qsizetype kMaxInputBytes = qsizetype(64) * 1024 * 1024;
inline constexpr int kMaxEntries = 50000;
// Lines of one entry: libical keeps some hundred bytes for each line it reads.
inline constexpr int kMaxEntryLines = 10000;
// The longest texts the diary's fields take.
inline constexpr int kMaxLeiras = 255;
inline constexpr int kMaxUgyintezo = 20;
inline constexpr int kMaxCategoryName = 20;
inline constexpr int kMaxUid = 255;

// Which kinds write DTSTART and DUE (a VTODO); kind 0 is a VEVENT with DTSTART.
[[nodiscard]] bool KindWritesStart(int kind);
[[nodiscard]] bool KindWritesDue(int kind);
// The moments the export writes for a row: DTSTART and DUE, to the second.
[[nodiscard]] std::optional<DateTimeValue> ExportedStart(const TodoRecord& r);
[[nodiscard]] std::optional<DateTimeValue> ExportedDue(const TodoRecord& r);

// The recurrence fields as "tip=5 ho=- ... hn=0000000" ("-" for null), and
// back; nothing for a text that is not one.
[[nodiscard]] QString RuleText(const tism& rule);
[[nodiscard]] std::optional<tism> RuleFromText(QStringView text);
// The rule a row has when it does not recur, as the wizard writes it.
[[nodiscard]] bool IsOneOffRule(const tism& rule);

// The alert fields of a row, as one value.
struct AlertFields
{
    std::optional<int> tip, elotte, nappalelotte;
    std::optional<DateTimeValue> ido;
    bool operator==(const AlertFields&) const = default;
};
[[nodiscard]] AlertFields AlertFieldsOf(const TodoRecord& r);
void SetAlertFields(TodoRecord& r, const AlertFields& fields);
// "No alert" as a writer leaves it: kind 0, one lead day, nothing else.
[[nodiscard]] AlertFields NoAlert();
[[nodiscard]] QString AlertText(const AlertFields& fields);
[[nodiscard]] std::optional<AlertFields> AlertFromText(QStringView text);

// Where the alarm of a row's first alert lies: seconds from DTSTART, or from
// DUE for the kinds whose reference day is the deadline (2 and 4). "On the
// day" and "days before" are counted from that day's start, so they hold for
// every occurrence. Nothing when the row has no alert or its alert has no
// moment (ComputeAlertNext would give none).
struct AlarmTrigger
{
    bool relatedToEnd = false;
    qint64 seconds = 0;
    bool operator==(const AlarmTrigger&) const = default;
};
[[nodiscard]] std::optional<AlarmTrigger> TriggerOfAlert(const TodoRecord& r);

// PRIORITY of a row: 1 for very important (5), 5 for the others, 0 (none)
// for no priority; and the priority a PRIORITY gives back (0 or absent: 3).
[[nodiscard]] int IcalPriorityOf(std::optional<int> prioritas);
[[nodiscard]] int PrioritasOfIcalPriority(int priority);

// The UID of a row whose uid is empty: made of its id and creation moment, so
// every export of the row gives the same one and no other row shares it.
[[nodiscard]] QString DerivedUid(qint64 id, std::optional<DateTimeValue> letrehozva);
// The id a derived UID names, when the text is one.
[[nodiscard]] std::optional<qint64> IdOfDerivedUid(const QString& uid);

// A local moment as "yyyyMMddTHHmmss" and back (X-ZIRPA-COMPLETED).
[[nodiscard]] QString LocalStamp(DateTimeValue moment);
[[nodiscard]] std::optional<DateTimeValue> MomentOfLocalStamp(QStringView text);

} // namespace ics
