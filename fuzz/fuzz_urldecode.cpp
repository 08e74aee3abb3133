// UrlDecode on any text: the result is valid UTF-16 and no longer than the text,
// a text without '%' and '+' comes back unchanged, and a text whose UTF-8 bytes
// are all percent-encoded decodes back to itself.
#include "FuzzCheck.h"
#include "common/TextUtil.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every byte as "%hh", in upper and lower case by turns.
QString percentEncoded(const QByteArray& bytes)
{
    static const char upper[] = "0123456789ABCDEF";
    static const char lower[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char* digits = i % 2 ? lower : upper;
        const auto b = uchar(bytes[i]);
        out += u'%';
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = UrlDecode(text);
    FUZZ_CHECK(decoded.isValidUtf16());
    FUZZ_CHECK(decoded.size() <= text.size());
    if (!text.contains(u'%') && !text.contains(u'+'))
        FUZZ_CHECK(decoded == text);
    FUZZ_CHECK(UrlDecode(percentEncoded(text.toUtf8())) == text);
    return 0;
}
