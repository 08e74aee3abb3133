// A zirpa: link from outside, through its normalisation and checks: no crash,
// no hang, and what passes the checks keeps within the limits of its fields.
#include "FuzzCheck.h"
#include "model/LinkImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QStringLiteral("zirpa://") +
                         QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ParsedLink> link = ParseZirpaLink(text);
    FUZZ_CHECK(link.has_value());
    const std::optional<LinkTodo> todo = ReadLinkFields(link->items);
    if (todo) {
        const TodoRecord& r = todo->todo;
        FUZZ_CHECK(r.leiras && !r.leiras->isEmpty() && r.leiras->size() <= 255);
        FUZZ_CHECK(r.ugyintezo && r.ugyintezo->size() <= 20);
        FUZZ_CHECK(todo->category.size() <= 20);
        FUZZ_CHECK(r.prioritas == 3 || r.prioritas == 5);
        FUZZ_CHECK(r.tip && int(*r.tip) >= 0 && int(*r.tip) <= 5);
        FUZZ_CHECK(!r.datum_tol || dtv::isSane(*r.datum_tol));
        FUZZ_CHECK(!r.datum_ig || dtv::isSane(*r.datum_ig));
        FUZZ_CHECK(!r.alert_elotte || *r.alert_elotte >= 0);
    }
    return 0;
}
