#include "integration/WavImage.h"

#include <QtEndian>

namespace {

quint32 readU32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 readU16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

void appendU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

std::optional<WavImage> refuse(QString* reason, const char* why)
{
    if (reason)
        *reason = QString::fromLatin1(why);
    return std::nullopt;
}

} // namespace

std::optional<WavImage> ParseWav(const QByteArray& bytes, QString* reason)
{
    if (bytes.size() > kMaxWavBytes)
        return refuse(reason, "too large");
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return refuse(reason, "not a RIFF/WAVE file");
    const quint64 riffSize = readU32(bytes.constData() + 4);
    if (riffSize + 8 > quint64(bytes.size()) || riffSize < 4)
        return refuse(reason, "RIFF size does not match the file");

    const qsizetype end = qsizetype(riffSize) + 8;
    std::optional<WavFormat> format;
    std::optional<QByteArray> samples;
    qsizetype pos = 12;
    while (pos + 8 <= end) {
        const char* header = bytes.constData() + pos;
        const quint64 size = readU32(header + 4);
        const qsizetype body = pos + 8;
        if (quint64(body) + size > quint64(end))
            return refuse(reason, "a chunk claims more bytes than the file holds");
        if (qstrncmp(header, "fmt ", 4) == 0) {
            if (size < 16)
                return refuse(reason, "format chunk too short");
            const char* f = bytes.constData() + body;
            WavFormat w;
            w.formatTag = readU16(f);
            w.channels = readU16(f + 2);
            w.sampleRate = readU32(f + 4);
            w.byteRate = readU32(f + 8);
            w.blockAlign = readU16(f + 12);
            w.bitsPerSample = readU16(f + 14);
            if (w.channels == 0 || w.sampleRate == 0 || w.blockAlign == 0 || w.bitsPerSample == 0)
                return refuse(reason, "impossible format");
            format = w;
        } else if (qstrncmp(header, "data", 4) == 0) {
            samples = bytes.mid(body, qsizetype(size));
        }
        // Chunks are padded to an even length.
        pos = body + qsizetype(size) + qsizetype(size & 1);
    }
    if (!format)
        return refuse(reason, "no format chunk");
    if (!samples)
        return refuse(reason, "no data chunk");
    return WavImage{*format, *samples};
}

QByteArray WriteWav(const WavFormat& format, const QByteArray& samples)
{
    QByteArray out;
    out.reserve(44 + samples.size() + 1);
    out.append("RIFF", 4);
    appendU32(out, quint32(36 + samples.size() + (samples.size() & 1)));
    out.append("WAVEfmt ", 8);
    appendU32(out, 16);
    appendU16(out, format.formatTag);
    appendU16(out, format.channels);
    appendU32(out, format.sampleRate);
    appendU32(out, format.byteRate);
    appendU16(out, format.blockAlign);
    appendU16(out, format.bitsPerSample);
    out.append("data", 4);
    appendU32(out, quint32(samples.size()));
    out.append(samples);
    if (samples.size() & 1)
        out.append('\0');
    return out;
}

WavFormat RecordingFormat()
{
    return WavFormat{1, 1, 44100, 88200, 2, 16};
}
