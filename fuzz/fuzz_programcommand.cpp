// SplitProgramCommand on any text: either the whole text is the file, or the
// file ends at a blank after an extension and file, blank and parameters put
// together give the text back.
#include "FuzzCheck.h"
#include "common/TextUtil.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString command = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ProgramCommand split = SplitProgramCommand(command);
    if (split.file == command) {
        FUZZ_CHECK(split.parameters.isEmpty());
        return 0;
    }
    FUZZ_CHECK(split.file + u' ' + split.parameters == command);
    FUZZ_CHECK(IsProgramPath(split.file));
    // The split is at the first blank after the extension that decided it.
    for (const char* extension : {".exe", ".com", ".bat"}) {
        const qsizetype at = command.indexOf(QLatin1StringView(extension));
        if (at < 0)
            continue;
        FUZZ_CHECK(split.file.size() >= at + 4);
        FUZZ_CHECK(!split.file.mid(at + 4).contains(u' '));
        break;
    }
    return 0;
}
