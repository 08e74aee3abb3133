#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The format block of a wave file ("fmt " chunk).
struct WavFormat
{
    quint16 formatTag = 1; // 1 = PCM, 3 = IEEE float
    quint16 channels = 1;
    quint32 sampleRate = 44100;
    quint32 byteRate = 88200;
    quint16 blockAlign = 2;
    quint16 bitsPerSample = 16;
};

// A wave file image: its format and its sample data. Zirpa keeps sounds as
// complete images and stores them byte for byte.
struct WavImage
{
    WavFormat format;
    QByteArray samples;
};

// The largest image Zirpa takes for a reminder: two minutes of CD-quality
// stereo. Sounds live in the diary, which must stay small and quick to copy.
inline constexpr qsizetype kMaxWavBytes = 2 * 60 * 176400 + 4096;

// Reads a RIFF/WAVE image. Anything that is not one, is cut short, claims
// more bytes than it holds, or is too large gives nothing and a reason.
[[nodiscard]] std::optional<WavImage> ParseWav(const QByteArray& bytes, QString* reason = nullptr);

// A complete image of the samples in the format.
[[nodiscard]] QByteArray WriteWav(const WavFormat& format, const QByteArray& samples);

// The recording format: PCM, mono, 16 bits, 44 100 samples a second.
[[nodiscard]] WavFormat RecordingFormat();
