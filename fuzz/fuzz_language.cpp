// ParseLanguageText on any bytes. A file it accepts is written out again, every
// constant and window text escaped, and must read back to the same texts: this
// touches every entry and holds the reader to its own escape and line rules.
#include "FuzzCheck.h"
#include "common/LanguageFile.h"

#include <cstddef>
#include <cstdint>

namespace {

QString escaped(const QString& text)
{
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'\n', QStringLiteral("\\n"));
    return out;
}

// CR LF line ends: the reader drops one CR before each LF, so a text that
// itself ends in CR keeps it.
QByteArray writeLanguageText(const LanguageFile& file)
{
    QString text = QStringLiteral("LANGID=%1\r\n[$CONSTANTS]\r\n").arg(file.lcid);
    for (auto it = file.constants.cbegin(); it != file.constants.cend(); ++it)
        text += it.key() + u'=' + escaped(it.value()) + QStringLiteral("\r\n");
    for (auto section = file.windows.cbegin(); section != file.windows.cend(); ++section) {
        text += u'[' + section.key() + QStringLiteral("]\r\n");
        for (auto it = section->cbegin(); it != section->cend(); ++it)
            text += it.key() + u'=' + escaped(it.value()) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto file = ParseLanguageText(bytes, QStringLiteral("fuzz.lng"));
    if (!file)
        return 0;
    FUZZ_CHECK(file->lcid > 0);
    FUZZ_CHECK(file->path == QStringLiteral("fuzz.lng"));
    for (auto it = file->constants.cbegin(); it != file->constants.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty() && it.key() == it.key().toLower());
        FUZZ_CHECK(it.key() == it.key().trimmed());
    }
    for (auto section = file->windows.cbegin(); section != file->windows.cend(); ++section) {
        FUZZ_CHECK(!section.key().isEmpty() && section.key() != QStringLiteral("$CONSTANTS"));
        for (auto it = section->cbegin(); it != section->cend(); ++it)
            FUZZ_CHECK(!it.key().isEmpty() && it.key() == it.key().trimmed());
    }

    const auto again = ParseLanguageText(writeLanguageText(*file));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->lcid == file->lcid);
    FUZZ_CHECK(again->constants == file->constants);
    FUZZ_CHECK(again->windows == file->windows);
    return 0;
}
