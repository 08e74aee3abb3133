// An iCalendar file from outside, through the reader the import uses: no
// crash, no hang, and every entry it gives fits the diary's fields and the
// kind it claims, so the writer never stores a row that breaks the kind table.
#include "FuzzCheck.h"
#include "common/Clock.h"
#include "integration/IcsFormat.h"
#include "integration/IcsReader.h"
#include "model/Alerts.h"
#include "model/TodoKind.h"

#include <cstddef>
#include <cstdint>

namespace {

bool fits(const std::optional<QString>& text, int limit)
{
    return text && text->size() <= limit;
}

bool inCalendar(const std::optional<DateTimeValue>& moment)
{
    return !moment || dtv::isSane(*moment);
}

void checkDates(const TodoRecord& r)
{
    FUZZ_CHECK(inCalendar(r.datum_tol) && inCalendar(r.ido_tol) && inCalendar(r.datum_ig) &&
               inCalendar(r.ido_ig) && inCalendar(r.elintezve) && inCalendar(r.alert_ido));
    const bool start = r.datum_tol && r.ido_tol;
    const bool end = r.datum_ig && r.ido_ig;
    switch (TodoKind(r.kindValue())) {
    case TodoKind::AtMoment:
    case TodoKind::OnDay:
    case TodoKind::Interval:
        FUZZ_CHECK(start && end && *r.datum_tol <= *r.datum_ig);
        break;
    case TodoKind::UntilDeadline:
        FUZZ_CHECK(!r.datum_tol && end);
        break;
    case TodoKind::FromDay:
        FUZZ_CHECK(start && !r.datum_ig);
        break;
    case TodoKind::Anytime:
        FUZZ_CHECK(!r.datum_tol && !r.datum_ig);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past series are moved to the current occurrence: the same "now" every run.
    static const FixedClock clock(2025, 1, 10, 9, 30);
    const IcsReadResult result =
        ReadIcs(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FUZZ_CHECK(result.status == IcsReadStatus::Ok || result.entries.isEmpty());
    FUZZ_CHECK(result.entries.size() <= ics::kMaxEntries);
    for (const IcsEntry& entry : result.entries) {
        const TodoRecord& r = entry.todo;
        FUZZ_CHECK(r.tip && int(*r.tip) >= 0 && int(*r.tip) < kTodoKindCount);
        FUZZ_CHECK(fits(r.leiras, ics::kMaxLeiras) && fits(r.ugyintezo, ics::kMaxUgyintezo));
        FUZZ_CHECK(!r.uid || (!r.uid->isEmpty() && r.uid->size() <= ics::kMaxUid));
        FUZZ_CHECK(r.prioritas.has_value());
        checkDates(r);
        // What the import stores next to the row must be computable from it.
        (void)ComputeAlertNext(r.kindValue(), r.datum_tol, r.ido_tol, r.datum_ig, r.alert_tip,
                               r.alert_elotte, r.alert_nappalelotte, r.alert_ido);
        if (r.rule.ism_tip > 0 && r.datum_ig && r.ido_ig) {
            QVector<Ttolig> next;
            ComputeOccurrences(next, r.kindValue(), false, dtv::kEndOfDay, true,
                               *r.datum_ig + *r.ido_ig, RecurrenceHorizon(*r.datum_ig), r.rule);
        }
    }
    return 0;
}
