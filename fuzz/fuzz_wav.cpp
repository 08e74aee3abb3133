// ParseWav on any bytes: never a read past the input, a reason for every refusal,
// and an image it accepts is written and read back to the same format and samples.
#include "FuzzCheck.h"
#include "integration/WavImage.h"

#include <cstddef>
#include <cstdint>

namespace {

bool sameFormat(const WavFormat& a, const WavFormat& b)
{
    return a.formatTag == b.formatTag && a.channels == b.channels && a.sampleRate == b.sampleRate &&
           a.byteRate == b.byteRate && a.blockAlign == b.blockAlign &&
           a.bitsPerSample == b.bitsPerSample;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input itself, not a copy with a terminating zero: a read of even one
    // byte past its end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString reason;
    const auto image = ParseWav(bytes, &reason);
    if (!image) {
        FUZZ_CHECK(!reason.isEmpty());
        return 0;
    }
    FUZZ_CHECK(image->format.channels != 0 && image->format.sampleRate != 0);
    FUZZ_CHECK(image->format.blockAlign != 0 && image->format.bitsPerSample != 0);
    FUZZ_CHECK(image->samples.size() + 44 <= bytes.size());

    const QByteArray written = WriteWav(image->format, image->samples);
    const auto again = ParseWav(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(sameFormat(again->format, image->format));
    FUZZ_CHECK(again->samples == image->samples);
    return 0;
}
